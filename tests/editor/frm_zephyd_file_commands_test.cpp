// The File menu of the main window as a user runs it: what each command
// opens, writes and leaves in the window.
#include "zephyd_window_fixture.h"

#include "editor/document_commands_wiring.h"
#include "core/document/cos_text.h"
#include "core/settings/registry_key.h"
#include "around_file_dialogs.h"
#include "folder_changing_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <functional>

namespace {

using testsupport::ZephydWindow;

// What a window manager does around a file dialog: the main window loses the
// focus while the dialog is up and gets it back while the chosen file loads.
class WindowManagerFocus : public testsupport::AroundFileDialogs {
public:
    // Each file-dialog request shows and activates a separate top-level widget, which takes the
    // focus from the main window. It then gets the answer and hides the widget. On a later pass of
    // the event loop it gives the main window the focus back, while the chosen file loads.
    explicit WindowManagerFocus(QWidget& main)
        : AroundFileDialogs([&main](const platform::FileDialogRequest&, const Answer& answer) {
              QWidget dialog;
              dialog.show();
              dialog.activateWindow();
              EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
              const platform::FileDialogResult result = answer();
              dialog.hide();
              // A zero-delay timer runs the reactivation only after the answer has been returned
              // and control is back in the event loop.
              QTimer::singleShot(0, &main, [&main] { main.activateWindow(); });
              return result;
          })
    {
    }
};

TEST(FrmZephydFileCommands, AFieldsTextNeverReachesTheNextDocument)
{
    const std::string first = testsupport::WriteCreatures1File("ball-one.cob", "Ball One");
    const std::string second = testsupport::WriteCreatures2File("two-agents.cob", {"First", "Second"});
    struct Case {
        const char* name;
        // startWithNew begins from File > New instead of opening the first file; windowManager
        // adds the focus moves around the open dialog.
        bool startWithNew;
        bool windowManager;
    };
    const Case cases[] = {{"opened file, the focus stays", false, false},
                          {"opened file, a window manager moves the focus", false, true},
                          {"new document, a window manager moves the focus", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZephydWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        if (c.startWithNew) {
            // Version 1 makes New create the same type as the first file, which the assertion
            // below checks.
            w.window.Settings().UseCreaturesVersion = 1;
            w.window.mnuFileNew()->trigger();
        } else {
            w.Open(first);
        }
        ASSERT_EQ(w.cob().COBType(), 1);
        // The name box has the focus, holding the first document's name, when the second file is
        // opened.
        w.v().txtCOBName->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.v().txtCOBName);

        // The dialog hook is installed only around the open and is reset straight after it.
        std::optional<WindowManagerFocus> manager;
        if (c.windowManager)
            manager.emplace(w.window);
        w.Open(second);
        if (c.windowManager) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window)) << "the window manager gives the focus back";
        }
        manager.reset();

        // Agent 0 keeps its own name, the first document's name was not written into it, and the
        // document counts as unchanged.
        EXPECT_EQ(w.cob().AgentName(0), "First");
        EXPECT_EQ(w.v().cboAgentName->currentText(), QStringLiteral("First"));
        EXPECT_FALSE(w.cob().bChanged());
        EXPECT_EQ(w.window.windowTitle().toStdString(), "Zephyd - [two-agents.cob]");

        // Tab leaves whatever field now has the focus, so any stale text in it would be committed
        // before Save As.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const std::string copy = testsupport::SandboxPath("copy.cob");
        // Filter 2 writes the .cob form, as the Save As cases below show.
        w.SaveAs(copy, 2);
        const document::COB saved = testsupport::ReadBack(copy);
        ASSERT_EQ(saved.NumberOfAgents(), 2);
        EXPECT_EQ(saved.AgentName(0), "First");
        EXPECT_EQ(saved.AgentName(1), "Second");
        EXPECT_TRUE(w.messages.Empty());
    }
}

// A Creatures 2 document of one agent whose script keeps its lines only in
// the ".zep" form.
void EditAgent(ZephydWindow& w)
{
    w.v().cmdAddAgent->click();
    // The script is set on the document directly, bypassing the window, so bChanged is set by
    // hand.
    w.cob().SetsInjectionScript("inst\r\n\tnew: simp ball");
    w.cob().SetbChanged(true);
}

