// Saves follow links as the kernel's rule for sticky folders that every user
// may write into has them followed, whatever the machine's own setting: a link
// there that another user planted is not followed, on the way to the file or
// to any of its folders, and the save names it and its owner.
#include "platform/file_io.h"
#include "platform/link_rule.h"
#include "other_user.h"
#include "test_sandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::AtSymbolicLink;
using platform::LastName;

// lstat examines the link itself rather than its target; a missing path gives false.
bool IsLink(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// This builds the exact error text a refused save must give, naming the link and its owner as
// "name (uid N)".
std::string Refusal(const std::string& link, const std::string& owner)
{
    return link + " is a symbolic link of " + owner +
           " in a folder that every user may write into, where a save follows only your own links and those of "
           "the folder's owner";
}

TEST(LinkRule, IsTheKernelsRuleForLinksInStickyFoldersThatEveryUserMayWrite)
{
    // The uids are plain numbers one and two above the caller's; MayFollowLink only compares them,
    // so no such users need to exist.
    const uid_t me = ::geteuid(), someone = me + 1, owner = me + 2;
    struct Case {
        uid_t link;
        mode_t folder;
        uid_t folderOwner;
        bool followed;
    };
    // A link is refused only when three things hold: the folder is sticky (01000), others may
    // write it (the 0002 bit, set in 01777 and 01773 but not in 01775 or 01770), and the link's
    // owner is neither the caller nor the folder's owner.
    const Case cases[] = {
        {someone, 01777, owner, false}, // /tmp and its like
        {someone, 01773, owner, false}, // others may write, if not read
        {me, 01777, owner, true},       // the user's own link
        {owner, 01777, owner, true},    // the folder owner's link
        {someone, 01777, me, false},    // in the user's own shared folder too
        {someone, 0777, owner, true},   // not sticky
        {someone, 01775, owner, true},  // others may not write
        {someone, 01770, owner, true},
    };
    // The mode is passed as a full st_mode for a directory, with S_IFDIR set, as stat would report
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(platform::MayFollowLink(c.link, S_IFDIR | c.folder, c.folderOwner), c.followed)
            << "link " << c.link << ", folder " << std::oct << c.folder << std::dec << " of " << c.folderOwner;
}

TEST(LinkRule, FollowingLinksTakesOutEveryLinkOnTheWay)
{
    // Expected results use the canonical path, because the sandbox folder may itself be reached
    // through a link; in is the path as given.
    const std::string base = std::filesystem::canonical(testsupport::SandboxFolder()).string();
    const std::string in = testsupport::SandboxFolder();
    const std::string real = testsupport::MakeSandboxFolder("real");
    testsupport::MakeSandboxFolder("real/sub");
    testsupport::WriteSandboxFile("real/file.spr", "file");
    // Links made here: alias is relative, rel.spr points into its own folder, abs.spr is absolute,
    // chain.spr goes through alias and then rel.spr, down goes two levels deep, dangling.spr
    // points at a file that does not exist, and loop1/loop2 point at each other.
    std::filesystem::create_directory_symlink("real", in + "/alias");
    std::filesystem::create_symlink("file.spr", real + "/rel.spr");
    std::filesystem::create_symlink(base + "/real/file.spr", in + "/abs.spr");
    std::filesystem::create_symlink("alias/rel.spr", in + "/chain.spr");
    std::filesystem::create_directory_symlink("real/sub", in + "/down");
    std::filesystem::create_symlink("made.spr", real + "/dangling.spr");
    std::filesystem::create_symlink("loop2.spr", in + "/loop1.spr");
    std::filesystem::create_symlink("loop1.spr", in + "/loop2.spr");
    struct Case {
        std::string path;
        LastName last;
        std::string file;
    };
    // With Kept, the last name is not resolved, so alias/rel.spr stays rel.spr in real. A dangling
    // link resolves to its missing target. In down/../file.spr, the ".." applies after following
    // down, so real/sub/.. gives real; removing it as text would give in/file.spr. Names under a
    // missing folder, or under a regular file, are kept as written. A relative path gives a
    // relative result, unless a link on the way is absolute, as abs.spr is.
    const Case cases[] = {
        {in + "/real/file.spr", LastName::Followed, base + "/real/file.spr"},
        {in + "/alias/rel.spr", LastName::Followed, base + "/real/file.spr"},
        {in + "/alias/rel.spr", LastName::Kept, base + "/real/rel.spr"},
        {in + "/abs.spr", LastName::Followed, base + "/real/file.spr"},
        {in + "/chain.spr", LastName::Followed, base + "/real/file.spr"},
        {in + "/alias/dangling.spr", LastName::Followed, base + "/real/made.spr"},
        {in + "/down/../file.spr", LastName::Followed, base + "/real/file.spr"}, // ".." after a link, as the kernel takes it
        {in + "//alias/./new.spr", LastName::Followed, base + "/real/new.spr"},
        {in + "/gone/alias/x.spr", LastName::Followed, base + "/gone/alias/x.spr"},
        {in + "/alias/file.spr/x", LastName::Followed, base + "/real/file.spr/x"},
        {"../alias/rel.spr", LastName::Followed, "../real/file.spr"}, // from the working folder, "work"
        {"../../" + std::filesystem::path(base).filename().string() + "/abs.spr", LastName::Followed,
         base + "/real/file.spr"},
    };
    // Every case must resolve with neither a loop nor a refused link.
    for (const Case& c : cases) {
        const platform::LinksFollowed followed = platform::FollowLinks(c.path, c.last);
        EXPECT_EQ(followed.file, c.file) << c.path;
        EXPECT_FALSE(followed.loop) << c.path;
        EXPECT_FALSE(followed.Refused()) << c.path << ": " << followed.refusedLink;
    }
    // A cycle sets loop and leaves file empty.
    const platform::LinksFollowed loop = platform::FollowLinks(in + "/loop1.spr");
    EXPECT_TRUE(loop.loop);
    EXPECT_EQ(loop.file, "");
    // Keeping the last name means loop1.spr is never read, so there is no loop and the name itself
    // comes back in its canonical folder.
    EXPECT_EQ(platform::FollowLinks(in + "/loop1.spr", LastName::Kept).file, base + "/loop1.spr");
}

// As root, in a sticky folder that every user may write into: links that
// nobody planted there, to root's own file, whether they are the name saved
// to, one of its folders or a link on the way from another link.
TEST(LinkRule, ASaveThroughALinkThatAnotherUserPlantedInAStickyFolderWritesNothing)
{
    // Only root can give a link another owner; the error checked below names that owner as nobody
    // (uid 65534).
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    const testsupport::SharedFolder sticky(testsupport::SharedFolder::Sticky::Yes);
    const std::string important = testsupport::WriteSandboxFile("important.conf", "root's settings");
    // Three planted links, owned by another user: an absolute link to root's file, a relative link
    // to it, and a link to the folder that holds it.
    ASSERT_TRUE(testsupport::PlantLink(important, sticky.File("foo.spr")));
    ASSERT_TRUE(testsupport::PlantLink(std::filesystem::relative(important, sticky.Path()), sticky.File("rel.spr")));
    ASSERT_TRUE(testsupport::PlantLink(testsupport::SandboxFolder(), sticky.File("folder")));
    // mine.spr is root's own link, but it points at the planted foo.spr, so the refusal names
    // foo.spr.
    ASSERT_EQ(::symlink("foo.spr", sticky.File("mine.spr").c_str()), 0);
    const std::string through = testsupport::SandboxPath("through.spr");
    // through.spr sits in the non-sticky sandbox; the planted link it reaches on the way is still
    // refused.
    ASSERT_EQ(::symlink(sticky.File("foo.spr").c_str(), through.c_str()), 0);
    struct Case {
        std::string path;
        AtSymbolicLink way;
        std::string refused;
    };
    // The planted folder link is refused with Replace as well, because it is a folder on the way
    // and not the last name that Replace would swap.
    const Case cases[] = {
        {sticky.File("foo.spr"), AtSymbolicLink::WriteThrough, sticky.File("foo.spr")},
        {sticky.File("rel.spr"), AtSymbolicLink::WriteThrough, sticky.File("rel.spr")},
        {sticky.File("folder/important.conf"), AtSymbolicLink::WriteThrough, sticky.File("folder")},
        {sticky.File("folder/important.conf"), AtSymbolicLink::Replace, sticky.File("folder")},
        {sticky.File("mine.spr"), AtSymbolicLink::WriteThrough, sticky.File("foo.spr")},
        {through, AtSymbolicLink::WriteThrough, sticky.File("foo.spr")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // errno is cleared so the check below sees the EACCES that the refused save itself sets.
        errno = 0;
        EXPECT_FALSE(platform::WriteFileAtomically(c.path, "a sprite", &error, c.way));
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(error, Refusal(c.refused, "nobody (uid 65534)"));
        // Root's file must be unchanged after every refused attempt.
        EXPECT_EQ(testsupport::ReadFileOrMissing(important), "root's settings");
    }
    // Refused saves neither replace the links nor add any name to the sticky folder.
    for (const char* name : {"foo.spr", "rel.spr", "folder", "mine.spr"})
        EXPECT_TRUE(IsLink(sticky.File(name))) << name;
    EXPECT_EQ(testsupport::NamesInFolder(sticky.Path()),
              (std::vector<std::string>{"folder", "foo.spr", "mine.spr", "rel.spr"}));
    // No temporary named ".drovane-save..." may be left in the folder of root's file, so the
    // refusal must come before any write beside it.
    for (const std::string& name : testsupport::NamesInFolder(testsupport::SandboxFolder()))
        EXPECT_NE(name.rfind(".drovane-save", 0), 0u) << "a temporary was left beside root's file";

    // Root's own link there is written through, and so is nobody's where the folder is not sticky.
    ASSERT_EQ(::symlink(important.c_str(), sticky.File("roots.spr").c_str()), 0);
    // Root's own link in the sticky folder is followed and stays a link: the bytes go to its
    // target.
    std::string error;
    EXPECT_TRUE(platform::WriteFileAtomically(sticky.File("roots.spr"), "root's sprite", &error,
                                              AtSymbolicLink::WriteThrough))
        << error;
    EXPECT_TRUE(IsLink(sticky.File("roots.spr")));
    EXPECT_EQ(testsupport::ReadFileOrMissing(important), "root's sprite");
    // A default SharedFolder is not sticky, so nobody's planted link there is followed.
    const testsupport::SharedFolder open;
    ASSERT_TRUE(testsupport::PlantLink(important, open.File("foo.spr")));
    EXPECT_TRUE(
        platform::WriteFileAtomically(open.File("foo.spr"), "through an open folder", &error, AtSymbolicLink::WriteThrough))
        << error;
    EXPECT_EQ(testsupport::ReadFileOrMissing(important), "through an open folder");
}

// Which links a save follows depends on who saves: nobody, in root's sticky
// folder, follows its own links and root's (the folder owner's) but not
// daemon's, and in a sticky folder of its own not root's either.
TEST(LinkRule, WhoseLinksASaveFollowsDependsOnWhoSaves)
{
    // A non-empty folder marks the run started by RunThisTestAsOtherUser below, acting in the
    // folder that the root run prepared.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        // This user's own new link is followed; the root run made target.spr 0666 so that this
        // user may write it.
        ASSERT_EQ(::symlink("target.spr", (folder + "/own.spr").c_str()), 0);
        std::string error;
        EXPECT_TRUE(platform::WriteFileAtomically(folder + "/own.spr", "through nobody's own link", &error,
                                                  AtSymbolicLink::WriteThrough))
            << error;
        EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/target.spr"), "through nobody's own link");
        // roots.spr belongs to root, the sticky folder's owner, so it is followed; the root run
        // later checks that this write is the one that landed.
        EXPECT_TRUE(platform::WriteFileAtomically(folder + "/roots.spr", "through the folder owner's link", &error,
                                                  AtSymbolicLink::WriteThrough))
            << error;
        // daemons.spr was planted with uid 1, who owns neither the link's folder nor this process.
        EXPECT_FALSE(platform::WriteFileAtomically(folder + "/daemons.spr", "lost", &error,
                                                   AtSymbolicLink::WriteThrough));
        EXPECT_EQ(error, Refusal(folder + "/daemons.spr", "daemon (uid 1)"));
        // nobodys is this user's own sticky folder, so root's link in it is refused even though
        // root owns the folder above.
        EXPECT_FALSE(platform::WriteFileAtomically(folder + "/nobodys/roots.spr", "lost", &error,
                                                   AtSymbolicLink::WriteThrough));
        EXPECT_EQ(error, Refusal(folder + "/nobodys/roots.spr", "root (uid 0)"));
        // The return keeps this run from doing the root run's setup.
        return;
    }
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    const testsupport::SharedFolder sticky(testsupport::SharedFolder::Sticky::Yes);
    const std::string target = sticky.File("target.spr");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "root's"));
    // Mode 0666 lets the other user write root's target through the links it may follow.
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(::symlink("target.spr", sticky.File("roots.spr").c_str()), 0);
    // The third argument plants the link as uid 1.
    ASSERT_TRUE(testsupport::PlantLink("target.spr", sticky.File("daemons.spr"), 1));
    const std::string nobodys = sticky.File("nobodys");
    // The link is made while the folder is still root's and 0700; the folder is only then handed
    // to the other user and opened to all with the sticky bit.
    ASSERT_EQ(::mkdir(nobodys.c_str(), 0700), 0);
    ASSERT_EQ(::symlink("../target.spr", (nobodys + "/roots.spr").c_str()), 0);
    ASSERT_EQ(::chown(nobodys.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
    ASSERT_EQ(::chmod(nobodys.c_str(), 01777), 0);

    // This test is run again as the other user, given the sticky folder; its result and output
    // come back here.
    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(sticky.Path());
    EXPECT_TRUE(run.Passed()) << run.output;
    // The last successful write went through the folder owner's link; the refused "lost" writes
    // must not have reached target.spr.
    EXPECT_EQ(testsupport::ReadFileOrMissing(target), "through the folder owner's link");
    for (const std::string link : {"own.spr", "roots.spr", "daemons.spr", "nobodys/roots.spr"})
        EXPECT_TRUE(IsLink(sticky.File(link))) << link;
}

} // namespace
