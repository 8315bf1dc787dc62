/*
 * Drives the embedded-files dialog over a real COB document, with message boxes captured by a
 * recorder and file pickers answered from a queue, so each test can check both the widgets and the
 * document. Files arrive either through the Add button's multi-select picker or by synthetic
 * drag-and-drop. Tests then compare the list's lines, the embedded records, each agent's
 * required-file list and the changed flag. Picker answers are consumed in order, so the queued
 * Choose and Cancel calls must match the order in which the dialog prompts. After changing cob
 * directly a test calls Open again, since the list shows only what the document held when the
 * dialog was built.
 */
#include "editor/dialogs/frm_embedded_files.h"

#include "core/document/cob.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using editor::frmEmbeddedFiles;
using testsupport::ReadFileOrMissing;
using testsupport::SandboxPath;
using testsupport::WriteSandboxFile;
using testsupport::ChildOf;

namespace {

// Copies each character of text as one byte, so "RIFF" becomes four bytes; this is the form
// compared against an embedded record's Data.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Agent 0 names "abcd" in its remover, agent 1 "ABCD" in an event script; agent 1 is selected.
document::COB TwoAgentDocument()
{
    document::COB cob;
    cob.Initialise();
    cob.SetCOBType(2);
    // Whatever AddAgent returns is selected at once, so the remover script lands on the first
    // agent; the second pair does the same for the next agent and leaves it selected.
    cob.SetSelectedAgent(cob.AddAgent());
    cob.SetsRemoverScript("kill abcd");
    cob.SetSelectedAgent(cob.AddAgent());
    cob.AddObjectScript("scrp 2 1 1 9\nsndc ABCD");
    return cob;
}

// Holds one document and one dialog per test; the recorder and the answerer are members, so they
// stay in place for as long as the dialog can raise a box or a picker.
class EmbeddedFilesDialog : public testing::Test {
protected:
    EmbeddedFilesDialog() { Open(); }

    void Open()
    {
        // Builds a fresh dialog from cob's current contents; the assignment destroys the previous
        // dialog after the new one is made.
        dialog = std::make_unique<frmEmbeddedFiles>(cob);
        dialog->show();
    }

    // Controls are found by object name, so these tests depend on the names the dialog gives its
    // children.
    QListWidget* List() { return ChildOf<QListWidget>(*dialog, "lstEmbeddedFiles"); }
    QPushButton* Button(const char* name) { return ChildOf<QPushButton>(*dialog, name); }

    // Collects item text from top to bottom so that tests can check order as well as content.
    QStringList Lines()
    {
        QStringList lines;
        for (int row = 0; row < List()->count(); ++row)
            lines << List()->item(row)->text();
        return lines;
    }

    // Adds rows to the current selection without clearing it; a test that needs a new selection
    // calls clearSelection first.
    void SelectRows(std::initializer_list<int> rows)
    {
        for (const int row : rows)
            List()->item(row)->setSelected(true);
    }

    // Reads straight from the document record; at throws when the agent index is out of range.
    std::vector<std::string> RequiredFilesOf(int agent)
    {
        std::vector<std::string> names;
        for (const auto& file : cob.Record().Agents.at(agent).RequiredFileList)
            names.push_back(file.FileName);
        return names;
    }

    // The paths are queued as one multi-select answer before the click, because the picker is
    // answered while click runs.
    void AddThroughDialog(const std::vector<std::string>& paths)
    {
        dialogs.ChooseMany(paths);
        Button("cmdAddEmbeddedFile")->click();
    }

    // Drags the files onto a widget; gives whether the drag was accepted and drops it when it was.
    bool Drag(QWidget* target, const std::vector<std::string>& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        // Enter and move on the same target must give the same answer, or the test fails here.
        EXPECT_EQ(enter.isAccepted(), move.isAccepted());
        // A refused drag is never dropped, so nothing can be added through it.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(6, 6), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return true;
    }

    // Goes straight to the document, bypassing the dialog's checks on names and sizes, and needs
    // Open afterwards for the list to show it.
    void Embed(const std::string& name, const std::string& bytes)
    {
        cob.AddEmbeddedFile(name, Bytes(bytes));
    }

    platform::MessageRecorder boxes;
    platform::FileDialogAnswerer dialogs;
    document::COB cob = TwoAgentDocument();
    std::unique_ptr<frmEmbeddedFiles> dialog;
};

} // namespace

