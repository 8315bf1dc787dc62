/*
 * Reads the text of the edit boxes whatever their kind and finds the first character that has no
 * Windows-1252 byte. A refused text can then be shown to the author with that character selected.
 * SelectOnEntry falls back to selecting the whole text when there is nothing to mend.
 */
#include "field_text.h"

#include "core/ui_common/game_text.h"
#include "core/ui_common/text_box_routines.h"
#include "platform/qt/text_codec.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace editor {

QString TextOfBox(const QWidget* box)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box))
        return text->toPlainText();
    return {};
}

bool HoldsTextToMend(const QWidget* box)
{
    return platform::FirstCharacterOutsideCp1252(TextOfBox(box)).has_value();
}

bool SelectTextToMend(QWidget* box)
{
    // A combo box's text lives in its line edit, so the selection is made there.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return ui_common::SelectFirstCharacterOutsideCp1252(line);
    if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        return ui_common::SelectFirstCharacterOutsideCp1252(text);
    return false;
}

void ShowTextToMend(QWidget* box)
{
    box->setFocus(Qt::OtherFocusReason);
    // Focus comes first, so the selection is made in the focused box.
    SelectTextToMend(box);
}

void SelectOnEntry(QWidget* box)
{
    // When a character to mend exists it is selected instead of the whole text.
    if (SelectTextToMend(box))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        ui_common::SelectAllText(line);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        ui_common::SelectAllText(text);
}

} // namespace editor
