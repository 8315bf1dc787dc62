#pragma once

#include "core/package/package_stream_writer.h"

#include <utility>

namespace packagertest {

// Steers what a build reads while it lives: calls watcher each time a piece
// of a source has been read, before its next piece is, and puts back the
// watcher it replaced however the test ends.
class WatchedReads {
public:
    explicit WatchedReads(package::SourceReadWatcher watcher)
        : old_(package::SetSourceReadWatcher(std::move(watcher)))
    {
    }
    ~WatchedReads() { package::SetSourceReadWatcher(std::move(old_)); }
    WatchedReads(const WatchedReads&) = delete;
    WatchedReads& operator=(const WatchedReads&) = delete;

private:
    package::SourceReadWatcher old_;
};

} // namespace packagertest
