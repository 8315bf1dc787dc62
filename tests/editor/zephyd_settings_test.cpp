/*
 * Checks that loading settings with neither game installed picks Creatures 2, never calls the
 * asking callback, and leaves both game flags false and the Creatures 1 command line empty.
 */
#include "editor/zephyd_settings.h"

#include <gtest/gtest.h>

TEST(ZephydSettings, FirstStartWithNeitherGameChoosesCreatures2)
{
    editor::ZephydSettings settings;
    int asked = 0;
    editor::LoadSettings(settings, [&](editor::ZephydSettings&) { ++asked; });
    EXPECT_EQ(settings.UseCreaturesVersion, 2);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(settings.Games.Creatures1Installed);
    EXPECT_FALSE(settings.Games.Creatures2Installed);
    EXPECT_TRUE(settings.Games.Creatures1CommandLine.isEmpty());
}
