/*
 * Points the game link folder at the sandbox through DROVANE_GAME_LINK_DIR. Opening it must create
 * it with mode 0700, and without the variable it lies at drovane-games in XDG_RUNTIME_DIR. A
 * folder that others may read or write, or a symbolic link, is refused with a message. The DDE
 * conversation and the endpoint server report that message unchanged, and creating an automation
 * object fails as cannot create.
 */
#include "platform/qt/game_automation_object.h"
#include "platform/qt/game_dde_conversation.h"
#include "platform/qt/game_endpoint_server.h"
#include "platform/qt/game_link_folder.h"

#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace platform {
namespace {

// Only sets the variable, overwriting any earlier value. Making the folder is left to the test or
// to OpenGameLinkFolder.
std::string UseFolder(const std::string& name)
{
    const std::string folder = testsupport::SandboxPath(name);
    setenv("DROVANE_GAME_LINK_DIR", folder.c_str(), 1);
    return folder;
}

TEST(GameLinkFolder, IsCreatedForTheUserAlone)
{
    const std::string folder = UseFolder("links");
    std::string opened;
    std::string error;
    ASSERT_TRUE(OpenGameLinkFolder(opened, error)) << error;
    EXPECT_EQ(opened, folder);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(GameLinkFolder, LiesInTheRuntimeFolderUnlessOverridden)
{
    unsetenv("DROVANE_GAME_LINK_DIR");
    EXPECT_EQ(GameLinkFolderPath(), std::string(std::getenv("XDG_RUNTIME_DIR")) + "/drovane-games");
}

TEST(GameLinkFolder, RefusesAFolderOthersMayReadOrWriteOrALink)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool symlink;
        const char* complaint;
        const char* typedEnd = "";
    };
    // Group write (0770) already counts as written by other users, and mode 0755 counts as
    // readable. The link cases point at a 0700 folder, so only being a link is refused.
    const Case cases[] = {
        {"open", 0777, false, "' may be written by other users."},
        {"group", 0770, false, "' may be written by other users."},
        {"readable", 0755, false, "' may be read by other users."},
        {"linked", 0700, true, "' is not a folder."},
        {"slashed", 0700, true, "' is not a folder.", "//"},
    };
    for (const auto& c : cases) {
        const std::string folder = UseFolder(c.name);
        if (c.symlink) {
            std::filesystem::create_directory(folder + "-target");
            chmod((folder + "-target").c_str(), c.mode);
            std::filesystem::create_directory_symlink(folder + "-target", folder);
            // The "//" end is typed into the variable only, so the expected message still names
            // the folder without it.
            setenv("DROVANE_GAME_LINK_DIR", (folder + c.typedEnd).c_str(), 1);
        } else {
            std::filesystem::create_directory(folder);
            chmod(folder.c_str(), c.mode);
        }
        std::string opened;
        std::string error;
        EXPECT_FALSE(OpenGameLinkFolder(opened, error)) << c.name;
        EXPECT_EQ(error, "The game link folder '" + folder + c.complaint) << c.name;

        // Neither end of a link uses such a folder.
        DdeConversation conversation(500);
        const auto refused = conversation.Initiate("Vivarium", "Macro");
        EXPECT_EQ(refused.failure, DdeFailure::Other) << c.name;
        EXPECT_EQ(refused.description, error) << c.name;
        AutomationError raised;
        EXPECT_FALSE(AutomationObject::Create("SFC2.OLE", raised)) << c.name;
        EXPECT_EQ(raised.number, kAutomationErrorCannotCreate) << c.name;
        GameEndpointServer server([](const GameEndpointServer::Request&) {});
        std::string serverError;
        EXPECT_FALSE(server.Listen("SFC2.OLE", serverError)) << c.name;
        EXPECT_EQ(serverError, error) << c.name;
    }
}

} // namespace
} // namespace platform
