/*
 * Drives the animation preview on a Creatures 1 sprite of three square images with sides 10, 20
 * and 5, each filled with its side as the pixel value. Frames advances the preview by hand rather
 * than through its timer and records the image number shown after each step, so tests can check
 * the order of frames exactly. Other tests check the window's size, the Escape key and the
 * blocking Display call.
 */
#include "sprite_file_editor/frm_animation.h"

#include "core/media/sprite.h"
#include "window_child.h"
#include "window_shot.h"

#include <QTest>
#include <QTimer>

#include <QFontMetrics>
#include <QStyle>

#include <gtest/gtest.h>

using namespace frambly;
using testsupport::ChildOf;

namespace {

class AnimationPreview : public testing::Test {
protected:
    // The sprite is declared before the preview, so it exists when the preview is built from it;
    // its images are added afterwards in the body.
    AnimationPreview() : preview(sprite, nullptr)
    {
        sprite.SetSpriteType(media::kSpriteTypeCreatures1);
        for (int16_t side : {10, 20, 5})
            sprite.AddSpriteImage(
                sprite.NewSpriteImage(std::vector<uint8_t>(size_t(side) * side, uint8_t(side)), side, side));
    }

    std::vector<int32_t> Frames(int count)
    {
        std::vector<int32_t> shown;
        for (int i = 0; i < count; ++i) {
            preview.ShowNextFrame();
            shown.push_back(preview.ShownImageNumber());
        }
        return shown;
    }

    media::Sprite sprite;
    frmAnimation preview;
};

} // namespace

TEST_F(AnimationPreview, LoopsOverTheStepsFromTheBase)
{
    preview.Start(0, "010", 0);
    EXPECT_EQ(preview.FrameTimer().interval(), 100);
    EXPECT_TRUE(preview.FrameTimer().isActive());
    EXPECT_EQ(preview.ShownImageNumber(), 0);
    // Steps 0, 1 and 0 on base 0 show images 1, 2 and 1, and then the loop starts over.
    EXPECT_EQ(Frames(6), (std::vector<int32_t>{1, 2, 1, 1, 2, 1}));
}

TEST_F(AnimationPreview, CreatureStepsTakeThreeDigitsAndTheLastGroupWhatIsLeft)
{
    // For type 1, 00001 splits into 000 and 01, which are steps 0 and 1 on base 1, so images 2 and
    // 3 alternate.
    preview.Start(1, "00001", 1);
    EXPECT_EQ(Frames(3), (std::vector<int32_t>{2, 3, 2}));
}

TEST_F(AnimationPreview, IsSizedToTheLargestFrame)
{
    // Steps 0 and 2 cover the images of sides 10 and 5, so the picture takes the larger, 10; steps
    // 1 and 2 then give 20.
    preview.Start(0, "02", 0);
    QWidget* picture = ChildOf<QWidget>(preview, "picSprite");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(10, 10));
    preview.Start(0, "12", 0);
    EXPECT_EQ(picture->size(), QSize(20, 20));
    EXPECT_EQ(preview.height(), 20 + 16);
    EXPECT_GE(preview.width(), 20 + 16);
}

TEST_F(AnimationPreview, SmallFramesLeaveTheTitleRoomToBeRead)
{
    preview.Start(0, "0", 0);
    // As wide as it first opens, and the bold caption with six title-bar buttons' room.
    EXPECT_GE(preview.width(), 3495 / 15);
    QFont bold = preview.font();
    bold.setBold(true);
    EXPECT_GE(preview.width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Animation"))
                                   + 6 * preview.style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

TEST_F(AnimationPreview, EscapeClosesButNotWithShift)
{
    preview.Start(0, "0", 0);
    preview.show();
    QTest::keyClick(&preview, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(preview.isVisible());
    QTest::keyClick(&preview, Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(preview.FrameTimer().isActive());
}

TEST_F(AnimationPreview, DisplayRunsModallyUntilClosed)
{
    int framesSeen = 0;
    QTimer watcher;
    // The watcher counts polls that find a frame shown and closes the preview on the second one;
    // Display returns only after that close.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (preview.ShownImageNumber() != 0 && ++framesSeen == 2)
            preview.close();
    });
    watcher.start(50);
    const int32_t type = 0;
    preview.Display(1, "01", type);
    EXPECT_EQ(framesSeen, 2);
    EXPECT_FALSE(preview.FrameTimer().isActive());
    testsupport::SaveShotIfAsked(preview.grab(), "frambly-animation.png");
}
