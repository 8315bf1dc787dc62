/*
 * Plans and runs the batch conversion of sprite files: it derives each output name from its
 * source, finds two sources that would write one file or a source that another's output would
 * replace, and converts a single file. The clash checks compare the identities
 * platform::FileIdentity gives for each path, not the path text. They walk sources and targets
 * pairwise by index, stop at the shorter list and report only the first clash found.
 */
#include "sprite_file_conversion.h"

#include "core/media/sprite.h"
#include "platform/file_io.h"

#include <cctype>
#include <map>

namespace frambly {
namespace {

// The last three characters in lower case; a path shorter than three keeps all of it, so "ab"
// yields "ab" and matches no ending.
std::string LowerLastThree(const std::string& path)
{
    std::string ending = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}

std::vector<std::string> IdentitiesOf(const std::vector<std::string>& paths)
{
    std::vector<std::string> identities;
    identities.reserve(paths.size());
    for (const std::string& path : paths)
        identities.push_back(platform::FileIdentity(path));
    return identities;
}

} // namespace

std::optional<SharedTarget> FindSharedTarget(const std::vector<std::string>& sources,
                                             const std::vector<std::string>& targets)
{
    const std::vector<std::string> sourceFiles = IdentitiesOf(sources);
    // emplace keeps the index of the first source for a target, so every later source writing that
    // file is compared with the first one and not with each other.
    std::map<std::string, size_t> writtenBy; // target file -> index of its first source
    for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
        const auto [first, isNew] = writtenBy.emplace(platform::FileIdentity(targets[i]), i);
        // Sources with the same identity at both indexes are one file listed twice and are passed
        // over; only two different files meeting at one target are reported.
        if (!isNew && sourceFiles[first->second] != sourceFiles[i])
            return SharedTarget{sources[first->second], sources[i], targets[i]};
    }
    return std::nullopt;
}

std::optional<OverwrittenSource> FindOverwrittenSource(const std::vector<std::string>& sources,
                                                       const std::vector<std::string>& targets)
{
    const std::vector<std::string> sourceFiles = IdentitiesOf(sources);
    std::map<std::string, size_t> listedAt; // source file -> its first index
    // Every source is listed before any target is checked, so a target naming a source further
    // down the list is found as well; a duplicate source keeps its first index.
    for (size_t i = 0; i < sourceFiles.size(); ++i)
        listedAt.emplace(sourceFiles[i], i);
    for (size_t i = 0; i < sources.size() && i < targets.size(); ++i) {
        const auto listed = listedAt.find(platform::FileIdentity(targets[i]));
        // listed->first equals sourceFiles[i] when the target is the source's own file, a
        // conversion in place, which is not reported.
        if (listed != listedAt.end() && listed->first != sourceFiles[i])
            return OverwrittenSource{sources[i], targets[i], sources[listed->second]};
    }
    return std::nullopt;
}

std::string ConvertedFileName(const std::string& sourcePath, const std::string& outputFolder,
                              ConvertedNaming naming, const std::string& prefix, const std::string& suffix,
                              int32_t spriteType)
{
    const size_t slash = sourcePath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = outputFolder.empty() ? sourcePath.substr(0, nameStart) : outputFolder;
    if (naming == ConvertedNaming::Prefix)
        name += prefix;
    name += sourcePath.substr(nameStart);
    // find_last_of("./") takes a dot only if it comes after the last slash: for "dir.v2/name" the
    // slash is last, so nothing is cut and no suffix is added. For "a/b/pic.spr" with an empty
    // folder, Suffix "_x" and the Creatures 1 type, the result is "a/b/pic_x.spr".
    const size_t last = name.find_last_of("./");
    if (last != std::string::npos && name[last] == '.') {
        name.erase(last);
        if (naming == ConvertedNaming::Suffix)
            name += suffix;
    }
    // Every type other than kSpriteTypeCreatures1 gets ".s16".
    name += spriteType == media::kSpriteTypeCreatures1 ? ".spr" : ".s16";
    return name;
}

bool IsSpriteFilePath(const std::string& path)
{
    const std::string ending = LowerLastThree(path);
    return ending == "spr" || ending == "s16";
}

ConversionResult ConvertSpriteFile(const std::string& sourcePath, int32_t spriteType, const std::string& targetPath)
{
    media::Sprite sprite;
    const std::string ending = LowerLastThree(sourcePath);
    bool loaded = false;
    // A path with neither ending is never loaded and reports LoadFailed.
    if (ending == "spr")
        loaded = sprite.LoadSpriteFile(sourcePath);
    else if (ending == "s16")
        loaded = sprite.LoadS16File(sourcePath);
    if (!loaded)
        return ConversionResult::LoadFailed;
    // Each step returns at its first failure, so the result names the step that failed.
    if (!sprite.SetSpriteType(spriteType))
        return ConversionResult::ConvertFailed;
    return sprite.Save(targetPath) ? ConversionResult::Converted : ConversionResult::SaveFailed;
}

} // namespace frambly
