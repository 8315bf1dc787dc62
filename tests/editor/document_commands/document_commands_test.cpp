/*
 * Tests DocumentCommands, which carries out a document window's commands on a COB: adding, editing
 * and deleting scripts, required files, remover export and import, and picture import, export and
 * drops. The fixture plays the window. Real list and line-edit widgets are passed in as the
 * controls, and host callbacks count caption updates, list refills and picture draws and collect
 * status texts. Modal windows are answered before the command runs: the script editor through
 * WhenModal, message boxes through the recorder, file dialogs through the answerer. The commands
 * object is built on first use, so a test fills the document before calling Commands().
 */
#include "editor/document_commands/document_commands.h"

#include "scripting/script_editor/frm_script_editor.h"

#include "core/document/cob.h"
#include "core/media/bitmap.h"
#include "core/media/game_palette.h"
#include "modal_windows.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using editor::DocumentCommands;
using editor::ScriptList;
using platform::MessageAnswer;
using testsupport::WhenModal;
using testsupport::ChildOf;

namespace {

class DocumentCommandsTest : public testing::Test {
protected:
    DocumentCommandsTest()
    {
        window.resize(600, 400);
        window.show();
    }

    // Makes the document a Creatures 1 one with the given install scripts. Each script is also put
    // in the install list as its list line, so document and list agree as in the window.
    void UseCreatures1(std::initializer_list<const char*> installScripts)
    {
        cob.SetCOBType(1);
        for (const char* script : installScripts) {
            cob.AddInstallScript(script);
            install.addItem(editor::ScriptListLine(script));
        }
        // Cleared last, so a test's bChanged checks see only what the command changed.
        cob.SetbChanged(false);
    }

    // A Creatures 1 document whose picture is one pixel of the game palette.
    void UseCreatures1WithAPicture()
    {
        // An 8-bit picture's pixel values index the game palette, which is loaded first, after its
        // path is set.
        media::InitialisePalettePath();
        media::LoadCreaturesPalette();
        UseCreatures1({});
        // Picture() returns the document's own bitmap, changed in place to one 8-bit pixel holding
        // 5.
        media::Bitmap& picture = *cob.Picture();
        picture.SetBitsPerPixel(8);
        picture.SetWidth(1);
        picture.SetHeight(1);
        picture.SetPixelArray({5});
    }

    // A Creatures 2 document with one selected agent named Ball. Its injection and remover scripts
    // are single texts, each shown as one list line.
    void UseCreatures2()
    {
        cob.SetCOBType(2);
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetsCOBName("Ball");
        cob.SetsInjectionScript("inst\r\nnew: simp ball");
        cob.SetsRemoverScript("enum 2 4 1000\r\nkill targ\r\nnext");
        install.addItem(editor::ScriptListLine(*cob.sInjectionScript()));
        remover.addItem(editor::ScriptListLine(*cob.sRemoverScript()));
        // Cleared for the same reason as in UseCreatures1.
        cob.SetbChanged(false);
    }

    // Builds the commands on the first call only, from a host of callbacks into this fixture and
    // the seven controls; later calls return the same object.
    DocumentCommands& Commands()
    {
        if (!commands) {
            editor::DocumentCommandsHost host;
            host.window = &window;
            // The document and path are read through callbacks at each use, so a path set before a
            // command is seen by it.
            host.document = [this]() -> document::COB& { return cob; };
            host.documentPath = [this] { return path; };
            // The script editor gets the Creatures type the document has when it opens.
            host.scriptEditor = [this] { return scripting::ScriptEditorContext{&window, editorSettings, cob.COBType(), {}, games}; };
            host.updateCaption = [this] { ++captionUpdates; };
            host.showCOB = [this] { ++refills; };
            host.drawPicture = [this] { ++pictureDraws; };
            host.setStatus = [this](const QString& text) { statuses << text; };
            // The tests set the answer beforehand with dialogs.Choose or Cancel and read the
            // requests back.
            host.showFileDialog = [](const platform::FileDialogRequest& request) { return platform::ShowFileDialog(request); };
            commands.emplace(host, editor::DocumentCommandControls{&install, &object, &remover, &required, &requiredText,
                                                                   &pictureWidth, &pictureHeight});
        }
        return *commands;
    }

