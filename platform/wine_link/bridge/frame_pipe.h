#pragma once

#include "platform/qt/game_frame.h"

#include <windows.h>

namespace winelink {

// Game frames over a pair of pipe handles (the bridge's stdin and stdout). One
// thread reads; any thread may write, one whole frame at a time.
class FramePipe {
public:
    FramePipe(HANDLE in, HANDLE out);
    ~FramePipe();
    FramePipe(const FramePipe&) = delete;
    FramePipe& operator=(const FramePipe&) = delete;

    // Blocks until a whole frame has arrived; false at the end of the input or
    // once the input cannot be read as frames.
    bool Read(platform::GameFrame& frame);

    // False when the frame does not fit or the other end has gone.
    bool Write(const platform::GameFrame& frame);

private:
    HANDLE in_;
    HANDLE out_;
    platform::GameFrameReader reader_;
    CRITICAL_SECTION writing_;
};

} // namespace winelink