TEST(FrmZephydFileCommands, SaveAsAddsTheChosenTypesExtensionAndWritesItsForm)
{
    struct Case {
        const char* typed;
        int filterIndex;
        const char* written;
    };
    // When the typed name has no extension, the chosen filter's is added: 1 .zep, 2 .cob, 3
    // .cob.gz, 4 .rcb, 5 .cob. A name already ending in .cob or .zep keeps that extension whatever
    // the filter.
    const Case cases[] = {{"edited", 1, "edited.zep"},      {"edited", 2, "edited.cob"},
                          {"edited", 3, "edited.cob.gz"},   {"edited", 4, "edited.rcb"},
                          {"edited", 5, "edited.cob"},      {"edited.cob", 1, "edited.cob"},
                          {"edited.zep", 2, "edited.zep"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as filter " + std::to_string(c.filterIndex));
        // Each case gets its own folder, numbered by its index in the array, so NamesInFolder sees
        // only that case's file.
        const std::string folder = testsupport::MakeSandboxFolder("save-as-" + std::to_string(&c - cases));
        ZephydWindow w;
        EditAgent(w);
        w.SaveAs(folder + "/" + c.typed, c.filterIndex);
        EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{c.written});
        const std::string written = folder + "/" + c.written;
        // A compressed copy is checked only by its first two bytes; neither its content nor the
        // window's file name is compared.
        if (std::string(c.written).ends_with(".cob.gz")) {
            EXPECT_EQ(testsupport::ReadFileOrMissing(written).substr(0, 2), "\x1f\x8b");
            continue;
        }
        // For the other forms, the window names the written file. Its bytes match what COB::Save
        // writes to a reference path with the same extension, so the form follows the extension.
        EXPECT_EQ(w.window.CurrentCOBFileName().toStdString(), written);
        const std::string reference = testsupport::SandboxPath(std::string("reference-") + c.written);
        ASSERT_TRUE(w.cob().Save(reference));
        EXPECT_EQ(testsupport::ReadFileOrMissing(written), testsupport::ReadFileOrMissing(reference));
        EXPECT_TRUE(w.messages.Empty());
    }
}

TEST(FrmZephydFileCommands, ExportCosAddsCosAndExportRemoverOffersRemoverFiles)
{
    ZephydWindow w;
    // Export COS is wired through ConnectDocumentCommands, and the result is held for the whole
    // test.
    const auto commands = editor::ConnectDocumentCommands(w.window);
    EditAgent(w);
    const std::string folder = testsupport::MakeSandboxFolder("exports");

    // The answer has no extension; the request asks for "cos" as its default, and the file written
    // is ball.cos holding BuildCOSText's text for the document.
    w.dialogs.Choose(folder + "/ball");
    w.window.mnuFileExportCOS()->trigger();
    EXPECT_EQ(w.dialogs.Last().defaultExtension, "cos");
    EXPECT_EQ(testsupport::ReadFileOrMissing(folder + "/ball.cos"), document::BuildCOSText(w.cob()));

    // The user types a name and keeps the type the dialog offers.
    platform::FileDialogRequest offered;
    {
        // Answers the remover dialog with a name that has no extension and keeps the filter index
        // the dialog offered. The block removes the hook before the checks.
        const testsupport::AroundFileDialogs keepTheOfferedType(
            [&](const platform::FileDialogRequest& request, const testsupport::AroundFileDialogs::Answer&) {
                offered = request;
                return platform::FileDialogResult{true, {folder + "/ball-remover"}, request.filterIndex};
            });
        w.v().tabMain->setCurrentIndex(1);
        w.v().cmdExportRemoverScript->click();
    }
    // The offered index counts from 1 into the parsed filter list, and the entry it picks must be
    // *.rcb, which is where the written file's .rcb comes from.
    const std::vector<platform::FileFilter> filters = platform::ParseFileFilter(offered.filter);
    ASSERT_GE(offered.filterIndex, 1);
    ASSERT_LE(offered.filterIndex, static_cast<int>(filters.size()));
    EXPECT_EQ(filters[static_cast<std::size_t>(offered.filterIndex - 1)].patterns,
              std::vector<std::string>{"*.rcb"});
    EXPECT_EQ(testsupport::NamesInFolder(folder), (std::vector<std::string>{"ball-remover.rcb", "ball.cos"}));
    EXPECT_TRUE(w.messages.Empty());
}

