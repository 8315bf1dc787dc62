/*
 * Keeps list and combo box items in case-insensitive order. QListWidget sorts through
 * SortedListItem's operator<, and combo items are placed by a backward scan.
 */
#include "sorted_list.h"

#include <QComboBox>
#include <QListWidget>

namespace ui_common {

bool SortsBefore(const QString& left, const QString& right)
{
    return QString::compare(left, right, Qt::CaseInsensitive) < 0;
}

bool SortedListItem::operator<(const QListWidgetItem& other) const
{
    return SortsBefore(text(), other.text());
}

void MakeSortedList(QListWidget& list)
{
    list.setSortingEnabled(true);
    list.sortItems(Qt::AscendingOrder);
}

QListWidgetItem* AddSortedItem(QListWidget& list, const QString& text, const QVariant& data)
{
    auto* item = new SortedListItem(text);
    // An invalid QVariant, the default, leaves the item without user data.
    if (data.isValid())
        item->setData(Qt::UserRole, data);
    list.addItem(item);
    return item;
}

// Like the platform's list, an item goes after those that equal it.
int AddSortedItem(QComboBox& box, const QString& text, const QVariant& data)
{
    int index = box.count();
    // With items "a", "B", "c" and a new "b", the scan stops at "B", which equals it without case,
    // so "b" goes in at index 2.
    while (index > 0 && SortsBefore(text, box.itemText(index - 1)))
        --index;
    box.insertItem(index, text, data);
    return index;
}

} // namespace ui_common