TEST_F(EmbeddedFilesDialog, ListsTheEmbeddedFilesInOrder)
{
    // Added as zzzz then aaaa, and listed in that order: the list keeps document order and does
    // not sort.
    Embed("zzzz.wav", "1");
    Embed("aaaa.s16", "2");
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Embedded Files"));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("zzzz.wav"), QStringLiteral("aaaa.s16")}));
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(EmbeddedFilesDialog, AddingMarksTheAgentsWhoseScriptsNameTheBase)
{
    // Agent 0 already requires abcd.wav before the add, which shows that adding appends a second
    // entry instead of skipping a name that is already there.
    cob.SetSelectedAgent(0);
    cob.AddRequiredFile("abcd.wav");
    cob.SetSelectedAgent(1);
    AddThroughDialog({WriteSandboxFile("abcd.wav", "RIFF")});

    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(dialogs.Last().title, "Add File...");
    EXPECT_EQ(dialogs.Last().filterIndex, 1);
    EXPECT_TRUE(dialogs.Last().flags & platform::OFN_ALLOWMULTISELECT);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("abcd.wav")});
    ASSERT_EQ(cob.NumberOfEmbeddedFiles(), 1);
    EXPECT_EQ(cob.EmbeddedFileType(0), document::kFileKindSound);
    EXPECT_EQ(cob.Record().EmbeddedFiles[0].Data, Bytes("RIFF"));
    // Agent 0's remover script names "abcd", the base of abcd.wav, so the add marks it.
    EXPECT_EQ(RequiredFilesOf(0), (std::vector<std::string>{"abcd.wav", "abcd.wav"})) << "a second entry";
    EXPECT_TRUE(RequiredFilesOf(1).empty()) << "the search is case-sensitive";
    // Marking agents leaves the document's selected agent where it was.
    EXPECT_EQ(cob.SelectedAgent(), 1);
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(EmbeddedFilesDialog, AddHoldsNamesToAFourCharacterBase)
{
    const std::string good = WriteSandboxFile("wxyz.s16", "S");
    const std::string dotted = WriteSandboxFile("wxyz.b.wav", "W");
    const std::string shortName = WriteSandboxFile("ab.wav", "A");
    const std::string longName = WriteSandboxFile("abcde.wav", "L");
    // Before the first dot, "ab" has 2 characters and "abcde" has 5, so both are refused;
    // "wxyz.b.wav" has the base "wxyz", 4 characters, and is accepted. One box per refusal, and
    // accepted files keep the picker's order.
    AddThroughDialog({shortName, good, longName, dotted});

    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("wxyz.s16"), QStringLiteral("wxyz.b.wav")}));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    for (const auto& box : boxes.Messages()) {
        EXPECT_EQ(box.text, "The part of the filename before the . must be 4 characters.");
        EXPECT_EQ(box.title, "Zephyd");
        EXPECT_EQ(box.icon, platform::MessageIcon::None);
    }
    boxes.Clear();
    // The same two-character name is accepted when dropped, because the length rule applies only
    // to the Add button.
    EXPECT_TRUE(Drag(dialog.get(), {shortName}));
    EXPECT_TRUE(boxes.Empty()) << "dropped files keep any name";
    EXPECT_EQ(Lines().back(), QStringLiteral("ab.wav"));
}

TEST_F(EmbeddedFilesDialog, RefusesDuplicatesEmptyAndUnreadableFiles)
{
    // The existing abcd.wav makes "ABCD.WAV" a duplicate, so the duplicate check ignores case,
    // unlike the search of agent scripts.
    Embed("abcd.wav", "1");
    Open();
    struct Case {
        std::string path;
        std::string text;
        std::string title;
    };
    const std::string missing = SandboxPath("gone.wav");
    const std::string empty = WriteSandboxFile("null.wav", "");
    const std::string huge = WriteSandboxFile("huge.wav", "");
    // One byte over kLargestFile is the smallest size that must be refused.
    std::filesystem::resize_file(huge, std::uintmax_t(frmEmbeddedFiles::kLargestFile) + 1); // sparse, nothing read
    const Case cases[] = {
        {WriteSandboxFile("ABCD.WAV", "2"), "A file called 'ABCD.WAV' already exists in this COB.", "Zephyd"},
        {missing, "Error opening file '" + missing + "':\n\nNo such file or directory", "Adding File..."},
        {empty, "The file '" + empty + "' is empty, so it cannot be embedded.", "Adding File..."},
        {huge, "The file '" + huge + "' is too large to embed.", "Adding File..."},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        ASSERT_TRUE(Drag(dialog.get(), {c.path}));
        ASSERT_EQ(boxes.Messages().size(), 1u) << c.path;
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().title, c.title);
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Exclamation);
    }
    // Every case was refused, so the document still holds one file and its changed flag stays
    // false.
    EXPECT_EQ(cob.NumberOfEmbeddedFiles(), 1);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("abcd.wav")});
    EXPECT_FALSE(cob.bChanged());
}

