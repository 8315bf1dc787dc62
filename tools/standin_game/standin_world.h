#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace standin {

// A class of game objects and one of its events.
struct ScriptKey {
    int family = 0;
    int genus = 0;
    int species = 0;
    int event = 0;
    auto operator<=>(const ScriptKey&) const = default;
};

// The event scripts of a small world, as a running game would hold them.
struct World {
    // The script body after its "scrp F G S E," header, up to and with "endm".
    std::map<ScriptKey, std::string> scripts;
};

// Reads a world file: one event script a line in the games' one-line form,
// "scrp F G S E,command,...,endm"; blank lines are skipped and CR LF line ends
// are accepted. Family and genus run from 0 to 255, species from 0 to 65535 and
// the event from 0 to 255. Gives false and a message naming the line for anything
// else, including a second script for the same class and event.
bool ReadWorld(std::string_view text, World& world, std::string& error);

// What a world may hold of the scripts that macros install: macros come from
// whoever reaches the game's endpoint, so they may not grow it without end.
inline constexpr std::size_t kMaxInstalledScripts = 4096;
inline constexpr std::size_t kMaxInstalledScriptBytes = 16 * 1024 * 1024;

// What a macro does to the world, as the game does it: a macro that begins
// with "scrp F G S E" installs that event script (the commands after its
// header, closed by "endm" where they are not), in place of any script of the
// same class and event; in any other macro every command "scrx F G S E"
// removes that script. The words compare without regard to case. Gives false,
// and leaves the world as it was, for a script that would take the world past
// kMaxInstalledScripts scripts or kMaxInstalledScriptBytes bytes of them.
bool ApplyMacro(World& world, std::string_view macro);

// Reads a whole number from 0 to maximum; leading zeros are allowed.
bool ParseWorldNumber(std::string_view text, int maximum, int& value);

// The text with the letters A to Z made small; the games' words compare so.
std::string AsciiLowered(std::string_view text);

// Splits on runs of blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view text);

} // namespace standin
