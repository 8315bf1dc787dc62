/*
 * Drives the AutoScript dialog through the AutoScriptWindow fixture and its fake game. The sources
 * are a Creatures 1 scan of events 0 to 72, the Creatures 2 family, genus and species lists filled
 * from gids replies, and an object file. The outputs are object scripts or a remover. Each test
 * sets answers first, then opens the dialog, makes its choices and builds. The checks cover the
 * requests sent, the status text at each request, the message boxes shown, and what lands in the
 * document.
 */
#include "autoscript_fixture.h"

#include "core/document/script_forms.h"
#include "window_shot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace autoscripttest {
namespace {

using platform::MessageIcon;

const char kNoScripts261[] = "No event scripts for Class 2 6 1 found in the World.";

QString ScrpRequest(const char* objectClass, int event)
{
    return QStringLiteral("inst,dde: scrp %1 %2,endm").arg(QString::fromLatin1(objectClass)).arg(event);
}

TEST_F(AutoScriptWindow, StartsWithNothingChosenAndOnlyInstalledGamesOffered)
{
    // The installation flags are read when the dialog is built, so this must come before Open.
    games.Creatures2Installed = false;
    Open();
    EXPECT_EQ(dialog->windowTitle(), Q("AutoScript"));
    EXPECT_EQ(Status(), Q("Ready..."));
    EXPECT_TRUE(ChildOf<QRadioButton>(*dialog, "optSourceCreatures1")->isEnabled());
    EXPECT_FALSE(ChildOf<QRadioButton>(*dialog, "optSourceCreatures2")->isEnabled());
    for (const char* option : {"optSourceCreatures1", "optSourceCOB", "optTypeCOB", "optTypeRCB"})
        EXPECT_FALSE(ChildOf<QRadioButton>(*dialog, option)->isChecked()) << option;
    for (const char* field : {"txtFamily", "txtGenus", "txtSpecies", "cmbObjectClass", "lblFamily"})
        EXPECT_FALSE(ChildOf<QWidget>(*dialog, field)->isEnabled()) << field;
    EXPECT_TRUE(ChildOf<QComboBox>(*dialog, "cboFamily")->isHidden());
}

TEST_F(AutoScriptWindow, CatalogueIsListedOnceByNameAndFillsTheClassBoxes)
{
    Open();
    // The catalogue is filled again each time this source is chosen, and the 87 items show it is
    // not listed twice.
    Choose("optSourceCreatures1");
    Choose("optSourceCOB");
    Choose("optSourceCreatures1");
    const QStringList items = Items("cmbObjectClass");
    ASSERT_EQ(items.size(), 87);
    // Items are sorted by name, and equal names keep their string table order.
    EXPECT_EQ(items.front(), Q("Ball"));
    EXPECT_LT(items.indexOf(Q("Jukebox")), items.indexOf(Q("JukeBox"))) << "equal names keep their string order";
    EXPECT_EQ(items.count(Q("Cannon")), 3);
    // The first item, Ball, is selected at once, and its code 2013002 fills the boxes with 2, 13
    // and 2.
    EXPECT_EQ(ChildOf<QComboBox>(*dialog, "cmbObjectClass")->currentIndex(), 0);
    EXPECT_EQ(ChildOf<QLineEdit>(*dialog, "txtFamily")->text(), Q("2"));
    EXPECT_EQ(ChildOf<QLineEdit>(*dialog, "txtGenus")->text(), Q("13"));
    EXPECT_EQ(ChildOf<QLineEdit>(*dialog, "txtSpecies")->text(), Q("2"));

    // A plain index change, with no activated signal, is enough to refill the boxes.
    ChildOf<QComboBox>(*dialog, "cmbObjectClass")->setCurrentIndex(items.indexOf(Q("Scripts For Norns of Both Sexes")));
    EXPECT_EQ(ChildOf<QLineEdit>(*dialog, "txtFamily")->text(), Q("4"));
    EXPECT_EQ(ChildOf<QLineEdit>(*dialog, "txtGenus")->text(), Q("1"));
    EXPECT_EQ(ChildOf<QLineEdit>(*dialog, "txtSpecies")->text(), Q("0"));
}

TEST_F(AutoScriptWindow, Creatures1ScanAsksEveryEventAndAddsTheScriptsFound)
{
    Answer(1, "inst,dde: scrp 2 6 1 0,endm", "wait 10,endm");
    Answer(1, "inst,dde: scrp 2 6 1 4,endm", "snde bell,endm");
    Open();
    Choose("optSourceCreatures1");
    SetClass("2", "6", "1");
    Choose("optTypeCOB");
    Build();

    // One request per event, 0 through 72.
    ASSERT_EQ(sent.size(), 73u);
    for (int event = 0; event <= 72; ++event) {
        EXPECT_EQ(sent[event].game, 1);
        EXPECT_EQ(sent[event].macro, ScrpRequest("2 6 1", event));
    }
    // The status is taken as each request goes out: event 1 shows 1/72 = 1.39%, and event 72 shows
    // 72/72 = 100.00%.
    EXPECT_EQ(sent[1].status, Q("Scanning for event 1 (1.39%)..."));
    EXPECT_EQ(sent.back().status, Q("Scanning for event 72 (100.00%)..."));
    ASSERT_EQ(cob.nNumberOfObjectScripts(), 2);
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 6 1 0\r\nwait 10\r\nendm");
    EXPECT_EQ(cob.aObjectScripts(1), "scrp 2 6 1 4\r\nsnde bell\r\nendm");
    EXPECT_TRUE(cob.bChanged());
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(Closed());
}

TEST_F(AutoScriptWindow, ScanThatFindsNothingSaysSoAndStaysOpen)
{
    struct Case {
        bool failing;
        const char* output;
        const char* message;
    };
    // A failed request counts as an empty reply, so both scans end with the same message.
    const Case cases[] = {
        {false, "optTypeCOB", kNoScripts261},
        {true, "optTypeCOB", kNoScripts261},
        {false, "optTypeRCB", "No COBs of Class 2 6 1 found in the World."},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        sent.clear();
        failing = c.failing;
        Open();
        Choose("optSourceCreatures1");
        SetClass("2", "6", "1");
        Choose(c.output);
        Build();
        EXPECT_EQ(sent.size(), 73u) << "a failed request counts as an empty reply";
        ASSERT_EQ(boxes.Messages().size(), 1u) << c.output;
        EXPECT_EQ(boxes.Last().text, c.message);
        EXPECT_EQ(boxes.Last().title, "Zephyd");
        EXPECT_EQ(boxes.Last().icon, MessageIcon::Exclamation);
        EXPECT_EQ(Status(), Q("Ready..."));
        EXPECT_TRUE(dialog->isVisible());
    }
    // No case adds anything, so the document stays unchanged after all of them.
    EXPECT_EQ(cob.nNumberOfObjectScripts(), 0);
    EXPECT_EQ(cob.nNumberOfInstallScripts(), 0);
    EXPECT_FALSE(cob.bChanged());
}

TEST_F(AutoScriptWindow, LeadingZerosOfTheClassBoxesReachEveryCommand)
{
    // Only event 3 has an answer; the class goes into every command as typed, with its leading
    // zero.
    Answer(1, "inst,dde: scrp 02 6 1 3,endm", "endm");
    Open();
    Choose("optSourceCreatures1");
    SetClass("02", "6", "1");
    Choose("optTypeRCB");
    Build();
    EXPECT_EQ(sent.front().macro, ScrpRequest("02 6 1", 0));
    ASSERT_EQ(cob.nNumberOfInstallScripts(), 1);
    EXPECT_EQ(cob.aInstallScripts(0), "inst\r\nenum 02 6 1\r\nkill targ\r\nnext\r\nscrx 02 6 1 3\r\nendm");
    EXPECT_TRUE(Closed());
}

TEST_F(AutoScriptWindow, Creatures2ListsFollowTheGamesRepliesAndExtractOnlyListedEvents)
{
    NewCreatures2Document();
    // "x" and 300 are not class numbers, so only families 2 and 3 are listed.
    Answer(2, "inst,dde: gids root,endm", "2 3 x 300 ");
    Answer(2, "inst,dde: gids fmly 2,endm", "6 ");
    Answer(2, "inst,dde: gids gnus 2 6,endm", "1 9 ");
    // The duplicate 4 is listed once. Event 0 has no answer, so only event 4's script is added.
    Answer(2, "inst,dde: gids spcs 2 6 1,endm", "0 4 4 ");
    Answer(2, "inst,dde: scrp 2 6 1 4,endm", "snde bell,endm");
    Open();
    Choose("optSourceCreatures2");
    EXPECT_EQ(ChildOf<QRadioButton>(*dialog, "optSourceCOB")->text(), Q("Agent"));
    EXPECT_EQ(ChildOf<QRadioButton>(*dialog, "optTypeCOB")->text(), Q("Agent"));
    EXPECT_EQ(ChildOf<QRadioButton>(*dialog, "optTypeRCB")->text(), Q("Remover"));
    EXPECT_EQ(Items("cboFamily"), (QStringList{Q("2"), Q("3")}));
    EXPECT_TRUE(ChildOf<QComboBox>(*dialog, "cboFamily")->isEnabled());
    EXPECT_FALSE(ChildOf<QComboBox>(*dialog, "cboGenus")->isEnabled());
    EXPECT_TRUE(ChildOf<QLineEdit>(*dialog, "txtFamily")->isHidden());

    Choose("optTypeCOB");
    Build();
    // Only the root query of the source choice was sent; a build without a picked class asks
    // nothing.
    EXPECT_EQ(sent.size(), 1u) << "nothing is built before a class is picked";

    Pick("cboFamily", "2");
    Pick("cboGenus", "6");
    EXPECT_EQ(Items("cboSpecies"), (QStringList{Q("1"), Q("9")}));
    Pick("cboSpecies", "1");
    Build();

    EXPECT_EQ(SentTexts(), (std::vector<QString>{Q("inst,dde: gids root,endm"), Q("inst,dde: gids fmly 2,endm"),
                                                Q("inst,dde: gids gnus 2 6,endm"), Q("inst,dde: gids spcs 2 6 1,endm"),
                                                ScrpRequest("2 6 1", 0), ScrpRequest("2 6 1", 4)}));
    // The species query comes at Build time; the family and genus queries were sent on the picks.
    // "1 of 2" counts the listed events.
    EXPECT_EQ(sent[3].status, Q("Getting event list for class 2 6 1..."));
    EXPECT_EQ(sent[4].status, Q("Getting script for event 2 6 1 0 (1 of 2)..."));
    EXPECT_EQ(sent[5].status, Q("Getting script for event 2 6 1 4 (2 of 2)..."));
    // A type 2 document gets a new agent for the scripts, and that agent is selected.
    ASSERT_EQ(cob.NumberOfAgents(), 1);
    EXPECT_EQ(cob.SelectedAgent(), 0);
    ASSERT_EQ(cob.nNumberOfObjectScripts(), 1);
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 6 1 4\r\nsnde bell\r\nendm");
    EXPECT_TRUE(Closed());
}

TEST_F(AutoScriptWindow, NewFamilyEmptiesTheGenusListSoNoMixedClassIsBuilt)
{
    Answer(2, "inst,dde: gids root,endm", "2 3 ");
    Answer(2, "inst,dde: gids fmly 2,endm", "6 ");
    Answer(2, "inst,dde: gids gnus 2 6,endm", "1 ");
    Open();
    Choose("optSourceCreatures2");
    Pick("cboFamily", "2");
    Pick("cboGenus", "6");
    Pick("cboSpecies", "1");
    // Family 3 has no answer, so its genus list is empty. The old species choice must not combine
    // with the new family, so Build sends nothing.
    Pick("cboFamily", "3");
    EXPECT_TRUE(Items("cboGenus").isEmpty());
    Choose("optTypeRCB");
    const std::size_t before = sent.size();
    Build();
    EXPECT_EQ(sent.size(), before);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AutoScriptWindow, NoFamiliesUnchoosesTheCreatures2Source)
{
    for (bool fails : {false, true}) {
        failing = fails;
        Open();
        Choose("optSourceCreatures2");
        EXPECT_FALSE(ChildOf<QRadioButton>(*dialog, "optSourceCreatures2")->isChecked()) << fails;
        EXPECT_EQ(Items("cboFamily").size(), 0);
        Choose("optTypeRCB");
        Build();
        // sent is not cleared between rounds, so the failing round's one root request makes the
        // total 2.
        EXPECT_EQ(sent.size(), fails ? 2u : 1u) << "no source, nothing built";
    }
}

TEST_F(AutoScriptWindow, Creatures2SourceAddsNoAgentToACreatures1Document)
{
    Answer(2, "inst,dde: gids root,endm", "2 ");
    Answer(2, "inst,dde: gids fmly 2,endm", "6 ");
    Answer(2, "inst,dde: gids gnus 2 6,endm", "1 ");
    Answer(2, "inst,dde: gids spcs 2 6 1,endm", "0 7 ");
    Open();
    Choose("optSourceCreatures2");
    Pick("cboFamily", "2");
    Pick("cboGenus", "6");
    Pick("cboSpecies", "1");
    Choose("optTypeRCB");
    Build();
    // A type 1 document gets the remover as an install script and no agent.
    EXPECT_EQ(cob.COBType(), 1);
    EXPECT_EQ(cob.NumberOfAgents(), 0);
    ASSERT_EQ(cob.nNumberOfInstallScripts(), 1);
    EXPECT_EQ(cob.aInstallScripts(0),
              "inst\r\nenum 2 6 1\r\nkill targ\r\nnext\r\nscrx 2 6 1 0\r\nscrx 2 6 1 7\r\nendm");
}

TEST_F(AutoScriptWindow, Creatures1ScriptsLandInANewAgentOfACreatures2Document)
{
    NewCreatures2Document();
    Answer(1, "inst,dde: scrp 2 6 1 9,endm", "endm");
    Open();
    Choose("optSourceCreatures1");
    SetClass("2", "6", "1");
    Choose("optTypeCOB");
    Build();
    ASSERT_EQ(cob.NumberOfAgents(), 1);
    EXPECT_EQ(cob.SelectedAgent(), 0);
    EXPECT_EQ(cob.aObjectScripts(0), "scrp 2 6 1 9\r\nendm");
    EXPECT_TRUE(Closed());
}

TEST_F(AutoScriptWindow, RemoverFromAnObjectFile)
{
    struct Case {
        std::vector<std::string> scripts;
        const char* installScript; // nullptr: none found
    };
    // In the first case, a comment line and indentation before scrp are passed over. In the
    // second, each class gets one enum loop, in first-seen order, and the scrx lines follow script
    // order. In the third, no script has a valid head: one lacks a comma, one has a non-number,
    // and one is an install script.
    const Case cases[] = {
        {{"scrp 2 6 1 0\r\nwait 10\r\nendm", "* a comment\r\n  scrp 2 6 1 4\r\nendm"},
         "inst\r\nenum 2 6 1\r\nkill targ\r\nnext\r\nscrx 2 6 1 0\r\nscrx 2 6 1 4\r\nendm"},
        {{"scrp 3 1 2 9\r\nendm", "scrp 2 6 1 0\r\nendm", "scrp 3 1 2 1\r\nendm"},
         "inst\r\nenum 3 1 2\r\nkill targ\r\nnext\r\nenum 2 6 1\r\nkill targ\r\nnext\r\n"
         "scrx 3 1 2 9\r\nscrx 2 6 1 0\r\nscrx 3 1 2 1\r\nendm"},
        {{"scrp 2 6 1 4", "scrp 2 6 x 4\r\nendm", "inst\r\nendm"}, nullptr},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        cob = document::COB();
        cob.SetCOBType(1);
        // The path is queued for the next file dialog the build opens.
        dialogs.Choose(ObjectFile(c.scripts));
        Open();
        Choose("optSourceCOB");
        // The object file source forces remover output and disables object script output.
        EXPECT_TRUE(ChildOf<QRadioButton>(*dialog, "optTypeRCB")->isChecked());
        EXPECT_FALSE(ChildOf<QRadioButton>(*dialog, "optTypeCOB")->isEnabled());
        Build();
        if (c.installScript) {
            ASSERT_EQ(cob.nNumberOfInstallScripts(), 1);
            EXPECT_EQ(cob.aInstallScripts(0), c.installScript);
            EXPECT_TRUE(boxes.Empty());
            EXPECT_TRUE(Closed());
        } else {
            EXPECT_EQ(cob.nNumberOfInstallScripts(), 0);
            ASSERT_EQ(boxes.Messages().size(), 1u);
            EXPECT_EQ(boxes.Last().text, "No valid object scripts found.");
            EXPECT_EQ(Status(), Q("Ready..."));
        }
    }
    // Only the last round's file dialog request is checked, and its settings are the same in every
    // round.
    const auto& request = dialogs.Last();
    EXPECT_EQ(request.title, "Select COB...");
    EXPECT_EQ(request.filter, "All Object Files (*.zep;*.cob;*.rcb)|*.zep;*.cob;*.rcb|ZEP Files (*.zep)|*.zep|"
                              "COB Files (*.cob)|*.cob|RCB Files (*.rcb)|*.rcb|All Files (*.*)|*.*");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.defaultExtension, "cob");
}

