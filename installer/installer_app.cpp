#include "installer_app.h"

#include "install_dialog.h"
#include "installer_messages.h"
#include "core/package/package_files.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_message_box.h"
#include "platform/registry_store.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <optional>

namespace installer {

namespace {

constexpr const char* kOwnProgramFile = "/proc/self/exe";

std::string CurrentFolder()
{
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

std::string UnreadableFoldersMessage(bool creatures2, const std::string& reason, bool unattended)
{
    const std::string text = std::string("The folders of ") + (creatures2 ? "Creatures 2" : "Creatures 1") +
                             " could not be read from the registry (" + reason + ").\n\n";
    return text + (unattended ? "Nothing was installed." : "Choose the folders to install the files into.");
}

// Why the package cannot be installed, in the words of its box; empty when it can.
std::string Refusal(const package::PackageReadResult& result)
{
    switch (result.status) {
    case package::PackageReadStatus::Ok: return {};
    case package::PackageReadStatus::TooLarge: return "This package cannot be installed: " + result.problem + ".";
    case package::PackageReadStatus::CannotOpen: return "This package cannot be read: " + result.problem + ".";
    // No package where the offset points (a wrong offset, a spoilt magic, or
    // the installer's program file alone) is damage like any other.
    case package::PackageReadStatus::NotAPackage:
    case package::PackageReadStatus::Damaged:
    case package::PackageReadStatus::DecompressionFailed:
    case package::PackageReadStatus::SinkRefused: break;
    }
    return "This package is damaged and cannot be installed: " + result.problem + ".";
}

// 0 once the package is installed, or when the user chose not to install it;
// 1 when an installation was refused or stopped, or an unattended one could
// not start; -1 when the overwrite question could not be asked.
int ExitCode(const std::optional<InstallOutcome>& outcome, bool unattended)
{
    if (!outcome)
        return unattended ? 1 : 0;
    switch (*outcome) {
    case InstallOutcome::Complete: return 0;
    case InstallOutcome::QuestionFailed: return -1;
    case InstallOutcome::Refused:
    case InstallOutcome::WriteFailed: break;
    }
    return 1;
}

} // namespace

int RunInstaller(QApplication& app)
{
    const bool unattended = qEnvironmentVariableIsSet("DEPLOYRA_UNATTENDED");
    if (!unattended) {
        platform::InstallQtMessageBox();
        platform::InstallQtFileDialog();
    }
    const GameFolders folders = ReadGameFolders(platform::RegistryStore::Default(), CurrentFolder());

    // Files are taken out of the package in pieces as they are written, so
    // memory holds a piece of each, never a file; every one is checked first,
    // in pieces too, so that a damaged package installs nothing.
    package::OpenedPackage opened;
    auto read = opened.OpenSelfExtracting(kOwnProgramFile);
    if (read)
        read = opened.CheckEveryFile(package::LinkedZlib());
    if (const std::string refusal = Refusal(read); !refusal.empty()) {
        ShowInstallerMessage(refusal + "\n\nNothing was installed.", platform::MessageIcon::Critical);
        return 1;
    }

    // Without the games' folders nothing is installed until the user has chosen them.
    const bool creatures2 = opened.Listing().IsForCreatures2();
    if (const auto& failure = folders.FailureFor(creatures2)) {
        ShowInstallerMessage(UnreadableFoldersMessage(creatures2, *failure, unattended),
                             platform::MessageIcon::Exclamation);
        if (unattended)
            return 1;
    }

    InstallDialog dialog(opened.Listing(), folders);
    dialog.SetFileData([&opened](std::size_t index, package::FileBuffers& buffers, const package::PieceSink& sink,
                                 std::string& problem) {
        const auto result = opened.StreamFile(index, package::LinkedZlib(), buffers, sink);
        problem = result.problem;
        return static_cast<bool>(result);
    });
    if (unattended)
        dialog.SetOverwriteQuestion([](const std::string&) { return static_cast<int>(OverwriteMode::No); });
    QObject::connect(&dialog, &QDialog::finished, &app,
                     [&dialog, &app, unattended] { app.exit(ExitCode(dialog.Outcome(), unattended)); });
    dialog.show();
    if (unattended) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.Install();
            // A folder that failed its check has been named; no one is there to choose another.
            if (dialog.isVisible()) {
                ShowInstallerMessage("Nothing was installed.", platform::MessageIcon::Critical);
                dialog.reject();
            }
        });
    }
    return app.exec();
}

} // namespace installer
