/*
 * A dialog that converts a list of sprite files into one chosen sprite type, writing the results
 * to an output folder under names chosen by one of three naming options. Pressing Convert runs
 * `ChoicesComplete`, `TargetNames`, `RefuseClashingTargets` and `PrepareOutputFolder` in that
 * order, and any one of them can stop the run before a file is written. `ConvertAll` then walks
 * the list row by row, using the target name computed for the same row. It stops at the first file
 * that fails. `converting_` and the disabled buttons are set at the start of a run and undone by
 * `EndRun`.
 */
#include "frm_multiple_file_converter.h"

#include "core/ui_common/detach_from_children.h"
#include "core/ui_common/fixed_dialog.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"
#include "sprite_file_conversion.h"
#include "utility/corvisk_binding.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>
#include <sys/stat.h>

namespace frambly {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// Every message box carries this title, while `kCaption` is the dialog's own title, which `EndRun`
// puts back after the progress captions.
constexpr const char* kProgramTitle = "Frambly";
constexpr const char* kCaption = "Multiple File Converter";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Messages default to an exclamation icon with only OK; the answer matters only where a question
// is asked, as in `PrepareOutputFolder`.
MessageAnswer Say(const std::string& text, MessageIcon icon = MessageIcon::Exclamation,
                  MessageButtons buttons = MessageButtons::OK)
{
    return platform::ShowMessageBox(text, kProgramTitle, icon, buttons);
}

// Blanks are stripped before the UTF-8 conversion, so " /tmp/out " becomes "/tmp/out".
std::string Trimmed(const QString& text) { return platform::ToUtf8(text.trimmed()); }

enum class PathKind { Missing, Folder, Other };

// Any failing `stat` call is reported as Missing; an existing path that is not a directory is
// Other.
PathKind KindOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

} // namespace

// `layout()` exists only after `BuildControls` has installed the top-level layout on the dialog,
// so the fixed-size constraint must come after it.
frmMultipleFileConverter::frmMultipleFileConverter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMultipleFileConverter"));
    setWindowTitle(Text(kCaption));
    setWindowFlags(ui_common::FixedBorderFlags());
    BuildControls();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmMultipleFileConverter::~frmMultipleFileConverter()
{
    ui_common::DetachFromChildren(*this);
}

