/*
 * Builds the installer's dialog: four folder rows placed in dialog units, Install, Cancel and
 * About, with the rows filled with the folders of the package's game. Install takes the folders
 * through TakeTargetFolders, which for each row maps, trims, then checks or creates the folder,
 * and adds a final "/". It then disables the dialog, runs a FileInstaller with a progress window
 * and an overwrite question, and accepts. SetOverwriteQuestion and SetFileData must be called
 * before Install to replace the defaults. While the dialog is disabled, closeEvent refuses to
 * close it.
 */
#include "install_dialog.h"

#include "about_dialog.h"
#include "core/ui_common/detach_from_children.h"
#include "dialog_units.h"
#include "folder_check.h"
#include "installer_icon.h"
#include "installer_messages.h"
#include "overwrite_dialog.h"
#include "platform/file_dialog.h"
#include "platform/qt/text_codec.h"
#include "progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace installer {

namespace {

// The same limit as the registry's buffer; it caps both the typed text and what TakeTargetFolders
// reads.
constexpr int kLongestFolder = 259;

} // namespace

InstallDialog::InstallDialog(const package::Package& package, const GameFolders& folders, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      package_(package)
{
    setObjectName(QStringLiteral("IDD_INSTALL"));
    setWindowIcon(InstallerIcon());
    // The package title is CP1252 text and is converted for display.
    setWindowTitle(platform::FromCp1252(package.Title) + QStringLiteral(" - Deployra"));
    const DialogUnits units(*this);
    // 232 by 90 dialog units, which DialogUnits scales to the dialog's font; the dialog cannot be
    // resized.
    setFixedSize(units.Size(232, 90));

    install_ = new QPushButton(QStringLiteral("&Install"), this);
    install_->setObjectName(QStringLiteral("IDOK"));
    // As the default button, Install is what Enter presses.
    install_->setDefault(true);
    units.Place(*install_, 175, 7, 50, 14);
    connect(install_, &QPushButton::clicked, this, &InstallDialog::Install);

    auto* cancel = new QPushButton(QStringLiteral("C&ancel"), this);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    units.Place(*cancel, 175, 24, 50, 14);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The rows must exist before the loop below writes into edits_; they sit 16 units apart, at y
    // 24, 40, 56 and 72.
    AddFolderRow(CobFolder, QStringLiteral("&COBs"), "IDC_COBFOLDER", "IDC_BROWSECOB", 24);
    AddFolderRow(SpriteFolder, QStringLiteral("&Sprites"), "IDC_SPRITEFOLDER", "IDC_BROWSESPRITE", 40);
    AddFolderRow(SoundFolder, QStringLiteral("S&ounds"), "IDC_SOUNDFOLDER", "IDC_BROWSESOUND", 56);
    AddFolderRow(TextFolder, QStringLiteral("&Text Files"), "IDC_TEXTFOLDER", "IDC_BROWSETEXT", 72);

    auto* heading = new QLabel(QStringLiteral("Files will be installed to:"), this);
    units.Place(*heading, 7, 7, 100, 10);

    auto* icon = new QLabel(this);
    icon->setPixmap(InstallerIcon().pixmap(32, 32));
    units.Place(*icon, 199, 63, 24, 22);

    auto* about = new QPushButton(QStringLiteral("Abo&ut..."), this);
    about->setObjectName(QStringLiteral("IDC_ABOUT"));
    units.Place(*about, 175, 41, 50, 14);
    connect(about, &QPushButton::clicked, this, &InstallDialog::ShowAbout);

    // The package's game chooses the folder set; if that game's registry could not be read, its
    // four boxes start empty.
    const FolderSet& game = folders.ForGame(package.IsForCreatures2());
    for (int role = 0; role < FolderRoleCount; ++role)
        edits_[role]->setText(platform::FromUtf8(game[role]));
    // The end of a path is what tells the folders apart, so each box shows it.
    for (auto* edit : edits_)
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    // With focus on Install, Enter installs at once to the proposed folders.
    install_->setFocus();
}

InstallDialog::~InstallDialog()
{
    ui_common::DetachFromChildren(*this);
}

void InstallDialog::AddFolderRow(FolderRole role, const QString& label, const char* editName,
                                 const char* buttonName, int y)
{
    const DialogUnits units(*this);
    auto* caption = new QLabel(label, this);
    units.Place(*caption, 7, y + 2, 42, 10);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(editName));
    edit->setMaxLength(kLongestFolder);
    units.Place(*edit, 50, y, 100, 12);
    // As the buddy, the edit gets focus through the label's mnemonic, for example Alt+C for COBs.
    caption->setBuddy(edit);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QLatin1String(buttonName));
    // Without auto-default, a focused "..." button never takes over Enter from Install.
    browse->setAutoDefault(false);
    units.Place(*browse, 152, y, 12, 12);
    connect(browse, &QPushButton::clicked, this, [this, role] { Browse(role); });
    edits_[role] = edit;
}

