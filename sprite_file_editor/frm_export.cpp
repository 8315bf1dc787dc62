/*
 * Asks how a set of images is exported: the file type and, for bitmaps, whether each file name is
 * asked for or built from a prefix and a number. Display fills the controls from an ExportChoices
 * with ShowChoices, runs the modal loop and, only when Export is pressed, reads them back with
 * ReadChoices. ApplyEnablingRules keeps the controls in step with the type, the naming option and
 * the padding box. It runs after each such change and at the end of ShowChoices. Both number boxes
 * take up to five digits and are read through ReadNumberBox.
 */
#include "frm_export.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "core/ui_common/text_box_routines.h"
#include "export_naming.h"
#include "platform/file_dialog.h"
#include "platform/qt/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace frambly {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Every number box takes digits only; a pasted text that holds anything else is refused.
void MakeNumberBox(QLineEdit* box)
{
    ui_common::InstallNumericKeyFilter(box);
    // The pattern also accepts an empty box, which ReadNumberBox reads as 0.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    // Five digits allow up to 99999, and ReadNumberBox caps the count at 32767.
    box->setMaxLength(5);
    ui_common::InstallSelectAllOnEntry(box);
}

} // namespace

frmExport::frmExport(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(Text("Export"));
    setWindowFlags(ui_common::FixedBorderFlags());
    BuildControls();
    // The dialog takes the size of its layout and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmExport::~frmExport()
{
    ui_common::DetachFromChildren(*this);
}

void frmExport::BuildControls()
{
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    lblFileType_ = named(new QLabel(Text("File &type:"), this), "lblFileType");
    cboFileType_ = named(new QComboBox(this), "cboFileType");
    // The items are listed in ExportFileType order, so a combo index is the file type.
    cboFileType_->addItems({Text("Windows Bitmap"), Text("Creatures 1 Sprite"), Text("Creatures 2 Sprite (555)"),
                            Text("Creatures 2 Sprite (565)")});
    lblFileType_->setBuddy(cboFileType_);
    cmdExport_ = named(new QPushButton(Text("&Export"), this), "cmdExport");
    cmdExport_->setDefault(true);
    cmdCancel_ = named(new QPushButton(Text("Cancel"), this), "cmdCancel");

    fraFileNaming_ = named(new QGroupBox(Text("File naming"), this), "fraFileNaming");
    optAskForFilename_ = named(new QRadioButton(Text("&Ask for each image's filename"), fraFileNaming_),
                               "optAskForFilename");
    optAutmaticallyName_ =
        named(new QRadioButton(Text("&Name each image using a prefix and number suffix"), fraFileNaming_),
              "optAutmaticallyName");
    lblPrefix_ = named(new QLabel(Text("&Prefix:"), fraFileNaming_), "lblPrefix");
    txtPrefix_ = named(new QLineEdit(fraFileNaming_), "txtPrefix");
    txtPrefix_->setMinimumWidth(txtPrefix_->fontMetrics().averageCharWidth() * 36);
    ui_common::InstallSelectAllOnEntry(txtPrefix_);
    lblPrefix_->setBuddy(txtPrefix_);
    cmdBrowsePrefix_ = named(new QPushButton(Text("..."), fraFileNaming_), "cmdBrowsePrefix");
    // Square: the button is as wide as it is high.
    cmdBrowsePrefix_->setFixedWidth(cmdBrowsePrefix_->sizeHint().height());
    lblStartSuffixAt_ = named(new QLabel(Text("&Start suffix number at:"), fraFileNaming_), "lblStartSuffixAt");
    txtStartSuffixAt_ = named(new QLineEdit(fraFileNaming_), "txtStartSuffixAt");
    lblStartSuffixAt_->setBuddy(txtStartSuffixAt_);
    chkPadWithZeros_ = named(new QCheckBox(Text("Pad with leading &zeros?"), fraFileNaming_), "chkPadWithZeros");
    lblHowManyZeroes_ = named(new QLabel(Text("&How many?"), fraFileNaming_), "lblHowManyZeroes");
    txtHowManyZeroes_ = named(new QLineEdit(fraFileNaming_), "txtHowManyZeroes");
    lblHowManyZeroes_->setBuddy(txtHowManyZeroes_);
    for (QLineEdit* box : {txtStartSuffixAt_, txtHowManyZeroes_}) {
        MakeNumberBox(box);
        // Room for six zeros plus 12 pixels for the frame.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    }

    auto* naming = new QGridLayout(fraFileNaming_);
    naming->addWidget(optAskForFilename_, 0, 0, 1, 4);
    naming->addWidget(optAutmaticallyName_, 1, 0, 1, 4);
    naming->addWidget(lblPrefix_, 2, 0);
    naming->addWidget(txtPrefix_, 2, 1, 1, 2);
    naming->addWidget(cmdBrowsePrefix_, 2, 3);
    naming->addWidget(lblStartSuffixAt_, 3, 0);
    naming->addWidget(txtStartSuffixAt_, 3, 1, Qt::AlignLeft);
    auto* zeros = new QHBoxLayout;
    zeros->addWidget(chkPadWithZeros_);
    zeros->addSpacing(12);
    zeros->addWidget(lblHowManyZeroes_);
    zeros->addWidget(txtHowManyZeroes_);
    zeros->addStretch();
    naming->addLayout(zeros, 4, 0, 1, 4);
    // The stretching column holds part of the prefix box, so the prefix box takes the spare width.
    naming->setColumnStretch(2, 1);

    auto* type = new QHBoxLayout;
    type->addWidget(lblFileType_);
    type->addWidget(cboFileType_, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(type);
    left->addWidget(fraFileNaming_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdExport_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addLayout(buttons);

    connect(cmdExport_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cboFileType_, &QComboBox::currentIndexChanged, this, &frmExport::ApplyEnablingRules);
    connect(optAskForFilename_, &QRadioButton::toggled, this, &frmExport::ApplyEnablingRules);
    connect(optAutmaticallyName_, &QRadioButton::toggled, this, &frmExport::ApplyEnablingRules);
    // The handler hangs on clicked, not toggled. setChecked in ShowChoices does not emit clicked,
    // so only a user's click moves the focus to the count box.
    connect(chkPadWithZeros_, &QCheckBox::clicked, this, &frmExport::PadWithZerosClicked);
    connect(cmdBrowsePrefix_, &QPushButton::clicked, this, &frmExport::BrowsePrefix);
}

void frmExport::ApplyEnablingRules()
{
    // With no selection (index -1), the naming group is disabled just as it is for any non-bitmap
    // type.
    const bool bitmap = cboFileType_->currentIndex() == kExportBitmap;
    fraFileNaming_->setEnabled(bitmap);
    // Each level needs the one above it: the prefix controls need a bitmap and automatic naming,
    // and the zero count also needs padding.
    const bool automatic = bitmap && optAutmaticallyName_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{lblPrefix_, txtPrefix_, cmdBrowsePrefix_,
                                                            lblStartSuffixAt_, txtStartSuffixAt_, chkPadWithZeros_})
        control->setEnabled(automatic);
    const bool zeros = automatic && chkPadWithZeros_->isChecked();
    lblHowManyZeroes_->setEnabled(zeros);
    txtHowManyZeroes_->setEnabled(zeros);
}

void frmExport::PadWithZerosClicked()
{
    ApplyEnablingRules();
    if (chkPadWithZeros_->isChecked())
        txtHowManyZeroes_->setFocus();
}

void frmExport::BrowsePrefix()
{
    const std::string prefix = platform::ToUtf8(txtPrefix_->text());
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = "Browse for export prefix...";
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_EXPLORER | platform::OFN_LONGNAMES;
    // QDir::setCurrent succeeds only for an existing folder, and it then also makes that folder
    // the process's current folder, where the dialog starts. Any other text is proposed as the
    // file name instead.
    if (!prefix.empty() && QDir::setCurrent(txtPrefix_->text()))
        request.initialFolder = prefix;
    else
        request.fileName = prefix;
    const auto result = platform::ShowFileDialog(request);
    // A cancelled dialog leaves the prefix as it was.
    if (result.accepted && !result.paths.empty())
        txtPrefix_->setText(platform::FromUtf8(result.Path()));
}

void frmExport::ShowChoices(const ExportChoices& choices)
{
    // A type outside the list's range shows no selection, which ReadChoices then gives back as -1.
    cboFileType_->setCurrentIndex(choices.nFileType >= 0 && choices.nFileType < cboFileType_->count()
                                      ? choices.nFileType
                                      : -1);
    // Any other option number leaves both buttons as they were.
    if (choices.nOption == 1)
        optAskForFilename_->setChecked(true);
    else if (choices.nOption == 2)
        optAutmaticallyName_->setChecked(true);
    txtPrefix_->setText(platform::FromUtf8(choices.sPrefix));
    txtStartSuffixAt_->setText(QString::number(choices.nStartSuffixAt));
    chkPadWithZeros_->setChecked(choices.bPadWithZeroes);
    txtHowManyZeroes_->setText(QString::number(choices.nHowManyZeros));
    ApplyEnablingRules();
}

ExportChoices frmExport::ReadChoices() const
{
    ExportChoices choices;
    choices.nFileType = int16_t(cboFileType_->currentIndex());
    // The option is 0 when neither button is checked.
    choices.nOption = optAskForFilename_->isChecked() ? 1 : optAutmaticallyName_->isChecked() ? 2 : 0;
    choices.sPrefix = platform::ToUtf8(txtPrefix_->text());
    // A typed "40000" reads as 32767, and an empty box reads as 0.
    choices.nStartSuffixAt = ReadNumberBox(platform::ToUtf8(txtStartSuffixAt_->text()));
    choices.bPadWithZeroes = chkPadWithZeros_->isChecked();
    choices.nHowManyZeros = ReadNumberBox(platform::ToUtf8(txtHowManyZeroes_->text()));
    return choices;
}

bool frmExport::Display(ExportChoices& choices)
{
    ShowChoices(choices);
    // On cancel the caller's choices are left untouched.
    if (exec() != QDialog::Accepted)
        return false;
    choices = ReadChoices();
    return true;
}

} // namespace frambly
