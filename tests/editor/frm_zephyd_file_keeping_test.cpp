// Saves from the main window keep the file the user named: a read-only file
// or another user's is refused, a file another window saved since is replaced
// only when the user says so (naming the file the save would write where the
// document's name became a link), and every output the user names is written
// through a link, but for a link that another user planted in a sticky folder.
#include "zephyd_window_fixture.h"

#include "core/ui_common/document_file.h"
#include "editor/document_commands_wiring.h"
#include "killed_save.h"
#include "other_user.h"
#include "platform/link_rule.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ZephydWindow;

// Builds the whole text a refused save is expected to show: the quoted path, two CRLF line breaks,
// then the reason. The tests compare it in full, so any change to the wording of the save error
// must be made here too.
std::string PermissionDenied(const std::string& path)
{
    return "Error opening file '" + path + "':\r\n\r\nPermission denied";
}

void Rename(ZephydWindow& w, const char* name)
{
    // The text box alone is not the document. StoreControlValue commits it, and that leaves
    // bChanged set and the title starred, which is what ExpectRefusedAndUnsaved relies on.
    w.v().txtCOBName->setText(QString::fromLatin1(name));
    w.window.StoreControlValue(w.v().txtCOBName);
}

void ExpectRefusedAndUnsaved(ZephydWindow& w, const std::string& path)
{
    // ASSERT on the count, so that Last() is never read from an empty list. Exactly one box is
    // allowed: the refusal, with no question asked before it.
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, PermissionDenied(path));
    EXPECT_EQ(w.messages.Last().title, "Saving File...");
    // A refused save must leave the document changed. The title must still end in "*]", so the
    // author can still see that nothing was written.
    EXPECT_TRUE(w.cob().bChanged());
    EXPECT_TRUE(w.window.windowTitle().endsWith(QStringLiteral("*]")));
}

TEST(ZephydFileKeeping, SavingAReadOnlyFileFailsWithTheReasonAndLeavesTheDocumentUnsaved)
{
    const std::string path = testsupport::WriteCreatures1File("shared.cob", "Fish");
    // Mode 0444 leaves the file readable by all and writable by none, so the save must fail on
    // opening the file. The check on the last line shows that the old name "Fish" is still on
    // disk.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(path)});
    Rename(w, "Not Saved");
    w.window.mnuFileSave()->trigger();
    ExpectRefusedAndUnsaved(w, path);
    EXPECT_EQ(testsupport::ReadBack(path).sCOBName(), "Fish");
}

// Root's file in a folder every user may write into, saved by nobody.
TEST(ZephydFileKeeping, AnotherUsersFileIsNotReplacedThroughTheFoldersRights)
{
    // The test runs in two modes. When OtherUsersFolder names a folder, this process is the rerun
    // as the other user and does the save itself. The return keeps that run from preparing a
    // second folder.
    if (const std::string folder = testsupport::OtherUsersFolder(); !folder.empty()) {
        const std::string path = folder + "/shared.cob";
        ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(path)});
        ASSERT_EQ(w.cob().sCOBName(), "Root's Fish");
        Rename(w, "Nobody's Fish");
        w.window.mnuFileSave()->trigger();
        ExpectRefusedAndUnsaved(w, path);
        return;
    }
    // With no other user to run as, the test is skipped with the reason instead of passing
    // silently.
    if (const auto why = testsupport::WhyNoOtherUser())
        GTEST_SKIP() << *why;
    // The file is moved into the shared folder, so the folder is the one everyone may write into.
    // Mode 0644 lets only the owner write the file itself.
    testsupport::SharedFolder shared;
    const std::string path = shared.File("shared.cob");
    std::filesystem::rename(testsupport::WriteCreatures1File("shared.cob", "Root's Fish"), path);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    // Reruns this same test as the other user against the prepared folder. Its output is printed
    // when the inner run fails.
    const testsupport::OtherUserRun run = testsupport::RunThisTestAsOtherUser(shared.Path());
    EXPECT_TRUE(run.Passed()) << run.output;
    // After the other user's save, the name inside is unchanged. Uid 0 still owns the file, so it
    // was neither rewritten nor replaced by a file of the other user's.
    EXPECT_EQ(testsupport::ReadBack(path).sCOBName(), "Root's Fish");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    // Only shared.cob may remain in the folder: no temporary or spare file left by the refused
    // save.
    EXPECT_EQ(testsupport::NamesInFolder(shared.Path()), std::vector<std::string>{"shared.cob"});
}

