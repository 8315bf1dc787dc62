/*
 * Shows a modal dialog that edits the script editor's tab size, font family and font size. The
 * constructor builds the three controls with OK and Cancel. Display fills them from the caller's
 * values, runs the dialog, and copies the choices back only when OK went through Confirm, which
 * clears cancelled_ before accepting. Cancel, Escape or closing the window leave cancelled_ true,
 * so the caller's values stay as they were.
 */
#include "frm_script_editor_options.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "script_editor_font.h"
#include "script_editor_limits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace scripting {

namespace {

// The screen fonts, sorted as the platform's list box sorts: without regard to case.
QStringList SortedScreenFonts()
{
    // removeDuplicates keeps the first of each exact name, and the stable sort keeps names that
    // differ only in case in the order the font database gave them.
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

} // namespace

frmScriptEditorOptions::frmScriptEditorOptions(QWidget* owner) : QDialog(owner)
{
    auto* layout = new QVBoxLayout(this);
    auto* fraFormatting = new QGroupBox(QStringLiteral("Formatting"), this);
    auto* form = new QFormLayout(fraFormatting);
    txtTabSize = new QSpinBox(fraFormatting);
    txtTabSize->setObjectName(QStringLiteral("txtTabSize"));
    // The spin box cannot leave this range, so the tab size handed back after OK always lies
    // within it.
    txtTabSize->setRange(MinimumTabSize, MaximumTabSize);
    cboFont = new QComboBox(fraFormatting);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboSize = new QComboBox(fraFormatting);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    form->addRow(QStringLiteral("Tab Size:"), txtTabSize);
    form->addRow(QStringLiteral("Font:"), cboFont);
    form->addRow(QStringLiteral("Size:"), cboSize);
    layout->addWidget(fraFormatting);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmScriptEditorOptions::Confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    ui_common::MakeFixedDialog(this, QStringLiteral("Script Editor Options"));
}

frmScriptEditorOptions::~frmScriptEditorOptions()
{
    ui_common::DetachFromChildren(*this);
}

void frmScriptEditorOptions::Fill(int16_t tabSize, const QString& fontName, int16_t fontSize)
{
    // A stored tab size outside the range is shown clamped, and after OK that clamped value is
    // handed back even if the user never touched it.
    txtTabSize->setValue(std::clamp<int>(tabSize, MinimumTabSize, MaximumTabSize));
    txtTabSize->selectAll();
    cboFont->clear();
    cboFont->addItems(SortedScreenFonts());
    shownFont_ = ScriptEditorFontFamily(fontName);
    // Without an exact, case-sensitive match findText gives -1, no entry is selected, and Display
    // then leaves the font name alone.
    cboFont->setCurrentIndex(cboFont->findText(shownFont_, Qt::MatchExactly | Qt::MatchCaseSensitive));
    cboSize->clear();
    for (int16_t size : ScriptEditorFontSizes())
        cboSize->addItem(QString::number(size));
    // A stored size that is not among ScriptEditorFontSizes likewise selects nothing, which
    // Display reads as keeping the caller's size.
    cboSize->setCurrentIndex(cboSize->findText(QString::number(fontSize), Qt::MatchExactly));
}

bool frmScriptEditorOptions::Display(int16_t& nTabSize, QString& sFontName, int16_t& nFontSize)
{
    Fill(nTabSize, sFontName, nFontSize);
    txtTabSize->setFocus();
    // Set before exec so that any way out other than Confirm counts as cancelled, also when the
    // same dialog is displayed again.
    cancelled_ = true;
    exec();
    if (cancelled_)
        return false;
    nTabSize = static_cast<int16_t>(txtTabSize->value());
    // A size that was not among those offered stays as it was, and so does a
    // stored font that is not installed until another one is chosen.
    if (cboFont->currentIndex() >= 0 && cboFont->currentText() != shownFont_)
        sFontName = cboFont->currentText();
    if (cboSize->currentIndex() >= 0)
        nFontSize = static_cast<int16_t>(cboSize->currentText().toShort());
    return true;
}

void frmScriptEditorOptions::Confirm()
{
    // Cleared before accept so that Display, once exec returns, knows OK was pressed.
    cancelled_ = false;
    accept();
}

} // namespace scripting
