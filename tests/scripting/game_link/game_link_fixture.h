#pragma once

#include "scripting/game_link/game_link.h"
#include "standin_game_process.h"

#include "platform/message_box.h"

#include <QString>

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace gamelinktest {

// One message box as the game link showed it, with the pointer shown meanwhile.
struct ShownBox {
    platform::MessageBoxRequest request;
    std::optional<Qt::CursorShape> cursor;
};

// Replaces the 1000 ms wait with a note of it, shortens the link's time-outs,
// answers message boxes from a script and ends every link after each test.
class GameLinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void AnswerNextBox(platform::MessageAnswer answer) { answers_.push_back(answer); }
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    const std::vector<int>& Waits() const { return waits_; }

    static QString Q(const char* text) { return QString::fromUtf8(text); }

    static constexpr int kShortTimeoutMs = 400;

private:
    std::vector<ShownBox> boxes_;
    std::deque<platform::MessageAnswer> answers_;
    std::vector<int> waits_;
    platform::MessageBoxHandler previousHandler_;
    scripting::GameLinkTimeouts previousTimeouts_;
};

// The texts of the boxes, for short comparisons.
std::vector<std::string> TextsOf(const std::vector<ShownBox>& boxes);

} // namespace gamelinktest
