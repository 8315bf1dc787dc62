// Bitmap's reading and writing of Windows bitmap files.
#include "core/media/bitmap.h"
#include "core/media/bitmap_file.h"
#include "core/media/game_palette.h"

#include "platform/file_io.h"
#include "platform/message_box.h"
#include "utility/corvisk_binding.h"

#include <cerrno>

namespace media {
namespace {

void ShowLoadError(const std::string& filename, const std::string& reason)
{
    platform::ShowMessageBox("Error loading '" + filename + "': " + reason, std::string(),
                             platform::MessageIcon::Exclamation);
}

} // namespace

bool Bitmap::LoadBitmapFile(const std::string& sFilename)
{
    std::string bytes;
    std::string error;
    if (!platform::ReadWholeFile(sFilename, bytes, &error)) {
        ShowLoadError(sFilename, error);
        return false;
    }
    BitmapFileRecord record;
    // The parse fills a local record. This bitmap's fields are replaced only at the end, so any
    // failure leaves it unchanged.
    if (const auto problem = ParseBitmapFile(bytes, record); problem != BitmapFileProblem::None) {
        ShowLoadError(sFilename, BitmapFileProblemText(problem));
        return false;
    }
    // Without the library an 8-bit file's colours cannot be matched.
    if (record.bitsPerPixel == 8 && !corvisk::IsAvailable()) {
        ShowLoadError(sFilename, std::string("The image library could not be loaded: ") + corvisk::LoadError());
        return false;
    }
    // The matcher hands each colour value to the library. 24-bit files never call it, which is why
    // only 8-bit files need the library.
    Bitmap image = ImageFromBitmapRecord(record, [](uint32_t colour) { return corvisk::MatchRGB(colour); });
    bitsPerPixel_ = image.bitsPerPixel_;
    width_ = image.width_;
    height_ = image.height_;
    // The pixel array is moved out of the temporary image rather than copied.
    pixels_ = std::move(image.pixels_);
    return true;
}

bool Bitmap::SaveBitmapFile(const std::string& sFilename) const
{
    BitmapFileRecord record;
    // Refuses depths other than 8, 15, 16 and 24, and images with no pixels. An 8-bit image gets
    // CreaturesPalette as its colour table, which is all zero until LoadCreaturesPalette has run.
    if (!BitmapRecordFromImage(*this, CreaturesPalette(), record)) {
        platform::ShowMessageBox("Error saving '" + sFilename
                                     + "': Only images of 8, 15, 16 or 24 bits per pixel with at least one pixel "
                                       "can be saved as a bitmap.",
                                 std::string(), platform::MessageIcon::Exclamation);
        return false;
    }
    std::string error;
    // errno is cleared so the number shown belongs to this write, or is 0 when the write sets
    // none. It is read straight after the call, before building the message could change it.
    errno = 0;
    if (!platform::WriteFileAtomically(sFilename, SerializeBitmapFile(record), &error,
                                       platform::AtSymbolicLink::WriteThrough)) {
        const int errorNumber = errno;
        platform::ShowMessageBox("An error occurred while trying to open '" + sFilename + "' for writing:\nError "
                                     + std::to_string(errorNumber) + ": " + error,
                                 std::string(), platform::MessageIcon::None);
        return false;
    }
    return true;
}

} // namespace media
