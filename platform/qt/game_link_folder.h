#pragma once

#include <string>

namespace platform {

// The folder that holds the game endpoints and the window titles they publish:
// $DROVANE_GAME_LINK_DIR when set, else $XDG_RUNTIME_DIR/drovane-games.
std::string GameLinkFolderPath();

// Makes sure the folder exists (created with mode 0700) and belongs to this user
// alone: a folder owned by another user, or one that others may write to, is
// refused, since whoever can write there could pose as a game. On success gives
// the folder's path; on failure false and a text for the user in error.
bool OpenGameLinkFolder(std::string& folder, std::string& error);

// The path of a file in the game link folder (the folder is not checked).
std::string GameLinkPath(const std::string& folder, const std::string& name);

} // namespace platform
