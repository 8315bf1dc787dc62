/*
 * While the test holds its own file open, RunProgram runs ls on /proc/self/fd, whose listing shows
 * where each of the child's descriptors points. The held file must not appear in that listing.
 * Exactly two entries may name "drovane-run-" files: the child's standard output and error.
 */
#include "platform/program_run.h"

#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Ten seconds is the longest the child may run.
constexpr int kTimeoutMilliseconds = 10000;

// Counts the lines that contain name; a last line without a newline still counts, and empty text
// gives 0.
std::size_t LinesNaming(const std::string& text, const std::string& name)
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.substr(start, end - start).find(name) != std::string::npos)
            ++count;
        start = end + 1;
    }
    return count;
}

// Wine's reg program starts a wineserver that outlives it: what the program is
// given, the server keeps.
TEST(ProgramRun, TheProgramHoldsNoneOfTheCallersFilesButItsOutput)
{
    const std::string marker = testsupport::WriteSandboxFile("held-by-the-editor", "");
    const int held = ::open(marker.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // The descriptor is held open across the call, so an inherited copy would appear in ls's own
    // descriptor list as a link to the marker.
    const platform::ProgramRunResult run = platform::RunProgram({"ls", "-l", "/proc/self/fd/"}, kTimeoutMilliseconds);
    ::close(held);
    ASSERT_TRUE(run.succeeded) << run.output;
    EXPECT_EQ(LinesNaming(run.output, marker), 0u) << run.output;
    EXPECT_EQ(LinesNaming(run.output, "drovane-run-"), 2u) << "its standard output and error only\n" << run.output;
}

} // namespace
