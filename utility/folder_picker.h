#pragma once

namespace corvisk {

// Shows the folder picker opened at the start folder held in folder (a buffer
// of kFolderBufferSize bytes); a start folder that does not exist opens it
// without a preselection. When the user chooses a folder its full path, with
// no trailing slash and with its zero, replaces the buffer's content; a path
// too long for the buffer leaves the buffer as it was. Gives whether a folder
// was chosen.
bool PickFolder(const char* title, char* folder);

} // namespace corvisk