TEST(FrmZephydFileCommands, ADamagedFileGivesOneBoxWithTheReason)
{
    const std::string open = testsupport::WriteCreatures2File("kept.cob", {"Kept"});
    // The length is given because the literal holds zero bytes, which would otherwise end the
    // string early.
    const std::string damaged = testsupport::WriteSandboxFile("damaged.cob", std::string("cob2agnt\x40\0\0\0", 12));
    ZephydWindow w;
    w.Open(open);
    w.Open(damaged);
    // rfind from position 0 returns 0 only when the text starts with that prefix; the reason after
    // it is not checked.
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text.rfind("'" + damaged + "' is damaged and cannot be read: ", 0), 0u)
        << w.messages.Last().text;
    EXPECT_EQ(w.messages.Last().title, "Loading File...");
    // The failed open leaves the document and file name that were already open.
    EXPECT_EQ(w.cob().AgentName(0), "Kept");
    EXPECT_EQ(w.window.CurrentCOBFileName().toStdString(), open);

    // A file of neither game has no reader's message: the window's own says it.
    w.messages.Clear();
    // The length is given for the same reason as above.
    w.Open(testsupport::WriteSandboxFile("neither.cob", std::string("\x07\0junk", 6)));
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, "An error occurred while trying to load " + testsupport::SandboxPath("neither.cob") + ".");
}