    // The script editor comes up; act types into it, and it is closed saved or not.
    static void InEditor(const QString& typed, bool save)
    {
        // The answer must be registered before the command runs, because the command blocks while
        // the modal editor is up. The typed text goes after whatever the editor already holds.
        WhenModal<scripting::frmScriptEditor>([typed, save](scripting::frmScriptEditor* e) {
            auto* box = ChildOf<QPlainTextEdit>(e, "txtScript");
            box->moveCursor(QTextCursor::End);
            box->insertPlainText(typed);
            // Save-and-close hands the text to the command; plain close gives it nothing.
            ChildOf<QAction>(e, save ? "mnuSaveAndClose" : "mnuClose")->trigger();
        });
    }

    // The text of every row in order, to compare with what the window would list.
    static QStringList Lines(const QListWidget& list)
    {
        QStringList lines;
        for (int row = 0; row < list.count(); ++row)
            lines << list.item(row)->text();
        return lines;
    }

    QWidget window;
    QListWidget install, object, remover, required;
    QLineEdit requiredText, pictureWidth, pictureHeight;
    document::COB cob;
    QString path;
    scripting::ScriptEditorSettings editorSettings;
    scripting::GameInstallations games;
    // How often each host callback was called.
    int captionUpdates = 0, refills = 0, pictureDraws = 0;
    QStringList statuses;
    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    // Empty until Commands() is first called.
    std::optional<DocumentCommands> commands;
};

TEST_F(DocumentCommandsTest, AddingAScriptTakesItOnlyWhenSaved)
{
    UseCreatures1({});
    boxes.Answer(MessageAnswer::No);
    InEditor(QStringLiteral("setv"), false);
    Commands().AddScript(ScriptList::Install);
    EXPECT_EQ(cob.Record().C1.InstallScripts.size(), 0u);
    EXPECT_EQ(install.count(), 0);
    EXPECT_FALSE(cob.bChanged());
    // The caption is updated once even though nothing was added.
    EXPECT_EQ(captionUpdates, 1);

    InEditor(QStringLiteral("inst\nsetv obv0 1\n"), true);
    Commands().AddScript(ScriptList::Install);
    ASSERT_EQ(cob.Record().C1.InstallScripts.size(), 1u);
    // A typed "\n" is stored as "\r\n".
    EXPECT_EQ(cob.Record().C1.InstallScripts[0], "inst\r\nsetv obv0 1\r\n");
    // The list line joins the script's lines with commas and drops the empty last one:
    // "inst\r\nsetv obv0 1\r\n" shows as "inst,setv obv0 1".
    EXPECT_EQ(Lines(install), QStringList{QStringLiteral("inst,setv obv0 1")});
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, EditingNeedsExactlyOneSelectedLine)
{
    cob.SetCOBType(1);
    for (const char* script : {"scrp 2 4 1 0", "scrp 2 4 1 1"}) {
        cob.AddObjectScript(script);
        object.addItem(editor::ScriptListLine(script));
    }
    // Row 1 is current and row 0 is selected as well, giving two selected lines.
    object.setSelectionMode(QAbstractItemView::ExtendedSelection);
    object.setCurrentRow(1);
    object.item(0)->setSelected(true);
    Commands().EditScript(ScriptList::Object);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "two selected lines: no editor";

    object.clearSelection();
    // Row 1 alone is now selected, so its script is opened.
    object.setCurrentRow(1);
    InEditor(QStringLiteral("\nendm"), true);
    Commands().EditScript(ScriptList::Object);
    // "\nendm" went after "scrp 2 4 1 1", with its newline stored as "\r\n"; only that row's line
    // changed.
    EXPECT_EQ(cob.aObjectScripts(1), "scrp 2 4 1 1\r\nendm");
    EXPECT_EQ(Lines(object), (QStringList{QStringLiteral("scrp 2 4 1 0"), QStringLiteral("scrp 2 4 1 1,endm")}));
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, DeletingSelectedInstallScriptsAsksOnceAndRemovesExactlyThose)
{
    UseCreatures1({"a", "b", "c", "d", "e"});
    install.setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows 3, 0 and 2 hold d, a and c. Chosen out of order, they must still be removed by row
    // without one deletion shifting the next.
    for (int row : {3, 0, 2})
        install.item(row)->setSelected(true);

    // Cancel leaves all five scripts.
    boxes.Answer(MessageAnswer::Cancel);
    Commands().DeleteScripts(ScriptList::Install);
    EXPECT_EQ(install.count(), 5);
    EXPECT_FALSE(cob.bChanged());

    boxes.Answer(MessageAnswer::OK);
    Commands().DeleteScripts(ScriptList::Install);
    // The cancelled deletion and the accepted one each asked once.
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Last().text, "Are you sure you want to delete these scripts?");
    EXPECT_EQ(boxes.Last().title, "Delete Installation Scripts");
    EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::OKCancel);
    EXPECT_EQ(cob.Record().C1.InstallScripts, (std::vector<std::string>{"b", "e"}));
    EXPECT_EQ(Lines(install), (QStringList{QStringLiteral("b"), QStringLiteral("e")}));
    EXPECT_TRUE(cob.bChanged());

    // Row 1 is now e and alone selected, so question and title are singular, and b remains.
    install.item(1)->setSelected(true);
    boxes.Answer(MessageAnswer::OK);
    Commands().DeleteScripts(ScriptList::Install);
    EXPECT_EQ(boxes.Last().text, "Are you sure you want to delete this script?");
    EXPECT_EQ(boxes.Last().title, "Delete Installation Script");
    EXPECT_EQ(Lines(install), QStringList{QStringLiteral("b")});
}

