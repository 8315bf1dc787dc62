// Builds real self-extracting packages headed by the embedded installer, runs
// each as its own process without a screen and checks what it installed.
#include "core/package/package_files.h"
#include "packager/installer_stub.h"

#include "platform/file_io.h"
#include "platform/registry_store.h"
#include "registry_lock.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// The test process's environment, handed whole to each spawned installer so that the variables set
// below reach it.
extern char** environ;

using namespace packager;
using namespace package;

namespace {

// exitCode stays -1 when the process could not be started or did not exit normally, for instance
// when a signal ended it; errors holds what it wrote to stderr.
struct ProcessRun {
    int exitCode = -1;
    std::string errors;
};

// Runs the program in the sandbox with the installer's unattended switch; its
// boxes arrive on stderr.
ProcessRun RunUnattended(const std::string& program)
{
    // These stay set in the test process after the call, so every later run is unattended and uses
    // Qt's offscreen platform, which needs no display.
    setenv("DEPLOYRA_UNATTENDED", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string log = testsupport::SandboxPath("stderr.log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stderr goes to a log that is truncated on each run, so errors holds only this
    // run's text; stdout is thrown away.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    ProcessRun run;
    // posix_spawn takes the path as given, with no PATH search, so program must name the file
    // itself.
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // WEXITSTATUS gives the installer's own exit code: 0 when it succeeds and 1 for every
        // refusal these tests check.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    platform::ReadWholeFile(log, run.errors);
    return run;
}

// Makes repeatable test data. A linear congruential step advances seed for every byte, but only
// every third byte takes its high bits, and the others cycle through 'a' to 'g'. The result
// compresses only partly, and the same seed rebuilds the same bytes; bytes 1 and 2 are always 'b'
// and 'c'.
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
    // Each test gets three empty sandbox folders, and the registry store gets the key whose three
    // values point at them, so the installer's destinations lie inside the sandbox.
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
    // Files go to folders by extension: in this package, .cob, .txt and .rcb go to the objects
    // folder, .s16 to images and .WAV to sounds.
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), package.Files[0].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(images + "/fish.s16"), package.Files[1].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(sounds + "/splash.WAV"), package.Files[2].Data);
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/readme.txt"), "Read me.\r\n");
    // An empty file is still created, with no bytes in it.
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/empty.rcb"), "");
}

TEST_F(SelfExtractingInstall, DamagedPackageIsRefusedBeforeAnythingIsWritten)
{
    Package package;
    package.Flags = FlagCompressed | FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"first.cob", "first file"}, {"second.cob", MixedBytes(4000, 9)}};
    std::string bytes;
    // WriteSelfExtractingPackage builds the whole file in memory, so the test can damage it before
    // writing it out.
    ASSERT_TRUE(WriteSelfExtractingPackage(package, InstallerStub(), LinkedZlib(), bytes));
    // Spoil the last compressed stream; the first file is whole.
    bytes[bytes.size() - 40] = static_cast<char>(bytes[bytes.size() - 40] ^ 0x55);
    const std::string exe = testsupport::SandboxPath("Damaged.exe");
    // The chmod that follows gives the owner the execute permission that posix_spawn needs.
    ASSERT_TRUE(platform::WriteFileAtomically(exe, bytes));
    ::chmod(exe.c_str(), 0700);

    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("This package is damaged and cannot be installed"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos);
    // ReadFileOrMissing gives "<missing>" for an absent file, so the damage in the last stream is
    // found before even the intact first file is written.
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/first.cob"), "<missing>");
}

