// The Files list: filled from the entries, and the files added to it and
// removed from it.
#include "frm_packager.h"

#include "core/package/packaged_name.h"
#include "core/ui_common/game_text.h"
#include "core/ui_common/sorted_list.h"
#include "packager_dialogs.h"
#include "packager_messages.h"
#include "platform/qt/text_codec.h"

#include <QListWidget>

#include <optional>

namespace packager {

namespace {

using platform::MessageButtons;
using platform::MessageIcon;

} // namespace

// Each item's UserRole data holds its index in entries_, since the sorted list order is not the
// entries' order.
void frmPackager::FillFileList()
{
    lstFiles_->clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        ui_common::AddSortedItem(*lstFiles_, platform::FromUtf8(ShownText(entries_[i])), static_cast<int>(i));
}

void frmPackager::AddFiles()
{
    const auto result = platform::ShowFileDialog(AddFileRequest());
    if (!result.accepted)
        return;
    for (const auto& path : result.paths)
        AddFile(path);
}

void frmPackager::AddFile(const std::string& path)
{
    // The definition and the package keep names in Windows-1252.
    if (const std::optional<char32_t> refused = platform::FirstCharacterOutsideCp1252(platform::FromUtf8(path))) {
        Say(path + " cannot be added.\n\n" + ui_common::OutsideCp1252Message(*refused), MessageButtons::OK,
            MessageIcon::Exclamation);
        return;
    }
    PackageEntry added = FileEntry(path);
    // Two files with the same key cannot both be listed; the first clash is reported and nothing
    // is added.
    const std::string key = package::PackagedNameKey(added.Name);
    for (const PackageEntry& entry : entries_) {
        if (package::PackagedNameKey(entry.Name) != key)
            continue;
        Say(path + " cannot be added: " + package::SharedPackagedNameProblem(ShownText(entry)), MessageButtons::OK,
            MessageIcon::Exclamation);
        return;
    }
    entries_.push_back(std::move(added));
    ui_common::AddSortedItem(*lstFiles_, platform::FromUtf8(ShownText(entries_.back())),
                             static_cast<int>(entries_.size() - 1));
    definition_.Modified = true;
}

void frmPackager::RemoveFiles()
{
    // Deleting an item changes the selection, so the topmost selected row is looked up again on
    // every pass.
    while (!lstFiles_->selectedItems().isEmpty()) {
        QListWidgetItem* first = nullptr;
        for (QListWidgetItem* item : lstFiles_->selectedItems()) {
            if (first == nullptr || lstFiles_->row(item) < lstFiles_->row(first))
                first = item;
        }
        const int entry = first->data(Qt::UserRole).toInt();
        delete first;
        // An item whose index lies outside entries_ is only removed from the list.
        if (entry < 0 || static_cast<std::size_t>(entry) >= entries_.size())
            continue;
        entries_.erase(entries_.begin() + entry);
        // The entries after the removed one moved down one place.
        for (int row = 0; row < lstFiles_->count(); ++row) {
            QListWidgetItem* item = lstFiles_->item(row);
            const int index = item->data(Qt::UserRole).toInt();
            if (index > entry)
                item->setData(Qt::UserRole, index - 1);
        }
    }
    // Set even when nothing was selected.
    definition_.Modified = true;
}

} // namespace packager