// A Creatures 2 install or remover is one script, so it is emptied without asking, and its list
// keeps one empty line.
TEST_F(DocumentCommandsTest, Creatures2InstallAndRemoverAreEmptiedWithoutAQuestion)
{
    UseCreatures2();
    Commands().DeleteScripts(ScriptList::Install);
    Commands().DeleteScripts(ScriptList::Remover);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(cob.sInjectionScript(), "");
    EXPECT_EQ(cob.sRemoverScript(), "");
    EXPECT_EQ(Lines(install), QStringList{QString()});
    EXPECT_EQ(Lines(remover), QStringList{QString()});
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, RequiredFilesAreAddedOnceAndDeleted)
{
    UseCreatures2();
    // The trimmed "ball.wav" is added. "BALL.WAV" differs in case and is added too. The second
    // "ball.wav" is a duplicate and is skipped, and blanks alone are no name.
    for (const char* typed : {"  ball.wav ", "BALL.WAV", "ball.wav", "   "}) {
        requiredText.setText(QLatin1String(typed));
        Commands().AddRequiredFile();
    }
    EXPECT_EQ(Lines(required), (QStringList{QStringLiteral("ball.wav"), QStringLiteral("BALL.WAV")}));
    ASSERT_EQ(cob.NumberOfRequiredFiles(), 2);
    EXPECT_EQ(cob.RequiredFiles(0), "ball.wav");
    EXPECT_EQ(requiredText.text(), QStringLiteral("   ")) << "an empty name changes nothing";

    required.setCurrentRow(0);
    // Deleting the current row asks nothing.
    Commands().DeleteRequiredFile();
    EXPECT_EQ(Lines(required), QStringList{QStringLiteral("BALL.WAV")});
    EXPECT_EQ(cob.RequiredFiles(0), "BALL.WAV");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(DocumentCommandsTest, ARequiredFileNameTheFileCannotHoldIsRefused)
{
    UseCreatures2();
    // A name holding characters the file cannot store.
    const QString typed = QString::fromUtf8("\xc5\x81\xc3\xb3" "d\xc5\xba.wav");
    requiredText.setText(typed);
    Commands().AddRequiredFile();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    // The message quotes the first character the file cannot hold, followed by its code point.
    EXPECT_NE(boxes.Last().text.find("\"\xc5\x81\" (U+0141)"), std::string::npos) << boxes.Last().text;
    EXPECT_EQ(cob.NumberOfRequiredFiles(), 0);
    EXPECT_EQ(required.count(), 0);
    EXPECT_EQ(requiredText.text(), typed) << "kept for correction";
    EXPECT_FALSE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, TheRemoverIsExportedAsACreatures1RemoverFile)
{
    UseCreatures2();
    path = QString::fromStdString(testsupport::SandboxPath("ball.cob.gz"));
    dialogs.Cancel();
    Commands().ExportRemoverScript();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Last().title, "Export RCB File...");
    // The suggested name drops both extensions of "ball.cob.gz" and adds .rcb.
    EXPECT_EQ(dialogs.Last().fileName, testsupport::SandboxPath("ball.rcb"));
    // The filter offers no compressed type.
    EXPECT_EQ(dialogs.Last().filter.find("Compressed"), std::string::npos);

    const std::string target = testsupport::SandboxPath("out.rcb");
    dialogs.Choose(target);
    Commands().ExportRemoverScript();
    // Reads the written file back. It is a Creatures 1 file named after the agent plus " Remover",
    // quantity 255, whose one install script is the remover.
    document::COB written;
    ASSERT_TRUE(written.LoadCOBFile(target));
    EXPECT_EQ(written.COBType(), 1);
    EXPECT_EQ(written.sCOBName(), "Ball Remover");
    EXPECT_EQ(written.nQuantityAvailable(), 255);
    EXPECT_EQ(written.Record().C1.InstallScripts, std::vector<std::string>{"enum 2 4 1000\r\nkill targ\r\nnext"});
    // The open document is neither changed nor turned into Creatures 1.
    EXPECT_FALSE(cob.bChanged());
    EXPECT_EQ(cob.COBType(), 2);
}

