/*
 * Sends through the game link in a program that has only a QCoreApplication and no widgets. The
 * reconnect wait is replaced by a counter, so the two sends each call it once without sleeping.
 * The failed send to game 1 shows exactly one message box, and the send to game 3 reports success.
 */
#include "scripting/game_link/game_link.h"

#include "message_recorder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A program without windows (no QApplication) has no pointer to change.
TEST(GameLinkWithoutWindows, SendsWithoutTouchingThePointer)
{
    // QCoreApplication keeps argc and argv, so both must be writable and outlive app.
    char name[] = "game_link_without_windows_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QCoreApplication app(argc, argv);
    platform::MessageRecorder boxes;
    int waits = 0;
    // Counts the waits instead of sleeping; 2 below means one wait per send.
    scripting::SetReconnectWait([&](int) { ++waits; });
    QString reply = QStringLiteral("as passed");
    EXPECT_FALSE(scripting::SendMacroToCreatures(1, QStringLiteral("sys: wtop"), reply));
    EXPECT_TRUE(scripting::SendMacroToCreatures(3, QStringLiteral("sys: wtop"), reply));
    EXPECT_EQ(waits, 2);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not connect to Creatures 1. Make sure it's running and try this operation again.");
    // Ends the link while the application object still exists.
    scripting::DisconnectFromCreatures();
}

} // namespace
