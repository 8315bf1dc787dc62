#include "test_sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {

namespace {
const TestSandbox* current = nullptr;
}

TestSandbox::TestSandbox()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "drovane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create the test sandbox");
    folder_ = pattern;
    for (const char* sub : {"config", "data", "runtime", "games"}) {
        std::filesystem::create_directories(folder_ + "/" + sub);
        chmod((folder_ + "/" + sub).c_str(), 0700);
    }
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ + "/runtime").c_str(), 1);
    setenv("DROVANE_REGISTRY", (folder_ + "/registry.sqlite3").c_str(), 1);
    setenv("WINEPREFIX", (folder_ + "/wine").c_str(), 1);
    setenv("DROVANE_GAME_LINK_DIR", (folder_ + "/games").c_str(), 1);
    setenv("DROVANE_TEST_SANDBOX", folder_.c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    current = this;
}

TestSandbox::~TestSandbox()
{
    current = nullptr;
    std::error_code ignored;
    if (std::getenv("DROVANE_KEEP_SANDBOX") == nullptr)
        std::filesystem::remove_all(folder_, ignored);
}

const std::string& SandboxFolder()
{
    if (current == nullptr)
        throw std::logic_error("no test sandbox");
    return current->Folder();
}

std::string SandboxPath(const std::string& name)
{
    return SandboxFolder() + "/" + name;
}

std::string WriteSandboxFile(const std::string& name, const std::string& bytes)
{
    const std::string path = SandboxPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write the fixture " + path);
    return path;
}

std::string MakeSandboxFolder(const std::string& name)
{
    const std::string path = SandboxPath(name);
    std::filesystem::create_directories(path);
    return path;
}

std::string ReadFileOrMissing(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> NamesInFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
