#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Each test process gets a fresh folder of its own and points the registry,
// the game links, the configuration and the desktop data into it, so tests never touch the
// user's settings and never see each other's.
class TestSandbox {
public:
    TestSandbox();
    ~TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// The sandbox folder of the running test process.
const std::string& SandboxFolder();

// A path inside the sandbox folder.
std::string SandboxPath(const std::string& name);

// Small fixtures inside the sandbox; each gives back the path it made.
std::string WriteSandboxFile(const std::string& name, const std::string& bytes);
std::string MakeSandboxFolder(const std::string& name);

// A file's bytes, or "<missing>" when it cannot be read, so a comparison shows which.
std::string ReadFileOrMissing(const std::string& path);

// The names in a folder, sorted, temporaries and all.
std::vector<std::string> NamesInFolder(const std::string& folder);

} // namespace testsupport