// A save into a file of two names, killed part-way: the file no longer reads,
// and opening it says first where its earlier bytes are.
TEST(ZephydFileKeeping, OpeningAFileWhoseSaveWasCutShortSaysWhereItsEarlierBytesAre)
{
    const std::string path = testsupport::WriteCreatures1File("fish.cob", "Fish");
    const std::string old = testsupport::ReadFileOrMissing(path);
    // link() gives the file a second name, so the save is done in place. It is then killed during
    // WritingNewBytes, after 256 KiB of the 600 KiB of new bytes.
    ASSERT_EQ(::link(path.c_str(), testsupport::SandboxPath("other name.cob").c_str()), 0);
    ASSERT_TRUE(testsupport::KillSaveInPlaceAt(path, std::string(600 * 1024, 'x'),
                                               platform::InPlaceStep::WritingNewBytes, 256 * 1024));
    // The killed save must have left exactly one kept copy of the file, holding the bytes it had
    // before the save.
    const std::vector<std::string> copies = platform::KeptCopiesOf(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testsupport::ReadFileOrMissing(copies[0]), old);

    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(path)});
    // The order is checked by index. The notice about the kept copy is box 0, and the reader's own
    // refusal of the cut-short file comes after it.
    ASSERT_EQ(w.messages.Messages().size(), 2u) << "the notice, then the reader's refusal";
    EXPECT_EQ(w.messages.Messages()[0].text, ui_common::KeptCopiesNotice(path, copies));
    EXPECT_EQ(w.messages.Messages()[0].title, "Loading File...");
    EXPECT_EQ(testsupport::ReadBack(copies[0]).sCOBName(), "Fish") << "the copy opens as the file did";
}

// As root: the document's file, in a sticky folder that every user may write
// into, swapped after it was opened for a link that nobody planted to root's
// file. The save asks nothing, refuses the link and writes nothing.
TEST(ZephydFileKeeping, ASaveAfterTheFileWasSwappedForALinkAnotherUserPlantedWritesNothing)
{
    // Planting a link owned by another user needs root, so any other user skips this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a link of another user";
    // The folder is made sticky as well as writable by all, which is the setting the test's
    // heading describes.
    const testsupport::SharedFolder shared(testsupport::SharedFolder::Sticky::Yes);
    const std::string path = shared.File("fish.cob");
    std::filesystem::rename(testsupport::WriteCreatures1File("fish.cob", "Fish"), path);
    const std::string important = testsupport::WriteSandboxFile("important.conf", "root's settings");
    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(path)});
    Rename(w, "Not Saved");
    // The swap happens after the window opened the file, so the open saw a plain file. Only the
    // save meets the link.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_TRUE(testsupport::PlantLink(important, path));

    w.window.mnuFileSave()->trigger();
    // Exactly one box: the error, with no question about the link before it.
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    // The reason is RefusedLinkText for this path and the other user, placed after the same "Error
    // opening file" prefix as a permission refusal.
    EXPECT_EQ(w.messages.Last().text, "Error opening file '" + path + "':\r\n\r\n" +
                                          platform::RefusedLinkText(path, testsupport::kOtherUser));
    EXPECT_EQ(w.messages.Last().title, "Saving File...");
    EXPECT_TRUE(w.cob().bChanged());
    // The file the link leads to keeps its contents. The path is still a link, so the save neither
    // wrote through it nor replaced it.
    EXPECT_EQ(testsupport::ReadFileOrMissing(important), "root's settings");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
}

// The document's name became a link to another file since it was opened: the
// question names the file that the save would write.
TEST(ZephydFileKeeping, ASaveAfterTheNameBecameALinkAsksAboutTheFileItWouldWrite)
{
    const std::string path = testsupport::WriteCreatures1File("fish.cob", "Fish");
    const std::string other = testsupport::WriteCreatures1File("other.cob", "Other");
    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(path)});
    Rename(w, "Saved Through The Link");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    // The link target is relative, so it resolves against the link's own folder and leads to the
    // sibling other.cob written above.
    std::filesystem::create_symlink("other.cob", path);

    // Answer sets the reply the next question will get. No comes first, to show that declining
    // writes nothing.
    w.messages.Answer(platform::MessageAnswer::No);
    w.window.mnuFileSave()->trigger();
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    // The question names both the document's name and the file the link now leads to.
    EXPECT_EQ(w.messages.Last().text, ui_common::LeadsElsewhereQuestion(path, other));
    EXPECT_EQ(w.messages.Last().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(w.messages.Last().defaultButton, 2);
    // After No, the linked file keeps its old name and the document stays unsaved.
    EXPECT_EQ(testsupport::ReadBack(other).sCOBName(), "Other");
    EXPECT_TRUE(w.cob().bChanged());

    w.messages.Clear();
    w.messages.Answer(platform::MessageAnswer::Yes);
    w.window.mnuFileSave()->trigger();
    // The one box here is the question again, answered Yes this time.
    EXPECT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(testsupport::ReadBack(other).sCOBName(), "Saved Through The Link");
    // The save wrote the linked file but left the path a link, and the document now counts as
    // saved.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_FALSE(w.cob().bChanged());

    w.messages.Clear();
    Rename(w, "Again");
    w.window.mnuFileSave()->trigger();
    // The third save asks nothing: it was saved through the link, so a link that still leads to
    // other.cob is no change to ask about.
    EXPECT_TRUE(w.messages.Empty()) << "saved through the link, the name leads where it did";
    EXPECT_EQ(testsupport::ReadBack(other).sCOBName(), "Again");
}

