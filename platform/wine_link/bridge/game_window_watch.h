#pragma once

#include "frame_pipe.h"

#include <string>

namespace winelink {

// The title of the first top-level window (shown or hidden) that belongs to a
// game: Creatures 2's contains "Creatures 2", Creatures 1's begins with
// "Creatures" and is not Creatures 2's; in any case of letters. Empty when
// there is none.
std::string FindGameWindowTitle(const std::string& endpoint);

// Looks for the games' windows twice a second, on a thread of its own, and
// tells the other end of the pipe whenever one appears, changes its title or
// goes: a frame "window", the endpoint and the title (empty once it has gone).
bool StartGameWindowWatch(FramePipe& pipe);

} // namespace winelink