TEST_F(SelfExtractingInstall, AnOffsetOutsideThePackageIsRefusedAsDamaged)
{
    Package package;
    package.Files = {{"first.cob", "first file"}};
    std::string bytes;
    ASSERT_TRUE(WriteSelfExtractingPackage(package, InstallerStub(), LinkedZlib(), bytes));
    const std::string exe = testsupport::SandboxPath("Spoilt.exe");
    // Filling the four-byte trailer with 0x00 gives offset 0, the start of the installer itself,
    // where no magic lies; filling it with 0xFF gives 0xFFFFFFFF, far past the end of the file.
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
    // Finds where the two-byte file count lies: after the stub, the 5-byte magic, one flags byte,
    // one byte before the title, and the title itself, here the 4 bytes of "Fish".
    const std::size_t count = InstallerStub().size() + 5 + 1 + 1 + package.Title.size();
    // The count is little-endian, so 4 files are stored as 04 00.
    ASSERT_EQ(whole.substr(count, 2), std::string("\x04\x00", 2));
    // The length of file 4's whole record, from the two bytes before its name up to the trailer.
    // With a count of 3, these are the bytes that follow file 3.
    const std::size_t lastRecord = whole.size() - 4 - (whole.rfind("d.cob") - 2);
    std::string countShort = whole;
    countShort[count] = 3;
    std::string bytesInserted = whole;
    // Four bytes go between the last file and the trailer, so the files no longer reach exactly to
    // the trailer.
    bytesInserted.insert(bytesInserted.size() - 4, "junk");

    Package named = package;
    // A name with a zero byte and a terminal escape in it. The explicit length of 10 keeps the
    // literal from stopping at the zero byte.
    named.Files[1].Name = std::string("b\0\x1B[2J.cob", 10);
    std::string corrupt;
    ASSERT_TRUE(WriteSelfExtractingPackage(named, InstallerStub(), LinkedZlib(), corrupt));
    // The stream of b starts after its 10-byte name and two four-byte fields.
    const std::size_t dataOfB = corrupt.find(std::string("b\0\x1B[2J.cob", 10)) + 10 + 4 + 4;
    // Flipping bits ten bytes into that stream makes zlib refuse it, and the expected message
    // shows the name with its control bytes escaped.
    corrupt[dataOfB + 10] = static_cast<char>(corrupt[dataOfB + 10] ^ 0x55);

    // The stored length of a.cob counts three bytes after its stream.
    std::string afterStream = whole;
    // The second four-byte field after the name is the stored length of a.cob's stream. Only its
    // low byte is changed, which is enough because the stream of a five-byte file is short.
    const std::size_t lengthOfA = afterStream.find("a.cob") + 5 + 4;
    const auto storedA = static_cast<unsigned char>(afterStream[lengthOfA]);
    afterStream[lengthOfA] = static_cast<char>(storedA + 3);
    // The stream starts after the four-byte length field, so the three bytes go right after it,
    // and the raised length covers exactly the stream and them.
    afterStream.insert(lengthOfA + 4 + storedA, "xyz");

    // Each case pairs damaged bytes with the exact reason the installer must give, with files
    // numbered from 1.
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
        // The whole of stderr is compared, so the reason must appear once, end with a full stop,
        // and be followed by a blank line and "Nothing was installed.".
        EXPECT_EQ(run.errors, "[Deployra] This package is damaged and cannot be installed: " + problem +
                                  ".\n\nNothing was installed.\n");
        // Every case leaves the objects folder empty, whichever file the damage lies in.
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
    // The package begins right after the stub, so its offset equals the stub's length.
    const std::size_t offset = InstallerStub().size();
    ASSERT_EQ(whole.substr(offset, 5), "PKG01");
    // Returns a copy whose trailer holds the offset moved by shift, written little-endian one byte
    // at a time. A shift of -1 points at the stub's last byte, and +1 points at the magic's second
    // letter.
    const auto withOffset = [&](std::int64_t shift) {
        std::string bytes = whole;
        const auto moved = static_cast<std::uint32_t>(static_cast<std::int64_t>(offset) + shift);
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<char>((moved >> (8 * i)) & 0xFF);
        return bytes;
    };
    std::string lowerMagic = whole;
    // The offset stays the same, but the test expects the magic to be compared letter for letter,
    // case included.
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

namespace {

// What a 64-bit ELF program file's dynamic section tells the loader: the
// folders it names to search for libraries (DT_RPATH and DT_RUNPATH) and the
// libraries it needs (DT_NEEDED); read is false when there is none to read.
struct DynamicSection {
    bool read = false;
    std::vector<std::string> searchPaths;
    std::vector<std::string> needed;
};

// Copies one fixed-size ELF record out of the file, or gives nothing if it would not fit wholly
// inside. The check subtracts instead of adding, so a huge offset cannot wrap around.
template <typename Record>
std::optional<Record> RecordAt(std::string_view file, std::uint64_t offset)
{
    Record record;
    if (offset > file.size() || file.size() - offset < sizeof record)
        return std::nullopt;
    std::memcpy(&record, file.data() + offset, sizeof record);
    return record;
}

DynamicSection ReadDynamicSection(std::string_view file)
{
    // Anything but a 64-bit ELF file gives an empty result, with read false.
    const auto header = RecordAt<Elf64_Ehdr>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::vector<Elf64_Phdr> segments;
    for (std::uint64_t i = 0; i < header->e_phnum; ++i) {
        // Program headers are read from e_phoff, stepping by e_phentsize; one that runs past the
        // end makes the whole result empty.
        const auto segment = RecordAt<Elf64_Phdr>(file, header->e_phoff + i * header->e_phentsize);
        if (!segment)
            return {};
        segments.push_back(*segment);
    }
    // Where in the file the bytes of an address in memory lie.
    const auto offsetOf = [&](std::uint64_t address) -> std::optional<std::uint64_t> {
        for (const Elf64_Phdr& segment : segments) {
            // Only the file-backed part of a loadable segment maps to bytes in the file; its tail
            // past p_filesz has no file offset.
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz)
                return segment.p_offset + (address - segment.p_vaddr);
        }
        return std::nullopt;
    };
    DynamicSection section;
    std::vector<std::pair<std::int64_t, std::uint64_t>> names; // tag, offset in the string table
    std::optional<std::uint64_t> strings;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_DYNAMIC)
            continue;
        // read becomes true as soon as a dynamic segment exists, even if that segment holds no
        // entries.
        section.read = true;
        for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= segment.p_filesz; at += sizeof(Elf64_Dyn)) {
            const auto entry = RecordAt<Elf64_Dyn>(file, segment.p_offset + at);
            // DT_NULL ends the entry list, and so does an entry that does not fit in the file.
            if (!entry || entry->d_tag == DT_NULL)
                break;
            // DT_STRTAB gives an address in memory, not a file offset, so it goes through
            // offsetOf. It may come after the entries that name strings, which is why names are
            // only recorded here and read afterwards.
            if (entry->d_tag == DT_STRTAB)
                strings = offsetOf(entry->d_un.d_ptr);
            else if (entry->d_tag == DT_RPATH || entry->d_tag == DT_RUNPATH || entry->d_tag == DT_NEEDED)
                names.emplace_back(entry->d_tag, entry->d_un.d_val);
        }
    }
    // Each name runs from its offset in the string table to the next zero byte, or to the end of
    // the file if there is none. An offset at or past the end leaves the placeholder text.
    for (const auto& [tag, offset] : names) {
        std::string name = "(not in the string table)";
        if (strings && *strings + offset < file.size()) {
            const std::string_view rest = file.substr(*strings + offset);
            name = std::string(rest.substr(0, rest.find('\0')));
        }
        (tag == DT_NEEDED ? section.needed : section.searchPaths).push_back(name);
    }
    return section;
}

} // namespace

