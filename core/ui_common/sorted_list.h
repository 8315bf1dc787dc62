#pragma once

#include <QListWidgetItem>
#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;

namespace ui_common {

// The order of the platform's sorted lists: without regard to case, so that
// "bubble.wav" comes before "FISH_REMOVER.RCB".
bool SortsBefore(const QString& left, const QString& right);

// An item of a sorted QListWidget that keeps that order.
class SortedListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override;
};

// Makes the list sorted; its items are added with AddSortedItem.
void MakeSortedList(QListWidget& list);
QListWidgetItem* AddSortedItem(QListWidget& list, const QString& text, const QVariant& data = {});

// Inserts an item into a combo box kept in the same order; returns its index.
int AddSortedItem(QComboBox& box, const QString& text, const QVariant& data = {});

} // namespace ui_common