TEST_F(DocumentCommandsTest, RemoverExportNames)
{
    // With no path the name is Untitled.rcb. Any extension, in any case, is replaced by .rcb, and
    // a name without one gets it added.
    EXPECT_EQ(editor::RemoverExportName(QString()), QStringLiteral("Untitled.rcb"));
    EXPECT_EQ(editor::RemoverExportName(QStringLiteral("/a/ball.zep")), QStringLiteral("/a/ball.rcb"));
    EXPECT_EQ(editor::RemoverExportName(QStringLiteral("/a/ball.COB")), QStringLiteral("/a/ball.rcb"));
    EXPECT_EQ(editor::RemoverExportName(QStringLiteral("/a/ball")), QStringLiteral("/a/ball.rcb"));
}

TEST_F(DocumentCommandsTest, ARemoverIsImportedFromTheFirstInstallScript)
{
    UseCreatures2();
    // An RCB file is a Creatures 1 COB; it is saved with two install scripts, of which only the
    // first becomes the remover.
    document::COB file;
    file.SetCOBType(1);
    file.AddInstallScript("kill targ");
    file.AddInstallScript("second");
    const std::string rcb = testsupport::SandboxPath("old.rcb");
    ASSERT_TRUE(file.Save(rcb));
    dialogs.Choose(rcb);
    Commands().ImportRemoverScript();
    EXPECT_EQ(cob.sRemoverScript(), "kill targ");
    EXPECT_EQ(Lines(remover), QStringList{QStringLiteral("kill targ")});
    EXPECT_TRUE(cob.bChanged());

    cob.SetbChanged(false);
    // A file that is not a COB gives a box with no icon titled Zephyd, and the remover stays as it
    // was.
    dialogs.Choose(testsupport::WriteSandboxFile("empty.txt", "nothing"));
    Commands().ImportRemoverScript();
    ASSERT_FALSE(boxes.Empty());
    EXPECT_EQ(boxes.Last().text, "No useable scripts were found.");
    EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::None);
    EXPECT_EQ(boxes.Last().title, "Zephyd");
    EXPECT_EQ(cob.sRemoverScript(), "kill targ");
    EXPECT_FALSE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, APictureDropTakesExactlyOneFile)
{
    UseCreatures1({});
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.bmp")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.bmp"))});
    // Two URLs are refused both by the drag check and by the drop, and no status is posted.
    EXPECT_FALSE(DocumentCommands::AcceptsPictureDrop(&two));
    EXPECT_FALSE(Commands().DropPicture(&two));
    EXPECT_TRUE(statuses.isEmpty());

    const QString notes = QString::fromStdString(testsupport::WriteSandboxFile("notes.txt", "text"));
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(notes)});
    EXPECT_TRUE(DocumentCommands::AcceptsPictureDrop(&one));
    // One file of any kind is accepted; the status reports the import and then Ready.
    EXPECT_TRUE(Commands().DropPicture(&one));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Importing ") + notes + QStringLiteral("..."), QStringLiteral("Ready...")}));
    EXPECT_EQ(pictureDraws, 1) << "a file of another kind is taken and changes nothing";
}