// The loader searches for the installer's libraries only where the system
// keeps them, never in the folder of the package it heads.
TEST(SelfExtractingInstallProgramFile, NamesNoFolderToSearchForLibraries)
{
    // InstallerStub gives the installer program's bytes, the same bytes that head each
    // self-extracting package built here.
    const DynamicSection dynamic = ReadDynamicSection(InstallerStub());
    ASSERT_TRUE(dynamic.read);
    EXPECT_NE(std::find(dynamic.needed.begin(), dynamic.needed.end(), "libQt6Widgets.so.6"), dynamic.needed.end());
    // There is no DT_RPATH or DT_RUNPATH entry at all, so the loader's search is given no folder
    // of the package's.
    EXPECT_EQ(dynamic.searchPaths, std::vector<std::string>{});
}

namespace {

// A package saved into a folder that others may fill (a download folder),
// beside files they left there: the planted plugin (planted_plugin.cpp) under
// the names of libraries that the loader or Qt would load, and a qt.conf that
// would move Qt's plugins into the folder.
struct Planted {
    // Also used as the test case's name.
    const char* name;
    std::vector<std::string> libraries; // where the planted plugin lies, in the folder
    // When set, qt.conf and qt6.conf are also written, pointing Qt's prefix at the folder.
    bool qtConf;
};

void PrintTo(const Planted& test, std::ostream* out)
{
    *out << test.name;
}

class SelfExtractingInstallBesidePlantedFiles : public SelfExtractingInstall,
                                                public testing::WithParamInterface<Planted> {
protected:
    // Runs the package with the loader and Qt naming every file they try (on
    // stderr, in the run's errors) and asking for the planted style by name.
    ProcessRun RunNamingWhatIsTried(const std::string& program)
    {
        // LD_DEBUG=libs makes the dynamic loader report each library search, and QT_DEBUG_PLUGINS
        // does the same for Qt's plugin lookups. QT_STYLE_OVERRIDE asks for the planted style, so
        // a plugin Qt found would be loaded. The marker tells a loaded plugin where to record that
        // it ran.
        const std::pair<const char*, std::string> variables[] = {
            {"LD_DEBUG", "libs"},
            {"QT_DEBUG_PLUGINS", "1"},
            {"QT_STYLE_OVERRIDE", "planted"},
            {"DROVANE_PLANTED_MARKER", marker}};
        for (const auto& [name, value] : variables)
            setenv(name, value.c_str(), 1);
        ProcessRun run = RunUnattended(program);
        // These are unset again, so other tests run without the extra output or the style request.
        for (const auto& [name, value] : variables)
            unsetenv(name);
        return run;
    }

    const std::string marker = testsupport::SandboxPath("planted-ran.txt");
};

// The lines of what was said that name anything in the folder but the package.
std::vector<std::string> LinesNamingTheFolder(const std::string& said, const std::string& folder,
                                              const std::string& package)
{
    std::vector<std::string> lines;
    std::istringstream text(said);
    for (std::string line; std::getline(text, line);) {
        // Every mention of the package's own path is cut out first, because the package lies in
        // the folder too and the loader names it. For example, a line naming only folder/Fish.exe
        // is dropped, while one naming folder/libz.so.1 is kept.
        std::string others = line;
        for (std::size_t at; (at = others.find(package)) != std::string::npos;)
            others.erase(at, package.size());
        if (others.find(folder) != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST_P(SelfExtractingInstallBesidePlantedFiles, NothingThereIsTriedOrRunAndThePackageInstalls)
{
    const Planted& test = GetParam();
    // canonical resolves links in the sandbox path, so the folder is spelled the way the loader
    // and Qt print it.
    const std::string folder = std::filesystem::canonical(testsupport::MakeSandboxFolder("downloads")).string();
    for (const std::string& library : test.libraries) {
        const std::filesystem::path planted = folder + "/" + library;
        // Creates subfolders such as styles or plugins/styles for the plugin paths.
        std::filesystem::create_directories(planted.parent_path());
        std::filesystem::copy_file(DROVANE_PLANTED_PLUGIN, planted);
    }
    if (test.qtConf) {
        // Prefix moves Qt's root into the folder, and Plugins=plugins makes folder/plugins its
        // plugin path, which is where the AQtConf case plants its style.
        const std::string moved = "[Paths]\nPrefix=" + folder + "\nPlugins=plugins\n";
        ASSERT_TRUE(platform::WriteFileAtomically(folder + "/qt.conf", moved));
        ASSERT_TRUE(platform::WriteFileAtomically(folder + "/qt6.conf", moved));
    }
    Package package;
    package.Flags = FlagCompressed | FlagCreatures2;
    package.Title = "Fish";
    package.Files = {{"fish.cob", MixedBytes(3000, 5)}};
    const std::string exe = folder + "/Fish.exe";
    ASSERT_TRUE(SaveSelfExtractingPackage(exe, package, InstallerStub(), LinkedZlib()));

    const ProcessRun run = RunNamingWhatIsTried(exe);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("[Deployra] Installation complete."), std::string::npos) << run.errors;
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), package.Files[0].Data);
    // The marker file appears only if a planted library's constructor ran.
    EXPECT_EQ(testsupport::ReadFileOrMissing(marker), "<missing>") << "planted libraries ran";
    // No loader or Qt line names anything in the folder except the package, so nothing planted was
    // even tried.
    EXPECT_EQ(LinesNamingTheFolder(run.errors, folder, exe), std::vector<std::string>{});
    // The loader and Qt did say what they tried.
    EXPECT_NE(run.errors.find("find library=libQt6Widgets.so.6"), std::string::npos);
    EXPECT_NE(run.errors.find("checking directory path"), std::string::npos);
}

// Each case is named by Planted::name, and PrintTo above shows the same name in failure messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelfExtractingInstallBesidePlantedFiles,
    testing::Values(Planted{"ItsLibraries", {"libsqlite3.so.0", "libz.so.1", "libQt6Widgets.so.6"}, false},
                    Planted{"QtPlugins", {"styles/libplanted.so", "platforms/libplanted.so"}, false},
                    Planted{"AQtConf", {"plugins/styles/libplanted.so"}, true}),
    [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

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

    // The lock is held for the whole run, so the installer cannot read the registry store and must
    // say so.
    testsupport::RegistryLock lock(platform::RegistryStore::DefaultDatabasePath());
    ASSERT_TRUE(lock.Held());
    const ProcessRun run = RunUnattended(exe);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("The folders of Creatures 2 could not be read from the registry (database is locked)."),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos) << run.errors;
    // With the registry unreadable, nothing is written into the sandbox's work folder, nor into
    // the objects folder.
    EXPECT_EQ(testsupport::NamesInFolder(testsupport::SandboxPath("work")), std::vector<std::string>{});
    EXPECT_EQ(testsupport::ReadFileOrMissing(objects + "/fish.cob"), "<missing>");
}

