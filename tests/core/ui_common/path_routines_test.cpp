/*
 * Checks the routine that takes the file name from a path and the one that makes a document path
 * absolute.
 */
#include "core/ui_common/path_routines.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PathRoutinesGetFileNameFromPath, GivesThePartAfterTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // Backslash and slash both separate, and a drive colon ends the prefix as well; a path ending
    // in a separator, and the empty path, give an empty name.
    const Case cases[] = {
        {"C:\\Games\\ball.cob", "ball.cob"},
        {"C:ball.cob", "ball.cob"},
        {"ball.cob", "ball.cob"},
        {"C:\\Games\\", ""},
        {"/home/author/objects/ball.cob", "ball.cob"},
        {"/home/author/objects/", ""},
        {"objects/sprites\\ball.s16", "ball.s16"},
        {"/mnt/c:odd/name.spr", "name.spr"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui_common::GetFileNameFromPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name))
            << c.path;
}

TEST(PathRoutinesDocumentPath, IsTheFullPathInTheCurrentFolder)
{
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::string given;
        std::string kept;
    };
    // Relative paths, with or without a leading dot folder, are joined to the current folder,
    // while an absolute path and the empty string come back unchanged, for both the std::string
    // and the QString overload.
    const Case cases[] = {
        {"odd/ball.cob", here + "/odd/ball.cob"},
        {"./ball.cob", here + "/ball.cob"},
        {"ball.cob", here + "/ball.cob"},
        {"/objects/ball.cob", "/objects/ball.cob"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui_common::DocumentPath(c.given), c.kept) << c.given;
        EXPECT_EQ(ui_common::DocumentPath(QString::fromStdString(c.given)).toStdString(), c.kept) << c.given;
    }
}

} // namespace
