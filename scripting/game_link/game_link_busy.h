#pragma once

class QWidget;

namespace scripting {

// While one lives, the program is busy with a game: the pointer is the
// hourglass, and the windows that were open when the first of them began take
// no input (no keys, clicks, shortcuts or close box) but go on repainting while
// the game link waits. Windows opened meanwhile, such as the link's message
// boxes, take input as usual. Scopes nest; the outermost one ends the refusal.
// Without a QApplication (a program without windows) nothing changes.
class GameLinkBusy {
public:
    GameLinkBusy();
    // As above, but cancelButton still takes its clicks, and its window its Esc
    // key and its close box: how a long run of requests offers Cancel.
    explicit GameLinkBusy(QWidget* cancelButton);
    ~GameLinkBusy();
    GameLinkBusy(const GameLinkBusy&) = delete;
    GameLinkBusy& operator=(const GameLinkBusy&) = delete;

    // True while any scope lives.
    static bool Active();

private:
    bool shown_ = false;
};

// Waits this long, running the thread's events meanwhile so that windows
// repaint (the refusal above keeps input out); without an event loop to run it
// blocks the thread.
void WaitRepainting(int milliseconds);

} // namespace scripting
