// Extract: the chosen entries written into a folder the author picks, and the
// entries then pointing at the files written.
#include "frm_packager.h"

#include "package_extraction.h"
#include "packager_zlib.h"
#include "utility/corvisk_binding.h"

#include <QListWidget>

#include <algorithm>

namespace packager {

std::vector<int> frmPackager::SelectedEntries() const
{
    std::vector<std::pair<int, int>> rows;
    for (QListWidgetItem* item : lstFiles_->selectedItems())
        rows.emplace_back(lstFiles_->row(item), item->data(Qt::UserRole).toInt());
    std::sort(rows.begin(), rows.end());
    std::vector<int> entries;
    for (const auto& row : rows)
        entries.push_back(row.second);
    return entries;
}

void frmPackager::ExtractFiles()
{
    const std::vector<int> entries = SelectedEntries();
    if (entries.empty())
        return;
    if (!ExtractEntries(entries))
        return;
    DisplayPackageDefinition();
    SelectEntries(entries);
}

bool frmPackager::ExtractEntries(const std::vector<int>& entries)
{
    char buffer[corvisk::kFolderBufferSize] = {};
    if (corvisk::BrowseForFolder(this, "Select folder to extract files into:", buffer) == 0)
        return false;
    std::string folder(buffer);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // An empty plan extracts nothing: a name that is not plain stopped it, and said so.
    const std::vector<Extraction> plan = PlanExtraction(entries_, package_, entries, folder);
    if (plan.empty())
        return false;
    ExtractPlanned(plan);
    return true;
}

void frmPackager::ExtractPlanned(const std::vector<Extraction>& plan)
{
    const package::ZlibApi* zlib = packageFile_ != nullptr ? Zlib() : nullptr;
    if (packageFile_ != nullptr && zlib == nullptr)
        return;
    for (const std::size_t placed : ExtractUnderProgress(this, package_, packageFile_.get(), zlib, plan)) {
        if (!plan[placed].entryTakesTarget)
            continue;
        PackageEntry& entry = entries_.at(static_cast<std::size_t>(plan[placed].entry));
        entry = {FileEntry(plan[placed].target).Name, plan[placed].target, entry.PackageFile, {}};
    }
}

// The list is filled anew, and extracted entries may sort elsewhere by their
// new paths; the same entries stay chosen.
void frmPackager::SelectEntries(const std::vector<int>& entries)
{
    for (int row = 0; row < lstFiles_->count(); ++row) {
        QListWidgetItem* item = lstFiles_->item(row);
        const int entry = item->data(Qt::UserRole).toInt();
        item->setSelected(std::find(entries.begin(), entries.end(), entry) != entries.end());
    }
}

} // namespace packager