void InstallDialog::Browse(FolderRole role)
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Folder;
    request.title = "Select folder to extract files into:";
    // The box's current text is where the folder picker starts.
    request.fileName = platform::ToUtf8(edits_[role]->text());
    const auto result = platform::ShowFileDialog(request);
    // Cancelling the picker, or picking nothing, leaves the box as it was.
    if (result.accepted && !result.paths.empty())
        edits_[role]->setText(platform::FromUtf8(result.Path()));
}

void InstallDialog::ShowAbout()
{
    AboutDialog about(this);
    about.exec();
}

bool InstallDialog::TakeTargetFolders(FolderSet& folders) const
{
    for (int role = 0; role < FolderRoleCount; ++role) {
        // The rows are taken in order COB, sprite, sound, text; the first that fails stops here,
        // so later rows are neither checked nor created.
        const auto folder = FolderOfThisSystem(platform::ToUtf8(edits_[role]->text().left(kLongestFolder)));
        if (!folder)
            return false;
        folders[role] = WithoutTrailingSeparator(*folder);
        if (!CheckFolder(folders[role]))
            return false;
    }
    // The "/" is added only after every check, so CheckFolder and mkdir never see it;
    // "/games/Objects" becomes "/games/Objects/", and "/" is not doubled.
    for (auto& folder : folders) {
        if (folder != "/")
            folder += '/';
    }
    return true;
}

void InstallDialog::Install()
{
    FolderSet folders;
    if (!TakeTargetFolders(folders))
        return;
    // While disabled, the dialog cannot start a second installation, and closeEvent refuses to
    // close it.
    setEnabled(false);
    RunInstallation(folders);
    setEnabled(true);
    // The dialog is accepted whatever the outcome; the outcome is kept in outcome_ for the caller.
    accept();
}

void InstallDialog::RunInstallation(const FolderSet& folders)
{
    auto* progress = new ProgressWindow(package_.FileCount(), this);
    progress->ShowOnScreen();
    // The default question shows OverwriteDialog over the progress window, then repaints that
    // window, which the dialog covered.
    OverwriteQuestion question = question_ ? question_ : [progress](const std::string& name) {
        const int answer = OverwriteDialog::Ask(platform::FromUtf8(name), progress);
        progress->PaintNow();
        return answer;
    };
    FileInstaller installer(folders, question);
    const InstallProgress moved = [progress](int index) { progress->SetPosition(index); };
    // When set, data_ supplies each file's data; otherwise the installer reads the package's own
    // data.
    outcome_ = data_ ? installer.InstallFiles(package_, data_, moved) : installer.InstallFiles(package_, moved);
    delete progress;
    // Events are handled once, so the progress window's removal is processed before the completion
    // box appears.
    QApplication::processEvents();
    if (outcome_ == InstallOutcome::Complete)
        ShowInstallerMessage("Installation complete.", platform::MessageIcon::Information);
}

void InstallDialog::closeEvent(QCloseEvent* event)
{
    // The window's own events run during the copy (see ProgressWindow), the
    // close box's among them; the dialog ends when the copy does.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing through reject ends the dialog just as Cancel does, emitting finished as rejected.
    reject();
}

} // namespace installer