TEST_F(DocumentCommandsTest, PictureDialogsCancelSilently)
{
    UseCreatures1({});
    dialogs.Cancel();
    Commands().ImportPicture();
    dialogs.Cancel();
    Commands().ExportPicture();
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].title, "Import Picture...");
    // The flag sets of both dialog requests are compared whole.
    EXPECT_EQ(dialogs.Requests()[0].flags, 0x281804u);
    EXPECT_EQ(dialogs.Requests()[1].title, "Export Picture...");
    EXPECT_EQ(dialogs.Requests()[1].flags, 0x280806u);
    // A cancelled dialog posts no status and raises no box.
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(boxes.Empty());
    EXPECT_FALSE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, PictureExportAddsTheChosenTypesExtensionToANameWithout)
{
    UseCreatures1WithAPicture();
    struct Case {
        const char* typed;
        int filterIndex;
        const char* written;
    };
    // For a name without an extension, filter indexes 1, 2 and 3 add .spr, .s16 and .bmp. A typed
    // .bmp stays even under filter 1.
    const Case cases[] = {{"picture", 1, "picture.spr"},
                          {"picture", 2, "picture.s16"},
                          {"picture", 3, "picture.bmp"},
                          {"picture.bmp", 1, "picture.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as filter " + std::to_string(c.filterIndex));
        // Each case gets its own folder, named by its index, so NamesInFolder sees only that
        // case's file.
        const std::string folder = testsupport::MakeSandboxFolder("export-" + std::to_string(&c - cases));
        dialogs.Choose(folder + "/" + c.typed, c.filterIndex);
        Commands().ExportPicture();
        EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{c.written});
    }
    EXPECT_TRUE(boxes.Empty());
    EXPECT_FALSE(cob.bChanged());
}

TEST_F(DocumentCommandsTest, PictureExportOfANameOfAnotherKindSaysWhichKindsAreWritten)
{
    UseCreatures1WithAPicture();
    struct Case {
        const char* typed;
        int filterIndex;
    };
    // The dialog leaves a typed extension alone, so these reach the export as typed.
    const Case cases[] = {{"picture.png", 1}, {"norn.v2", 3}, {"picture.spr.txt", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string folder = testsupport::MakeSandboxFolder("other-" + std::to_string(&c - cases));
        const std::string typed = folder + "/" + c.typed;
        dialogs.Choose(typed, c.filterIndex);
        boxes.Clear();
        Commands().ExportPicture();
        // Nothing is written for an extension that none of the three kinds uses.
        EXPECT_TRUE(testsupport::NamesInFolder(folder).empty());
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].text,
                  "'" + typed + "' was not written: a picture is exported as a C1 sprite file (.spr), a C2 sprite "
                  "file (.s16) or a Windows bitmap file (.bmp).");
        EXPECT_EQ(boxes.Messages()[0].title, "Zephyd");
    }
    EXPECT_TRUE(statuses.isEmpty());

    // An upper-case .BMP is written as typed, so the extension is compared without regard to case.
    const std::string folder = testsupport::MakeSandboxFolder("upper-case");
    dialogs.Choose(folder + "/PICTURE.BMP", 1);
    boxes.Clear();
    Commands().ExportPicture();
    EXPECT_EQ(testsupport::NamesInFolder(folder), std::vector<std::string>{"PICTURE.BMP"});
    EXPECT_TRUE(boxes.Empty());
    EXPECT_FALSE(cob.bChanged());
}

// A name chosen as a link into another folder: the picture goes to the file
// the link leads to (made, where the link dangles), and the link stays.
TEST_F(DocumentCommandsTest, PictureExportWritesThroughALink)
{
    UseCreatures1WithAPicture();
    const std::string www = testsupport::MakeSandboxFolder("www");
    const std::string rel = testsupport::MakeSandboxFolder("rel");
    testsupport::WriteSandboxFile("www/picture.bmp", "old");
    testsupport::WriteSandboxFile("www/picture.spr", "old");
    for (const char* name : {"picture.bmp", "picture.spr", "new.bmp"}) {
        SCOPED_TRACE(name);
        const std::string link = rel + "/" + name;
        // Relative links from rel into www; new.bmp has no target yet, so its link dangles.
        std::filesystem::create_symlink(std::string("../www/") + name, link);
        dialogs.Choose(link, 1);
        Commands().ExportPicture();
        // The link itself is not replaced by a plain file.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        const std::string written = testsupport::ReadFileOrMissing(www + "/" + name);
        // The target's old content is replaced, and the dangling link's target is created.
        EXPECT_NE(written, "old");
        EXPECT_NE(written, "<missing>");
    }
    EXPECT_TRUE(boxes.Empty());
}

} // namespace
