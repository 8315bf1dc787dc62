/*
 * Checks that lists and combo boxes filled through the sorted-list routines order their texts
 * without regard to case, accented capitals included, and that each item keeps the data it was
 * added with.
 */
#include "core/ui_common/sorted_list.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Each item's data is its index in this list, so a sorted position can be traced back to the order
// of adding.
const QStringList kAdded{QStringLiteral("FISH_REMOVER.RCB"), QStringLiteral("bubble.wav"), QStringLiteral("Zebra.cob"),
                         QString::fromUtf8("\xC3\x89toile.txt"), QStringLiteral("apple.spr"),
                         QString::fromUtf8("\xC3\xA9" "clair.s16")};
// Accented capitals fold too, so "é" comes before "Ét".
const QStringList kSorted{QStringLiteral("apple.spr"), QStringLiteral("bubble.wav"), QStringLiteral("FISH_REMOVER.RCB"),
                          QStringLiteral("Zebra.cob"), QString::fromUtf8("\xC3\xA9" "clair.s16"),
                          QString::fromUtf8("\xC3\x89toile.txt")};

TEST(SortedList, ListsSortWithoutRegardToCase)
{
    QListWidget list;
    ui_common::MakeSortedList(list);
    for (int i = 0; i < kAdded.size(); ++i)
        ui_common::AddSortedItem(list, kAdded[i], i);
    EXPECT_EQ(Texts(list), kSorted);
    // The uppercase text was added first, with data 0, and sorts third.
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 0) << "each item keeps its data";

    // A renamed item sorts by the same rule.
    list.item(0)->setText(QStringLiteral("yak.cob"));
    // With case ignored the renamed item falls between the F and Z texts at row 2; a
    // case-sensitive order would put it after every capital.
    list.sortItems();
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("yak.cob"));
}

TEST(SortedList, ComboBoxesKeepTheSameOrder)
{
    // The combo box is filled with no set-up call, unlike the list.
    QComboBox box;
    for (int i = 0; i < kAdded.size(); ++i)
        ui_common::AddSortedItem(box, kAdded[i], i);
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    EXPECT_EQ(texts, kSorted);
    // findText locates the item by its text, so the data check holds wherever it sorted.
    EXPECT_EQ(box.itemData(box.findText(QStringLiteral("bubble.wav"))).toInt(), 1);
}

} // namespace
