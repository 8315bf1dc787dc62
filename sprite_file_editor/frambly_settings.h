#pragma once

#include "core/settings/mru_files.h"
#include "core/settings/settings_reader.h"
#include "core/settings/unreadable_settings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace frambly {

// The sprite file editor's settings. They are read from the registry once when
// the main window loads, and what the window changed is written back when it
// unloads; in between every window reads and changes them here. Folders are
// UTF-8 paths.
struct FramblySettings {
    // Stored under HKEY_CURRENT_USER "SOFTWARE\Drovane\Frambly\1.x", in this order.
    int16_t InsertImageBeforeAfter = -1; // > 0: after the focused image, else before it
    int16_t SpriteNumbering = 0;         // number of the first thumbnail
    int32_t DefaultSpriteType = 0;       // 0 none, 1 SPR, 2 S16 5-5-5, 3 S16 5-6-5
    int16_t ThumbnailSize = 64;
    int16_t ThumbnailSpacing = 8;
    bool ThumbnailShowImages = true;
    bool ThumbnailShowCaptions = true;
    std::string DefaultLoadFolder;
    std::string DefaultSaveFolder;
    std::string DefaultImportFolder;
    std::string DefaultExportFolder;
    settings::MRUFiles RecentFiles;
    // The stored values as this window read them.
    settings::SettingsSnapshot AsRead;
    // Why the settings could not be read at start, if they could not: then
    // the stored ones are not written over at exit.
    std::optional<std::string> ReadFailure;

    // Where the file dialogs start; set at start-up, never stored.
    std::string CurrentLoadFolder;
    std::string CurrentSaveFolder;
    std::string CurrentImportFolder;
    std::string CurrentExportFolder;
};

inline constexpr const char* kFramblyKey = "SOFTWARE\\Drovane\\Frambly\\1.x";

// Reads the key (creating it), then sets the current folders: each default
// folder that is set, else the process's current folder. Values the grid
// cannot lay out, or that are not numbers, read as their defaults.
void LoadSettings(FramblySettings& settings);
// Writes the values changed since LoadSettings (and those the key lacks), and
// adds the files opened since to the recent files as stored now, so that what
// another window stored meanwhile is kept.
// Gives how they were saved: nothing written after a failed read.
settings::SettingsSave SaveSettings(FramblySettings& settings);


// The ranges with which the grid can be laid out.
inline bool IsUsableThumbnailSize(int value) { return value > 0; }
inline bool IsUsableThumbnailSpacing(int value) { return value >= 0; }
inline bool IsUsableSpriteType(int value) { return value >= 0 && value <= 3; }

} // namespace frambly
