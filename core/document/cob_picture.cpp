// The document's picture to and from sprite files and bitmap files.
#include "cob.h"

#include "core/media/sprite.h"
#include "object_file_names.h"
#include "platform/message_box.h"

#include <memory>

namespace document {

namespace {

// The first image of a sprite file; nothing when the file could not be read
// (its reader has shown why).
std::optional<media::Bitmap> FirstSpriteImage(const std::string& path, bool creatures2File)
{
    media::Sprite sprite;
    // "s16" files are read as Creatures 2 sprites and every other kind as Creatures 1 sprites.
    // SpriteImages(1) is the first image, and the pointer stays null when the read failed.
    const bool read = creatures2File ? sprite.LoadS16File(path) : sprite.LoadSpriteFile(path);
    const std::shared_ptr<media::Bitmap> first = read ? sprite.SpriteImages(1) : nullptr;
    if (!first)
        return std::nullopt;
    return *first;
}

std::optional<media::Bitmap> ReadPictureFile(const std::string& path, const std::string& kind)
{
    if (kind != "bmp")
        return FirstSpriteImage(path, kind == "s16");
    media::Bitmap image;
    if (!image.LoadBitmapFile(path))
        return std::nullopt;
    return image;
}

bool SaveAsOneImageSprite(const media::Bitmap& picture, std::int32_t spriteType, const std::string& path)
{
    media::Sprite sprite;
    sprite.SetSpriteType(spriteType);
    if (!sprite.AddSpriteImage(std::make_shared<media::Bitmap>(picture))) {
        platform::ShowMessageBox("The picture could not be converted for '" + path + "'.", "Zephyd");
        return false;
    }
    return sprite.Save(path);
}

} // namespace

bool COB::ImportPicture(const std::string& sFilename)
{
    // A name that is not a picture file name returns true and leaves the document unchanged.
    if (!IsPictureFileName(sFilename))
        return true;
    const std::string kind = LowerCaseEnding(sFilename);
    media::Bitmap* picture = Picture();
    // With no picture to replace, the file is not even read.
    if (picture == nullptr)
        return false;
    std::optional<media::Bitmap> image = ReadPictureFile(sFilename, kind);
    if (!image)
        return false;
    const int imageType = COBType() == 1 ? media::kImageTypeIndexed8 : media::kImageType565;
    // Conversion is tried only when the depth differs from the game's: 8-bit palette indices for
    // Creatures 1, 565 for Creatures 2.
    if (media::ImageTypeForDepth(image->BitsPerPixel()) != imageType && !image->ConvertToImageType(imageType)) {
        platform::ShowMessageBox("The picture in '" + sFilename + "' could not be converted.", "Zephyd");
        return false;
    }
    // A Creatures 1 picture goes through SetCreatures1Picture; a Creatures 2 picture is assigned
    // in place.
    if (COBType() == 1)
        SetCreatures1Picture(std::move(*image));
    else
        *picture = std::move(*image);
    return true;
}

bool COB::ExportPicture(const std::string& sFilename) const
{
    const media::Bitmap* picture = Picture();
    if (picture == nullptr)
        return false;
    const std::string kind = LowerCaseEnding(sFilename);
    // The sprite type comes from the file ending. Any other ending returns false without a
    // message.
    if (kind == "spr")
        return SaveAsOneImageSprite(*picture, media::kSpriteTypeCreatures1, sFilename);
    if (kind == "s16")
        return SaveAsOneImageSprite(*picture, media::kSpriteTypeCreatures2565, sFilename);
    if (kind == "bmp")
        return picture->SaveBitmapFile(sFilename);
    return false;
}

} // namespace document
