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

} // namespace
