/*
 * Checks three things for the editor window: the conversions that store its place in twips, the
 * fitting of a stored rectangle onto the screens at hand, and the clamping of tab and font sizes
 * read from settings.
 */
#include "scripting/script_editor/script_editor_limits.h"
#include "scripting/script_editor/script_editor_placement.h"

#include <gtest/gtest.h>

using namespace scripting;

namespace {

TEST(ScriptEditorPlacement, TwipsAreFifteenToAPixelRoundedToTheNearest)
{
    // 15 twips make a pixel, rounded to the nearest: 1507 / 15 is about 100.47 and gives 100,
    // while 1508 / 15 is about 100.53 and gives 101.
    EXPECT_EQ(TwipsToPixels(1500), 100);
    EXPECT_EQ(TwipsToPixels(1507), 100);
    EXPECT_EQ(TwipsToPixels(1508), 101);
    EXPECT_EQ(PixelsToTwips(100), 1500);
    ScriptEditorSettings settings;
    // 40000 pixels times 15 is 600000 twips, far past 16 bits, and it must read back as 40000.
    StorePlacement(settings, QRect(40000, 20, 425, 313), true);
    EXPECT_EQ(settings.ScriptEditorLeft, 600000) << "beyond 32767 twips is kept";
    EXPECT_EQ(StoredPlacement(settings), QRect(40000, 20, 425, 313));
    EXPECT_TRUE(settings.ScriptEditorMaximised);
}

TEST(ScriptEditorPlacement, StoredPlacementsAreMadeVisible)
{
    const QList<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)};
    const QSize design(425, 340);
    struct Case {
        const char* what;
        QRect stored;
        QRect expected;
    };
    const Case cases[] = {
        {"on the first screen", QRect(10, 20, 300, 200), QRect(10, 20, 300, 200)},
        {"on the second screen", QRect(1100, 50, 300, 200), QRect(1100, 50, 300, 200)},
        {"off every screen", QRect(5000, 3000, 300, 200), QRect(724, 568, 300, 200)},
        {"above and left of every screen", QRect(-900, -900, 300, 200), QRect(0, 0, 300, 200)},
        {"no size", QRect(10, 20, 0, -5), QRect(QPoint(10, 20), design)},
        {"larger than every screen", QRect(0, 0, 90000, 90000), QRect(0, 0, 1824, 768)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementOnScreens(c.stored, screens, design), c.expected) << c.what;
}

TEST(ScriptEditorPlacementLimits, FormattingFromTheRegistryIsClamped)
{
    struct Case {
        int16_t tab;
        int16_t size;
        int16_t expectedTab;
        int16_t expectedSize;
    };
    // Tab sizes clamp to 1 to 32. Font sizes clamp to 8 to 24 and, as 13 and 20 show, come down to
    // the next lower offered size.
    const Case cases[] = {{4, 9, 4, 9}, {0, 13, 1, 12}, {-7, 2, 1, 8}, {33, 100, 32, 24}, {32, 20, 32, 18}};
    for (const Case& c : cases) {
        ScriptEditorSettings settings;
        settings.ScriptEditorTabSize = c.tab;
        settings.ScriptEditorFontSize = c.size;
        ClampScriptEditorFormatting(settings);
        EXPECT_EQ(settings.ScriptEditorTabSize, c.expectedTab) << c.tab;
        EXPECT_EQ(settings.ScriptEditorFontSize, c.expectedSize) << c.size;
    }
}

} // namespace
