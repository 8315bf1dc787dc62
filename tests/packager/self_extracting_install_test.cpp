// Builds real self-extracting packages headed by the embedded installer, runs
// each as its own process without a screen and checks what it installed.
#include "core/package/package_files.h"
#include "packager/installer_stub.h"

#include "platform/file_io.h"
#include "platform/registry_store.h"
#include "registry_lock.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

using namespace packager;
using namespace package;

namespace {

struct ProcessRun {
    int exitCode = -1;
    std::string errors;
};

// Runs the program in the sandbox with the installer's unattended switch; its
// boxes arrive on stderr.
ProcessRun RunUnattended(const std::string& program)
{
    setenv("DEPLOYRA_UNATTENDED", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string log = testsupport::SandboxPath("stderr.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    ProcessRun run;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    platform::ReadWholeFile(log, run.errors);
    return run;
}

std::string MixedBytes(std::size_t length, unsigned seed)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(i % 3 == 0 ? (seed >> 16) : 'a' + i % 7);
    }
    return bytes;
}

class SelfExtractingInstall : public testing::Test {
protected:
    SelfExtractingInstall()
    {
        objects = testsupport::MakeSandboxFolder("c2_objects");
        images = testsupport::MakeSandboxFolder("c2_images");
        sounds = testsupport::MakeSandboxFolder("c2_sounds");
        const char* key = "SOFTWARE\\CyberLife Technology\\Creatures 2\\1.0";
        platform::RegistryStore registry(platform::RegistryStore::DefaultDatabasePath());
        registry.CreateKey(platform::RegistryRoot::LocalMachine, key);
        registry.SetValue(platform::RegistryRoot::LocalMachine, key, "Objects Directory", objects);
        registry.SetValue(platform::RegistryRoot::LocalMachine, key, "Images Directory", images);
        registry.SetValue(platform::RegistryRoot::LocalMachine, key, "Sounds Directory", sounds);
    }

    std::string objects, images, sounds;
};

} // namespace

TEST_F(SelfExtractingInstall, InstallsEveryFileByteForByteIntoTheGamesFolders)
{
    Package package;
    package.Flags = FlagCompressed | FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"fish.cob", MixedBytes(300000, 1)},
                     {"fish.s16", MixedBytes(5000, 2)},
                     {"splash.WAV", MixedBytes(777, 3)},
                     {"readme.txt", "Read me.\r\n"},
                     {"empty.rcb", ""}};
    const std::string exe = testsupport::SandboxPath("Fish.exe");
    ASSERT_TRUE(SaveSelfExtractingPackage(exe, package, InstallerStub(), LinkedZlib()));

    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("[Deployra] Installation complete."), std::string::npos) << run.errors;
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), package.Files[0].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(images + "/fish.s16"), package.Files[1].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(sounds + "/splash.WAV"), package.Files[2].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/readme.txt"), "Read me.\r\n");
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/empty.rcb"), "");
}

TEST_F(SelfExtractingInstall, DamagedPackageIsRefusedBeforeAnythingIsWritten)
{
    Package package;
    package.Flags = FlagCompressed | FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"first.cob", "first file"}, {"second.cob", MixedBytes(4000, 9)}};
    std::string bytes;
    ASSERT_TRUE(WriteSelfExtractingPackage(package, InstallerStub(), LinkedZlib(), bytes));
    // Spoil the last compressed stream; the first file is whole.
    bytes[bytes.size() - 40] = static_cast<char>(bytes[bytes.size() - 40] ^ 0x55);
    const std::string exe = testsupport::SandboxPath("Damaged.exe");
    ASSERT_TRUE(platform::WriteFileAtomically(exe, bytes));
    ::chmod(exe.c_str(), 0700);

    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("This package is damaged and cannot be installed"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos);
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/first.cob"), "<missing>");
}