void frmMultipleFileConverter::BuildControls()
{
    // The lambda returns the same pointer with its own type, so each `new` can be named and
    // assigned in one expression.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto* lblFiles = named(new QLabel(Text("&Files:"), this), "lblFiles");
    lstFiles_ = named(new QListWidget(this), "lstFiles");
    lstFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // At least 56 average characters wide and 9 text lines high, so that typical paths and several
    // entries show without scrolling.
    lstFiles_->setMinimumSize(lstFiles_->fontMetrics().averageCharWidth() * 56, lstFiles_->fontMetrics().height() * 9);
    lblFiles->setBuddy(lstFiles_);
    cmdAddFile_ = named(new QPushButton(Text("&Add..."), this), "cmdAddFile");
    cmdRemoveFile_ = named(new QPushButton(Text("&Remove"), this), "cmdRemoveFile");
    cmdConvert_ = named(new QPushButton(Text("&Convert"), this), "cmdConvert");
    // As the default button, Convert is what Enter presses.
    cmdConvert_->setDefault(true);
    cmdClose_ = named(new QPushButton(Text("Close"), this), "cmdClose");

    auto* fraConvertTo = named(new QGroupBox(Text("Convert to..."), this), "fraConvertTo");
    optSPR_ = named(new QRadioButton(Text("S&PR"), fraConvertTo), "optSPR");
    optS16555_ = named(new QRadioButton(Text("S16 - 5&55"), fraConvertTo), "optS16555");
    optS16565_ = named(new QRadioButton(Text("S16 - 5&65"), fraConvertTo), "optS16565");
    // No type button starts checked, so `TargetSpriteType` returns 0 until the user picks one.
    auto* types = new QHBoxLayout(fraConvertTo);
    types->addWidget(optSPR_);
    types->addWidget(optS16555_);
    types->addWidget(optS16565_);
    types->addStretch();

    auto* lblOutputFolder = named(new QLabel(Text("&Output folder:"), this), "lblOutputFolder");
    txtOutputFolder_ = named(new QLineEdit(this), "txtOutputFolder");
    lblOutputFolder->setBuddy(txtOutputFolder_);
    cmdBrowseOutputFolder_ = named(new QPushButton(Text("..."), this), "cmdBrowseOutputFolder");
    // Setting the width to the button's height makes the "..." button square.
    cmdBrowseOutputFolder_->setFixedWidth(cmdBrowseOutputFolder_->sizeHint().height());

    auto* fraOutputOptions = named(new QGroupBox(Text("Output options"), this), "fraOutputOptions");
    // These three radio buttons share the group box as parent, which makes them exclusive; none
    // starts checked.
    optOriginalFilename_ = named(new QRadioButton(Text("&Use original filename (will overwrite existing files)"),
                                                  fraOutputOptions),
                                 "optOriginalFilename");
    optPrefix_ = named(new QRadioButton(Text("&Prefix original filename with:"), fraOutputOptions), "optPrefix");
    txtPrefix_ = named(new QLineEdit(fraOutputOptions), "txtPrefix");
    optSuffix_ = named(new QRadioButton(Text("&Suffix original filename with:"), fraOutputOptions), "optSuffix");
    txtSuffix_ = named(new QLineEdit(fraOutputOptions), "txtSuffix");
    // The prefix and suffix boxes stay disabled until their option is chosen, and
    // `OutputOptionChosen` keeps them in step from then on.
    txtPrefix_->setEnabled(false);
    txtSuffix_->setEnabled(false);
    auto* options = new QGridLayout(fraOutputOptions);
    options->addWidget(optOriginalFilename_, 0, 0, 1, 2);
    options->addWidget(optPrefix_, 1, 0);
    options->addWidget(txtPrefix_, 1, 1);
    options->addWidget(optSuffix_, 2, 0);
    options->addWidget(txtSuffix_, 2, 1);
    options->setColumnStretch(1, 1);

    prgFiles_ = named(new QProgressBar(this), "prgFiles");
    // The bar reads, for example, "3 of 10".
    prgFiles_->setFormat(Text("%v of %m"));
    QSizePolicy keepsItsPlace = prgFiles_->sizePolicy();
    // Because the hidden bar keeps its space, the fixed-size dialog does not change size when the
    // bar appears during a run.
    keepsItsPlace.setRetainSizeWhenHidden(true);
    prgFiles_->setSizePolicy(keepsItsPlace);
    prgFiles_->setVisible(false);

    auto* folder = new QHBoxLayout;
    folder->addWidget(lblOutputFolder);
    folder->addWidget(txtOutputFolder_, 1);
    folder->addWidget(cmdBrowseOutputFolder_);
    auto* left = new QVBoxLayout;
    left->addWidget(lblFiles);
    left->addWidget(lstFiles_, 1);
    left->addWidget(fraConvertTo);
    left->addLayout(folder);
    left->addWidget(fraOutputOptions);
    left->addWidget(prgFiles_);
    auto* buttons = new QVBoxLayout;
    // The spacing lines the first button up with the top of the list rather than with its label.
    buttons->addSpacing(lblFiles->sizeHint().height());
    for (QPushButton* button : {cmdAddFile_, cmdRemoveFile_, cmdConvert_, cmdClose_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addLayout(buttons);

    connect(cmdAddFile_, &QPushButton::clicked, this, &frmMultipleFileConverter::AddFiles);
    connect(cmdRemoveFile_, &QPushButton::clicked, this, &frmMultipleFileConverter::RemoveFiles);
    connect(cmdConvert_, &QPushButton::clicked, this, &frmMultipleFileConverter::Convert);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowseOutputFolder_, &QPushButton::clicked, this, &frmMultipleFileConverter::BrowseOutputFolder);
    // A change of option emits `toggled` twice, once for the button turned off and once for the
    // one turned on; the handler reads the current states, so it gives the same result either way.
    for (QRadioButton* option : {optOriginalFilename_, optPrefix_, optSuffix_})
        connect(option, &QRadioButton::toggled, this, &frmMultipleFileConverter::OutputOptionChosen);
}

void frmMultipleFileConverter::OutputOptionChosen()
{
    txtPrefix_->setEnabled(optPrefix_->isChecked());
    txtSuffix_->setEnabled(optSuffix_->isChecked());
}

void frmMultipleFileConverter::AddFiles()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = "Add Sprite File...";
    request.filter = "All Sprite Files (*.spr;*.s16)|*.spr;*.s16|Creatures 1 Sprite Files (*.spr)|*.spr|"
                     "Creatures 2 Sprite Files (*.s16)|*.s16|All Files (*.*)|*.*";
    // With multiple selection, every chosen path comes back in `result.paths`.
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_ALLOWMULTISELECT | platform::OFN_PATHMUSTEXIST
                    | platform::OFN_FILEMUSTEXIST | platform::OFN_EXPLORER | platform::OFN_LONGNAMES;
    const auto result = platform::ShowFileDialog(request);
    if (!result.accepted)
        return;
    // Paths are appended as returned, without checking whether they are already listed.
    for (const std::string& path : result.paths)
        lstFiles_->addItem(platform::FromUtf8(path));
}

