/*
 * Checks that SaveStreamedPackage writes the same bytes as building the whole package in memory
 * and saving it, for plain, compressed and self-extracting packages, and that it can read the
 * written file back afterwards. It also covers a source that cannot be read, a refused write,
 * cancellation and a source changed during the read: each must leave the old target as it was,
 * with nothing else beside it. Every streamed save first runs CheckPackageSources, which fills the
 * PackageSource list that the writer then reads.
 */
#include "core/package/package_builder.h"
#include "core/package/package_files.h"

#include "noise_bytes.h"
#include "platform/file_io.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "watched_reads.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <thread>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace package;

namespace {

std::string Contents(const std::string& path)
{
    return testsupport::ReadFileOrMissing(path);
}

// Text, runs and noise, so that compressed sizes differ from file to file.
std::string Mixed(int seed, std::size_t length)
{
    std::string bytes;
    // A seeded linear congruential generator, so that each seed always gives the same bytes.
    unsigned state = 2166136261u ^ static_cast<unsigned>(seed);
    while (bytes.size() < length) {
        state = state * 1664525u + 1013904223u;
        // Odd seeds append runs of 1 to 16 copies of one byte, because state >> 28 is 0..15, and
        // these compress well. Even seeds append single bytes that look like noise.
        if (seed % 2)
            bytes.append(1 + (state >> 28), static_cast<char>(state >> 24));
        else
            bytes.push_back(static_cast<char>(state >> 24));
    }
    // A run can overshoot by up to 15 bytes, so the result is cut back to exactly length.
    bytes.resize(length);
    return bytes;
}

// More sources than are read ahead at once on this machine.
int SourceCount()
{
    // hardware_concurrency may return 0, and max lifts that to 1. With 8 threads this gives 80
    // sources.
    return 10 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool IsEmptySource(int i)
{
    // Every seventh index from 3 is empty: 3, 10, 17 and so on. With 80 sources that is 11 of
    // them.
    return i % 7 == 3;
}

// A definition of many sources (more than are read ahead at once), some
// empty, one in a folder of its own, one larger than the write buffer.
PackageDefinition ManySources(bool compressed)
{
    PackageDefinition definition = NewPackageDefinition();
    definition.Title = "Fish";
    definition.CompressFiles = compressed;
    definition.Creatures2 = true;
    ::mkdir(testsupport::SandboxPath("other").c_str(), 0700);
    for (int i = 0; i < SourceCount(); ++i) {
        // i * 997 + 1 gives each non-empty source a different length. Source 5 gets 300000 more,
        // 304986 bytes in all, which makes it the one larger than the write buffer.
        const std::size_t length = IsEmptySource(i) ? 0 : static_cast<std::size_t>(i) * 997 + 1 + (i == 5 ? 300000 : 0);
        definition.Files.push_back(testsupport::WriteSandboxFile("f" + std::to_string(i) + ".cob", Mixed(i, length)));
    }
    // Added after the numbered sources, so its index is SourceCount().
    definition.Files.push_back(testsupport::WriteSandboxFile("other/g1.cob", "in another folder"));
    return definition;
}

struct Case {
    const char* name;
    bool compressed;
    bool selfExtracting;
};

class PackageStreamWriter : public testing::TestWithParam<Case> {};

TEST_P(PackageStreamWriter, GivesTheBytesOfTheWholePackageWriter)
{
    platform::MessageRecorder boxes;
    const Case& c = GetParam();
    const PackageDefinition definition = ManySources(c.compressed);
    Package whole;
    // The same flags go to PackageHeader below, so that the two headers agree.
    whole.Flags = 0x80;
    ASSERT_TRUE(BuildPackageFromDefinition(definition, whole));
    const std::string expected = testsupport::SandboxPath("expected.bin");
    const std::string streamed = testsupport::SandboxPath("streamed.bin");
    const std::string stub = "#!stub\n";
    if (c.selfExtracting)
        ASSERT_TRUE(SaveSelfExtractingPackage(expected, whole, stub, LinkedZlib()));
    else
        ASSERT_TRUE(SavePackageFile(expected, whole, LinkedZlib()));

    // Cleared so that only the messages from CheckPackageSources are counted.
    boxes.Clear();
    std::vector<PackageSource> sources;
    ASSERT_TRUE(CheckPackageSources(definition, sources));
    std::size_t emptySources = 0;
    for (int i = 0; i < SourceCount(); ++i)
        emptySources += IsEmptySource(i) ? 1 : 0;
    EXPECT_EQ(boxes.Messages().size(), emptySources) << "one warning for each empty source";
    std::unique_ptr<PackageOnDisk> readBack;
    // The stub is passed only for self-extracting cases, matching the save that produced the
    // expected file.
    const auto optionalStub = c.selfExtracting ? std::optional<std::string_view>(stub) : std::nullopt;
    ASSERT_TRUE(SaveStreamedPackage(streamed, PackageHeader(definition, 0x80), sources, optionalStub, LinkedZlib(),
                                    &readBack));
    // The streamed file must match the whole-package file byte for byte.
    EXPECT_EQ(Contents(streamed), Contents(expected));
    struct stat info {};
    ASSERT_EQ(::stat(streamed.c_str(), &info), 0);
    // The owner's execute bit is set exactly when the package is self-extracting.
    EXPECT_EQ((info.st_mode & S_IXUSR) != 0, c.selfExtracting);

    // The written file is read back even once another file has taken its name.
    ASSERT_TRUE(platform::WriteFileAtomically(streamed, "replaced"));
    // readBack is filled only on success, and it must keep working after the path has been
    // replaced.
    ASSERT_NE(readBack, nullptr);
    ASSERT_EQ(readBack->Layout().Files.size(), whole.Files.size());
    for (std::size_t i = 0; i < whole.Files.size(); ++i) {
        // Starts with other text, so the check also proves that ReadFile replaces data rather than
        // appending to it.
        std::string data = "stale";
        ASSERT_TRUE(readBack->ReadFile(i, LinkedZlib(), data)) << i;
        EXPECT_EQ(data, whole.Files[i].Data) << i;
        EXPECT_EQ(readBack->Layout().Files[i].Name, whole.Files[i].Name);
    }
}

// Each case's name becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Kinds, PackageStreamWriter,
                         testing::Values(Case{"Plain", false, false}, Case{"Compressed", true, false},
                                         Case{"SelfExtracting", true, true}, Case{"SelfExtractingPlain", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackageStreamWriterFailure, SourceThatCannotBeReadLeavesTheOldFileWhole)
{
    platform::MessageRecorder boxes;
    const PackageDefinition definition = ManySources(true);
    std::vector<PackageSource> sources;
    ASSERT_TRUE(CheckPackageSources(definition, sources));
    // Gone after the checks, while the package is being written.
    ASSERT_EQ(std::remove(sources[30].Path.c_str()), 0);
    const std::string target = testsupport::WriteSandboxFile("old.pkg", "the old package");
    std::unique_ptr<PackageOnDisk> readBack;
    std::size_t failed = 0;
    const auto result = SaveStreamedPackage(target, PackageHeader(definition, 0), sources, std::nullopt,
                                            LinkedZlib(), &readBack, &failed);
    EXPECT_EQ(result.status, PackageWriteStatus::CannotReadSource);
    EXPECT_EQ(failed, 30u);
    EXPECT_EQ(readBack, nullptr);
    // The failed build leaves readBack empty and the old target untouched.
    EXPECT_EQ(Contents(target), "the old package");
}

// An empty source only draws a warning, but the missing one makes the check fail. Both messages
// are still shown, in source order, and sources stays empty.
TEST(PackageStreamWriterFailure, ChecksShowTheBoxesOfTheWholeBuild)
{
    platform::MessageRecorder boxes;
    PackageDefinition definition;
    const std::string missing = testsupport::SandboxPath("missing.cob");
    definition.Files = {testsupport::WriteSandboxFile("empty.cob", ""), missing,
                        testsupport::WriteSandboxFile("b.cob", "b")};
    std::vector<PackageSource> sources;
    EXPECT_FALSE(CheckPackageSources(definition, sources));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Messages()[0].text, testsupport::SandboxPath("empty.cob") + " contains no data!");
    EXPECT_EQ(boxes.Messages()[1].text, "Could not open " + missing + " for reading!");
    EXPECT_TRUE(sources.empty());
}

} // namespace

namespace {

using packagertest::Noise;

// A build of a small source and a large one over an old package in a folder
// of its own, for a build that must leave the old package as it was and
// nothing beside it.
class BuildOverAnOldPackage : public testing::Test {
protected:
    // Uses ASSERT, so callers wrap it in ASSERT_NO_FATAL_FAILURE. The target sits in a folder of
    // its own so that NamesInFolder can catch any file the build leaves behind.
    void Prepare(bool compressed, std::uint64_t largeSize)
    {
        folder = testsupport::MakeSandboxFolder("out");
        definition = NewPackageDefinition();
        definition.CompressFiles = compressed;
        large = testsupport::WriteSandboxFile("large.s16", Noise(largeSize));
        definition.Files = {testsupport::WriteSandboxFile("small.cob", "small"), large};
        ASSERT_TRUE(CheckPackageSources(definition, sources));
        target = folder + "/old.exe";
        ASSERT_TRUE(platform::WriteFileAtomically(target, "the old package"));
    }

