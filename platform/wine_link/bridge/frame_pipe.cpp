/*
 * Moves game frames over two pipe handles: Read feeds raw input to a GameFrameReader until it
 * yields a whole frame, and Write encodes a frame and sends all its bytes under a critical
 * section, so frames written from different threads never interleave.
 */
#include "frame_pipe.h"

namespace winelink {

FramePipe::FramePipe(HANDLE in, HANDLE out) : in_(in), out_(out)
{
    InitializeCriticalSection(&writing_);
}

FramePipe::~FramePipe()
{
    DeleteCriticalSection(&writing_);
}

bool FramePipe::Read(platform::GameFrame& frame)
{
    char buffer[16384];
    for (;;) {
        // Frames already buffered are handed out before more input is read, so one read can serve
        // several frames.
        if (auto next = reader_.Next()) {
            frame = std::move(*next);
            return true;
        }
        if (reader_.Broken())
            return false;
        DWORD got = 0;
        // A zero-byte read is taken as the end of input.
        if (!ReadFile(in_, buffer, sizeof buffer, &got, nullptr) || got == 0)
            return false;
        reader_.Append(std::string_view(buffer, got));
    }
}

bool FramePipe::Write(const platform::GameFrame& frame)
{
    const auto bytes = platform::EncodeGameFrame(frame);
    if (!bytes)
        return false;
    EnterCriticalSection(&writing_);
    const char* next = bytes->data();
    std::size_t left = bytes->size();
    bool ok = true;
    while (ok && left > 0) {
        DWORD written = 0;
        ok = WriteFile(out_, next, static_cast<DWORD>(left), &written, nullptr) && written > 0;
        next += written;
        left -= written;
    }
    LeaveCriticalSection(&writing_);
    return ok;
}

} // namespace winelink
