#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frambly {

// How a converted file is named after its source.
enum class ConvertedNaming { OriginalName, Prefix, Suffix };

// The name a source file is converted to: the output folder (ending in "/"),
// or the source's own folder when it is empty; the prefix, with that option;
// the source's name without its last extension, then the suffix, with that
// option (a name without an extension keeps its whole name and takes no
// suffix); last ".spr" for SPR or ".s16" for both S16 types.
std::string ConvertedFileName(const std::string& sourcePath, const std::string& outputFolder,
                              ConvertedNaming naming, const std::string& prefix, const std::string& suffix,
                              int32_t spriteType);

// Whether a path's last three characters, in any case, are "spr" or "s16".
bool IsSpriteFilePath(const std::string& path);

// Two different sources of a run that would be written to one file, the
// second over the first. The same source listed twice is not such a pair.
struct SharedTarget {
    std::string firstSource;
    std::string secondSource;
    std::string target;
};
// The first such pair of sources (with their targets at the same indexes),
// comparing the paths as the files they name (platform::IsSameFile).
std::optional<SharedTarget> FindSharedTarget(const std::vector<std::string>& sources,
                                             const std::vector<std::string>& targets);

// A source of a run whose target is another source of the run, which the run
// would replace before or after converting it. A source converted onto itself
// is not such a one.
struct OverwrittenSource {
    std::string source;
    std::string target;
    std::string listedSource; // the file target names, as the list names it
};
// The first source (in the order given) whose target is another source,
// comparing the paths as the files they name.
std::optional<OverwrittenSource> FindOverwrittenSource(const std::vector<std::string>& sources,
                                                       const std::vector<std::string>& targets);

enum class ConversionResult { Converted, LoadFailed, ConvertFailed, SaveFailed };

// Reads one sprite file (by its ending), converts every image to the sprite
// type and writes it under the target name, which may be the source itself:
// the file is read whole first and replaced only by a complete new one. The
// reader and the writer report their own failures.
ConversionResult ConvertSpriteFile(const std::string& sourcePath, int32_t spriteType, const std::string& targetPath);

} // namespace frambly