TEST_F(AutoScriptWindow, ObjectFileScanShowsItsProgressBelowOneHundredPerCent)
{
    document::COB source;
    source.SetCOBType(1);
    for (const char* script : {"scrp 2 6 1 0\r\nendm", "scrp 2 6 1 1\r\nendm", "scrp 2 6 1 2\r\nendm"})
        source.AddObjectScript(script);
    std::vector<QString> statuses;
    // The builder is used without the dialog, and its status callback collects the lines. With 3
    // scripts the progress is 0/3, 1/3 and 2/3, so it never shows 100%.
    scripting::AutoScriptBuilder builder(cob, Sender(), [&](const QString& text) { statuses.push_back(text); });
    ASSERT_TRUE(builder.RemoverFromObjectScripts(source));
    EXPECT_EQ(statuses, (std::vector<QString>{Q("Scanning object script 0 (0.00%)..."),
                                             Q("Scanning object script 1 (33.33%)..."),
                                             Q("Scanning object script 2 (66.67%)..."), Q("Creating script...")}));
}

TEST_F(AutoScriptWindow, CancelledFileDialogBuildsNothingWithoutAMessage)
{
    dialogs.Cancel();
    Open();
    Choose("optSourceCOB");
    Build();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(cob.nNumberOfInstallScripts(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AutoScriptWindow, Creatures2RemoverSplicesIntoTheSelectedAgentsRemover)
{
    struct Case {
        const char* remover;
        const char* result;
    };
    // In the document's multi-line form, the output joins with a line break, where the text tests
    // show a comma. A remover without endm gets a CRLF after its last line.
    const char kOutput[] = "enum 2 6 1\r\nkill targ\r\nnext\r\nscrx 2 6 1 0\r\nscrx 2 6 1 4\r\n";
    const Case cases[] = {
        {"", "inst\r\n"},
        {"inst\r\nendm", "inst\r\n"},
        {"inst\r\nkill ownr", "inst\r\nkill ownr\r\n"},
    };
    Answer(2, "inst,dde: gids root,endm", "2 ");
    Answer(2, "inst,dde: gids fmly 2,endm", "6 ");
    Answer(2, "inst,dde: gids gnus 2 6,endm", "1 ");
    Answer(2, "inst,dde: gids spcs 2 6 1,endm", "0 4 ");
    for (const auto& c : cases) {
        NewCreatures2Document();
        // The new agent's index is selected, so the remover goes into that agent.
        cob.SetSelectedAgent(cob.AddAgent());
        cob.SetsRemoverScript(c.remover);
        Open();
        Choose("optSourceCreatures2");
        Pick("cboFamily", "2");
        Pick("cboGenus", "6");
        Pick("cboSpecies", "1");
        Choose("optTypeRCB");
        Build();
        EXPECT_EQ(cob.sRemoverScript(), std::string(c.result) + kOutput + "endm") << c.remover;
        EXPECT_TRUE(Closed());
    }
}

// A type 2 document with the object source reads the selected agent's own event scripts and opens
// no file dialog.
TEST_F(AutoScriptWindow, AgentRemoverOfACreatures2DocumentReadsItsOwnEventScripts)
{
    NewCreatures2Document();
    cob.SetSelectedAgent(cob.AddAgent());
    cob.AddObjectScript("scrp 2 6 1 0\r\nendm");
    Open();
    Choose("optSourceCOB");
    Build();
    EXPECT_TRUE(dialogs.Requests().empty()) << "the document is its own source";
    EXPECT_EQ(cob.sRemoverScript(), "inst\r\nenum 2 6 1\r\nkill targ\r\nnext\r\nscrx 2 6 1 0\r\nendm");
}

TEST_F(AutoScriptWindow, ClassBoxesTakeDigitsOnlyAndBuildNeedsClassNumbers)
{
    Open();
    Choose("optSourceCreatures1");
    Choose("optTypeCOB");
    auto* family = ChildOf<QLineEdit>(*dialog, "txtFamily");
    family->clear();
    // The validator drops each refused keystroke, so "1a-2 " types as "12".
    QTest::keyClicks(family, Q("1a-2 "));
    EXPECT_EQ(family->text(), Q("12"));
    family->clear();
    QApplication::clipboard()->setText(Q("3x"));
    // A paste with any non-digit is refused as a whole.
    family->paste();
    EXPECT_EQ(family->text(), Q(""));

    // Each set leaves one box empty.
    for (const auto& boxesText : {std::vector<const char*>{"", "6", "1"}, {"2", "", "1"}, {"2", "6", ""}}) {
        SetClass(boxesText[0], boxesText[1], boxesText[2]);
        Build();
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(boxes.Empty()) << "an empty box builds nothing, silently";
}

TEST_F(AutoScriptWindow, LeadingZerosAreTheNumberAndAValueOutOfRangeIsNamedAndFocused)
{
    struct Case {
        std::vector<const char*> classBoxes;
        const char* refusal; // empty: the scan runs
        const char* focused;
    };
    // Leading zeros do not change the value, so 0002 and 0255 pass. Each out-of-range box is named
    // in the message and gets the focus.
    const Case cases[] = {
        {{"0002", "006", "1"}, "", ""},
        {{"0255", "0", "00000000000000000001"}, "", ""},
        {{"300", "6", "1"}, "The Family number must be from 0 to 255.", "txtFamily"},
        {{"2", "0256", "1"}, "The Genus number must be from 0 to 255.", "txtGenus"},
        {{"2", "6", "99999999999999999999"}, "The Species number must be from 0 to 255.", "txtSpecies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classBoxes[0] + std::string(" ") + c.classBoxes[1] + " " + c.classBoxes[2]);
        // The previous case's dialog is destroyed first, so its focus and choices do not carry
        // over.
        dialog.reset();
        sent.clear();
        boxes.Clear();
        Open();
        Choose("optSourceCreatures1");
        Choose("optTypeRCB");
        SetClass(c.classBoxes[0], c.classBoxes[1], c.classBoxes[2]);
        Build();
        if (*c.refusal == 0) {
            ASSERT_EQ(sent.size(), 73u);
            // Validation does not normalise the text; the boxes go into the requests exactly as
            // typed.
            EXPECT_EQ(sent[0].macro, QStringLiteral("inst,dde: scrp %1 %2 %3 0,endm")
                                         .arg(Q(c.classBoxes[0]), Q(c.classBoxes[1]), Q(c.classBoxes[2])))
                << "the class goes out as typed";
            continue;
        }
        EXPECT_TRUE(sent.empty());
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, c.refusal);
        EXPECT_EQ(boxes.Last().icon, MessageIcon::Exclamation);
        EXPECT_EQ(dialog->focusWidget(), ChildOf<QWidget>(*dialog, c.focused));
        EXPECT_FALSE(dialog->isHidden()) << "the dialog stays open for the correction";
    }
}

// The object file source and object script output exclude each other: choosing either one disables
// the other until a different choice is made.
TEST_F(AutoScriptWindow, ObjectScriptOutputCanBeChosenAgainAfterTheObjectFileSource)
{
    Open();
    Choose("optSourceCOB");
    EXPECT_FALSE(ChildOf<QRadioButton>(*dialog, "optTypeCOB")->isEnabled());
    Choose("optSourceCreatures1");
    EXPECT_TRUE(ChildOf<QRadioButton>(*dialog, "optTypeCOB")->isEnabled());
    Choose("optTypeCOB");
    EXPECT_TRUE(ChildOf<QRadioButton>(*dialog, "optTypeCOB")->isChecked());
    EXPECT_FALSE(ChildOf<QRadioButton>(*dialog, "optSourceCOB")->isEnabled());
    Choose("optTypeRCB");
    EXPECT_TRUE(ChildOf<QRadioButton>(*dialog, "optSourceCOB")->isEnabled());
}

} // namespace
} // namespace autoscripttest

namespace autoscripttest {
namespace {

TEST_F(AutoScriptWindow, EveryCaptionHasRoomAtTheDesktopFont)
{
    Answer(2, "inst,dde: gids root,endm", "2 ");
    Open();
    Choose("optSourceCreatures2");
    // Lets the layout settle after the family list has been filled.
    QApplication::processEvents();
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // Only visible, named controls are checked against their size hint and the dialog's
        // bounds.
        if (!control->isVisible() || control->objectName().isEmpty())
            continue;
        EXPECT_GE(control->width(), control->sizeHint().width()) << control->objectName().toStdString();
        EXPECT_TRUE(dialog->rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    const QImage shot = dialog->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    testsupport::SaveShotIfAsked(shot, "autoscript.png");
}

} // namespace
// Shows that one build stops keeping scripts at kMostKeptScriptBytes. The species reply lists all
// 256 events, and each script reply is 1048576 "a" characters plus ",endm". Three such scripts fit
// within the 4 MiB limit; the fourth would pass it. The build then stops without another request,
// keeps the three, and says so in one message.
TEST_F(AutoScriptWindow, APeerThatFloodsEveryQueryIsStoppedAtWhatOneBuildKeeps)
{
    // Every event 0-255 listed, and every script a mebibyte long.
    QString everyEvent;
    for (int event = 0; event <= 255; ++event)
        everyEvent += QString::number(event) + u' ';
    const QString mebibyte = QString(1024 * 1024, u'a') + QStringLiteral(",endm");
    Answer(2, "inst,dde: gids root,endm", "2 ");
    Answer(2, "inst,dde: gids fmly 2,endm", "6 ");
    Answer(2, "inst,dde: gids gnus 2 6,endm", "1 ");
    // Set directly, since the fixture's Answer only takes C strings.
    replies[{2, Q("inst,dde: gids spcs 2 6 1,endm")}] = everyEvent;
    for (int event = 0; event <= 255; ++event)
        replies[{2, ScrpRequest("2 6 1", event)}] = mebibyte;
    NewCreatures2Document();
    Open();
    Choose("optSourceCreatures2");
    Pick("cboFamily", "2");
    Pick("cboGenus", "6");
    Pick("cboSpecies", "1");
    Choose("optTypeCOB");
    // The requests from the picks are dropped, so sent holds only the build's: one species query,
    // then four scrp requests.
    sent.clear();
    Build();

    // Three scripts fit into the 4 MiB of one build; the fourth is refused and nothing more is asked.
    ASSERT_EQ(sent.size(), 1u + 4u);
    EXPECT_EQ(sent[1].status, Q("Getting script for event 2 6 1 0 (1 of 256)..."));
    EXPECT_EQ(sent[4].status, Q("Getting script for event 2 6 1 3 (4 of 256)..."));
    ASSERT_EQ(cob.nNumberOfObjectScripts(), 3);
    std::size_t kept = 0;
    for (int i = 0; i < 3; ++i)
        kept += cob.aObjectScripts(i)->size();
    EXPECT_LE(kept, scripting::AutoScriptBuilder::kMostKeptScriptBytes);
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "AutoScript stopped at event 2 6 1 3: one build keeps at most 4 MiB of scripts, and "
                                 "this script would go past that. The 3 scripts found before it were added.");
    EXPECT_EQ(boxes.Last().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(cob.bChanged());
    EXPECT_TRUE(Closed()) << "what was found is kept, as after any build";
}

} // namespace autoscripttest