// The editor writes compressed copies for sending, but reads only plain files.
TEST(FrmZephydFileCommands, OpeningACompressedCopySaysWhichFileToOpen)
{
    const std::string plain = testsupport::WriteCreatures2File("ball.cob", {"Ball"});
    const std::string open = testsupport::WriteCreatures2File("kept.cob", {"Kept"});
    struct Case {
        const char* name;
        const char* fileName;
        bool fromCommandLine;
    };
    // The upper-case name checks that the copy is recognised whatever the case of its extension.
    const Case cases[] = {{"File > Open", "ball.cob.gz", false},
                          {"-loadcob", "ball.cob.gz", true},
                          {"another case", "BALL.COB.GZ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string copy = testsupport::SandboxPath(c.fileName);
        {
            ZephydWindow writer;
            writer.Open(plain);
            // A separate window writes the copy with Save As and filter 3, the compressed form.
            writer.SaveAs(copy, 3);
            ASSERT_EQ(testsupport::ReadFileOrMissing(copy).substr(0, 2), "\x1f\x8b");
        }
        // With -loadcob the copy is opened at startup, so no document was open before it and the
        // file name stays empty.
        ZephydWindow w(c.fromCommandLine ? QStringList{QStringLiteral("-loadcob"), QString::fromStdString(copy)}
                                         : QStringList{});
        if (!c.fromCommandLine) {
            w.Open(open);
            w.Open(copy);
        }
        ASSERT_EQ(w.messages.Messages().size(), 1u);
        // Dropping the last three characters removes ".gz", so "ball.cob.gz" becomes "ball.cob",
        // the plain file the message points to.
        const std::string plainName = copy.substr(0, copy.size() - 3);
        EXPECT_EQ(w.messages.Last().text, "'" + copy +
                                              "' is a compressed copy, which Zephyd writes for sending but does not "
                                              "open. Open the plain .cob file, '" +
                                              plainName + "', instead; uncompressing the copy gives it.");
        EXPECT_EQ(w.messages.Last().title, "Loading File...");
        EXPECT_EQ(w.messages.Last().icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(w.window.CurrentCOBFileName().toStdString(), c.fromCommandLine ? "" : open);
        // The refused copy is not added to the recent files.
        EXPECT_NE(w.window.Settings().RecentFiles.Item(0), copy);
        // The copy is removed before the next case writes it again.
        std::filesystem::remove(copy);
    }
}

// A document opened by a path relative to the folder the program started in
// is saved to that file, after any dialog moved the current folder elsewhere,
// and only its full path reaches the recent files.
TEST(FrmZephydFileCommands, SaveWritesTheFileThatWasOpenedWhereverTheDialogsWent)
{
    // "odd/ball.cob" exists under work/ but not under work/out/, so a save resolved against the
    // moved current folder would show up in work/out/odd.
    testsupport::MakeSandboxFolder("work/odd");
    testsupport::MakeSandboxFolder("work/out/odd");
    const std::string opened = testsupport::WriteCreatures1File("work/odd/ball.cob", "Ball");
    struct Case {
        const char* name;
        QStringList arguments;
        bool fromRecentFiles;
    };
    const Case cases[] = {{"-loadcob with a relative path", {QStringLiteral("-loadcob"), QStringLiteral("odd/ball.cob")}, false},
                          {"a relative recent file an older version stored", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With work/ as the current folder, "odd/ball.cob" names the opened file.
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(testsupport::SandboxPath("work"))));
        settings::RegistryKey key;
        // Opens the current user's settings key, then sets or clears its MRUFile0 entry before the
        // window is built.
        ASSERT_TRUE(key.OpenKey(settings::HKEY_CURRENT_USER, "SOFTWARE\\Drovane\\Zephyd\\1.x", true));
        if (c.fromRecentFiles)
            ASSERT_TRUE(key.SetKeyValue("MRUFile0", settings::REG_SZ, std::string("odd/ball.cob")));
        else
            key.DeleteKeyValue("MRUFile0");
        ZephydWindow w(c.arguments);
        // From here on, the file dialogs move the current folder, as the check after the export
        // shows.
        const testsupport::FolderChangingDialogs dialogsMoveTheFolder;
        if (c.fromRecentFiles) {
            // The menu shows the full path, so the relative entry was resolved when it was read.
            EXPECT_EQ(w.window.mnuFileMRUFile(0)->text().toStdString(), "&1 " + opened);
            // An export runs first, so the folder has moved before the recent file is opened.
            w.dialogs.Choose(testsupport::SandboxPath("work/out/first.cos"));
            w.window.mnuFileExportCOS()->trigger();
            w.window.mnuFileMRUFile(0)->trigger();
        }
        ASSERT_EQ(w.window.CurrentCOBFileName().toStdString(), opened);
        EXPECT_EQ(w.window.Settings().RecentFiles.Item(0), opened);

        w.dialogs.Choose(testsupport::SandboxPath("work/out/ball.cos"));
        w.window.mnuFileExportCOS()->trigger();
        // After the export the current folder is work/out, where the relative path no longer names
        // the opened file.
        ASSERT_EQ(QDir::currentPath().toStdString(), testsupport::SandboxPath("work/out"));
        w.v().txtCOBName->setText(QStringLiteral("Saved Ball"));
        // StoreControlValue commits the name directly, with no focus move.
        w.window.StoreControlValue(w.v().txtCOBName);
        w.window.mnuFileSave()->trigger();

        EXPECT_EQ(testsupport::ReadBack(opened).sCOBName(), "Saved Ball");
        // Nothing was written under work/out/odd, and the recent file is still the full path.
        EXPECT_TRUE(testsupport::NamesInFolder(testsupport::SandboxPath("work/out/odd")).empty());
        EXPECT_FALSE(w.cob().bChanged());
        EXPECT_EQ(w.window.Settings().RecentFiles.Item(0), opened);
        EXPECT_TRUE(w.messages.Empty());
        // The file is restored for the next case.
        testsupport::WriteCreatures1File("work/odd/ball.cob", "Ball");
    }
}

// A document opened through a link is saved into the file the link leads to:
// the link stays, and the shared file gets the edit.
TEST(FrmZephydFileCommands, SaveThroughALinkWritesTheSharedFile)
{
    testsupport::MakeSandboxFolder("shared");
    const std::string fish = testsupport::WriteCreatures1File("shared/fish.cob", "Fish");
    const std::string link = testsupport::SandboxPath("link.cob");
    ASSERT_TRUE(std::filesystem::is_regular_file(fish));
    // The link's target is relative and is resolved from the link's own folder, giving
    // shared/fish.cob.
    std::filesystem::create_symlink("shared/fish.cob", link);
    ZephydWindow w({QStringLiteral("-loadcob"), QString::fromStdString(link)});
    ASSERT_EQ(w.window.CurrentCOBFileName().toStdString(), link);

    w.v().txtCOBName->setText(QStringLiteral("Shared Fish"));
    w.window.StoreControlValue(w.v().txtCOBName);
    w.window.mnuFileSave()->trigger();

    EXPECT_TRUE(w.messages.Empty());
    // Save wrote through the link: the link is still a link, the target holds the new name, and
    // the title keeps the link's name.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testsupport::ReadBack(fish).sCOBName(), "Shared Fish");
    EXPECT_FALSE(w.cob().bChanged());
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Zephyd - [link.cob]"));
}

} // namespace