TEST_F(SelfExtractingInstall, AnOffsetOutsideThePackageIsRefusedAsDamaged)
{
    Package package;
    package.Files = {{"first.cob", "first file"}};
    std::string bytes;
    ASSERT_TRUE(WriteSelfExtractingPackage(package, InstallerStub(), LinkedZlib(), bytes));
    const std::string exe = testsupport::SandboxPath("Spoilt.exe");
    for (const int offsetByte : {0x00, 0xFF}) {
        bytes.replace(bytes.size() - 4, 4, 4, static_cast<char>(offsetByte));
        ASSERT_TRUE(platform::WriteFileAtomically(exe, bytes));
        ::chmod(exe.c_str(), 0700);

        const ProcessRun run = RunUnattended(exe);
        EXPECT_EQ(run.exitCode, 1) << offsetByte;
        EXPECT_NE(run.errors.find("This package is damaged and cannot be installed"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos) << run.errors;
    }
}

// The files fill the package exactly up to its offset: a count that leaves
// the last file out, bytes between the last file and the offset, or after a
// file's compressed stream within its stored length, are damage
// that installs nothing; so are data that cannot be decompressed, named with
// their file, whose name shows whole.
TEST_F(SelfExtractingInstall, APackageTheFilesDoNotFillExactlyIsRefusedAsDamaged)
{
    Package package;
    package.Flags = FlagCompressed | FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"a.cob", "first"}, {"b.cob", MixedBytes(3000, 4)}, {"c.cob", "third"}, {"d.cob", "fourth"}};
    std::string whole;
    ASSERT_TRUE(WriteSelfExtractingPackage(package, InstallerStub(), LinkedZlib(), whole));
    const std::size_t count = InstallerStub().size() + 5 + 1 + 1 + package.Title.size();
    ASSERT_EQ(whole.substr(count, 2), std::string("\x04\x00", 2));
    const std::size_t lastRecord = whole.size() - 4 - (whole.rfind("d.cob") - 2);
    std::string countShort = whole;
    countShort[count] = 3;
    std::string bytesInserted = whole;
    bytesInserted.insert(bytesInserted.size() - 4, "junk");

    Package named = package;
    named.Files[1].Name = std::string("b\0\x1B[2J.cob", 10);
    std::string corrupt;
    ASSERT_TRUE(WriteSelfExtractingPackage(named, InstallerStub(), LinkedZlib(), corrupt));
    const std::size_t dataOfB = corrupt.find(std::string("b\0\x1B[2J.cob", 10)) + 10 + 4 + 4;
    corrupt[dataOfB + 10] = static_cast<char>(corrupt[dataOfB + 10] ^ 0x55);

    // The stored length of a.cob counts three bytes after its stream.
    std::string afterStream = whole;
    const std::size_t lengthOfA = afterStream.find("a.cob") + 5 + 4;
    const auto storedA = static_cast<unsigned char>(afterStream[lengthOfA]);
    afterStream[lengthOfA] = static_cast<char>(storedA + 3);
    afterStream.insert(lengthOfA + 4 + storedA, "xyz");

    const std::pair<std::string, std::string> cases[] = {
        {afterStream, "3 bytes follow the compressed data of file 1 (\"a.cob\")"},
        {countShort, std::to_string(lastRecord) + " bytes follow file 3, the last that its file count gives"},
        {bytesInserted, "4 bytes follow file 4, the last that its file count gives"},
        {corrupt, "the data of file 2 (\"b\\x00\\x1B[2J.cob\") cannot be decompressed (zlib error -3)"},
    };
    const std::string exe = testsupport::SandboxPath("Damaged.exe");
    for (const auto& [bytes, problem] : cases) {
        ASSERT_TRUE(platform::WriteFileAtomically(exe, bytes));
        ::chmod(exe.c_str(), 0700);

        const ProcessRun run = RunUnattended(exe);
        EXPECT_EQ(run.exitCode, 1) << problem;
        EXPECT_EQ(run.errors, "[Deployra] This package is damaged and cannot be installed: " + problem +
                                  ".\n\nNothing was installed.\n");
        EXPECT_EQ(testsupport::NamesInFolder(objects), std::vector<std::string>{}) << problem;
    }
}

// An offset one off, or a magic in other letters, leaves no package where the
// offset points: damage like any other, never an installation of nothing.
TEST_F(SelfExtractingInstall, NoPackageWhereTheOffsetPointsIsRefusedAsDamaged)
{
    Package package;
    package.Flags = FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"first.cob", "first file"}};
    std::string whole;
    ASSERT_TRUE(WriteSelfExtractingPackage(package, InstallerStub(), LinkedZlib(), whole));
    const std::size_t offset = InstallerStub().size();
    ASSERT_EQ(whole.substr(offset, 5), "PKG01");
    const auto withOffset = [&](std::int64_t shift) {
        std::string bytes = whole;
        const auto moved = static_cast<std::uint32_t>(static_cast<std::int64_t>(offset) + shift);
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<char>((moved >> (8 * i)) & 0xFF);
        return bytes;
    };
    std::string lowerMagic = whole;
    lowerMagic.replace(offset, 5, "pkg01");
    const std::pair<const char*, std::string> cases[] = {
        {"offset one short", withOffset(-1)}, {"offset one past", withOffset(1)}, {"magic in lower case", lowerMagic}};
    const std::string exe = testsupport::SandboxPath("Spoilt.exe");
    for (const auto& [damage, bytes] : cases) {
        ASSERT_TRUE(platform::WriteFileAtomically(exe, bytes));
        ::chmod(exe.c_str(), 0700);

        const ProcessRun run = RunUnattended(exe);
        EXPECT_EQ(run.exitCode, 1) << damage;
        EXPECT_NE(run.errors.find("This package is damaged and cannot be installed"), std::string::npos)
            << damage << ": " << run.errors;
        EXPECT_NE(run.errors.find("Nothing was installed."), std::string::npos) << damage << ": " << run.errors;
        EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos) << damage << ": " << run.errors;
        EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/first.cob"), "<missing>") << damage;
    }
}

