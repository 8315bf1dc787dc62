/*
 * Makes a private temporary folder for each sandbox, points the registry, XDG, Wine and game-link
 * variables into it, and restores them when the sandbox is dropped. Sandboxes nest: each records
 * in outer_ the one that was current when it was made, and the file-level current pointer names
 * the newest. The path helpers resolve against current, while ProcessSandboxPath walks back to the
 * first. A gtest listener makes a sandbox for each test and moves into its work folder. When the
 * test ends, it resets the weakly linked process-wide state before dropping that sandbox.
 */
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

// The programs' process-wide state that a test may leave behind. Declared weak:
// a test program that does not link a module has none of its state to reset.
// (The colour matcher's one-entry cache inside the library has no way back;
// tests of it first search a colour far from the one they test.)
namespace media {
[[gnu::weak]] void ResetGamePalette();
}
namespace scripting {
[[gnu::weak]] void ResetGameLink();
[[gnu::weak]] void ForgetChemicalNames();
}

namespace testsupport {

namespace {

// The innermost living sandbox; null before the first is made and after the last is dropped.
const TestSandbox* current = nullptr;

// Each variable a sandbox overrides. The constructor records each one's value or absence, so the
// destructor can put it back. QT_QPA_PLATFORM is not listed, so its offscreen setting outlives the
// sandbox.
const char* const kSandboxVariables[] = {"XDG_CONFIG_HOME",      "XDG_DATA_HOME", "XDG_STATE_HOME",
                                         "XDG_RUNTIME_DIR",      "DROVANE_REGISTRY", "WINEPREFIX",
                                         "DROVANE_GAME_LINK_DIR", "DROVANE_TEST_SANDBOX"};

void ResetProcessState()
{
    // A weak function the program did not link resolves to null, so each reset runs only when its
    // module is present.
    if (scripting::ResetGameLink != nullptr)
        scripting::ResetGameLink();
    if (scripting::ForgetChemicalNames != nullptr)
        scripting::ForgetChemicalNames();
    if (media::ResetGamePalette != nullptr)
        media::ResetGamePalette();
}

class EveryTestSandbox : public testing::EmptyTestEventListener {
public:
    EveryTestSandbox() : startFolder_(std::filesystem::current_path()) {}

private:
    void OnTestStart(const testing::TestInfo&) override
    {
        // The sandbox is made before the working folder changes, so work is created inside this
        // test's fresh folder.
        sandbox_ = std::make_unique<TestSandbox>();
        const std::string work = sandbox_->Folder() + "/work";
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
    }

    // Runs once the fixture is gone, before the next test's sandbox is made.
    void OnTestEnd(const testing::TestInfo&) override
    {
        ResetProcessState();
        std::error_code ignored;
        // Leaves the folder before it is removed, so the process never sits in a deleted working
        // folder. A failed change is ignored so that removal still happens.
        std::filesystem::current_path(startFolder_, ignored);
        sandbox_.reset();
    }

    std::filesystem::path startFolder_;
    std::unique_ptr<TestSandbox> sandbox_;
};

} // namespace

TestSandbox::TestSandbox() : outer_(current)
{
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with mode
    // 0700.
    std::string pattern = (std::filesystem::temp_directory_path() / "drovane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create the test sandbox");
    folder_ = pattern;
    for (const char* sub : {"config", "data", "state", "runtime", "games"}) {
        std::filesystem::create_directories(folder_ + "/" + sub);
        // Limits each subfolder to its owner; XDG_RUNTIME_DIR in particular is expected to be
        // owner-only.
        chmod((folder_ + "/" + sub).c_str(), 0700);
    }
    for (const char* name : kSandboxVariables) {
        if (const char* value = std::getenv(name))
            previousEnvironment_.emplace_back(name, value);
        else
            previouslyUnset_.emplace_back(name);
    }
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder_ + "/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ + "/runtime").c_str(), 1);
    setenv("DROVANE_REGISTRY", (folder_ + "/registry.sqlite3").c_str(), 1);
    setenv("WINEPREFIX", (folder_ + "/wine").c_str(), 1);
    setenv("DROVANE_GAME_LINK_DIR", (folder_ + "/games").c_str(), 1);
    setenv("DROVANE_TEST_SANDBOX", folder_.c_str(), 1);
    // Set only when the caller chose no platform, so widget tests run without a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    current = this;
}

TestSandbox::~TestSandbox()
{
    // Undoes the constructor in reverse: current first, then the environment, then the folder.
    current = outer_;
    for (const auto& [name, value] : previousEnvironment_)
        setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : previouslyUnset_)
        unsetenv(name.c_str());
    std::error_code ignored;
    // Setting DROVANE_KEEP_SANDBOX keeps the folder for inspection; errors during removal are
    // ignored.
    if (std::getenv("DROVANE_KEEP_SANDBOX") == nullptr)
        std::filesystem::remove_all(folder_, ignored);
}

void GiveEveryTestItsOwnSandbox()
{
    // gtest takes ownership of the appended listener and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new EveryTestSandbox);
}

const std::string& SandboxFolder()
{
    // Calling this outside any sandbox throws.
    if (current == nullptr)
        throw std::logic_error("no test sandbox");
    return current->Folder();
}

std::string SandboxPath(const std::string& name)
{
    return SandboxFolder() + "/" + name;
}

std::string ProcessSandboxPath(const std::string& name)
{
    // Follows outer_ back to the first sandbox made; in the test mains, that is the one main holds
    // for the whole run.
    const TestSandbox* outermost = current;
    while (outermost != nullptr && outermost->Outer() != nullptr)
        outermost = outermost->Outer();
    if (outermost == nullptr)
        throw std::logic_error("no test sandbox");
    return outermost->Folder() + "/" + name;
}

std::string ProgramFolderPath(const std::string& name)
{
    std::error_code error;
    // /proc/self/exe names the running binary whatever the working folder is, and each test
    // changes that folder.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error("cannot find the test program's folder");
    return (program.parent_path() / name).string();
}

std::string WriteSandboxFile(const std::string& name, const std::string& bytes)
{
    const std::string path = SandboxPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // flush returns the stream, whose state also reports a failed open or a failed write.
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
    // A file that is missing and one that cannot be read both give the marker, which differs from
    // an empty file's empty string.
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> NamesInFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator yields names in no fixed order; sorting makes two lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
