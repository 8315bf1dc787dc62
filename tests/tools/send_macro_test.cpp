// send_macro from the command line against a game that never answers: it gives
// up after the link's one time-out instead of asking again for ever.
#include "standin_game_process.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(SendMacro, AGameThatNeverAnswersEndsTheRunWithAFailure)
{
    testsupport::StandinGameProcess game;
    ASSERT_TRUE(game.Start({QStringLiteral("--game"), QStringLiteral("1"), QStringLiteral("--stall")}));
    QProcess sender;
    sender.start(QCoreApplication::applicationDirPath() + QStringLiteral("/send_macro"),
                 {QStringLiteral("1"), QStringLiteral("inst,endm")});
    ASSERT_TRUE(sender.waitForStarted());
    // One reconnect wait and one exchange time-out; a sender that asks again
    // would run on until the test's own limit.
    ASSERT_TRUE(sender.waitForFinished(30000)) << "send_macro kept trying";
    EXPECT_EQ(sender.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sender.exitCode(), 1);
    EXPECT_TRUE(sender.readAllStandardError().contains("giving up"));
    game.Stop();
}

// The games read Windows-1252 bytes: a character without one is refused on
// stderr instead of reaching the game as "?".
TEST(SendMacro, AScriptWithACharacterTheGamesCannotReadIsRefusedUnsent)
{
    testsupport::StandinGameProcess game;
    ASSERT_TRUE(game.Start({QStringLiteral("--game"), QStringLiteral("2")}));
    QProcess sender;
    sender.start(QCoreApplication::applicationDirPath() + QStringLiteral("/send_macro"),
                 {QStringLiteral("2"), QString::fromUtf8("inst,sndf \xe2\x98\x83,endm")});
    ASSERT_TRUE(sender.waitForFinished(30000));
    EXPECT_EQ(sender.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(sender.exitCode(), 0);
    EXPECT_EQ(sender.readAllStandardError().toStdString(),
              "The character \"\xe2\x98\x83\" (U+2603) cannot be stored: the games' files hold only Western "
              "European (Windows-1252) characters.\n");
    EXPECT_TRUE(sender.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(game.LoggedMacros().empty());
    game.Stop();
}

} // namespace
