/*
 * Exercises the in-memory side of Sprite: its type, which fixes the bit depth of the images it
 * makes or accepts, and its 1-based list of shared image objects. Adding an image or changing the
 * type converts the image objects themselves. A failed conversion leaves both the images and the
 * type as they were. The last test checks that converting a whole sprite to the 8-bit type gives,
 * byte for byte, what converting each image in turn gives.
 */
#include "core/media/sprite.h"
#include "media_test_support.h"

#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

namespace {

using media::Bitmap;
using media::Sprite;
using mediatest::Image;
using mediatest::Pixels;
using mediatest::Words;

class SpriteImages : public ::testing::Test {
protected:
    // Every test needs the corvisk binding; when it cannot be loaded, setup fails and prints the
    // load error.
    void SetUp() override { ASSERT_TRUE(corvisk::IsAvailable()) << corvisk::LoadError(); }
};

// Wraps an image in a shared pointer, so a test can compare it with the pointer the sprite hands
// back.
std::shared_ptr<Bitmap> Shared(Bitmap image)
{
    return std::make_shared<Bitmap>(std::move(image));
}

TEST_F(SpriteImages, NewSpriteIsEmptyAndUnset)
{
    const Sprite sprite;
    EXPECT_EQ(sprite.SpriteType(), 0);
    EXPECT_EQ(sprite.NumberOfSpritesInFile(), 0);
    // Indexes start at 1; an index with no image gives nullptr.
    EXPECT_EQ(sprite.SpriteImages(1), nullptr);
}

TEST_F(SpriteImages, NewImagesHaveTheSpritesDepth)
{
    // Types 0 to 3 give depths 0, 8, 15 and 16.
    const std::pair<int32_t, int16_t> cases[] = {{0, 0}, {1, 8}, {2, 15}, {3, 16}};
    for (const auto& [type, depth] : cases) {
        Sprite sprite;
        ASSERT_TRUE(sprite.SetSpriteType(type));
        const auto image = sprite.NewSpriteImage(Pixels({1, 2}), 2, 1);
        EXPECT_EQ(image->BitsPerPixel(), depth) << "type " << type;
        EXPECT_EQ(image->Width(), 2);
        EXPECT_EQ(image->GetPixelArray(), Pixels({1, 2}));
        EXPECT_EQ(sprite.NumberOfSpritesInFile(), 0) << "a new image is not added";
    }
    // With no arguments the new image is empty, with width 0.
    EXPECT_EQ(Sprite().NewSpriteImage()->Width(), 0);
}

TEST_F(SpriteImages, AddingConvertsTheCallersImageAndKeepsIt)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(3));
    const auto image = Shared(Image(8, 1, 1, Pixels({11})));
    ASSERT_TRUE(sprite.AddSpriteImage(image));
    // Adding the image to a type-3 sprite turned the caller's 8-bit image into a 16-bit one in
    // place.
    EXPECT_EQ(image->BitsPerPixel(), 16);
    EXPECT_EQ(image->GetPixelArray(), Words({0x1041}));
    EXPECT_EQ(sprite.SpriteImages(1), image) << "the list holds the object itself";
    // Because the sprite holds the same object, a later change made by the caller shows through
    // the sprite.
    image->SetWidth(5);
    EXPECT_EQ(sprite.SpriteImages(1)->Width(), 5);
}

TEST_F(SpriteImages, InsertPutsTheImageBeforeThePosition)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(1));
    const auto a = Shared(Image(8, 1, 1, Pixels({1})));
    const auto b = Shared(Image(8, 1, 1, Pixels({2})));
    const auto c = Shared(Image(8, 1, 1, Pixels({3})));
    ASSERT_TRUE(sprite.InsertSpriteImage(1, b)); // into an empty sprite
    EXPECT_EQ(sprite.NumberOfSpritesInFile(), 1);
    ASSERT_TRUE(sprite.InsertSpriteImage(1, a));
    // With two images present, position 3 is count + 1 and appends. Positions 5 and 0 fall outside
    // 1 to count + 1 and are refused.
    ASSERT_TRUE(sprite.InsertSpriteImage(3, c)); // count + 1 appends
    EXPECT_EQ(sprite.SpriteImages(1), a);
    EXPECT_EQ(sprite.SpriteImages(2), b);
    EXPECT_EQ(sprite.SpriteImages(3), c);
    EXPECT_FALSE(sprite.InsertSpriteImage(5, a));
    EXPECT_FALSE(sprite.InsertSpriteImage(0, a));
    EXPECT_EQ(sprite.NumberOfSpritesInFile(), 3);
}

TEST_F(SpriteImages, DeleteMovesLaterImagesForward)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(1));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Pixels({i}), 1, 1)));
    sprite.DeleteSpriteImage(2);
    sprite.DeleteSpriteImage(7); // outside: nothing happens
    ASSERT_EQ(sprite.NumberOfSpritesInFile(), 2);
    EXPECT_EQ(sprite.SpriteImages(2)->GetPixelArray(), Pixels({3}));
    sprite.DeleteSpriteImage(2);
    EXPECT_EQ(sprite.NumberOfSpritesInFile(), 1);
    // Image 3 had moved up to position 2 and was then deleted as well, so position 2 is now empty.
    EXPECT_EQ(sprite.SpriteImages(2), nullptr);
}