void frmMultipleFileConverter::RemoveFiles()
{
    // `selectedItems()` returns its own list, so deleting items, which takes them out of the
    // widget, does not disturb the loop.
    for (QListWidgetItem* item : lstFiles_->selectedItems())
        delete item;
}

void frmMultipleFileConverter::BrowseOutputFolder()
{
    // The buffer starts zeroed and `strncpy` copies at most one byte less than its size, so a
    // longer start text is cut short but still ends in a NUL.
    char buffer[corvisk::kFolderBufferSize] = {};
    const std::string start = platform::ToUtf8(txtOutputFolder_->text());
    std::strncpy(buffer, start.c_str(), sizeof buffer - 1);
    // Only a return of 1 replaces the text, and the chosen folder is trimmed like typed text.
    if (corvisk::BrowseForFolder(this, "Select folder in which to put converted files:", buffer) == 1)
        txtOutputFolder_->setText(platform::FromUtf8(buffer).trimmed());
}

// 1, 2 and 3 follow the order of the buttons; 0 means none is checked, which `ChoicesComplete`
// refuses.
int frmMultipleFileConverter::TargetSpriteType() const
{
    if (optSPR_->isChecked())
        return 1;
    if (optS16555_->isChecked())
        return 2;
    if (optS16565_->isChecked())
        return 3;
    return 0;
}

// The checks run in a fixed order and only the first unmet choice is reported.
bool frmMultipleFileConverter::ChoicesComplete()
{
    if (lstFiles_->count() == 0) {
        Say("Please select some files to convert.");
        return false;
    }
    if (TargetSpriteType() == 0) {
        Say("Please select a format to convert to.");
        return false;
    }
    if (!optOriginalFilename_->isChecked() && !optPrefix_->isChecked() && !optSuffix_->isChecked()) {
        Say("Please select an output option.");
        return false;
    }
    return true;
}

// The output folder as typed, without the blanks around it; empty for beside each source.
std::string frmMultipleFileConverter::OutputFolderText() const
{
    return Trimmed(txtOutputFolder_->text());
}

// Creates a missing output folder on request. False when the run must not start.
bool frmMultipleFileConverter::PrepareOutputFolder(const std::string& folder)
{
    // An empty folder means each file is written beside its source, so there is nothing to check
    // or create.
    if (folder.empty())
        return true;
    switch (KindOf(folder)) {
    case PathKind::Folder: return true;
    case PathKind::Other: Say(folder + " is not a folder."); return false;
    case PathKind::Missing: break;
    }
    if (Say(folder + " does not exist. Shall I create it?", MessageIcon::Question, MessageButtons::OKCancel)
        != MessageAnswer::OK)
        return false;
    // `mkdir` creates only the last path component, hence the hint about the parent; the 0777 mode
    // is further reduced by the process umask.
    if (::mkdir(folder.c_str(), 0777) != 0) {
        Say("Could not create folder! Make sure that the parent folder exists and try again.");
        return false;
    }
    return true;
}

// The name each entry of the list is converted to, in the list's order.
std::vector<std::string> frmMultipleFileConverter::TargetNames(const std::string& folder, int spriteType) const
{
    // A separator is added unless the text is empty or already ends in '/': "out" becomes "out/",
    // while "" stays "" for the beside-the-source case.
    const std::string into = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    // Prefix is tested before Suffix, and OriginalName is used when neither is checked.
    const ConvertedNaming naming = optPrefix_->isChecked()   ? ConvertedNaming::Prefix
                                   : optSuffix_->isChecked() ? ConvertedNaming::Suffix
                                                             : ConvertedNaming::OriginalName;
    const std::string prefix = platform::ToUtf8(txtPrefix_->text());
    const std::string suffix = platform::ToUtf8(txtSuffix_->text());
    std::vector<std::string> targets;
    // Entry n of the result belongs to row n of the list; `ConvertAll` and `RefuseClashingTargets`
    // both depend on this alignment.
    for (int row = 0; row < lstFiles_->count(); ++row)
        targets.push_back(
            ConvertedFileName(platform::ToUtf8(lstFiles_->item(row)->text()), into, naming, prefix, suffix, spriteType));
    return targets;
}

