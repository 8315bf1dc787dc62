/*
 * Manages a sprite's images as a list of shared Bitmaps together with a sprite type. Loading
 * parses a .spr or .s16 file into images and sets the type from the file, and saving picks the
 * writer from the type. Images added through InsertSpriteImage are first converted to the sprite's
 * type, and SetSpriteType converts every image at once. Indices are 1-based. File failures are
 * reported in message boxes titled for loading or saving.
 */
#include "core/media/sprite.h"

#include "core/media/image_list_conversion.h"
#include "core/media/sprite_file.h"

#include "platform/file_io.h"
#include "platform/message_box.h"

#include <limits>

namespace media {
namespace {

constexpr const char* kLoadingTitle = "Loading File...";
// Misspelt on purpose: the box has always been titled so, and its tests hold it to that.
constexpr const char* kSavingTitle = "Saveing File...";

void ShowFileError(const std::string& lead, const std::string& filename, const std::string& reason,
                   const char* title)
{
    platform::ShowMessageBox(lead + " '" + filename + "':\n\n" + reason, title, platform::MessageIcon::Exclamation);
}

bool ReadFileOrSay(const std::string& filename, std::string& bytes)
{
    std::string error;
    if (platform::ReadWholeFile(filename, bytes, &error))
        return true;
    ShowFileError("Error opening file", filename, error, kLoadingTitle);
    return false;
}

bool WriteFileOrSay(const std::string& filename, const std::optional<std::string>& bytes)
{
    if (!bytes) {
        // An empty optional is how the serializers report that the images cannot be stored in one
        // file.
        ShowFileError("Error opening file", filename, "The images do not fit one sprite file.", kSavingTitle);
        return false;
    }
    std::string error;
    if (platform::WriteFileAtomically(filename, *bytes, &error, platform::AtSymbolicLink::WriteThrough))
        return true;
    ShowFileError("Error opening file", filename, error, kSavingTitle);
    return false;
}

// Moves each image into its own shared_ptr; the input vector is left holding moved-from images.
std::vector<std::shared_ptr<Bitmap>> Shared(std::vector<Bitmap>&& images)
{
    std::vector<std::shared_ptr<Bitmap>> shared;
    shared.reserve(images.size());
    for (Bitmap& image : images)
        shared.push_back(std::make_shared<Bitmap>(std::move(image)));
    return shared;
}

} // namespace

bool Sprite::SetSpriteType(int32_t vNewValue)
{
    // Asking for the current type succeeds without converting anything.
    if (vNewValue == spriteType_)
        return true;
    if (!ConvertAllImages(vNewValue))
        return false;
    // The type changes only after every image has been converted.
    spriteType_ = vNewValue;
    return true;
}

// A failure leaves every image as it was.
bool Sprite::ConvertAllImages(int32_t eNewType)
{
    std::vector<Bitmap*> images;
    images.reserve(images_.size());
    for (const auto& image : images_)
        images.push_back(image.get());
    return ConvertImagesToImageType(images, eNewType);
}

std::shared_ptr<Bitmap> Sprite::NewSpriteImage(std::optional<std::vector<uint8_t>> aNewPixels, int16_t nSpriteWidth,
                                               int16_t nSpriteHeight) const
{
    auto image = std::make_shared<Bitmap>();
    // Types outside 1 to 3 map to DepthForImageType(0).
    image->SetBitsPerPixel(DepthForImageType(spriteType_ >= 1 && spriteType_ <= 3 ? spriteType_ : 0));
    if (aNewPixels)
        image->SetPixelArray(std::move(*aNewPixels));
    image->SetWidth(nSpriteWidth);
    image->SetHeight(nSpriteHeight);
    return image;
}

bool Sprite::FitsSprite(Bitmap& image) const
{
    const int16_t depth = DepthForImageType(spriteType_ >= 1 && spriteType_ <= 3 ? spriteType_ : 0);
    if (image.BitsPerPixel() == depth)
        return true;
    // The conversion runs on the caller's shared image itself, so whoever else holds that pointer
    // sees the converted pixels.
    return image.ConvertToImageType(spriteType_);
}

bool Sprite::AddSpriteImage(const std::shared_ptr<Bitmap>& oSpriteImage)
{
    return InsertSpriteImage(int32_t(images_.size()) + 1, oSpriteImage);
}

bool Sprite::InsertSpriteImage(int32_t nIndex, const std::shared_ptr<Bitmap>& oSpriteImage)
{
    // A null image or an index outside 1 to size+1 is refused, where size+1 appends. The count is
    // capped at 32767, the int16_t maximum.
    if (!oSpriteImage || nIndex < 1 || size_t(nIndex) > images_.size() + 1
        || images_.size() >= size_t(std::numeric_limits<int16_t>::max()))
        return false;
    if (!FitsSprite(*oSpriteImage))
        return false;
    // Index 1 inserts at the front, and size+1 at the end.
    images_.insert(images_.begin() + (nIndex - 1), oSpriteImage);
    return true;
}

void Sprite::DeleteSpriteImage(int32_t nIndex)
{
    if (nIndex < 1 || size_t(nIndex) > images_.size())
        return;
    images_.erase(images_.begin() + (nIndex - 1));
}

std::shared_ptr<Bitmap> Sprite::SpriteImages(int32_t nIndex) const
{
    if (nIndex < 1 || size_t(nIndex) > images_.size())
        return nullptr;
    return images_[size_t(nIndex - 1)];
}

bool Sprite::LoadSpriteFile(const std::string& sFilename)
{
    std::string bytes;
    if (!ReadFileOrSay(sFilename, bytes))
        return false;
    std::vector<Bitmap> images;
    const SpriteFileProblem problem = ParseSprFile(bytes, images);
    // NoImages still replaces the sprite's contents, with whatever the parser left in images, but
    // the call returns false without showing a message.
    if (problem != SpriteFileProblem::None && problem != SpriteFileProblem::NoImages) {
        ShowFileError("Error reading file", sFilename, SpriteFileProblemText(problem), kLoadingTitle);
        return false;
    }
    spriteType_ = kSpriteTypeCreatures1;
    images_ = Shared(std::move(images));
    return problem == SpriteFileProblem::None;
}

bool Sprite::LoadS16File(const std::string& sFilename)
{
    std::string bytes;
    if (!ReadFileOrSay(sFilename, bytes))
        return false;
    uint32_t pixelFormat = 0;
    std::vector<Bitmap> images;
    const SpriteFileProblem problem = ParseS16File(bytes, pixelFormat, images);
    if (problem != SpriteFileProblem::None && problem != SpriteFileProblem::NoImages) {
        ShowFileError("Error reading file", sFilename, SpriteFileProblemText(problem), kLoadingTitle);
        return false;
    }
    // Any pixel format other than 565 is taken as 555.
    spriteType_ = pixelFormat == kS16Format565 ? kSpriteTypeCreatures2565 : kSpriteTypeCreatures2555;
    images_ = Shared(std::move(images));
    return problem == SpriteFileProblem::None;
}

bool Sprite::SaveSpriteFile(const std::string& sFilename) const
{
    return WriteFileOrSay(sFilename, SerializeSprFile(images_));
}

bool Sprite::SaveS16File(const std::string& sFilename) const
{
    // Any sprite type other than the 565 one is saved in the 555 format.
    const uint32_t pixelFormat = spriteType_ == kSpriteTypeCreatures2565 ? kS16Format565 : kS16Format555;
    return WriteFileOrSay(sFilename, SerializeS16File(pixelFormat, images_));
}

bool Sprite::Save(const std::string& sFilename) const
{
    switch (spriteType_) {
    case kSpriteTypeCreatures1: return SaveSpriteFile(sFilename);
    case kSpriteTypeCreatures2555:
    case kSpriteTypeCreatures2565: return SaveS16File(sFilename);
    // Other sprite types return false without showing a message.
    default: return false;
    }
}

} // namespace media
