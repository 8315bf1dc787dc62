/*
 * Holds the palette file path and the widened palette in function-local statics that every caller
 * shares. InitialisePalettePath must run before LoadCreaturesPalette, or the read uses an empty
 * path. ResetGamePalette returns both statics to their starting state.
 */
#include "core/media/game_palette.h"

#include "platform/file_io.h"
#include "platform/message_box.h"


#include <algorithm>

namespace media {
namespace {

std::string& PaletteFileStorage()
{
    static std::string path;
    return path;
}

GamePalette& PaletteStorage()
{
    static GamePalette palette{};
    return palette;
}

std::string RunningProgramFolder()
{
    const std::string program = platform::RunningProgramFile();
    // When the running program's file is unknown, the current folder "." is used.
    return program.empty() ? std::string(".") : platform::ParentFolder(program);
}

} // namespace

void InitialisePalettePath()
{
    InitialisePalettePath(RunningProgramFolder());
}

void InitialisePalettePath(const std::string& programFolder)
{
    std::string folder = programFolder;
    // Trailing slashes are trimmed, but a lone "/" is kept. "a/b//" gives "a/b/Raw.pal" and "/"
    // gives "/Raw.pal".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    PaletteFileStorage() = folder == "/" ? "/Raw.pal" : folder + "/Raw.pal";
}

const std::string& PaletteFile()
{
    return PaletteFileStorage();
}

GamePalette WidenGamePalette(std::string_view rawPaletteBytes)
{
    GamePalette palette{};
    // Only the first 768 bytes are used; entries past the input's end stay 0.
    const size_t count = std::min(rawPaletteBytes.size(), palette.size());
    for (size_t i = 0; i < count; ++i) {
        const unsigned value = static_cast<uint8_t>(rawPaletteBytes[i]);
        // Scales 0-63 to 0-255 with integer division: 63 gives 255, and 32 gives 8160 / 63 = 129.
        // A byte of 64 gives 259, which is clamped to 255.
        palette[i] = static_cast<uint8_t>(std::min(255u, value * 255u / 63u));
    }
    return palette;
}

void LoadCreaturesPalette()
{
    std::string bytes;
    if (!platform::ReadWholeFile(PaletteFile(), bytes)) {
        platform::ShowMessageBox("File not found: '" + PaletteFile() + "'", "Loading Creatures Palette",
                                 platform::MessageIcon::Exclamation);
        return;
    }
    PaletteStorage() = WidenGamePalette(bytes);
}

const GamePalette& CreaturesPalette()
{
    return PaletteStorage();
}

void ResetGamePalette()
{
    PaletteFileStorage().clear();
    PaletteStorage() = GamePalette{};
}

} // namespace media
