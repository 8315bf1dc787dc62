#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A fresh folder of its own that the registry, the game links, the configuration,
// the desktop data and the Wine prefix point into, so tests never touch the user's
// settings and never see each other's. Made, the environment names it; dropped, the
// environment names what it named before and the folder is removed.
class TestSandbox {
public:
    TestSandbox();
    ~TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    const std::string& Folder() const { return folder_; }
    // The sandbox this one stands in for while it lasts, if any.
    const TestSandbox* Outer() const { return outer_; }

private:
    std::string folder_;
    std::vector<std::pair<std::string, std::string>> previousEnvironment_;
    std::vector<std::string> previouslyUnset_;
    const TestSandbox* outer_ = nullptr;
};

// Every test then runs in a sandbox of its own, with the folder "work" inside it as
// its working folder, and the programs' process-wide state (the open registry, the
// game link, the game palette) as a new process has it. The test mains call this
// before RUN_ALL_TESTS, so a test binary passes run whole, in any order.
void GiveEveryTestItsOwnSandbox();

// The sandbox folder of the running test.
const std::string& SandboxFolder();

// A path inside the sandbox folder.
std::string SandboxPath(const std::string& name);

// A path inside the sandbox of the whole test process, for what its tests share
// on purpose (a Wine prefix that takes a minute to make); it lasts until the
// process ends.
std::string ProcessSandboxPath(const std::string& name);

// A file beside the test program ("Raw.pal", the stand-in game), wherever the
// test was started from.
std::string ProgramFolderPath(const std::string& name);

// Small fixtures inside the sandbox; each gives back the path it made.
std::string WriteSandboxFile(const std::string& name, const std::string& bytes);
std::string MakeSandboxFolder(const std::string& name);

// A file's bytes, or "<missing>" when it cannot be read, so a comparison shows which.
std::string ReadFileOrMissing(const std::string& path);

// The names in a folder, sorted, temporaries and all.
std::vector<std::string> NamesInFolder(const std::string& folder);

} // namespace testsupport
