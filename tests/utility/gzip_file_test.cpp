/*
 * Tests corvisk::GZipFile, which compresses a file into the same path with ".gz" appended and
 * returns 1 on success or 0 on refusal. Each test writes its source into the sandbox, compresses
 * it, and checks the copy two ways: with the system's gunzip and with zlib's own reader. The tests
 * also check that the source is unchanged, that the level is recorded in the header, that an old
 * copy is overwritten, and that every refusal leaves the sandbox as it was.
 */
#include "utility/corvisk_binding.h"

#include "test_sandbox.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Deterministic for a given seed. About one byte in seven is fully random and the rest are 'a' to
// 'c', so the data compresses well without being trivial.
std::string Bytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() % 7 == 0 ? random() : 'a' + random() % 3);
    return bytes;
}

std::string WriteSource(const std::string& name, const std::string& bytes)
{
    const std::string path = testsupport::SandboxPath(name);
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before GZipFile reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads every byte, zeros included. A missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the system's gunzip makes of a file; exit code 0 expected.
std::string Gunzipped(const std::string& path)
{
    QProcess gunzip;
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-c"), QString::fromStdString(path)});
    // These are EXPECTs rather than ASSERTs so that the function still returns whatever gunzip
    // wrote, and the caller's comparison reports the difference.
    EXPECT_TRUE(gunzip.waitForFinished(20000));
    EXPECT_EQ(gunzip.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gunzip.exitCode(), 0) << gunzip.readAllStandardError().toStdString();
    const QByteArray out = gunzip.readAllStandardOutput();
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

std::string ZlibDecompressed(const std::string& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    std::string bytes;
    char chunk[4096];
    int read = 0;
    // Stops at end of stream (0) or on an error (negative). A null handle skips reading, so the
    // comparison fails instead of crashing.
    while (file && (read = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<size_t>(read));
    if (file)
        gzclose(file);
    return bytes;
}

size_t FilesInSandbox()
{
    // Counts every entry in the sandbox folder. Tests compare the count before and after a call to
    // detect leftover files.
    return static_cast<size_t>(std::distance(fs::directory_iterator(testsupport::SandboxFolder()),
                                             fs::directory_iterator()));
}

} // namespace

TEST(GZipFile, ACopyOfThreeChunksDecompressesToTheSource)
{
    const std::string source = Bytes(40000, 1);
    const std::string path = WriteSource("picture.cob", source);
    const size_t before = FilesInSandbox();
    ASSERT_EQ(corvisk::GZipFile(path.c_str(), 9), 1);
    EXPECT_EQ(Gunzipped(path + ".gz"), source);
    EXPECT_EQ(ZlibDecompressed(path + ".gz"), source);
    EXPECT_EQ(ReadFile(path), source); // the source stays where it is
    // The only new entry is the ".gz" itself.
    EXPECT_EQ(FilesInSandbox(), before + 1); // no temporary file left behind
}

TEST(GZipFile, AnEmptyFileGivesAValidEmptyGzipFile)
{
    const std::string path = WriteSource("empty.cob", "");
    ASSERT_EQ(corvisk::GZipFile(path.c_str(), 6), 1);
    // Even empty input gives a non-empty file, because a gzip file has a header and a trailer.
    EXPECT_GT(ReadFile(path + ".gz").size(), 0u);
    EXPECT_EQ(Gunzipped(path + ".gz"), "");
}

TEST(GZipFile, TheLevelReachesZlib)
{
    // The gzip header's extra-flags byte tells the fastest (4) from the best (2) level.
    const std::string path = WriteSource("level.cob", Bytes(5000, 2));
    ASSERT_EQ(corvisk::GZipFile(path.c_str(), 1), 1);
    EXPECT_EQ(ReadFile(path + ".gz").at(8), 4);
    // The second call also overwrites the copy left by the first.
    ASSERT_EQ(corvisk::GZipFile(path.c_str(), 9), 1);
    EXPECT_EQ(ReadFile(path + ".gz").at(8), 2);
}

TEST(GZipFile, AnExistingCopyIsReplaced)
{
    const std::string path = WriteSource("again.cob", "new content");
    // The old copy is longer than the new output, so any trailing bytes left behind would make
    // gunzip fail.
    std::ofstream(path + ".gz", std::ios::binary) << "an old and much longer copy that is not gzip at all";
    ASSERT_EQ(corvisk::GZipFile(path.c_str(), 9), 1);
    EXPECT_EQ(Gunzipped(path + ".gz"), "new content");
}

TEST(GZipFile, RefusalsCreateNothing)
{
    const std::string path = WriteSource("refused.cob", "data");
    const std::string longName = testsupport::SandboxPath(std::string(250, 'n'));
    // The long-named file really exists, so its refusal can only come from the name length.
    std::ofstream(longName, std::ios::binary) << "data";
    const size_t before = FilesInSandbox();
    struct Case {
        std::string path;
        int level;
    };
    // Levels outside 1 to 9 are refused.
    const Case cases[] = {
        {path, 0},
        {path, 10},
        {path, -1},
        {testsupport::SandboxPath("missing.cob"), 9},
        {testsupport::SandboxFolder(), 9}, // a folder reads as an error
        {longName, 9},                      // the output name does not fit 260 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(corvisk::GZipFile(c.path.c_str(), c.level), 0) << c.path << " " << c.level;
        EXPECT_FALSE(fs::exists(c.path + ".gz")) << c.path;
    }
    EXPECT_EQ(corvisk::GZipFile(nullptr, 9), 0);
    EXPECT_EQ(FilesInSandbox(), before);
}
