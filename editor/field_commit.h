#pragma once

#include "document_view.h"

#include "core/document/cob.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace editor {

// What one commit did: changed the document, or refused the text (and then
// stored nothing), with the message that says why. A refused text that the
// author can mend (a character the file cannot hold) stays in its box;
// any other shows the stored value again.
struct CommitResult {
    bool changed = false;
    std::optional<std::string> refusal;
    bool keepsText = false;
};

// The edit fields of the main window's document view: which box shows which
// value of the document in which game's layout, and how its text becomes that
// value at the value's own width. The one table serves both filling the view
// and committing an edit.
class DocumentFields {
public:
    struct Field {
        QWidget* box = nullptr;
        int game = 0; // the COBType whose layout shows the box
        bool number = false;
        // The value as the box shows it; "" when the document has none to address.
        std::function<QString(const document::COB&)> shown;
        std::function<CommitResult(document::COB&, const QString&)> commit;
    };

    void Add(Field field);
    // The boxes of the game's layout, in the table's order; numbers only when asked.
    QList<QWidget*> Boxes(int game, bool numbersOnly = false) const;
    // Every box of the document's game's layout shows its value.
    void ShowAll(const document::COB& cob) const;
    // Every box of the game's layout is emptied.
    void ClearAll(int game) const;
    // The box shows its stored value again; nothing for a box the game's layout does not fill.
    void ShowStored(QWidget* box, const document::COB& cob) const;
    // Commits the box's text; nothing for a disabled box or one the game's layout does not fill.
    CommitResult Store(QWidget* box, document::COB& cob) const;

private:
    const Field* Find(const QWidget* box, int game) const;

    std::vector<Field> fields_;
};

// The main window's edit fields, one line each.
DocumentFields MainWindowFields(const DocumentView& v);

// The text of a numeric field as the number to store in a field of the given
// range: nullopt when the text is empty, not a whole number or out of range.
// A fractional number rounds to the nearest whole one, halves to the even one.
std::optional<long long> ParseFieldNumber(const QString& text, long long minimum, long long maximum);

} // namespace editor
