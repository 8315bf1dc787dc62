#pragma once

#include "document_view.h"

#include "core/document/cob.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace editor {

// What one commit did: changed the document, or refused a character that the
// document's text cannot hold (and then stored nothing).
struct CommitResult {
    bool changed = false;
    std::optional<char32_t> refused;
};

// The edit fields of the main window and how each one commits its text into
// the document: one map from field to commit function.
class FieldCommit {
public:
    using Commit = std::function<CommitResult(const QString& text)>;

    void Add(QWidget* field, Commit commit);
    bool IsCommitted(const QWidget* control) const;
    // Runs the field's commit with its text; nothing for a disabled control or
    // one without a commit.
    CommitResult Store(QWidget* control) const;

private:
    QHash<const QWidget*, Commit> commits_;
};

// The text of a numeric field as the number to store in a field of the given
// range: nullopt when the text is empty, not a whole number or out of range.
// A fractional number rounds to the nearest whole one, halves to the even one.
std::optional<long long> ParseFieldNumber(const QString& text, long long minimum, long long maximum);

// The main window's committed fields: name, description and the numbers,
// each into its own property of the document that document() gives.
void RegisterFieldCommits(FieldCommit& commits, const DocumentView& view,
                          const std::function<document::COB&()>& document);

} // namespace editor
