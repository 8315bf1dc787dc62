#include "core/ui_common/fixed_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct FixedBorder {
    const char* window;
    Qt::WindowFlags flags;
    bool minimiseButton;
};

// Every fixed window has a title bar with the system menu and a close box,
// and neither a maximise button nor a border that resizes it; only a main
// window that asks for one has a minimise button.
TEST(FixedDialogFlags, GiveEveryFixedWindowItsTitleBarAndCloseBoxWithoutMaximising)
{
    const FixedBorder cases[] = {
        {"dialog", ui_common::FixedBorderFlags(), false},
        {"main window", ui_common::FixedBorderFlags(Qt::Window | Qt::WindowMinimizeButtonHint), true},
    };
    for (const FixedBorder& fixed : cases) {
        QWidget window(nullptr, fixed.flags);
        const Qt::WindowFlags shown = window.windowFlags();
        for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                    Qt::MSWindowsFixedSizeDialogHint})
            EXPECT_TRUE(shown.testFlag(hint)) << fixed.window << ": " << hint;
        EXPECT_FALSE(shown.testFlag(Qt::WindowMaximizeButtonHint)) << fixed.window;
        EXPECT_EQ(shown.testFlag(Qt::WindowMinimizeButtonHint), fixed.minimiseButton) << fixed.window;
    }
}

TEST(FixedDialog, IsAModalDialogOfItsCaptionSizedToItsContents)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Stimulus"), &dialog));
    ui_common::MakeFixedDialog(&dialog, QStringLiteral("Stim"));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stim"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(layout->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(dialog.windowFlags(), ui_common::FixedBorderFlags());
}

} // namespace