TEST(ZephydFileKeeping, TheLaterOfTwoWindowsOnOneFileAsksBeforeItThrowsTheEarlierSaveAway)
{
    const std::string path = testsupport::WriteCreatures2File("two.cob", {"Fish"});
    const QStringList arguments{QStringLiteral("-loadcob"), QString::fromStdString(path)};
    ZephydWindow a(arguments);
    // b has no fixture of its own. Its boxes and dialogs are checked through a's messages and
    // dialogs, so those answerers serve every window in the process.
    editor::frmZephyd b;
    b.Start(arguments);

    a.v().txtDescription->setPlainText(QStringLiteral("Described by A"));
    a.window.StoreControlValue(a.v().txtDescription);
    a.window.mnuFileSave()->trigger();
    // A's save asks nothing, because the file has not changed on disk since A opened it.
    ASSERT_TRUE(a.messages.Empty());
    b.View().txtDescription->setPlainText(QStringLiteral("Described by B"));
    b.StoreControlValue(b.View().txtDescription);

    a.messages.Answer(platform::MessageAnswer::No);
    // B opened the file before A wrote it, so B's save finds a change on disk and asks, with the
    // title "Zephyd" and Yes/No buttons.
    b.mnuFileSave()->trigger();
    ASSERT_EQ(a.messages.Messages().size(), 1u);
    EXPECT_EQ(a.messages.Last().text, ui_common::ChangedOnDiskQuestion(path));
    EXPECT_EQ(a.messages.Last().title, "Zephyd");
    EXPECT_EQ(a.messages.Last().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(a.messages.Last().defaultButton, 2);
    // After No, A's description is still on disk and B's document is still unsaved.
    EXPECT_EQ(testsupport::ReadBack(path).sCOBDescription(), "Described by A");
    EXPECT_TRUE(b.CurrentCOB().bChanged()) << "No leaves the document unsaved";

    // Save As onto the same file asks too, once its dialog has let it through.
    a.messages.Clear();
    a.messages.Answer(platform::MessageAnswer::No);
    // The Save As dialog is made to return the same path with filter index 2, so the save reaches
    // the same file and must ask the same question.
    a.dialogs.Choose(path, 2);
    b.mnuFileSaveAs()->trigger();
    ASSERT_EQ(a.messages.Messages().size(), 1u);
    EXPECT_EQ(a.messages.Last().text, ui_common::ChangedOnDiskQuestion(path));
    EXPECT_EQ(testsupport::ReadBack(path).sCOBDescription(), "Described by A");

    a.messages.Clear();
    a.messages.Answer(platform::MessageAnswer::Yes);
    // After Yes, B's description replaces A's and B counts as saved.
    b.mnuFileSave()->trigger();
    EXPECT_EQ(testsupport::ReadBack(path).sCOBDescription(), "Described by B");
    EXPECT_FALSE(b.CurrentCOB().bChanged());

    a.messages.Clear();
    // Marking the document changed forces one more save with no edit. The last write on disk was
    // B's own, so nothing is asked.
    b.CurrentCOB().SetbChanged(true);
    b.mnuFileSave()->trigger();
    EXPECT_TRUE(a.messages.Empty()) << "the window's own save changes nothing it has to ask about";
}

// A second file opened in the window is the one its saves keep: a change on
// disk of the first asks nothing, one of the second asks.
TEST(ZephydFileKeeping, AfterASecondOpenSaveKeepsTheSecondFileNotTheFirst)
{
    const std::string first = testsupport::WriteCreatures1File("first.cob", "First");
    const std::string second = testsupport::WriteCreatures1File("second.cob", "Second");
    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(first)});
    // Opening a second file replaces the document, with no box.
    w.Open(second);
    ASSERT_TRUE(w.messages.Empty());
    ASSERT_EQ(w.cob().sCOBName(), "Second");

    // first.cob is rewritten behind the window's back. The save below must not ask about it, since
    // only second.cob is kept now.
    testsupport::WriteCreatures1File("first.cob", "First, written elsewhere");
    Rename(w, "Saved Once");
    w.window.mnuFileSave()->trigger();
    EXPECT_TRUE(w.messages.Empty()) << "the first file is no longer the document's";
    EXPECT_EQ(testsupport::ReadBack(second).sCOBName(), "Saved Once");
    EXPECT_EQ(testsupport::ReadBack(first).sCOBName(), "First, written elsewhere");

    // Now the kept file is changed elsewhere. Answering No leaves that outside write in place and
    // the document unsaved.
    testsupport::WriteCreatures1File("second.cob", "Second, written elsewhere");
    Rename(w, "Saved Twice");
    w.messages.Answer(platform::MessageAnswer::No);
    w.window.mnuFileSave()->trigger();
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, ui_common::ChangedOnDiskQuestion(second));
    EXPECT_EQ(testsupport::ReadBack(second).sCOBName(), "Second, written elsewhere");
    EXPECT_TRUE(w.cob().bChanged());
}

