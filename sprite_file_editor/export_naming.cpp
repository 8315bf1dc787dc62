/*
 * Builds the file names and types used when images are exported, and reads a number box's text.
 * AutomaticExportPath combines PrefixForNaming and ExportNumberText into a numbered bitmap path.
 */
#include "export_naming.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace frambly {
namespace {

std::string LowerEnding(const std::string& path, size_t length)
{
    if (path.size() < length)
        return {};
    std::string ending = path.substr(path.size() - length);
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}

} // namespace

std::string ExportNumberText(int32_t number, bool padWithZeros, int32_t digits)
{
    // The magnitude is taken in 64 bits so INT32_MIN has one. Zeros go after the sign: -5 with 3
    // digits gives -005.
    const int64_t magnitude = number < 0 ? -int64_t(number) : int64_t(number);
    std::string text = std::to_string(magnitude);
    if (padWithZeros && digits > 0 && text.size() < size_t(digits))
        text.insert(0, size_t(digits) - text.size(), '0');
    return number < 0 ? "-" + text : text;
}

std::string PrefixForNaming(const std::string& prefix)
{
    if (prefix.empty() || prefix.back() == '/')
        return prefix;
    std::error_code error;
    // An existing folder named without a final slash gets one. Any other prefix, or a check that
    // fails, is used as it stands.
    if (std::filesystem::is_directory(prefix, error))
        return prefix + '/';
    return prefix;
}

std::string AutomaticExportPath(const std::string& prefix, int32_t position, int32_t startAt, bool padWithZeros,
                                int32_t digits)
{
    // Position 1 gives startAt itself; position 3 starting at 10 gives 12.
    const int64_t number = int64_t(position) + startAt - 1;
    const int32_t clamped = int32_t(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
    return PrefixForNaming(prefix) + ExportNumberText(clamped, padWithZeros, digits) + ".bmp";
}

std::string ProposedExportName(const std::string& documentPath, int32_t number)
{
    const std::string stem = std::filesystem::path(documentPath).stem().string();
    // For /a/sprites.spr and 5 this gives sprites5.bmp.
    return (stem.empty() ? std::string("image") : stem) + std::to_string(number) + ".bmp";
}

ExportFileType ExportTypeForSaveChoice(int filterIndex, const std::string& path)
{
    switch (filterIndex) {
    case 1: return kExportBitmap;
    case 2: return kExportCreatures1Sprite;
    case 3: return kExportCreatures2Sprite555;
    default: break;
    }
    // Any other filter index goes by the path's ending, compared without regard to case.
    const std::string ending = LowerEnding(path, 4);
    if (ending == ".spr")
        return kExportCreatures1Sprite;
    if (ending == ".s16")
        return kExportCreatures2Sprite565;
    return kExportBitmap;
}

int16_t ReadNumberBox(const std::string& text)
{
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        // Non-digits are skipped and the value is capped at 32767, so 12a3 gives 123.
        value = std::min(value * 10 + (c - '0'), 32767);
    }
    return int16_t(value);
}

} // namespace frambly
