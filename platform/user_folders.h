#pragma once

#include <string>

namespace platform {

// The user's home folder: $HOME, else the system's record of the user; "."
// when neither says.
std::string HomeFolder();

// The user's folder for what programs keep between runs that is neither a
// setting nor a document: $XDG_STATE_HOME, else ~/.local/state.
std::string UserStateFolder();

} // namespace platform
