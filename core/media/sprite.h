#pragma once

#include "core/media/bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

// Sprite types; the codes equal the image types of their images.
inline constexpr int32_t kSpriteTypeNone = 0;
inline constexpr int32_t kSpriteTypeCreatures1 = 1;    // SPR, 8-bit images
inline constexpr int32_t kSpriteTypeCreatures2555 = 2; // S16, 5-5-5 images
inline constexpr int32_t kSpriteTypeCreatures2565 = 3; // S16, 5-6-5 images

// One sprite file of the games: an ordered list of images of one pixel format.
// The list holds the Bitmap objects themselves: an image added, or obtained
// from SpriteImages, is the one in the list. Positions count from 1.
class Sprite {
public:
    int32_t SpriteType() const { return spriteType_; }
    // Converts every image when the type differs. False when an image cannot
    // be converted; then no image and not the type change.
    bool SetSpriteType(int32_t vNewValue);

    int16_t NumberOfSpritesInFile() const { return int16_t(images_.size()); }

    // A new image of the sprite's depth, not added to the list.
    std::shared_ptr<Bitmap> NewSpriteImage(std::optional<std::vector<uint8_t>> aNewPixels = std::nullopt,
                                           int16_t nSpriteWidth = 0, int16_t nSpriteHeight = 0) const;

    // Both convert the caller's image to the sprite's depth first. False when
    // it cannot be converted, the position is outside 1 to count + 1, or the
    // list is full; the list is then unchanged.
    bool AddSpriteImage(const std::shared_ptr<Bitmap>& oSpriteImage);
    bool InsertSpriteImage(int32_t nIndex, const std::shared_ptr<Bitmap>& oSpriteImage);
    // Removes the image at a position from 1 to count; others do nothing.
    void DeleteSpriteImage(int32_t nIndex);
    // The image at a position from 1 to count, else nothing.
    std::shared_ptr<Bitmap> SpriteImages(int32_t nIndex) const;

    // Readers show their own message on failure. A file with no images gives
    // false silently and leaves the sprite empty, with the file's type.
    bool LoadSpriteFile(const std::string& sFilename);
    bool LoadS16File(const std::string& sFilename);
    // Writers replace the file as a whole or leave it as it was.
    bool SaveSpriteFile(const std::string& sFilename) const;
    bool SaveS16File(const std::string& sFilename) const;
    // The writer that matches SpriteType; false without writing for type 0.
    bool Save(const std::string& sFilename) const;

private:
    bool ConvertAllImages(int32_t eNewType);
    bool FitsSprite(Bitmap& image) const;

    int32_t spriteType_ = kSpriteTypeNone;
    std::vector<std::shared_ptr<Bitmap>> images_;
};

} // namespace media
