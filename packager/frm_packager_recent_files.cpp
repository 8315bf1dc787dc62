// The File menu's recent files: read from the registry at start, shown in the
// menu, added to by every open and save, and written back at exit.
#include "frm_packager.h"

#include "core/settings/registry_key.h"
#include "core/settings/unreadable_settings.h"
#include "packager_messages.h"
#include "platform/message_box.h"
#include "platform/qt/text_codec.h"

#include <QAction>

#include <optional>

namespace packager {

namespace {

constexpr const char* kRegistryKey = "SOFTWARE\\Drovane\\Parcelon\\1.x";

} // namespace

void frmPackager::ReadMRUFiles()
{
    settings::RegistryKey key;
    if (key.OpenKey(settings::HKEY_CURRENT_USER, kRegistryKey, true))
        recentFiles_.ReadFromRegistry(key);
    settingsReadFailure_ = key.ReadFailure();
    if (settingsReadFailure_)
        platform::ShowMessageBox(settings::UnreadableSettingsMessage(kProgramTitle, *settingsReadFailure_),
                                 kProgramTitle);
}

void frmPackager::WriteMRUFiles()
{
    if (settingsReadFailure_)
        return; // what is stored may hold more than this window could read
    const settings::SettingsSave save =
        settings::SaveSettingsInKey(kRegistryKey, [this](settings::RegistryKey& key) { recentFiles_.StoreAdditions(key); });
    if (const std::optional<std::string> unsaved = settings::UnsavedSettingsMessage(kProgramTitle, save))
        platform::ShowMessageBox(*unsaved, kProgramTitle);
}

void frmPackager::UpdateMRUMenu()
{
    bool anyShown = false;
    for (int i = 0; i < settings::MRUFiles::kCount; ++i) {
        const std::string& path = recentFiles_.Item(i);
        QAction* item = mnuFileMRUFile_[i];
        item->setVisible(!path.empty());
        if (!path.empty()) {
            QString caption = platform::FromUtf8(path);
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            item->setText(QStringLiteral("&%1 ").arg(i + 1) + caption);
            anyShown = true;
        }
    }
    mnuFileSeparator4_->setVisible(anyShown);
}

void frmPackager::AddRecentFile(const std::string& path)
{
    recentFiles_.Add(path);
    UpdateMRUMenu();
}

} // namespace packager