    void ExpectTheOldPackageAloneIsLeft() const
    {
        EXPECT_EQ(Contents(target), "the old package");
        // Only the old package may remain, with no temporary or partial file beside it.
        EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{"old.exe"});
    }

    platform::MessageRecorder boxes;
    std::string folder;
    PackageDefinition definition;
    std::string large;
    std::vector<PackageSource> sources;
    std::string target;
};

struct CancelCase {
    const char* name;
    bool compressed;
    bool beforeTheStart; // else once the first bytes are read
};

class PackageStreamWriterCancel : public BuildOverAnOldPackage, public testing::WithParamInterface<CancelCase> {};

TEST_P(PackageStreamWriterCancel, LeavesTheOldFileAsItWasAndNothingBeside)
{
    const CancelCase& c = GetParam();
    // The sizes are large enough that a cancel from the other thread lands while the large source
    // is still being processed.
    ASSERT_NO_FATAL_FAILURE(Prepare(c.compressed, c.compressed ? 24 << 20 : 64 << 20));

    BuildProgress progress;
    if (c.beforeTheStart)
        progress.Cancel();
    // If the build was already cancelled, the loop ends at once. Otherwise the thread waits for
    // the first counted bytes and then cancels mid-build.
    std::thread canceller([&] {
        while (!progress.Cancelled() && progress.Now().bytesDone == 0)
            std::this_thread::yield();
        progress.Cancel();
    });
    std::unique_ptr<PackageOnDisk> readBack;
    const auto result = SaveStreamedPackage(target, PackageHeader(definition, 0), sources, std::string_view("stub"),
                                            LinkedZlib(), &readBack, nullptr, &progress);
    // Joined before checking, so the thread has cancelled in every case.
    canceller.join();
    EXPECT_EQ(result.status, PackageWriteStatus::Cancelled);
    EXPECT_EQ(readBack, nullptr);
    ExpectTheOldPackageAloneIsLeft();
    // At most the small source can have finished before the cancel.
    EXPECT_LT(progress.Now().filesDone, 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackageStreamWriterCancel,
                         testing::Values(CancelCase{"CompressedBeforeTheStart", true, true},
                                         CancelCase{"CompressedWhileReading", true, false},
                                         CancelCase{"PlainWhileCopying", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackageStreamWriterProgress, CountsEveryFileAndByte)
{
    platform::MessageRecorder boxes;
    for (const bool compressed : {true, false}) {
        const PackageDefinition definition = ManySources(compressed);
        std::vector<PackageSource> sources;
        ASSERT_TRUE(CheckPackageSources(definition, sources));
        std::uint64_t bytes = 0;
        for (const auto& source : sources)
            bytes += source.Size;
        BuildProgress progress;
        ASSERT_TRUE(SaveStreamedPackage(testsupport::SandboxPath("counted.pkg"), PackageHeader(definition, 0), sources,
                                        std::nullopt, LinkedZlib(), nullptr, nullptr, &progress));
        const auto counts = progress.Now();
        EXPECT_EQ(counts.files, sources.size());
        EXPECT_EQ(counts.filesDone, sources.size());
        EXPECT_EQ(counts.bytes, bytes);
        EXPECT_EQ(counts.bytesDone, bytes) << (compressed ? "compressed" : "plain");
    }
}

} // namespace

namespace {

// Writes refused past a size, as on a disk that is full: the build says so,
// whether the package or the compressed data waiting beside it hit the limit,
// and leaves the old file as it was and nothing beside it.
class FileSizeLimit {
public:
    // Lowers only the soft limit on file size. SIGXFSZ is ignored so that an oversized write fails
    // with EFBIG instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores both the old limit and the old signal handler, so later tests can write freely.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
};

TEST(PackageStreamWriterFailure, AWriteThatIsRefusedSaysSoAndLeavesTheOldFileWhole)
{
    platform::MessageRecorder boxes;
    for (const bool compressed : {true, false}) {
        const std::string folder = testsupport::MakeSandboxFolder(compressed ? "compressed" : "plain");
        PackageDefinition definition = NewPackageDefinition();
        definition.CompressFiles = compressed;
        definition.Files = {testsupport::WriteSandboxFile("small.cob", "small"),
                            testsupport::WriteSandboxFile("large.s16", packagertest::Noise(4 << 20))};
        std::vector<PackageSource> sources;
        ASSERT_TRUE(CheckPackageSources(definition, sources));
        const std::string target = folder + "/old.pkg";
        ASSERT_TRUE(platform::WriteFileAtomically(target, "the old package"));

        PackageWriteResult result;
        {
            // A 1 MiB limit against 4 MiB of noise, which compression does not shrink. Whichever
            // file the build writes passes the limit.
            const FileSizeLimit limit(1 << 20);
            // The limit's scope ends here, so the checks below read and list files without it.
            result = SaveStreamedPackage(target, PackageHeader(definition, 0), sources, std::nullopt, LinkedZlib());
        }
        EXPECT_EQ(result.status, PackageWriteStatus::CannotWrite) << (compressed ? "compressed" : "plain");
        // The problem text is the system's own text for EFBIG.
        EXPECT_EQ(result.problem, platform::SystemErrorText(EFBIG));
        EXPECT_EQ(Contents(target), "the old package");
        EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{"old.pkg"});
    }
}

} // namespace

namespace {

using packagertest::WatchedReads;

// A source that another program changes while the build reads it: cut
// short, grown, or written over with as many bytes.
struct SourceChange {
    const char* name;
    bool compressed;
    // Called from the read callback while the build is partway through the source.
    void (*change)(const std::string& path);
    // Given the source's starting size, builds the part of the expected message that describes the
    // change.
    std::string (*how)(std::uint64_t size); // in the build's words, given the size it had
};

void CutShort(const std::string& path)
{
    // 300000 is below both sizes used, so the file is always cut short mid-read.
    ASSERT_EQ(::truncate(path.c_str(), 300000), 0);
}

void Grow(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    // Adds 4 bytes, which is why GrownHow reports size + 4.
    std::fputs("more", file);
    std::fclose(file);
}

// Its first bytes written over; its time set a second on, so that the change
// shows however coarse the file system's clock is.
void WriteOver(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Keeps the size the same and changes only content, so only the modification time can show the
    // change.
    ASSERT_EQ(::pwrite(fd, "new", 3, 0), 3);
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    // The access time is kept and the modification time moved one second on.
    times[1].tv_sec += 1;
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

std::string CutShortHow(std::uint64_t size)
{
    return "it had " + std::to_string(size) + " bytes when the build began to read it and 300000 at the end";
}

std::string GrownHow(std::uint64_t size)
{
    return "it had " + std::to_string(size) + " bytes when the build began to read it and " +
           std::to_string(size + 4) + " at the end";
}

std::string WrittenOverHow(std::uint64_t)
{
    return "it was modified before the build had read all of it";
}

void PrintTo(const SourceChange& test, std::ostream* out)
{
    *out << test.name;
}

class PackageStreamWriterSourceChange : public BuildOverAnOldPackage,
                                         public testing::WithParamInterface<SourceChange> {};

// The package would hold bytes that match no version of the source, so the
// build fails naming it, and leaves the old package as it was and no other.
TEST_P(PackageStreamWriterSourceChange, FailsTheBuildNamingTheSourceAndLeavesNoPackage)
{
    const SourceChange& c = GetParam();
    // Several pieces of a compressed build, several runs of a plain copy.
    const std::uint64_t size = c.compressed ? 1 << 20 : 12 << 20;
    ASSERT_NO_FATAL_FAILURE(Prepare(c.compressed, size));
    const std::string& changing = large;

    std::atomic<bool> changed{false};
    // Called for each piece read. bytesRead < size makes sure the change happens before the whole
    // source is read, and exchange makes it happen only once.
    const WatchedReads watched([&](const PackageSource& source, std::uint64_t bytesRead) {
        if (source.Path == changing && bytesRead < size && !changed.exchange(true))
            c.change(changing);
    });
    std::unique_ptr<PackageOnDisk> readBack;
    std::size_t failed = 0;
    const auto result = SaveStreamedPackage(target, PackageHeader(definition, 0), sources, std::string_view("stub"),
                                            LinkedZlib(), &readBack, &failed);
    EXPECT_TRUE(changed) << "changed between two pieces";
    EXPECT_EQ(result.status, PackageWriteStatus::SourceChanged) << result.problem;
    // 1 is the large source's index, after small.cob.
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(result.problem, changing + " changed while it was read for the package: " + c.how(size) +
                                  ". Build again once it no longer changes");
    EXPECT_EQ(readBack, nullptr);
    ExpectTheOldPackageAloneIsLeft();
    // A changed source is reported only through result.problem, with no message box.
    EXPECT_TRUE(boxes.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PackageStreamWriterSourceChange,
    testing::Values(SourceChange{"CompressedCutShort", true, CutShort, CutShortHow},
                    SourceChange{"CompressedGrown", true, Grow, GrownHow},
                    SourceChange{"CompressedWrittenOver", true, WriteOver, WrittenOverHow},
                    SourceChange{"PlainCutShort", false, CutShort, CutShortHow},
                    SourceChange{"PlainGrown", false, Grow, GrownHow},
                    SourceChange{"PlainWrittenOver", false, WriteOver, WrittenOverHow}),
    [](const auto& info) { return std::string(info.param.name); });

// A source that no one changes while it is read builds as before, however
// many pieces it is read in.
TEST(PackageStreamWriterSourceChange, ASourceLeftAloneIsPackagedWhole)
{
    platform::MessageRecorder boxes;
    for (const bool compressed : {true, false}) {
        PackageDefinition definition = NewPackageDefinition();
        definition.CompressFiles = compressed;
        const std::string bytes = Noise(compressed ? 1 << 20 : 12 << 20);
        definition.Files = {testsupport::WriteSandboxFile("large.s16", bytes)};
        std::vector<PackageSource> sources;
        ASSERT_TRUE(CheckPackageSources(definition, sources));
        std::atomic<int> pieces{0};
        // Counts every piece read, to show the source is read in more than one piece.
        const WatchedReads watched([&](const PackageSource&, std::uint64_t) { ++pieces; });
        std::unique_ptr<PackageOnDisk> readBack;
        ASSERT_TRUE(SaveStreamedPackage(testsupport::SandboxPath("whole.pkg"), PackageHeader(definition, 0), sources,
                                        std::nullopt, LinkedZlib(), &readBack));
        EXPECT_GT(pieces.load(), 1) << (compressed ? "compressed" : "plain");
        std::string data;
        ASSERT_NE(readBack, nullptr);
        ASSERT_TRUE(readBack->ReadFile(0, LinkedZlib(), data));
        EXPECT_EQ(data, bytes);
    }
}

} // namespace
