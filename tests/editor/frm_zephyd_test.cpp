/*
 * Drives the editor's main window through its widgets and checks the document, menus, captions,
 * saved files and stored settings that result. Each test builds a Window, whose message recorder
 * and dialog answerer are declared before the form, so they exist for the form's whole life,
 * including the boxes it shows while closing. Answers are queued on them before the click that
 * raises a box. Free helpers such as ComposeCaption, SaveAsFilterIndex and LoadCobArgument are
 * tested directly, without a window. Gunzip lets the compressed save be compared byte for byte
 * with the plain one.
 */
#include "editor/frm_zephyd.h"
#include "editor/save_rules.h"

#include "core/settings/registry_key.h"
#include "platform/registry_store.h"
#include "file_dialog_answerer.h"
#include "message_recorder.h"
#include "test_sandbox.h"
#include "window_shot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>

namespace {

using editor::frmZephyd;
using platform::MessageAnswer;

// Writes a "Main Directory" value of "/games/" under the given key in the local-machine root.
// ASSERT_TRUE returns only from this helper, so if the open fails, the failure is reported and the
// calling test goes on without the value.
void InstallGame(const char* key)
{
    settings::RegistryKey registry;
    ASSERT_TRUE(registry.OpenKey(settings::HKEY_LOCAL_MACHINE, key, true));
    registry.SetKeyValue("Main Directory", settings::REG_SZ, std::string("/games/"));
}

const char* const kC1Key = "SOFTWARE\\Millennium Interactive\\Creatures\\1.0";
const char* const kC2Key = "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0";

// Members are constructed in declaration order and destroyed in reverse, so the recorder and
// answerer are in place before Start runs and outlive the form. The constructor passes its
// arguments to Start, which the recent-files test uses as a command line.
struct Window {
    platform::MessageRecorder messages;
    platform::FileDialogAnswerer dialogs;
    frmZephyd window;
    explicit Window(const QStringList& arguments = {}) { window.Start(arguments); }
    editor::DocumentView& v() { return window.View(); }
    document::COB& cob() { return window.CurrentCOB(); }
};

// Adding 16 to the window bits of 15 makes zlib expect a gzip wrapper. The whole input is inflated
// in one Z_FINISH call into a 1 MiB buffer, which is then cut to total_out bytes, so this suits
// outputs of up to 1 MiB.
std::string Gunzip(const std::string& bytes)
{
    z_stream stream{};
    inflateInit2(&stream, 15 + 16);
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

} // namespace

TEST(FrmZephyd, StartsCentredOnTheScreen)
{
    // This is the distance in pixels between the frame's centre and the centre of the screen's
    // available area. manhattanLength sums |x| and |y|, so an offset of (5, 3) gives 8 and still
    // passes.
    Window w;
    const QPoint offCentre = w.window.frameGeometry().center() - w.window.screen()->availableGeometry().center();
    // The frame is not known before the window is shown, so it may push it a few pixels.
    EXPECT_LE(offCentre.manhattanLength(), 8) << offCentre.x() << "," << offCentre.y();
}

TEST(FrmZephyd, LayoutsShowEnableAndCaptionTheirControls)
{
    // The second game's key is written before the window is built.
    InstallGame(kC2Key);
    Window w;
    editor::DocumentView& v = w.v();
    // There is one row per layout. Each flag is the expected shown or enabled state of one
    // control, and the two captions are the expected name label and Inject menu texts.
    struct Row {
        const char* name;
        int cobType;
        bool addAgent;
        bool nameBoxShown, comboShown, quantityShown, injectionsShown, authorShown, tabEnabled, addInstallEnabled,
            injectInstallEnabled, expiryEnabled, checked;
        const char* nameCaption;
        const char* injectCaption;
    };
    // Rows run in order on one window and build on each other: the second row adds an agent to the
    // first row's document, and the third switches that document to type 1.
    const Row rows[] = {
        {"Creatures 2, no agent", 2, false, false, true, false, true, true, false, false, false, false, true,
         "Agent &Name:", "Inject Agent"},
        {"Creatures 2, agent", 2, true, false, true, false, true, true, true, false, true, true, true, "Agent &Name:",
         "Inject Agent"},
        {"Creatures 1", 1, false, true, false, true, false, false, true, true, false, true, false, "&Name:",
         "Inject COB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.addAgent)
            v.cmdAddAgent->click();
        // The switch to type 1 asks before discarding agents, so Yes is queued before the click.
        if (row.cobType == 1) {
            w.messages.Answer(MessageAnswer::Yes);
            v.chkCreatures2COB->click();
        }
        EXPECT_EQ(w.cob().COBType(), row.cobType);
        EXPECT_EQ(!v.txtCOBName->isHidden(), row.nameBoxShown);
        EXPECT_EQ(!v.cboAgentName->isHidden(), row.comboShown);
        EXPECT_EQ(!v.cmdAddAgent->isHidden(), row.comboShown);
        EXPECT_EQ(!v.fraQuantity->isHidden(), row.quantityShown);
        EXPECT_EQ(!v.fraInjections->isHidden(), row.injectionsShown);
        EXPECT_EQ(!v.cmdAuthorInformation->isHidden(), row.authorShown);
        // Tabs 1 and 4 follow the author button: they are shown for type 2 and hidden for type 1.
        EXPECT_EQ(v.tabMain->isTabVisible(1), row.authorShown);
        EXPECT_EQ(v.tabMain->isTabVisible(4), row.authorShown);
        EXPECT_EQ(v.tabMain->isEnabled(), row.tabEnabled);
        EXPECT_EQ(v.cmdAddInstallScript->isEnabled(), row.addInstallEnabled);
        EXPECT_EQ(v.cmdInjectInstallScript->isEnabled(), row.injectInstallEnabled);
        EXPECT_EQ(v.txtExpirationDay->isEnabled(), row.expiryEnabled);
        EXPECT_EQ(v.chkCreatures2COB->isChecked(), row.checked);
        EXPECT_EQ(v.lblCOBName->text(), QString::fromLatin1(row.nameCaption));
        EXPECT_EQ(w.window.mnuToolsInjectCOB()->text(), QString::fromLatin1(row.injectCaption));
        EXPECT_EQ(w.window.mnuFileImportCOS()->isEnabled(), row.tabEnabled);
        // Saves a screenshot named after the row, but only when the test run asks for one.
        testsupport::SaveShotIfAsked(w.window.grab(), (std::string("zephyd-") + row.name + ".png").c_str());
    }
}

TEST(FrmZephyd, FieldCommitStoresOnlyRealChangesAtTheFieldsWidth)
{
    Window w;
    w.v().cmdAddAgent->click();
    w.cob().SetbChanged(false);
    struct Case {
        const char* text;
        bool changes;
        int stored;
        const char* refusal;
    };
    // The quantity starts at 5, so "" and "5" are compared against a stored 5 and count as no
    // change.
    w.cob().SetnQuantityAvailable(5);
    const char* const outOfRange = "Amount must be a whole number from -32768 to 32767.";
    // Cases run in order, and each starts from what the previous one stored. "40000" is above
    // 32767 and "x" is not a number, so both are refused and 7 stays. "-1" is within the 16-bit
    // range and replaces 7; "abc" then leaves -1 in place.
    const Case cases[] = {{"", false, 5, nullptr},         {"5", false, 5, nullptr},    {"7", true, 7, nullptr},
                          {"40000", false, 7, outOfRange}, {"x", false, 7, outOfRange}, {"-1", true, -1, nullptr},
                          {"abc", false, -1, outOfRange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // bChanged is cleared before each case, so afterwards it shows only whether this one
        // commit changed the document.
        w.cob().SetbChanged(false);
        w.messages.Clear();
        w.v().txtInjectionAmount->setText(QString::fromLatin1(c.text));
        w.window.StoreControlValue(w.v().txtInjectionAmount);
        EXPECT_EQ(w.cob().bChanged(), c.changes);
        EXPECT_EQ(w.cob().nQuantityAvailable().value_or(0), c.stored);
        // A refused text says why and shows the stored number again.
        EXPECT_EQ(w.v().txtInjectionAmount->text(), QString::number(c.stored));
        if (c.refusal == nullptr) {
            EXPECT_TRUE(w.messages.Empty());
        } else {
            ASSERT_EQ(w.messages.Messages().size(), 1u);
            EXPECT_EQ(w.messages.Last().text, c.refusal);
            EXPECT_EQ(w.messages.Last().icon, platform::MessageIcon::Exclamation);
        }
    }
    // Each box names its own width: the agent's expiry day is a byte.
    w.messages.Clear();
    // 300 is past the byte's limit of 255, so it is refused and the box goes back to the stored 0.
    w.v().txtExpirationDay->setText(QStringLiteral("300"));
    w.window.StoreControlValue(w.v().txtExpirationDay);
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, "Day must be a whole number from 0 to 255.");
    EXPECT_EQ(w.v().txtExpirationDay->text(), QStringLiteral("0"));
    // A 32-bit field takes 40000.
    w.v().txtInjectionDelay->setText(QStringLiteral("40000"));
    w.window.StoreControlValue(w.v().txtInjectionDelay);
    EXPECT_EQ(w.cob().nInjectionDelay().value_or(0), 40000);
    // A disabled field is never committed.
    w.v().txtInjectionDelay->setEnabled(false);
    w.v().txtInjectionDelay->setText(QStringLiteral("3"));
    w.window.StoreControlValue(w.v().txtInjectionDelay);
    EXPECT_EQ(w.cob().nInjectionDelay().value_or(0), 40000);
}

TEST(FrmZephyd, AgentsAreAddedRenamedSelectedAndDeleted)
{
    Window w;
    editor::DocumentView& v = w.v();
    // Each added agent becomes the selected one, so after three adds the selection is index 2.
    for (int i = 0; i < 3; ++i)
        v.cmdAddAgent->click();
    EXPECT_EQ(w.cob().NumberOfAgents(), 3);
    EXPECT_EQ(w.cob().SelectedAgent(), 2);
    v.cboAgentName->setEditText(QStringLiteral("Ball"));
    // The new name is committed through the combo's line edit, which is the widget
    // StoreControlValue receives for the agent name.
    w.window.StoreControlValue(v.cboAgentName->lineEdit());
    EXPECT_EQ(w.cob().AgentName(2), "Ball");
    EXPECT_EQ(v.cboAgentName->itemText(2), QStringLiteral("Ball"));
    v.cboAgentName->setCurrentIndex(0);
    // In Qt, setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // handler that a user's choice would run.
    emit v.cboAgentName->activated(0);
    EXPECT_EQ(w.cob().SelectedAgent(), 0);
    v.cboAgentName->setCurrentIndex(2);
    emit v.cboAgentName->activated(2);
    // Deleting the agent at index 2 leaves two agents and selects the new last one, index 1. Two
    // more deletes empty the list, giving a selection of -1 and a disabled combo, all without any
    // box.
    v.cmdDeleteAgent->click();
    EXPECT_EQ(w.cob().NumberOfAgents(), 2);
    EXPECT_EQ(w.cob().SelectedAgent(), 1);
    v.cmdDeleteAgent->click();
    v.cmdDeleteAgent->click();
    EXPECT_EQ(w.cob().SelectedAgent(), -1);
    EXPECT_FALSE(v.cboAgentName->isEnabled());
    EXPECT_TRUE(w.messages.Empty());
}

TEST(FrmZephyd, TypeSwitchAsksBeforeDiscardingAgents)
{
    Window w;
    w.v().cmdAddAgent->click();
    w.v().cmdAddAgent->click();
    // No keeps type 2, the checked box and both agents; Yes on the second click switches the
    // document to type 1. Each click shows one box, so two are recorded, and the last has its
    // default on button 2.
    w.messages.Answer(MessageAnswer::No);
    w.v().chkCreatures2COB->click();
    EXPECT_EQ(w.cob().COBType(), 2);
    EXPECT_TRUE(w.v().chkCreatures2COB->isChecked());
    EXPECT_EQ(w.cob().NumberOfAgents(), 2);
    w.messages.Answer(MessageAnswer::Yes);
    w.v().chkCreatures2COB->click();
    EXPECT_EQ(w.cob().COBType(), 1);
    EXPECT_EQ(w.messages.Messages().size(), 2u);
    EXPECT_EQ(w.messages.Last().defaultButton, 2);
}

TEST(FrmZephyd, CaptionFollowsPathAndChanges)
{
    // The caption shows only the file name of the path, or "Untitled" when there is no path, with
    // a star inside the brackets when the document has changes. The path need not exist.
    EXPECT_EQ(editor::ComposeCaption(QString(), false), QStringLiteral("Zephyd - [Untitled]"));
    EXPECT_EQ(editor::ComposeCaption(QString(), true), QStringLiteral("Zephyd - [Untitled*]"));
    EXPECT_EQ(editor::ComposeCaption(QStringLiteral("/gone/Ball.cob"), false), QStringLiteral("Zephyd - [Ball.cob]"));
    EXPECT_EQ(editor::ComposeCaption(QStringLiteral("/gone/Ball.cob"), true), QStringLiteral("Zephyd - [Ball.cob*]"));
}

TEST(FrmZephyd, SaveAsFilterIndexFollowsTheEnding)
{
    // Endings are matched without regard to case, including the double ending ".cob.GZ". No path
    // gives 1, and ".txt", which matches no ending, gives 5, the value passed as the second
    // argument.
    const std::pair<const char*, int> cases[] = {{"", 1},          {"/a/b.zep", 1}, {"/a/b.COB", 2},
                                                  {"/a/b.cob.GZ", 3}, {"/a/b.rcb", 4}, {"/a/b.txt", 5}};
    for (const auto& [path, index] : cases)
        EXPECT_EQ(editor::SaveAsFilterIndex(QString::fromLatin1(path), 5), index) << path;
}

TEST(FrmZephyd, LoadCobArgumentIsTheArgumentAfterTheSwitchWithoutQuotes)
{
    // The switch is found whatever its case, and the argument after it is returned with its
    // surrounding quotes removed. "-loadcob" inside a path is not taken as the switch, an argument
    // after the file is ignored, and a switch with nothing after it gives no file.
    EXPECT_EQ(editor::LoadCobArgument({QStringLiteral("-LOADCOB"), QStringLiteral("\"/a b/c.cob\"")}),
              QStringLiteral("/a b/c.cob"));
    EXPECT_EQ(editor::LoadCobArgument({QStringLiteral("-loadcob"), QStringLiteral("/a/x-loadcob-y/b.cob")}),
              QStringLiteral("/a/x-loadcob-y/b.cob"));
    EXPECT_EQ(editor::LoadCobArgument({QStringLiteral("-loadcob"), QStringLiteral("/a b.cob"), QStringLiteral("c")}),
              QStringLiteral("/a b.cob"));
    EXPECT_FALSE(editor::LoadCobArgument({QStringLiteral("/a/x-loadcob-y/b.cob")}));
    EXPECT_FALSE(editor::LoadCobArgument({QStringLiteral("x.cob")}));
    EXPECT_FALSE(editor::LoadCobArgument({QStringLiteral("-loadcob")}));
}

TEST(FrmZephyd, RecentFilesMenuAfterFiveOpensAndLoadCob)
{
    // The first window saves file0 to file4 in turn, each save putting its file first in the
    // recent list, and then closes so the list is stored.
    std::vector<std::string> paths;
    {
        Window w;
        w.v().cmdAddAgent->click();
        for (int i = 0; i < 5; ++i) {
            const std::string path = testsupport::SandboxPath("file" + std::to_string(i) + ".cob");
            ASSERT_TRUE(w.window.SaveCOB(QString::fromStdString(path)));
            paths.push_back(path);
        }
        w.window.close();
    }
    // A second window starts with the quoted path of file1, as a command line would pass it.
    Window w({QStringLiteral("-loadcob"), QStringLiteral("\"") + QString::fromStdString(paths[1]) + QStringLiteral("\"")});
    EXPECT_EQ(w.window.CurrentCOBFileName(), QString::fromStdString(paths[1]));
    // The saves left the list as 4, 3, 2, 1, 0, and loading file1 moves it to the front. That
    // gives 1, 4, 3, 2 in the first four menu entries, each captioned "&", its position, a space
    // and the path.
    const char* expected[] = {"1", "4", "3", "2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.window.mnuFileMRUFile(i)->text(),
                  QStringLiteral("&") + QString::number(i + 1) + QLatin1Char(' ')
                      + QString::fromStdString(testsupport::SandboxPath(std::string("file") + expected[i] + ".cob")));
    EXPECT_TRUE(w.window.mnuFileSeparator4()->isVisible());
    EXPECT_TRUE(w.messages.Empty());
}

TEST(FrmZephyd, CompressedSaveIsTheGzippedPlainSaveAndLeavesTheDocumentAlone)
{
    Window w;
    w.v().cmdAddAgent->click();
    const QString plain = QString::fromStdString(testsupport::SandboxPath("plain.cob"));
    const QString packed = QString::fromStdString(testsupport::SandboxPath("packed.cob.gz"));
    // The plain file is saved first, so it becomes the document's file name and its changes are
    // cleared. The change flag is then set again to see what the .gz save does to it.
    ASSERT_TRUE(w.window.SaveCOB(plain));
    w.cob().SetbChanged(true);
    ASSERT_TRUE(w.window.SaveCOB(packed));
    // The .gz file inflates to the plain file's exact bytes, while the flag stays set and the file
    // name stays the plain one.
    EXPECT_EQ(Gunzip(testsupport::ReadFileOrMissing(packed.toStdString())),
              testsupport::ReadFileOrMissing(plain.toStdString()));
    EXPECT_TRUE(w.cob().bChanged());
    EXPECT_EQ(w.window.CurrentCOBFileName(), plain);
}

TEST(FrmZephyd, FailedSaveKeepsTheWindowOpenAndTheDocumentUnsaved)
{
    Window w;
    w.v().cmdAddAgent->click();
    // The save dialog will answer with a path in a folder that does not exist and filter index 2.
    // Yes answers the box that close shows about saving.
    w.dialogs.Choose(testsupport::SandboxPath("missing-folder/x.cob"), 2);
    w.messages.Answer(MessageAnswer::Yes);
    // The save fails, so close is refused, the changes stay and no file name is taken. The
    // question and at least one failure box are recorded.
    EXPECT_FALSE(w.window.close());
    EXPECT_TRUE(w.cob().bChanged());
    EXPECT_TRUE(w.window.CurrentCOBFileName().isEmpty());
    EXPECT_GE(w.messages.Messages().size(), 2u);
}

TEST(FrmZephyd, BothGamesFilesRoundTripInEveryForm)
{
    // Each game's document is edited once, then saved and reloaded in each of the three endings in
    // turn, so every reload is compared with the same edits.
    for (int game : {1, 2}) {
        SCOPED_TRACE(game);
        Window w;
        if (game == 1) {
            // Queues Yes for the discard question that switching to type 1 asks. Clear then drops
            // that box, so that only later boxes can fail the test.
            w.messages.Answer(MessageAnswer::Yes);
            w.v().chkCreatures2COB->click();
            w.messages.Clear();
            w.v().txtCOBName->setText(QStringLiteral("Ball"));
            w.window.StoreControlValue(w.v().txtCOBName);
        } else {
            w.v().cmdAddAgent->click();
            w.v().txtDescription->setPlainText(QStringLiteral("A red ball"));
            w.window.StoreControlValue(w.v().txtDescription);
        }
        w.v().txtExpirationYear->setText(QStringLiteral("1999"));
        w.window.StoreControlValue(w.v().txtExpirationYear);
        // A copy of the record after the edits, used to compare the type 1 expiry year after each
        // reload.
        const document::COBRecord edited = w.cob().Record();
        for (const char* ending : {".cob", ".zep", ".rcb"}) {
            SCOPED_TRACE(ending);
            const QString path = QString::fromStdString(testsupport::SandboxPath(std::string("doc") + ending));
            ASSERT_TRUE(w.window.SaveCOB(path));
            EXPECT_FALSE(w.cob().bChanged());
            w.window.LoadCOB(path);
            if (game == 1) {
                EXPECT_EQ(w.cob().Record().C1.nExpirationYear, edited.C1.nExpirationYear);
            } else { // the agent's own expiry
                EXPECT_EQ(w.cob().nAgentExpirationYear(), std::optional<std::int16_t>(1999));
            }
            EXPECT_EQ(w.cob().sCOBName(), game == 1 ? std::optional<std::string>("Ball") : w.cob().sCOBName());
            if (game == 2) {
                EXPECT_EQ(w.cob().sCOBDescription(), std::optional<std::string>("A red ball"));
            }
        }
        // Any box shown while saving or loading fails the test with its text.
        for (const auto& message : w.messages.Messages())
            ADD_FAILURE() << message.text;
    }
}

// Two windows of the editor share its key: each keeps what the other changed,
// whichever closes last.
TEST(FrmZephyd, TwoWindowsKeepEachOthersSettingsWhicheverClosesLast)
{
    for (const bool firstClosesFirst : {true, false}) {
        // Deletes the current-user SOFTWARE key and then stores the defaults, so each pass starts
        // from the same stored settings.
        platform::RegistryStore::Default().DeleteKey(platform::RegistryRoot::CurrentUser, "SOFTWARE");
        editor::ZephydSettings before;
        editor::LoadSettings(before, {});
        editor::SaveSettings(before);
        const QString folder = QString::fromStdString(testsupport::MakeSandboxFolder("cobs"));

        // Both windows are built before either changes anything. Each window then changes settings
        // the other does not touch and adds its own recent file.
        auto first = std::make_unique<Window>();
        auto second = std::make_unique<Window>();
        editor::ZephydSettings& one = first->window.Settings();
        one.CLIAlwaysOnTop = true;
        one.ScriptEditor.ScriptEditorLeft = 1500;
        one.ScriptEditor.ScriptEditorTop = 900;
        one.ScriptEditor.ScriptEditorWidth = 6000;
        one.ScriptEditor.ScriptEditorHeight = 4500;
        one.ScriptEditor.ScriptEditorMaximised = true;
        one.RecentFiles.Add("/cobs/first.cob");
        editor::ZephydSettings& two = second->window.Settings();
        two.UseCreaturesVersion = 1;
        two.DefaultLoadFolder = folder;
        two.ScriptEditor.ScriptEditorTabSize = 8;
        two.ScriptEditor.ScriptEditorFontName = QStringLiteral("Mono");
        two.RecentFiles.Add("/cobs/second.cob");
        // The closing order alternates between passes, and the windows are destroyed only after
        // both have closed.
        ASSERT_TRUE((firstClosesFirst ? first : second)->window.close());
        ASSERT_TRUE((firstClosesFirst ? second : first)->window.close());
        second.reset();
        first.reset();

        // Every change from both windows survives, and the recent file of the window that closed
        // last comes first.
        editor::ZephydSettings after;
        editor::LoadSettings(after, {});
        const std::string label = firstClosesFirst ? "first closed first" : "second closed first";
        EXPECT_TRUE(after.CLIAlwaysOnTop) << label;
        EXPECT_EQ(after.ScriptEditor.ScriptEditorLeft, 1500) << label;
        EXPECT_EQ(after.ScriptEditor.ScriptEditorTop, 900) << label;
        EXPECT_EQ(after.ScriptEditor.ScriptEditorWidth, 6000) << label;
        EXPECT_EQ(after.ScriptEditor.ScriptEditorHeight, 4500) << label;
        EXPECT_TRUE(after.ScriptEditor.ScriptEditorMaximised) << label;
        EXPECT_EQ(after.UseCreaturesVersion, 1) << label;
        EXPECT_EQ(after.DefaultLoadFolder, folder) << label;
        EXPECT_EQ(after.ScriptEditor.ScriptEditorTabSize, 8) << label;
        EXPECT_EQ(after.ScriptEditor.ScriptEditorFontName, QStringLiteral("Mono")) << label;
        const std::string newest = firstClosesFirst ? "/cobs/second.cob" : "/cobs/first.cob";
        const std::string older = firstClosesFirst ? "/cobs/first.cob" : "/cobs/second.cob";
        EXPECT_EQ(after.RecentFiles.Item(0), newest) << label;
        EXPECT_EQ(after.RecentFiles.Item(1), older) << label;
    }
}
