#pragma once

namespace scripting {

// Shows the hourglass pointer while it lives and puts back the pointer that was
// shown before, whichever way the scope is left. Does nothing without a
// QApplication (a program without windows has no pointer to change).
class GameLinkHourglass {
public:
    GameLinkHourglass();
    ~GameLinkHourglass();
    GameLinkHourglass(const GameLinkHourglass&) = delete;
    GameLinkHourglass& operator=(const GameLinkHourglass&) = delete;

private:
    bool shown_ = false;
};

} // namespace scripting
