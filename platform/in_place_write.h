#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Writes the whole of the file open in from over the regular file open for
// reading and writing in target, whose name is path, so that at every moment
// the old bytes can be had whole: before a byte of the file changes, a copy of
// its old bytes is made and flushed beside it, or in the user's state folder
// (UserSavesFolder) where its folder cannot take one, and the copy is removed
// once the new bytes are whole and flushed. A disk without room for the new
// bytes refuses the save before anything changes. A write that fails part-way
// puts the old bytes back. False with the reason in error, which names the
// kept copy where the old bytes could not be put back.
bool WriteIntoFile(int from, int target, const std::string& path, std::string* error = nullptr);

// The copies of path's old bytes that saves into it kept and never removed,
// because they were cut short (the program was killed, the machine stopped):
// the user's own, beside the file (behind its links) or in the user's state
// folder. Empty when there is none.
std::vector<std::string> KeptCopiesOf(const std::string& path);

// The folder of the user's own where a save keeps what the target's folder
// cannot take: $XDG_STATE_HOME/Drovane/saves (~/.local/state when
// XDG_STATE_HOME is not set). Made, for the user alone, when make is true;
// nothing, with the reason in error, when it cannot be, or when it is found
// there a link, another user's or one that others may write into.
std::optional<std::string> UserSavesFolder(bool make, std::string* error = nullptr);

// How far a write into a file has come, as an observer that a test installs
// is told: while the old bytes are copied aside, while the new ones are
// written (from 0, before the first), and once they are whole and flushed.
enum class InPlaceStep { KeepingOldBytes, WritingNewBytes, Written };
using InPlaceWriteObserver = std::function<void(InPlaceStep step, std::uint64_t bytesDone)>;

// Installs the observer of every later write into a file, for tests that stop
// one at a point of their choosing; gives the one it replaces.
InPlaceWriteObserver SetInPlaceWriteObserver(InPlaceWriteObserver observer);

} // namespace platform
