#include "core/package/file_write_pipeline.h"

#include "test_sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

using namespace package;

namespace {

std::string Bytes(std::size_t index)
{
    // Empty, small and one larger than a write buffer.
    const std::size_t length = index == 0 ? 0 : index == 7 ? (3u << 20) + 5 : 50 * index;
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 31 + index) >> 3);
    return bytes;
}

const FileBytesSource kBytes = [](std::size_t index, FileBuffers& buffers, const PieceSink& sink, FileWriteFailure&) {
    buffers.data = Bytes(index);
    return GiveInPieces(buffers.data, sink);
};

} // namespace

// Written on many threads at once, every file gets its bytes and the same
// usual mode; a skipped file and one with no target leave nothing behind.
TEST(FileWritePipeline, PutsEveryFileInPlaceWithItsBytesAndTheUsualMode)
{
    const std::string folder = testsupport::MakeSandboxFolder("every-file");
    std::vector<std::string> targets;
    for (int i = 0; i < 80; ++i)
        targets.push_back(folder + "/f" + std::to_string(i));
    targets[3].clear();
    const mode_t mask = ::umask(027);
    std::vector<std::string> expected;
    {
        FileWritePipeline writes(targets, kBytes, Placing::InTurn);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            FileWriteFailure failure;
            if (i == 3 || i == 5) {
                writes.Skip(i);
                continue;
            }
            EXPECT_TRUE(writes.PutInPlace(i, failure)) << failure.text;
            expected.push_back("f" + std::to_string(i));
        }
    }
    ::umask(mask);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testsupport::NamesInFolder(folder), expected);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i == 3 || i == 5)
            continue;
        EXPECT_EQ(testsupport::ReadFileOrMissing(targets[i]), Bytes(i)) << i;
        struct stat info {};
        ASSERT_EQ(::stat(targets[i].c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << i;
    }
}

// Stopping part-way leaves only the files put in place, and the files written
// ahead of their turn are gone without a trace.
TEST(FileWritePipeline, FilesNotPutInPlaceLeaveNoTrace)
{
    const std::string folder = testsupport::MakeSandboxFolder("no-trace");
    std::vector<std::string> targets;
    for (int i = 0; i < 60; ++i)
        targets.push_back(folder + "/f" + std::to_string(i));
    {
        FileWritePipeline writes(targets, kBytes, Placing::InTurn);
        FileWriteFailure failure;
        ASSERT_TRUE(writes.PutInPlace(0, failure));
        ASSERT_TRUE(writes.PutInPlace(1, failure));
    }
    EXPECT_EQ(testsupport::NamesInFolder(folder), (std::vector<std::string>{"f0", "f1"}));
}

// A file kept from being written ahead is written on its turn, after the one
// before it is in place; a failure of its bytes comes back as it was given.
TEST(FileWritePipeline, AFileNotWrittenAheadIsWrittenOnItsTurn)
{
    const std::string folder = testsupport::MakeSandboxFolder("on-its-turn");
    const std::vector<std::string> targets = {folder + "/a", folder + "/b", folder + "/c"};
    std::string seenByB;
    const FileBytesSource bytes = [&](std::size_t index, FileBuffers& buffers, const PieceSink& sink,
                                      FileWriteFailure& failure) {
        if (index == 1)
            seenByB = testsupport::ReadFileOrMissing(targets[0]);
        if (index == 2) {
            failure = {0, -3, "the data of \"c\" cannot be decompressed"};
            return false;
        }
        buffers.data = "data " + std::to_string(index);
        return sink(buffers.data);
    };
    FileWritePipeline writes(targets, bytes, Placing::InTurn, [](std::size_t index) { return index != 1; });
    FileWriteFailure failure;
    ASSERT_TRUE(writes.PutInPlace(0, failure));
    ASSERT_TRUE(writes.PutInPlace(1, failure));
    EXPECT_EQ(seenByB, "data 0");
    EXPECT_FALSE(writes.PutInPlace(2, failure));
    EXPECT_EQ(failure.zlibResult, -3);
    EXPECT_EQ(failure.text, "the data of \"c\" cannot be decompressed");
    EXPECT_EQ(testsupport::NamesInFolder(folder), (std::vector<std::string>{"a", "b"}));
}
