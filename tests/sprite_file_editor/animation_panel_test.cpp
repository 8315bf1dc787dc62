/*
 * Drives the sprite editor's animation panel through its real widgets. The fixture starts the
 * editor on a saved Creatures 1 sprite file and shows the window. Tests click thumbnails and the
 * choose, play, type and clear buttons, and type into the base and sequence boxes. Results are
 * read back from the line edits' text and from the last message box the recorder caught.
 */
#include "frambly_window_fixture.h"

#include "sprite_file_editor/animation_panel.h"
#include "window_shot.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace frambly_test;

namespace {

class AnimationPanelWindow : public FramblyWindow {
protected:
    void SetUp() override
    {
        // The -loadspr argument names the saved file, so the panel has images to choose from as
        // soon as the window shows.
        Start({QStringLiteral("-loadspr"), Q(SavedSprite("doc.spr", media::kSpriteTypeCreatures1, 16))});
        window.show();
    }
    // Panel gives direct access to public handlers such as txtAnimBase_LostFocus, which the tests
    // call in place of moving focus.
    frambly::AnimationPanel& Panel() { return *window.findChild<frambly::AnimationPanel*>(); }
    QString Base() { return ChildOf<QLineEdit>(window, "txtAnimBase")->text(); }
    QString Steps() { return ChildOf<QLineEdit>(window, "txtAnimSequence")->text(); }
    // The choose control is a checkable push button. While it is checked, each image click adds a
    // step instead of changing the selection.
    void Choose() { ChildOf<QPushButton>(window, "chkAnimChooseSequence")->click(); }
};

} // namespace

TEST_F(AnimationPanelWindow, TheChooseButtonBuildsStepsFromTheSelection)
{
    ClickImage(3);
    ClickImage(4, Qt::ControlModifier);
    ClickImage(7, Qt::ControlModifier);
    Choose();
    EXPECT_EQ(Base(), QStringLiteral("3"));
    EXPECT_EQ(Steps(), QStringLiteral("014"));
    EXPECT_FALSE(ChildOf<QPushButton>(window, "cmdAnimPlay")->isEnabled());
    // A click while choosing appends one step.
    ClickImage(9);
    EXPECT_EQ(Steps(), QStringLiteral("0146"));
    // Image 1 lies below base 3, and image 15 is 12 away, past the single digit an object step
    // holds. Both clicks are refused and the steps stay 0146.
    ClickImage(1);
    EXPECT_EQ(boxes.Last().text, "An animation step must be on or after the base.");
    ClickImage(15);
    EXPECT_EQ(boxes.Last().text, "An object animation step can only be up to 9 images away from the base.");
    EXPECT_EQ(Steps(), QStringLiteral("0146"));
}

TEST_F(AnimationPanelWindow, AStepTooFarInTheInitialBuildReleasesTheButton)
{
    ClickImage(0);
    ClickImage(12, Qt::ControlModifier);
    Choose();
    EXPECT_EQ(boxes.Last().text, "An object animation step can only be up to 9 images away from the base.");
    EXPECT_FALSE(ChildOf<QPushButton>(window, "chkAnimChooseSequence")->isChecked());
    EXPECT_TRUE(ChildOf<QPushButton>(window, "cmdAnimPlay")->isEnabled());
    EXPECT_EQ(Base(), QString());
    ChildOf<QPushButton>(window, "cmdAnimType")->click();
    EXPECT_EQ(ChildOf<QPushButton>(window, "cmdAnimType")->text(), QStringLiteral("&Creature"));
    Choose();
    EXPECT_EQ(Steps(), QStringLiteral("000012"));
}

TEST_F(AnimationPanelWindow, PlayChecksTheBaseAndTheSteps)
{
    ChildOf<QLineEdit>(window, "txtAnimBase")->setText(QStringLiteral(" -3 "));
    Panel().txtAnimBase_LostFocus();
    EXPECT_EQ(Base(), QStringLiteral("-3"));
    ChildOf<QPushButton>(window, "cmdAnimPlay")->click();
    EXPECT_EQ(boxes.Last().text, "Select an animation base first.");
    ChildOf<QLineEdit>(window, "txtAnimBase")->setText(QStringLiteral("14"));
    Panel().txtAnimBase_LostFocus();
    ChildOf<QPushButton>(window, "cmdAnimPlay")->click();
    EXPECT_EQ(boxes.Last().text, "Select an animation sequence first.");
    ChildOf<QLineEdit>(window, "txtAnimSequence")->setText(QStringLiteral("02"));
    ChildOf<QPushButton>(window, "cmdAnimPlay")->click();
    EXPECT_EQ(boxes.Last().text, "The animation names an image that is not in the sprite file.");
    ChildOf<QPushButton>(window, "cmdAnimClear")->click();
    EXPECT_EQ(Panel().AnimBase(), -1);
    EXPECT_EQ(Steps(), QString());
    testsupport::SaveShotIfAsked(window.grab(), "frambly-animation-panel.png");
}

TEST_F(AnimationPanelWindow, AtTheFirstSizeBothBoxesShowAWholeStepString)
{
    const QString longest = QStringLiteral("00000100200300400500600700800900");
    ASSERT_EQ(longest.size(), 32);
    for (const char* name : {"txtAnimBase", "txtAnimSequence"}) {
        auto* box = ChildOf<QLineEdit>(window, name);
        box->setText(longest);
        box->setCursorPosition(int(longest.size()));
        box->repaint(); // the box scrolls its text to the cursor as it paints
        const int middle = box->height() / 2;
        EXPECT_EQ(box->cursorPositionAt(QPoint(box->contentsRect().left() + 4, middle)), 0)
            << name << " is " << box->width() << " wide";
        EXPECT_EQ(box->cursorPositionAt(QPoint(box->contentsRect().right() - 1, middle)), 32) << name;
    }
    testsupport::SaveShotIfAsked(window.grab().toImage(), "frambly-first-size.png");
    // The boxes do not hold the window at that width.
    const QSize narrower(window.width() - 120, window.height());
    window.resize(narrower);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == narrower; }));
}
