/*
 * Checks the zlib binding and clipboard format registration. An absent library binds nothing and
 * the gzip copy fails without a .gz file, while the system library binds and releasing unbinds it.
 * Names map case-insensitively to one id in the registered range, giving MIME types from the
 * lower-cased name with special bytes percent-encoded.
 */
#include "utility/clipboard_formats.h"
#include "utility/gzip_file.h"

#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(GzipBindingZlib, AMissingZlibBindsNothingAndTheCopyFails)
{
    corvisk::ZlibFunctions zlib = corvisk::BindZlib("libz-not-installed.so.1");
    EXPECT_FALSE(zlib.IsBound());
    const std::string path = testsupport::SandboxPath("object.cob");
    // The source file exists, so the failure comes from the unbound functions.
    std::ofstream(path) << "data";
    EXPECT_FALSE(corvisk::WriteGZipCopy(zlib, path.c_str(), 9));
    EXPECT_FALSE(std::filesystem::exists(path + ".gz"));
}

TEST(GzipBindingZlib, TheSystemZlibBindsAllThreeEntryPoints)
{
    corvisk::ZlibFunctions zlib = corvisk::BindZlib(corvisk::kZlibLibraryName);
    EXPECT_TRUE(zlib.IsBound());
    corvisk::ReleaseZlib(zlib);
    EXPECT_FALSE(zlib.IsBound());
}

TEST(GzipBindingClipboardFormats, ANameGivesOneRegisteredIdWhateverItsCase)
{
    const uint32_t id = corvisk::RegisterClipboardFormat("FramblyImages");
    EXPECT_GE(id, corvisk::kFirstRegisteredFormat);
    EXPECT_LE(id, corvisk::kLastRegisteredFormat);
    EXPECT_EQ(corvisk::RegisterClipboardFormat("FRAMBLYIMAGES"), id);
    EXPECT_NE(corvisk::RegisterClipboardFormat("Other Format"), id);
    // An empty name registers nothing and yields 0.
    EXPECT_EQ(corvisk::RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(corvisk::ClipboardMimeType(id), "application/x-drovane-clipboard.framblyimages");
}

TEST(GzipBindingClipboardFormats, MimeTypesStayPlainAscii)
{
    const uint32_t id = corvisk::RegisterClipboardFormat("My Format/\xE9");
    EXPECT_EQ(corvisk::ClipboardMimeType(id), "application/x-drovane-clipboard.my%20format%2F%E9");
    // An id outside the registered names gets a numeric type instead.
    EXPECT_EQ(corvisk::ClipboardMimeType(5), "application/x-drovane-clipboard-id.5");
}