TEST_F(EmbeddedFilesDialog, ANameWithoutABaseMarksNoAgent)
{
    // The name has nothing before its dot, so no script can name its base and neither agent gains
    // a required file.
    const std::string noBase = WriteSandboxFile(".wav", "W");
    ASSERT_TRUE(Drag(dialog.get(), {noBase}));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral(".wav")});
    EXPECT_TRUE(RequiredFilesOf(0).empty());
    EXPECT_TRUE(RequiredFilesOf(1).empty());
}

TEST_F(EmbeddedFilesDialog, DragsAreCheckedOnTheDialogAndEveryControl)
{
    const std::string sound = WriteSandboxFile("snd1.wav", "W");
    const std::string sprite = WriteSandboxFile("spr1.S16", "S");
    const std::string bitmap = WriteSandboxFile("pic1.bmp", "B");
    const std::string endsInWav = WriteSandboxFile("notawav", "N");
    // A drag that carries one unaccepted file, here the bitmap, is refused as a whole.
    EXPECT_FALSE(Drag(dialog.get(), {sound, bitmap}));
    // "notawav" has no dot and so no extension; the button refuses it just as the dialog itself
    // would.
    EXPECT_FALSE(Drag(Button("cmdClose"), {endsInWav}));
    EXPECT_TRUE(Lines().isEmpty());

    // The list's viewport and the buttons accept drops too, and extensions match in any case, as
    // "S16" shows.
    EXPECT_TRUE(Drag(List()->viewport(), {sound}));
    EXPECT_TRUE(Drag(Button("cmdExtract"), {sprite}));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("snd1.wav"), QStringLiteral("spr1.S16")}));
}

TEST_F(EmbeddedFilesDialog, DeleteRemovesTheSelectedFiles)
{
    Embed("aaaa.wav", "1");
    Embed("bbbb.wav", "2");
    Embed("cccc.s16", "3");
    cob.SetSelectedAgent(0);
    cob.AddRequiredFile("aaaa.wav");
    Open();
    // Deleting with nothing selected changes nothing and leaves the changed flag false.
    Button("cmdDeleteEmbeddedFile")->click();
    EXPECT_EQ(cob.NumberOfEmbeddedFiles(), 3) << "nothing selected";
    EXPECT_FALSE(cob.bChanged());

    // Rows 0 and 2 are removed together, leaving only bbbb.wav.
    SelectRows({0, 2});
    Button("cmdDeleteEmbeddedFile")->click();
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("bbbb.wav")});
    ASSERT_EQ(cob.NumberOfEmbeddedFiles(), 1);
    EXPECT_EQ(cob.EmbeddedFileName(0), "bbbb.wav");
    // Removing an embedded file does not remove it from an agent's required files.
    EXPECT_EQ(RequiredFilesOf(0), std::vector<std::string>{"aaaa.wav"});
    EXPECT_TRUE(cob.bChanged());
}