TEST(ZephydFileKeeping, SaveAsOntoAnotherNameOfTheDocumentsOwnFileAsksFirst)
{
    const std::string path = testsupport::WriteCreatures1File("fish.cob", "Fish");
    const std::string alias = testsupport::SandboxPath("alias.cob");
    // alias is a relative link to fish.cob in the same folder, so it is another name for the
    // document's own file.
    std::filesystem::create_symlink("fish.cob", alias);
    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(path)});
    Rename(w, "Through Another Name");
    w.messages.Answer(platform::MessageAnswer::No);
    // Save As is pointed at the alias with filter index 2. The question must name both the alias
    // and the real path.
    w.SaveAs(alias, 2);
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, ui_common::OtherNameOfOwnFileQuestion(alias, path));
    EXPECT_EQ(testsupport::ReadBack(path).sCOBName(), "Fish");
    // After No, the window still calls its file by the path it opened, not by the alias.
    EXPECT_EQ(w.window.CurrentCOBFileName().toStdString(), path);
}

bool IsLink(const std::string& path)
{
    std::error_code error;
    // The error_code overload returns false for a missing path instead of throwing.
    return std::filesystem::is_symlink(path, error);
}

// Every file the window writes under a name the user chose, chosen as a link
// into another folder: the file the link leads to is written, and the link stays.
TEST(ZephydFileKeeping, EveryOutputTheUserNamesIsWrittenThroughALink)
{
    ZephydWindow w;
    // The wiring is held in a local, so it stays alive until the test ends.
    const auto commands = editor::ConnectDocumentCommands(w.window);
    // Gives the document an agent with an injection script before any export runs.
    w.v().cmdAddAgent->click();
    w.cob().SetsInjectionScript("inst\r\nnew: simp ball");
    // write runs one command with the chosen path, and link is the file name for both the link and
    // its target. When dangling is set, the target is not created first, so the write must create
    // the file the link leads to.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        std::string link;
        bool dangling;
    };
    const Case cases[] = {
        {"COS export", [&](const std::string& p) { w.dialogs.Choose(p); w.window.mnuFileExportCOS()->trigger(); },
         "agent.cos", false},
        {"remover export",
         [&](const std::string& p) {
             // Filter index 1 is chosen, and the page at index 1 is shown so that its remover
             // export button is clicked in place.
             w.dialogs.Choose(p, 1);
             w.v().tabMain->setCurrentIndex(1);
             w.v().cmdExportRemoverScript->click();
         },
         "agent.rcb", true},
        {"compressed copy", [&](const std::string& p) { w.SaveAs(p, 3); }, "agent.cob.gz", false},
        {"compressed copy through a dangling link", [&](const std::string& p) { w.SaveAs(p, 3); }, "new.cob.gz",
         true},
    };
    const std::string www = testsupport::MakeSandboxFolder("www");
    const std::string rel = testsupport::MakeSandboxFolder("rel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string behind = www + "/" + c.link;
        // Only a case that is not dangling starts with "old" behind the link, so its write can be
        // seen to replace it.
        if (!c.dangling)
            testsupport::WriteSandboxFile("www/" + c.link, "old");
        const std::string link = rel + "/" + c.link;
        // The link is relative ("../www/name"), so it resolves from the rel folder.
        std::filesystem::create_symlink("../www/" + c.link, link);
        c.write(link);
        EXPECT_TRUE(w.messages.Empty()) << w.messages.Last().text;
        EXPECT_TRUE(IsLink(link));
        // ReadFileOrMissing returns "<missing>" for an absent file. The two checks below therefore
        // mean the target was newly written, whether it existed before or not.
        const std::string written = testsupport::ReadFileOrMissing(behind);
        EXPECT_NE(written, "old");
        EXPECT_NE(written, "<missing>");
    }
    // rel must hold exactly one entry per case, the links themselves, with no temporary or
    // replaced file beside them.
    EXPECT_EQ(testsupport::NamesInFolder(rel).size(), std::size(cases)) << "nothing but the links";
}

} // namespace