// Its last four bytes are no offset of a package, so it is refused rather than
// reporting an installation that never happened.
TEST_F(SelfExtractingInstall, TheInstallerAloneInstallsNothing)
{
    const std::string exe = testsupport::SandboxPath("deployra");
    ASSERT_TRUE(platform::WriteFileAtomically(exe, InstallerStub()));
    ::chmod(exe.c_str(), 0700);
    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("This package is damaged and cannot be installed"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos);
}

TEST_F(SelfExtractingInstall, AnUnreadableRegistryIsSaidAndNothingLandsInTheCurrentFolder)
{
    Package package;
    package.Flags = FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"fish.cob", "fish"}, {"readme.txt", "Read me."}};
    const std::string exe = testsupport::SandboxPath("Fish.exe");
    ASSERT_TRUE(SaveSelfExtractingPackage(exe, package, InstallerStub(), LinkedZlib()));

    testsupport::RegistryLock lock(platform::RegistryStore::DefaultDatabasePath());
    ASSERT_TRUE(lock.Held());
    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("The folders of Creatures 2 could not be read from the registry (database is locked)."),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos) << run.errors;
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("work")), std::vector<std::string>{});
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), "<missing>");
}

// An installation that is refused or stops ends with code 1 and its reason,
// never with "Installation complete.": a name that is not plain, a file that
// cannot be written, a folder that cannot be used.
struct UnattendedStop {
    const char* name;
    std::vector<PackageFile> files;
    bool objectsFolderIsAFile;
    std::vector<std::string> said; // each on stderr, in order
    bool firstInstalled;           // fish.cob, the first file, is in place
};

void PrintTo(const UnattendedStop& test, std::ostream* out)
{
    *out << test.name;
}

class SelfExtractingInstallStop : public SelfExtractingInstall, public testing::WithParamInterface<UnattendedStop> {};

TEST_P(SelfExtractingInstallStop, EndsWithCodeOneAndSaysWhy)
{
    const UnattendedStop& test = GetParam();
    if (test.objectsFolderIsAFile) {
        ASSERT_EQ(::rmdir(objects.c_str()), 0);
        ASSERT_TRUE(platform::WriteFileAtomically(objects, "not a folder"));
    }
    Package package;
    package.Flags = FlagCompressed | FlagCreatures2;
    package.Title = "Fish";
    package.Files = test.files;
    const std::string exe = testsupport::SandboxPath("Fish.exe");
    ASSERT_TRUE(SaveSelfExtractingPackage(exe, package, InstallerStub(), LinkedZlib()));

    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    std::size_t at = 0;
    for (const std::string& text : test.said) {
        at = run.errors.find(text, at);
        EXPECT_NE(at, std::string::npos) << text << " in " << run.errors;
    }
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos) << run.errors;
    if (!test.objectsFolderIsAFile) {
        EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), test.firstInstalled ? "fish" : "<missing>");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfExtractingInstallStop,
    testing::Values(
        UnattendedStop{"ANameThatIsNotPlain",
                       {{"fish.cob", "fish"}, {"objects\\bad:name.cob", "bad"}},
                       false,
                       {"[Deployra] The package holds a file named \"objects\\bad:name.cob\", which is not a plain file "
                        "name. Nothing was installed."},
                       false},
        // Its zero byte and a terminal's escape are shown, escaped, and the line goes on to its end.
        UnattendedStop{"ANameWithControlBytes",
                       {{"fish.cob", "fish"}, {std::string("bad\0name\x1B[2J.cob", 16), "bad"}},
                       false,
                       {"[Deployra] The package holds a file named \"bad\\x00name\\x1B[2J.cob\", which is not a plain "
                        "file name. Nothing was installed.\n"},
                       false},
        UnattendedStop{"AFileThatCannotBeWritten",
                       {{"fish.cob", "fish"}, {std::string(300, 'n') + ".cob", "too long a name"}},
                       false,
                       {"[Deployra] Could not extract file!", std::string(300, 'n') + ".cob: "},
                       true},
        UnattendedStop{"AFolderThatIsAFile",
                       {{"fish.cob", "fish"}},
                       true,
                       {"is not a folder.", "[Deployra] Nothing was installed."},
                       false}),
    [](const testing::TestParamInfo<UnattendedStop>& info) { return std::string(info.param.name); });