TEST_F(EmbeddedFilesDialog, ExtractWritesExactlyTheEmbeddedBytes)
{
    Embed("aaaa.s16", "short");
    Embed("bbbb.wav", "two");
    Open();
    // The target starts longer than the embedded bytes, so reading back exactly "short" shows the
    // file was truncated and not merely overwritten in place.
    const std::string target = WriteSandboxFile("out.s16", "a much longer file that was there before");
    SelectRows({0});
    dialogs.Choose(target);
    Button("cmdExtract")->click();
    EXPECT_EQ(ReadFileOrMissing(target), "short");
    EXPECT_EQ(dialogs.Last().title, "Extract File...");
    EXPECT_EQ(dialogs.Last().kind, platform::FileDialogKind::Save);
    EXPECT_EQ(dialogs.Last().fileName, "aaaa.s16");
    // The filter index follows the embedded file's extension: 2 for .s16 here and 3 for .wav
    // below.
    EXPECT_EQ(dialogs.Last().filterIndex, 2);
    EXPECT_TRUE(dialogs.Last().flags & platform::OFN_OVERWRITEPROMPT);

    List()->clearSelection();
    SelectRows({1});
    dialogs.Choose(SandboxPath("two.wav"));
    // A double-click extracts the selected file just as the button does.
    emit List()->itemDoubleClicked(List()->item(1));
    EXPECT_EQ(dialogs.Last().filterIndex, 3);
    EXPECT_EQ(ReadFileOrMissing(SandboxPath("two.wav")), "two");
    EXPECT_TRUE(boxes.Empty());
}

// Extracted to a name chosen as a link, the file the link leads to gets the bytes.
TEST_F(EmbeddedFilesDialog, ExtractWritesThroughALink)
{
    Embed("aaaa.s16", "short");
    Open();
    testsupport::MakeSandboxFolder("www");
    testsupport::MakeSandboxFolder("rel");
    WriteSandboxFile("www/aaaa.s16", "a much longer file that was there before");
    const std::string link = SandboxPath("rel/aaaa.s16");
    // The link's target is relative to the link's own folder, so it leads to www/aaaa.s16.
    std::filesystem::create_symlink("../www/aaaa.s16", link);
    SelectRows({0});
    dialogs.Choose(link);
    Button("cmdExtract")->click();
    // The link is still a link after extraction, so the bytes were written through it and the link
    // was not replaced by a file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileOrMissing(SandboxPath("www/aaaa.s16")), "short");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(EmbeddedFilesDialog, CancellingTheSecondOfThreeExtractsEndsTheCommand)
{
    Embed("aaaa.wav", "1");
    Embed("bbbb.wav", "2");
    Embed("cccc.wav", "3");
    Open();
    // Rows are selected in the order 2, 0, 1, yet the second prompt offers bbbb.wav, so extraction
    // goes by row order and not by selection order.
    SelectRows({2, 0, 1});
    dialogs.Choose(SandboxPath("first.wav"));
    dialogs.Cancel();
    dialogs.Choose(SandboxPath("third.wav"));
    Button("cmdExtract")->click();
    // Cancelling the second prompt ends the command: no third prompt appears, the third queued
    // answer is never used and third.wav is never written.
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[1].fileName, "bbbb.wav");
    EXPECT_EQ(ReadFileOrMissing(SandboxPath("first.wav")), "1");
    EXPECT_EQ(ReadFileOrMissing(SandboxPath("third.wav")), "<missing>");
}

TEST_F(EmbeddedFilesDialog, ExtractProposesOnlyAPlainFileName)
{
    for (const auto& [name, proposed] : {std::pair<std::string, std::string>{"..\\..\\evil.wav", "evil.wav"},
                                         {"dir/sub/snd2.wav", "snd2.wav"},
                                         {"..", ""},
                                         {"c:", ""}}) {
        // Each case starts from a fresh document so that the one embedded file sits in row 0.
        cob = TwoAgentDocument();
        Embed(name, "x");
        Open();
        SelectRows({0});
        // Cancel is queued so that only the proposed name is checked and nothing is written.
        dialogs.Cancel();
        Button("cmdExtract")->click();
        // Folder parts are stripped on both separators, and a name made only of ".." or a drive
        // prefix proposes an empty name.
        EXPECT_EQ(dialogs.Last().fileName, proposed) << name;
    }
}

TEST_F(EmbeddedFilesDialog, AnUnwritableTargetIsReported)
{
    Embed("aaaa.wav", "1");
    Open();
    SelectRows({0});
    // None of the folders on this path exist, and extraction does not create them.
    const std::string target = SandboxPath("no/such/folder/aaaa.wav");
    dialogs.Choose(target);
    Button("cmdExtract")->click();
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().title, "Extracting File...");
    // Only the prefix is compared, because what follows comes from the system's error text.
    EXPECT_EQ(boxes.Last().text.rfind("Error opening file '" + target + "':\n\n", 0), 0u) << boxes.Last().text;
}