TEST_F(SpriteImages, ChangingTheTypeConvertsEveryImageOnce)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(3));
    for (uint16_t word : {0xFFFF, 0xF800, 0x07E0})
        ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Words({word}), 1, 1)));
    const auto first = sprite.SpriteImages(1);
    // Going from 5-6-5 to 5-5-5 drops the lowest green bit, so 0x07E0 (green 63) becomes 0x03E0
    // (green 31). Red 0xF800 becomes 0x7C00, and 0xFFFF loses bit 15.
    ASSERT_TRUE(sprite.SetSpriteType(2));
    EXPECT_EQ(sprite.SpriteType(), 2);
    EXPECT_EQ(first, sprite.SpriteImages(1)) << "the images stay the same objects";
    const uint16_t expected[] = {0x7FFF, 0x7C00, 0x03E0};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(sprite.SpriteImages(i)->BitsPerPixel(), 15);
        EXPECT_EQ(sprite.SpriteImages(i)->GetPixelArray(), Words({expected[i - 1]})) << "image " << i;
    }
    // A 5-5-5 word with bit 15 set stays as it is when the type does not change.
    sprite.SpriteImages(1)->SetPixelArray(Words({0xFFFF}));
    ASSERT_TRUE(sprite.SetSpriteType(2));
    EXPECT_EQ(sprite.SpriteImages(1)->GetPixelArray(), Words({0xFFFF}));
}

TEST_F(SpriteImages, FailedConversionChangesNoImageAndNotTheType)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(3));
    ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Words({0xFFFF}), 1, 1)));
    ASSERT_TRUE(sprite.AddSpriteImage(sprite.NewSpriteImage(Words({0xFFFF}), 1, 1)));
    sprite.SpriteImages(2)->SetPixelArray({}); // too short to convert
    // The change is refused as a whole: image 1, which could have been converted, keeps its 16-bit
    // pixels, and the type stays 3.
    EXPECT_FALSE(sprite.SetSpriteType(1));
    EXPECT_EQ(sprite.SpriteType(), 3);
    EXPECT_EQ(sprite.SpriteImages(1)->BitsPerPixel(), 16);
    EXPECT_EQ(sprite.SpriteImages(1)->GetPixelArray(), Words({0xFFFF}));
}

TEST_F(SpriteImages, ImageThatCannotBeConvertedIsNotAdded)
{
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSpriteType(1));
    // A 2 × 2 16-bit image needs 8 pixel bytes but has 2, so it cannot become 8-bit and is not
    // added; a null image is refused too.
    EXPECT_FALSE(sprite.AddSpriteImage(Shared(Image(16, 2, 2, Words({1})))));
    EXPECT_FALSE(sprite.AddSpriteImage(nullptr));
    EXPECT_EQ(sprite.NumberOfSpritesInFile(), 0);
}

} // namespace

namespace {

// 16-bit words of a shaded picture with grain, different in every image.
std::vector<uint8_t> ShadedWords(int seed, int width, int height, int greenBits)
{
    std::vector<uint8_t> words;
    // A xorshift generator, seeded differently for each image, supplies one random bit of grain
    // per pixel.
    uint32_t state = 2463534242u + uint32_t(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            // Red runs from 0 to 30 across a row, and blue cycles from 0 to 31 down the picture,
            // shifted by the seed.
            const unsigned red = unsigned(x * 31 / width), blue = unsigned((y + seed) % 32);
            // Green climbs along the diagonal, plus the grain bit; the mask wraps a grain bit
            // added to the top value back to 0.
            const unsigned green = (unsigned(x + y) * ((1u << greenBits) - 1) / unsigned(width + height) + (state & 1))
                                 & ((1u << greenBits) - 1);
            // Red sits above the green field, so greenBits 6 builds 5-6-5 words and greenBits 5
            // builds 5-5-5 words.
            const unsigned word = red << (5 + greenBits) | green << 5 | blue;
            words.push_back(uint8_t(word & 0xFF));
            words.push_back(uint8_t(word >> 8));
        }
    return words;
}

// A sprite converted to the palette as a whole gives the bytes of its images
// converted one by one, the matcher's cache carried from image to image; images
// without pixels keep their depth, as a single image's conversion leaves them.
TEST_F(SpriteImages, ConvertingToThePaletteEqualsConvertingEachImageInTurn)
{
    for (const auto& [type, depth, greenBits] : {std::tuple{3, 16, 6}, std::tuple{2, 15, 5}}) {
        Sprite sprite;
        ASSERT_TRUE(sprite.SetSpriteType(type));
        std::vector<Bitmap> oneByOne;
        for (int i = 0; i < 60; ++i) {
            // Widths run from 90 to 102 and heights from 70 to 74; image 7 is given width 0, so it
            // has no pixels.
            const int16_t width = int16_t(i == 7 ? 0 : 90 + i % 13), height = int16_t(70 + i % 5);
            Bitmap image = Image(int16_t(depth), width, height, ShadedWords(i, width, height, greenBits));
            oneByOne.push_back(image);
            ASSERT_TRUE(sprite.AddSpriteImage(Shared(image)));
        }
        // Matching this colour before each run puts the matcher's cache in one state, so the
        // whole-sprite run and the image-by-image run can be compared.
        corvisk::MatchRGB(0xFF00FF); // both start from the same cached colour
        ASSERT_TRUE(sprite.SetSpriteType(1));
        corvisk::MatchRGB(0xFF00FF);
        for (Bitmap& image : oneByOne)
            ASSERT_TRUE(image.ConvertToImageType(1));
        // The images are compared whole, depth included, so image 7 must keep its depth in both
        // runs.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(*sprite.SpriteImages(i + 1) == oneByOne[size_t(i)]) << "image " << i + 1;
    }
}

} // namespace