// An installation that is refused or stops ends with code 1 and its reason,
// never with "Installation complete.": a name that is not plain, a file that
// cannot be written, a folder that cannot be used.
struct UnattendedStop {
    const char* name;
    std::vector<PackageFile> files;
    // When set, the objects folder is replaced by a file at the same path before the run.
    bool objectsFolderIsAFile;
    std::vector<std::string> said; // each on stderr, in order
    bool firstInstalled;           // fish.cob, the first file, is in place
};

void PrintTo(const UnattendedStop& test, std::ostream* out)
{
    *out << test.name;
}

// Reuses the registry and folder setup of SelfExtractingInstall, with one UnattendedStop per case.
class SelfExtractingInstallStop : public SelfExtractingInstall, public testing::WithParamInterface<UnattendedStop> {};

TEST_P(SelfExtractingInstallStop, EndsWithCodeOneAndSaysWhy)
{
    const UnattendedStop& test = GetParam();
    if (test.objectsFolderIsAFile) {
        // The fixture's objects folder is still empty, so rmdir succeeds, and a plain file then
        // takes its path.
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
    // Each text is searched for from where the previous one was found, so the texts must appear in
    // the listed order.
    std::size_t at = 0;
    for (const std::string& text : test.said) {
        at = run.errors.find(text, at);
        EXPECT_NE(at, std::string::npos) << text << " in " << run.errors;
    }
    EXPECT_EQ(run.errors.find("Installation complete."), std::string::npos) << run.errors;
    // When objects is a file, there is no folder in which to look for fish.cob.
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
