/*
 * Checks BuildPackageFromDefinition, which reads every source file named in a PackageDefinition
 * into a Package. Each file is stored under its bare file name, and the package's magic, title and
 * flags are set. Problems are shown as message boxes, caught here by a recorder. An empty source
 * is warned about but still packaged. A missing source, an over-long title, or two sources that
 * would share a packaged name each make the build fail. A missing source leaves the package's
 * title and file list as they were.
 */
#include "core/package/package_builder.h"

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace package;
using platform::MessageIcon;

namespace {

} // namespace

TEST(PackageBuilder, ReadsEverySourceUnderItsBareName)
{
    platform::MessageRecorder boxes;
    PackageDefinition definition = NewPackageDefinition();
    definition.Title = "Fish";
    definition.Creatures2 = true;
    const std::string first = testsupport::WriteSandboxFile("fish.cob", "COB bytes");
    ASSERT_EQ(::mkdir(testsupport::SandboxPath("other").c_str(), 0700), 0);
    const std::string second = testsupport::WriteSandboxFile("other/fish.wav", "second");
    definition.Files = {first, second};
    Package package;
    package.Flags = 0xF0;
    // Flags already set on the package are kept, and the build ORs its own bits into them.
    ASSERT_TRUE(BuildPackageFromDefinition(definition, package));
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(package.Magic, "PKG01");
    // FlagCompressed arrives with this definition from NewPackageDefinition, since the
    // default-constructed definitions below add no flag; FlagCreatures2 follows Creatures2.
    EXPECT_EQ(package.Flags, 0xF0 | FlagCompressed | FlagCreatures2);
    EXPECT_EQ(package.Title, "Fish");
    ASSERT_EQ(package.FileCount(), 2);
    // The source in another folder is still named by its file name alone.
    EXPECT_EQ(package.Files[0].Name, "fish.cob");
    EXPECT_EQ(package.Files[0].Data, "COB bytes");
    EXPECT_EQ(package.Files[1].Name, "fish.wav");
    EXPECT_EQ(package.Files[1].Data, "second");
}

TEST(PackageBuilder, RelativeEntryIsLookedUpInTheCurrentFolder)
{
    platform::MessageRecorder boxes;
    testsupport::WriteSandboxFile("plain.txt", "text");
    // A relative entry is opened against the working folder, so the test moves the working folder
    // into the sandbox.
    ASSERT_EQ(::chdir(testsupport::SandboxFolder().c_str()), 0);
    PackageDefinition definition;
    definition.Files = {"plain.txt"};
    Package package;
    ASSERT_TRUE(BuildPackageFromDefinition(definition, package));
    EXPECT_EQ(package.Files[0].Name, "plain.txt");
    EXPECT_EQ(package.Files[0].Data, "text");
    // A default-constructed definition adds no flag to a fresh package.
    EXPECT_EQ(package.Flags, 0);
}

TEST(PackageBuilder, EmptySourceIsWarnedAboutAndPackagedEmpty)
{
    platform::MessageRecorder boxes;
    PackageDefinition definition;
    const std::string empty = testsupport::WriteSandboxFile("empty.txt", "");
    definition.Files = {empty, testsupport::WriteSandboxFile("full.txt", "x")};
    Package package;
    ASSERT_TRUE(BuildPackageFromDefinition(definition, package));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The warning names the path as given, and the build still succeeds.
    EXPECT_EQ(boxes.Last().text, empty + " contains no data!");
    EXPECT_EQ(boxes.Last().title, "Parcelon");
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Exclamation);
    EXPECT_EQ(package.Files[0].Size(), 0u);
    EXPECT_EQ(package.Files[1].Data, "x");
}

TEST(PackageBuilder, MissingSourceStopsTheBuildAndKeepsThePackage)
{
    platform::MessageRecorder boxes;
    PackageDefinition definition;
    const std::string missing = testsupport::SandboxPath("missing.cob");
    definition.Files = {testsupport::WriteSandboxFile("a.cob", "a"), missing, testsupport::WriteSandboxFile("b.cob", "b")};
    Package package;
    package.Title = "old";
    // The build stops at the missing source with a single critical message.
    EXPECT_FALSE(BuildPackageFromDefinition(definition, package));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Could not open " + missing + " for reading!");
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Critical);
    // The package is untouched: its title is kept, and no file from a.cob was added.
    EXPECT_EQ(package.Title, "old");
    EXPECT_TRUE(package.Files.empty());
}

TEST(PackageBuilder, TitleThatDoesNotFitIsRefused)
{
    platform::MessageRecorder boxes;
    PackageDefinition definition;
    definition.Title.assign(256, 't');
    Package package;
    // 256 characters are refused, while the 255-character title tried next is accepted, so 255 is
    // the longest title allowed.
    EXPECT_FALSE(BuildPackageFromDefinition(definition, package));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("longer than 255"), std::string::npos);

    boxes.Clear();
    definition.Title.assign(255, 't');
    EXPECT_TRUE(BuildPackageFromDefinition(definition, package));
    EXPECT_TRUE(boxes.Empty());
}

// A game's folder compares names without regard to case, accented letters
// too, so two sources whose names differ only so cannot both be packaged;
// names that differ otherwise can. Paths in the definition are Windows-1252.
TEST(PackageBuilder, TwoSourcesOfOnePackagedNameInAnyCaseAreRefused)
{
    // Separate folders let the two sources exist side by side, even when their names differ only
    // in case.
    testsupport::MakeSandboxFolder("dupa");
    testsupport::MakeSandboxFolder("dupb");
    const struct {
        const char* first;  // UTF-8, in dupa/
        const char* second; // in dupb/
        bool refused;
    } cases[] = {
        {"x.cob", "X.COB", true},
        {"caf\xC3\x89.cob", "caf\xC3\xA9.cob", true},
        {"\xC5\xA0ip.spr", "\xC5\xA1ip.spr", true},
        {"x.cob", "x.cob.cob", false},
        {"caf\xC3\xA9.cob", "cafe.cob", false},
    };
    for (const auto& test : cases) {
        // A fresh recorder for each case means each case counts only its own messages.
        platform::MessageRecorder boxes;
        const std::string first = testsupport::WriteSandboxFile(std::string("dupa/") + test.first, "a");
        const std::string second = testsupport::WriteSandboxFile(std::string("dupb/") + test.second, "b");
        PackageDefinition definition;
        // The definition takes Windows-1252 paths, so the UTF-8 paths of the sandbox files are
        // converted.
        definition.Files = {platform::Utf8ToCp1252(first), platform::Utf8ToCp1252(second)};
        Package package;
        // The build succeeds exactly when the pair is not refused.
        EXPECT_EQ(BuildPackageFromDefinition(definition, package), !test.refused) << test.second;
        if (!test.refused) {
            EXPECT_TRUE(boxes.Empty()) << test.second;
            continue;
        }
        ASSERT_EQ(boxes.Messages().size(), 1u) << test.second;
        // The message quotes both paths in their UTF-8 form, along with the packaged name of the
        // first source.
        EXPECT_EQ(boxes.Last().text, second + " cannot be packaged: it would take the packaged name \"" + test.first +
                                         "\" of " + first + ". A game's folder holds one file of a name, "
                                         "whatever the case of its letters.");
        EXPECT_TRUE(package.Files.empty());
    }
}
