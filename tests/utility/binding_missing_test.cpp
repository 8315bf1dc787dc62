/*
 * Runs where the library cannot be loaded. It checks that the binding reports itself unavailable
 * with a non-empty error text. It then checks that every wrapped entry point returns false or 0:
 * conversion, both draw calls, colour matching, folder browsing, gzip and each clipboard copy and
 * paste step.
 */
#include "utility/corvisk_binding.h"

#include <gtest/gtest.h>

// This program lives in a folder without libcorvisk.so: every call must fail
// quietly instead of crashing.
TEST(CorviskBindingMissing, WithoutTheLibraryEveryCallFails)
{
    EXPECT_FALSE(corvisk::IsAvailable());
    // With the library present, LoadError is expected to be empty, so a non-empty text alone marks
    // the failed load.
    EXPECT_STRNE(corvisk::LoadError(), "");
    uint8_t pixels[4] = {11, 11, 11, 11};
    uint8_t out[8] = {};
    EXPECT_FALSE(corvisk::ConvertImage(2, 2, corvisk::kImagePaletted, pixels, corvisk::kImage565, out));
    EXPECT_FALSE(corvisk::DrawBitmapXY(nullptr, 0, 0, 1, 2, 2, pixels));
    EXPECT_FALSE(corvisk::DrawBitmapXYScale(nullptr, 0, 0, 4, 4, 1, 2, 2, pixels));
    EXPECT_EQ(corvisk::MatchRGB(0xFFFFFF), 0);
    char folder[260] = "/tmp";
    EXPECT_EQ(corvisk::BrowseForFolder(nullptr, "", folder), 0);
    EXPECT_EQ(corvisk::GZipFile("/tmp/x", 9), 0);
    EXPECT_EQ(corvisk::StartClipboardCopy("X", 0), 0);
    EXPECT_EQ(corvisk::AddToClipboard(pixels, 4), 0);
    EXPECT_EQ(corvisk::AddImageToClipboard(1, 2, 2, pixels), 0);
    EXPECT_EQ(corvisk::FinishClipboardCopy(), 0);
    EXPECT_EQ(corvisk::StartClipboardPaste("X", 0), 0);
    EXPECT_EQ(corvisk::GetFromClipboard(out, 1), 0);
    int16_t bits = 0;
    int32_t w = 0, h = 0;
    EXPECT_EQ(corvisk::GetImageInfoFromClipboard(&bits, &w, &h), 0);
    EXPECT_EQ(corvisk::GetImagePaletteFromClipboard(out), 0);
    EXPECT_EQ(corvisk::GetImagePixelsFromClipboard(out), 0);
    EXPECT_EQ(corvisk::FinishClipboardPaste(), 0);
}