// One converted file written over another would lose it: such a list is
// refused before anything is written.
bool frmMultipleFileConverter::RefuseClashingTargets(const std::vector<std::string>& targets)
{
    // The sources are read in the same row order as the targets, so the two vectors pair up index
    // by index.
    std::vector<std::string> sources;
    for (int row = 0; row < lstFiles_->count(); ++row)
        sources.push_back(platform::ToUtf8(lstFiles_->item(row)->text()));
    if (const auto shared = FindSharedTarget(sources, targets)) {
        Say(shared->firstSource + " and " + shared->secondSource + " would both be converted to " + shared->target
            + ", so nothing was converted.");
        return true;
    }
    if (const auto overwritten = FindOverwrittenSource(sources, targets)) {
        // When the listed entry's text is the same string as the target, it is named once;
        // otherwise both spellings are shown so the user can see they are the same file.
        const std::string named = overwritten->target == overwritten->listedSource
                                      ? overwritten->target
                                      : overwritten->target + ", which is " + overwritten->listedSource;
        Say(overwritten->source + " would be converted to " + named
            + ", itself in the list to be converted, so nothing was converted.");
        return true;
    }
    return false;
}

void frmMultipleFileConverter::Convert()
{
    // `converting_` ignores a second Convert while a run is in progress.
    if (converting_ || !ChoicesComplete())
        return;
    const std::string folder = OutputFolderText();
    const std::vector<std::string> targets = TargetNames(folder, TargetSpriteType());
    // Clashes are checked before the folder is prepared, so a refused list never leads to a folder
    // being created.
    if (RefuseClashingTargets(targets) || !PrepareOutputFolder(folder))
        return;
    ConvertAll(targets, TargetSpriteType());
}

void frmMultipleFileConverter::ConvertAll(const std::vector<std::string>& targets, int spriteType)
{
    // All four buttons, Close included, stay disabled until `EndRun`, so the list cannot change
    // under the loop.
    converting_ = true;
    for (QPushButton* button : {cmdAddFile_, cmdRemoveFile_, cmdConvert_, cmdClose_})
        button->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    prgFiles_->setRange(0, lstFiles_->count());
    prgFiles_->setVisible(true);
    // With three files, the bar shows 0, 1 and 2 before each conversion and reaches 3 of 3 only
    // after the loop.
    for (int row = 0; row < lstFiles_->count(); ++row) {
        const std::string path = platform::ToUtf8(lstFiles_->item(row)->text());
        const std::string& target = targets[size_t(row)];
        ShowProgress(row, Text("Converting ") + platform::FromUtf8(path) + Text("..."));
        const ConversionResult result = ConvertSpriteFile(path, spriteType, target);
        // The run stops at the first failure: files already converted keep their output, and later
        // rows are not attempted.
        if (result != ConversionResult::Converted) {
            Say(result == ConversionResult::LoadFailed   ? "Could not load " + path + "!"
                : result == ConversionResult::SaveFailed ? "Could not save " + target + "!"
                                                         : "Could not convert " + path + "!");
            // Every way out of the run goes through `EndRun`, which pops the wait cursor pushed
            // above and re-enables the buttons.
            EndRun();
            return;
        }
    }
    ShowProgress(lstFiles_->count(), Text(kCaption));
    EndRun();
    // The success message comes after `EndRun`, so the dialog is back to normal behind it.
    Say("Conversion completed.", MessageIcon::Information);
}

void frmMultipleFileConverter::ShowProgress(int done, const QString& caption)
{
    // The caption names the file being converted, and the bar counts the files finished before it.
    setWindowTitle(caption);
    prgFiles_->setValue(done);
    // Let the caption and the bar repaint; the user's clicks wait for the run's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmMultipleFileConverter::EndRun()
{
    // `EndRun` reverses each change made at the start of `ConvertAll`; `restoreOverrideCursor`
    // pops the single cursor that run pushed.
    setWindowTitle(Text(kCaption));
    prgFiles_->setVisible(false);
    QApplication::restoreOverrideCursor();
    for (QPushButton* button : {cmdAddFile_, cmdRemoveFile_, cmdConvert_, cmdClose_})
        button->setEnabled(true);
    converting_ = false;
}

} // namespace frambly
