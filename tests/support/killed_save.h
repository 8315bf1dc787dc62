#pragma once

#include "platform/in_place_write.h"

#include <cstdint>
#include <string>

namespace testsupport {

// Saves bytes to path, through its links, in a child process of its own that
// stops itself where its write into the file reaches step with bytesDone
// bytes done, and is killed there (SIGKILL), as a save is that the user or
// the system cuts short. True when the child was stopped there and killed;
// false when it ended first (its save then went as far as it could go).
bool KillSaveInPlaceAt(const std::string& path, const std::string& bytes, platform::InPlaceStep step,
                       std::uint64_t bytesDone);

} // namespace testsupport
