/*
 * Drives the whole script editor through EditScript. Each case arms a WhenModal action and opens
 * the editor on a script held with CRLF line ends. It then acts through the box, menu actions and
 * keys, and checks the stored script, EditScript's result and the boxes shown. Saving turns the
 * lines back into CRLF text and splits a script typed in the comma-joined one-line form. It
 * refuses characters the file cannot hold and commas or brackets the script cannot keep, leaving
 * the window open with the offending text selected. The fixture's settings, games and help file go
 * into every editor it opens, so later edits in a test see what earlier ones stored.
 */
#include "core/document/script_forms.h"
#include "scripting/script_editor/edit_script.h"
#include "scripting/script_editor/frm_attributes.h"
#include "scripting/script_editor/frm_behaviour.h"
#include "scripting/script_editor/frm_class.h"
#include "scripting/script_editor/frm_script_editor.h"
#include "scripting/script_editor/frm_script_editor_options.h"
#include "scripting/script_editor/frm_stim.h"

#include "modal_windows.h"
#include "message_recorder.h"
#include "platform/qt/help_viewer.h"
#include "test_sandbox.h"
#include "window_child.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace scripting;
using platform::MessageAnswer;
using testsupport::ChildOf;
using testsupport::WhenModal;

namespace {

class ScriptEditor : public testing::Test {
protected:
    // Shows an owner window at a known place, so the editor's centring on it can be measured.
    ScriptEditor()
    {
        owner.setGeometry(100, 80, 800, 600);
        owner.show();
    }

    // cobType 2 is the default. Passing 1 gives a document for which the behaviour insert is off.
    ScriptEditorContext Context(int32_t cobType = 2)
    {
        return {&owner, settings, cobType, helpFile, games};
    }

    // Looks a child up by object name, so a renamed widget or action fails the lookup rather than
    // the check.
    static QPlainTextEdit* Box(QWidget* editor) { return ChildOf<QPlainTextEdit>(editor, "txtScript"); }
    static QAction* Action(QWidget* editor, const char* name) { return ChildOf<QAction>(editor, name); }

    // Edits script in a new editor window, acting on it once it is up.
    bool Edit(std::string& script, std::function<void(frmScriptEditor*)> act, int32_t cobType = 2)
    {
        // The action must be armed before EditScript, which returns only once the editor has
        // closed. The result is true only when the script was saved.
        WhenModal<frmScriptEditor>(std::move(act));
        return EditScript(Context(cobType), QStringLiteral("Install Script"), script);
    }

    static void Select(QPlainTextEdit* box, int start, int end)
    {
        // Setting the anchor at start and then moving with KeepAnchor leaves the caret at end,
        // selecting from start to end.
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }

    QWidget owner;
    ScriptEditorSettings settings;
    GameInstallations games;
    QString helpFile;
    platform::MessageRecorder boxes;
};

TEST_F(ScriptEditor, CloseWithoutAChangeAsksNothing)
{
    // The script is stored with CRLF and shown with LF. Closing without a change returns false,
    // asks nothing and leaves the script as it was.
    std::string script = "inst\r\nendm";
    EXPECT_FALSE(Edit(script, [](frmScriptEditor* e) {
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Install Script"));
        EXPECT_EQ(Box(e)->toPlainText(), QStringLiteral("inst\nendm"));
        Action(e, "mnuClose")->trigger();
    }));
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(script, "inst\r\nendm");

    // Save and Close returns true even when nothing was changed, and the stored text keeps its
    // CRLF ends.
    EXPECT_TRUE(Edit(script, [](frmScriptEditor* e) { Action(e, "mnuSaveAndClose")->trigger(); }));
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(script, "inst\r\nendm");
}

TEST_F(ScriptEditor, AChangedScriptAsksOnClose)
{
    struct Case {
        MessageAnswer answer;
        bool result;
        std::string script;
    };
    // Yes stores the edited text with CRLF and é as the single byte E9. No returns false and keeps
    // "inst". Either way, exactly one Yes/No/Cancel question is asked.
    for (const Case& c : {Case{MessageAnswer::Yes, true, "inst\r\nendm\r\n\xe9"}, Case{MessageAnswer::No, false, "inst"}}) {
        boxes.Clear();
        boxes.Answer(c.answer);
        std::string script = "inst";
        EXPECT_EQ(Edit(script, [](frmScriptEditor* e) {
            Box(e)->moveCursor(QTextCursor::End);
            Box(e)->insertPlainText(QStringLiteral(u"\nendm\né"));
            e->close();
        }), c.result);
        EXPECT_EQ(script, c.script);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, "Save changes to this script?");
        EXPECT_EQ(boxes.Last().icon, platform::MessageIcon::Question);
        EXPECT_EQ(boxes.Last().buttons, platform::MessageButtons::YesNoCancel);
    }
}

TEST_F(ScriptEditor, CancelKeepsTheWindowAndTheText)
{
    // Answers are used in the order given: Cancel for the question Escape raises, which keeps the
    // window and the text, then No for the one Close raises.
    boxes.Answer(MessageAnswer::Cancel);
    boxes.Answer(MessageAnswer::No);
    std::string script;
    EXPECT_FALSE(Edit(script, [](frmScriptEditor* e) {
        QTest::keyClicks(Box(e), QStringLiteral("setv"));
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(Box(e)->toPlainText(), QStringLiteral("setv"));
        Action(e, "mnuClose")->trigger();
        EXPECT_FALSE(e->isVisible());
    }));
    EXPECT_EQ(boxes.Messages().size(), 2u);
}

TEST_F(ScriptEditor, TabIndentsAndShiftTabOutdentsTheSelectedLines)
{
    std::string script = "inst\r\nsetv\r\nendm";
    EXPECT_TRUE(Edit(script, [](frmScriptEditor* e) {
        QPlainTextEdit* box = Box(e);
        // Positions 6 to 8 lie inside "setv", yet the whole line is indented and left selected,
        // its block separator included, so a further Tab or Shift+Tab acts on whole lines.
        Select(box, 6, 8);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("inst\n\tsetv\nendm"));
        EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral(u"\tsetv\u2029"));
        // All 15 characters cover the three lines, now holding one, two and one tabs. One Tab and
        // two Shift+Tabs bring each back to none.
        Select(box, 0, 15);
        QTest::keyClick(box, Qt::Key_Tab);
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("inst\nsetv\nendm"));
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("inst\nsetv\nendm\t")) << "nothing selected: a tab is typed";
        Action(e, "mnuSaveAndClose")->trigger();
    }));
    EXPECT_EQ(script, "inst\r\nsetv\r\nendm\t");
}

TEST_F(ScriptEditor, EnterKeepsTheLinesLeadingTabs)
{
    std::string script = "\t\tsetv";
    EXPECT_TRUE(Edit(script, [](frmScriptEditor* e) {
        QPlainTextEdit* box = Box(e);
        box->moveCursor(QTextCursor::End);
        // Return copies the two leading tabs of "\t\tsetv" onto the new line. Shift+Return starts
        // "x" with none, and Ctrl+A then selects the whole text.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("endm"));
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->textCursor().selectedText().size(), box->toPlainText().size());
        Action(e, "mnuSaveAndClose")->trigger();
    }));
    EXPECT_EQ(script, "\t\tsetv\r\n\t\tendm\r\nx");
}

TEST_F(ScriptEditor, F1LooksUpTheWordAtTheCaret)
{
    // The help file is written so that F1 has a page to open. The opener records URLs instead of
    // opening them, and it is cleared after the edit so later tests are not affected.
    helpFile = QString::fromStdString(testsupport::WriteSandboxFile("Zephyd.html", "<html></html>"));
    QList<QUrl> opened;
    platform::SetHelpUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    std::string script = "new, lnum";
    EXPECT_FALSE(Edit(script, [](frmScriptEditor* e) {
        Box(e)->moveCursor(QTextCursor::End);
        // The caret stands just after "lnum", so that word, and not "new" before the comma,
        // becomes the URL's fragment. Nothing is changed, so closing asks nothing.
        QTest::keyClick(Box(e), Qt::Key_F1);
        e->close();
    }));
    platform::SetHelpUrlOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().fragment(), QStringLiteral("lnum"));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ScriptEditor, InsertsTheDialogsResultsAtTheCaret)
{
    std::string script = "setv obv0 X";
    EXPECT_TRUE(Edit(script, [](frmScriptEditor* e) {
        QPlainTextEdit* box = Box(e);
        // Positions 10 to 11 select "X", which the class number 33947904 replaces. The behaviour
        // insert then adds "3 17" after the typed space, and the attributes dialog, left with
        // Escape, adds nothing.
        Select(box, 10, 11);
        WhenModal<frmClass>([](frmClass* d) {
            ChildOf<QLineEdit>(d, "txtFamilyNumber")->setText(QStringLiteral("2"));
            ChildOf<QLineEdit>(d, "txtGenusNumber")->setText(QStringLiteral("6"));
            ChildOf<QLineEdit>(d, "txtSpeciesNumber")->setText(QStringLiteral("1"));
            QTest::mouseClick(ChildOf<QPushButton>(d, "cmdInsertClass"), Qt::LeftButton);
        });
        Action(e, "mnuClass")->trigger();
        box->insertPlainText(QStringLiteral(" "));
        WhenModal<frmBehaviour>([](frmBehaviour* d) {
            QTest::mouseClick(ChildOf<QAbstractButton>(d, "optClicks3"), Qt::LeftButton);
            QTest::mouseClick(ChildOf<QAbstractButton>(d, "chkTouch0"), Qt::LeftButton);
            QTest::mouseClick(ChildOf<QAbstractButton>(d, "chkTouch4"), Qt::LeftButton);
            QTest::mouseClick(ChildOf<QPushButton>(d, "cmdInsert"), Qt::LeftButton);
        });
        Action(e, "mnuBehaviour")->trigger();
        WhenModal<frmAttributes>([](frmAttributes* d) { QTest::keyClick(d, Qt::Key_Escape); });
        Action(e, "mnuAttributes")->trigger();
        Action(e, "mnuSaveAndClose")->trigger();
    }));
    EXPECT_EQ(script, "setv obv0 33947904 3 17");
}

TEST_F(ScriptEditor, ACharacterTheFileCannotHoldKeepsTheScriptOpenForCorrection)
{
    // The typed name holds characters the file cannot hold. The sign after it is one the file can
    // hold.
    const QString typed = QString::fromUtf8("sets name \"\xc5\x81\xc3\xb3" "d\xc5\xba\" \xe2\x82\xac");
    std::string script = "inst";
    EXPECT_TRUE(Edit(script, [this, typed](frmScriptEditor* e) {
        QPlainTextEdit* box = Box(e);
        box->setPlainText(typed);
        Action(e, "mnuSaveAndClose")->trigger();
        ASSERT_EQ(boxes.Messages().size(), 1u);
        // The refusal quotes the first character the file cannot hold with its code point, and
        // selects it in the box.
        EXPECT_NE(boxes.Last().text.find("\"\xc5\x81\" (U+0141)"), std::string::npos) << boxes.Last().text;
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(box->toPlainText(), typed);
        EXPECT_EQ(box->textCursor().selectedText(), QString::fromUtf8("\xc5\x81"));

        // Yes to the closing question is refused the same way.
        boxes.Answer(MessageAnswer::Yes);
        e->close();
        // The closing question is answered Yes, and the same refusal follows it, so three boxes in
        // all and the window stays.
        ASSERT_EQ(boxes.Messages().size(), 3u);
        EXPECT_EQ(boxes.Messages()[1].text, "Save changes to this script?");
        EXPECT_EQ(boxes.Last().text, boxes.Messages()[0].text);
        EXPECT_TRUE(e->isVisible());

        // An insert result that the file cannot hold is not typed in.
        box->setPlainText(QStringLiteral("sets name \"Lodz\" "));
        box->moveCursor(QTextCursor::End);
        WhenModal<frmStim>([](frmStim* d) {
            // The stim target carries the same kind of character, so the inserted command is
            // refused with the same box and the text stays as it was.
            ChildOf<QComboBox>(d, "cboTarget")->setEditText(QString::fromUtf8("\xc5\x81\xc3\xb3" "d\xc5\xba"));
            QTest::mouseClick(ChildOf<QPushButton>(d, "cmdInsert"), Qt::LeftButton);
        });
        Action(e, "mnuStim")->trigger();
        ASSERT_EQ(boxes.Messages().size(), 4u);
        EXPECT_EQ(boxes.Last().text, boxes.Messages()[0].text);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("sets name \"Lodz\" "));

        box->insertPlainText(QString::fromUtf8("\xe2\x82\xac"));
        Action(e, "mnuSaveAndClose")->trigger();
    }));
    // The sign typed last is stored as the single byte 80, the same byte the chemical list test
    // reads.
    EXPECT_EQ(script, "sets name \"Lodz\" \x80");
}

TEST_F(ScriptEditor, AScriptPastedInTheOneLineFormIsSavedOneCommandALine)
{
    std::string script;
    EXPECT_TRUE(Edit(script, [](frmScriptEditor* e) {
        // The one-line form joins commands with commas. Ctrl+V pastes it, and saving splits it
        // into one command a line with no box.
        QApplication::clipboard()->setText(QStringLiteral("scrp 2 4 9 1,snde chmp,endm"));
        QTest::keyClick(Box(e), Qt::Key_V, Qt::ControlModifier);
        Action(e, "mnuSaveAndClose")->trigger();
    }));
    EXPECT_EQ(script, "scrp 2 4 9 1\r\nsnde chmp\r\nendm");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ScriptEditor, ACommaInACommandKeepsTheScriptOpenNamingItsLine)
{
    const char* const refusal = "Line 2 holds a comma, which the script cannot keep: the games' files end each command "
                                "with a comma. Put each command on a line of its own.";
    std::string script = "inst\r\nendm";
    EXPECT_TRUE(Edit(script, [this, refusal](frmScriptEditor* e) {
        QPlainTextEdit* box = Box(e);
        const QString typed = QStringLiteral("inst\nsndc [carrot, eaten], wait 5\nendm");
        box->setPlainText(typed);
        Action(e, "mnuSaveAndClose")->trigger();
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Last().text, refusal);
        EXPECT_EQ(boxes.Last().title, "Zephyd");
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(box->toPlainText(), typed);
        EXPECT_EQ(box->textCursor().selectionStart(), 25);
        EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral(","));

        // Yes to the closing question is refused the same way.
        boxes.Answer(MessageAnswer::Yes);
        e->close();
        ASSERT_EQ(boxes.Messages().size(), 3u);
        EXPECT_EQ(boxes.Last().text, refusal);
        EXPECT_TRUE(e->isVisible());

        // A comment goes whole from the stored script, its commas with it.
        box->setPlainText(QStringLiteral("inst * eats, then sleeps\nsndc [carrot eaten]\nendm"));
        Action(e, "mnuSaveAndClose")->trigger();
    }));
    EXPECT_EQ(script, "inst * eats, then sleeps\r\nsndc [carrot eaten]\r\nendm");
    // No new box was shown for the accepted script, so the count stays at the three from the
    // refusals.
    EXPECT_EQ(boxes.Messages().size(), 3u);
}

// One rule for a script of one line and one of several: a comma in a comment
// stays in the comment, one in square brackets in its argument; only a comma
// elsewhere ends a command, splitting a script typed on one line and refused
// in a script of several lines. On one line a comment runs to the end of the
// text, so a comma in it, which would swallow the commands after it, is
// refused there, naming the line and selecting that comma.
TEST_F(ScriptEditor, CommasInCommentsAndBracketsAreKeptInEitherForm)
{
    struct Case {
        const char* typed;
        const char* stored; // nullptr: refused
        const char* sent;
        int refusedLine;
        int selected; // where the refused comma stands
    };
    // Each case gives the stored form and what UnformatScript sends, or, where refused, the line
    // named and where the selected comma stands. In "inst,setv obv0 1 * counter, ..." that comma
    // stands at 5 + 12 + 9 = 26.
    const Case cases[] = {
        {"setv obv0 1 * counter starts at 1", "setv obv0 1 * counter starts at 1", "setv obv0 1", 0, 0},
        {"inst,setv obv0 1 * counter starts at 1", "inst\r\nsetv obv0 1 * counter starts at 1", "inst,setv obv0 1", 0,
         0},
        {"inst,setv obv0 1 * counter, starts at 1,endm", nullptr, nullptr, 1, 26},
        {"inst,setv obv0 1 * counter, starts at 1", nullptr, nullptr, 1, 26},
        {"setv obv0 1 * counter, starts at 1", nullptr, nullptr, 1, 21},
        {"* note, later", nullptr, nullptr, 1, 6},
        {"dde: putv [Hello, world]", "dde: putv [Hello, world]", "dde: putv [Hello, world]", 0, 0},
        {"inst,dde: putv [Hello, world],endm", "inst\r\ndde: putv [Hello, world]\r\nendm",
         "inst,dde: putv [Hello, world],endm", 0, 0},
        {"inst\ndde: putv [Hello, world]\nendm", "inst\r\ndde: putv [Hello, world]\r\nendm",
         "inst,dde: putv [Hello, world],endm", 0, 0},
        {"inst\nsetv obv0 1 * counter, starts at 1\nendm", "inst\r\nsetv obv0 1 * counter, starts at 1\r\nendm",
         "inst,setv obv0 1,endm", 0, 0},
        {"inst\ndde: putv [Hello], world\nendm", nullptr, nullptr, 2, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        std::string script = "inst\r\nendm";
        int selected = -1;
        // A refused case leaves the editor open, so the box is emptied and saved again to let Edit
        // return. That is why stored is not checked in those cases.
        const bool stored = Edit(script, [c, &selected](frmScriptEditor* e) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            // Ctrl+A then Ctrl+V replaces the whole text, pasting it in one edit as a user would.
            QTest::keyClick(Box(e), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Box(e), Qt::Key_V, Qt::ControlModifier);
            Action(e, "mnuSaveAndClose")->trigger();
            if (e->isVisible()) {
                EXPECT_EQ(Box(e)->toPlainText(), QString::fromLatin1(c.typed));
                EXPECT_EQ(Box(e)->textCursor().selectedText(), QStringLiteral(","));
                selected = Box(e)->textCursor().selectionStart();
                Box(e)->clear();
                Action(e, "mnuSaveAndClose")->trigger();
            }
        });
        if (c.stored == nullptr) {
            ASSERT_EQ(boxes.Messages().size(), 1u);
            EXPECT_EQ(boxes.Last().text.rfind("Line " + std::to_string(c.refusedLine) + " holds a comma", 0), 0u)
                << boxes.Last().text;
            EXPECT_EQ(selected, c.selected);
            continue;
        }
        EXPECT_TRUE(stored);
        EXPECT_TRUE(boxes.Empty());
        EXPECT_EQ(script, c.stored);
        // UnformatScript gives what is sent: the commands joined by commas, with comments dropped,
        // as the sent column shows.
        EXPECT_EQ(document::UnformatScript(script), c.sent);
    }
}

// Inside square brackets a comma is text, and the first "]" closes them: a
// "[" that its line leaves open, which would make text of every comma after
// it, and a "[" inside brackets are refused, naming the line and selecting
// the "[", before any comma is looked at.
TEST_F(ScriptEditor, BracketsTheScriptCannotKeepAreRefusedNamingTheLine)
{
    const std::string unclosed = "opens a \"[\" that it does not close, which the script cannot keep: every comma "
                                 "after it would be text of the command. Close the text with \"]\" on the same line.";
    const std::string inside = "holds a \"[\" inside square brackets, which the script cannot keep: the first \"]\" "
                               "closes the text, so what follows it is no longer text. Take out the inner \"[\".";
    struct Case {
        std::vector<const char*> lines; // typed, each followed by Enter but the last
        std::string refusal;
        int selected; // where the refused "[" stands
    };
    const Case cases[] = {
        {{"inst", "dde: putv [unclosed, text", "setv va00 1", "endm"}, "Line 2 " + unclosed, 15},
        {{"inst", "setv [a [b, c] d, e]", "endm"}, "Line 2 " + inside, 13},
        {{"inst,dde: putv [a, b,endm"}, "Line 1 " + unclosed, 15},
        {{"inst * [a note", "sndc [a, b", "endm"}, "Line 2 " + unclosed, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        boxes.Clear();
        std::string script;
        const bool stored = Edit(script, [this, &c](frmScriptEditor* e) {
            QPlainTextEdit* box = Box(e);
            // Typing through keys instead of setPlainText runs the Enter handling too. It copies
            // no tabs here, since no line starts with one.
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClicks(box, QString::fromLatin1(c.lines[i]));
            }
            const QString typed = box->toPlainText();
            Action(e, "mnuSaveAndClose")->trigger();
            ASSERT_EQ(boxes.Messages().size(), 1u);
            EXPECT_EQ(boxes.Last().text, c.refusal);
            EXPECT_EQ(boxes.Last().title, "Zephyd");
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(box->toPlainText(), typed);
            EXPECT_EQ(box->textCursor().selectionStart(), c.selected);
            EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("["));

            // Yes to the closing question is refused the same way.
            boxes.Answer(MessageAnswer::Yes);
            e->close();
            ASSERT_EQ(boxes.Messages().size(), 3u);
            EXPECT_EQ(boxes.Last().text, c.refusal);
            EXPECT_TRUE(e->isVisible());

            // A closed bracket with its comma inside is accepted, and this save ends the edit.
            box->setPlainText(QStringLiteral("inst\ndde: putv [closed, text]\nendm"));
            Action(e, "mnuSaveAndClose")->trigger();
        });
        EXPECT_TRUE(stored);
        EXPECT_EQ(script, "inst\r\ndde: putv [closed, text]\r\nendm");
        EXPECT_EQ(boxes.Messages().size(), 3u);
    }
}

TEST_F(ScriptEditor, BehaviourIsForCreatures2DocumentsOnly)
{
    std::string script;
    // With cobType 1 the behaviour action is disabled. Neither triggering it nor Ctrl+B opens a
    // dialog, so the editor stays the active modal window and the box stays empty.
    EXPECT_FALSE(Edit(script, [](frmScriptEditor* e) {
        QAction* behaviour = Action(e, "mnuBehaviour");
        EXPECT_FALSE(behaviour->isEnabled());
        behaviour->trigger();
        QTest::keyClick(Box(e), Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(QApplication::activeModalWidget(), e);
        EXPECT_EQ(Box(e)->toPlainText(), QString());
        e->close();
    }, 1));
}

TEST_F(ScriptEditor, PlacementIsStoredAndRestored)
{
    std::string script;
    Edit(script, [this](frmScriptEditor* e) {
        // The frame is not known before the window is shown, so it may push it a few pixels.
        const QPoint centre = e->frameGeometry().center() - owner.frameGeometry().center();
        EXPECT_LE(centre.manhattanLength(), 8) << "centred on the main window";
        e->move(30, 40);
        e->resize(500, 400);
        e->close();
    });
    // At 15 twips a pixel, 30, 40, 500 and 400 pixels are stored as 450, 600, 7500 and 6000.
    EXPECT_EQ(settings.ScriptEditorLeft, 30 * 15);
    EXPECT_EQ(settings.ScriptEditorTop, 40 * 15);
    EXPECT_EQ(settings.ScriptEditorWidth, 500 * 15);
    EXPECT_EQ(settings.ScriptEditorHeight, 400 * 15);
    EXPECT_FALSE(settings.ScriptEditorMaximised);

    Edit(script, [](frmScriptEditor* e) {
        // The stored place is restored exactly, since it lies on the screen and has a size.
        EXPECT_EQ(e->pos(), QPoint(30, 40));
        EXPECT_EQ(e->size(), QSize(500, 400));
        e->close();
    });

    // With the maximised flag set, the editor opens maximised, and closing it keeps the flag.
    settings.ScriptEditorMaximised = true;
    Edit(script, [](frmScriptEditor* e) {
        EXPECT_TRUE(e->isMaximized());
        e->close();
    });
    EXPECT_TRUE(settings.ScriptEditorMaximised);
}

TEST_F(ScriptEditor, OptionsChangeTheSettingsOnlyOnOK)
{
    // A tab size of 40 reads back as 32. That clamped value is what stays after the options dialog
    // is closed without OK.
    settings.ScriptEditorTabSize = 40;
    std::string script;
    Edit(script, [](frmScriptEditor* e) {
        WhenModal<frmScriptEditorOptions>([](frmScriptEditorOptions* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Script Editor Options"));
            EXPECT_EQ(ChildOf<QSpinBox>(d, "txtTabSize")->value(), 32) << "read back within 1-32";
            ChildOf<QSpinBox>(d, "txtTabSize")->setValue(2);
            d->close();
        });
        Action(e, "mnuOptions")->trigger();
        e->close();
    });
    EXPECT_EQ(settings.ScriptEditorTabSize, 32);

    Edit(script, [](frmScriptEditor* e) {
        WhenModal<frmScriptEditorOptions>([](frmScriptEditorOptions* d) {
            auto* sizes = ChildOf<QComboBox>(d, "cboSize");
            // Nine sizes are offered, with 24 last, and 9 is selected at first. OK applies the new
            // size to the box at once and stores both values.
            ASSERT_EQ(sizes->count(), 9);
            EXPECT_EQ(sizes->currentText(), QStringLiteral("9"));
            EXPECT_EQ(sizes->itemText(8), QStringLiteral("24"));
            sizes->setCurrentText(QStringLiteral("14"));
            ChildOf<QSpinBox>(d, "txtTabSize")->setValue(8);
            QTest::mouseClick(ChildOf<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        Action(e, "mnuOptions")->trigger();
        EXPECT_EQ(Box(e)->font().pointSize(), 14);
        e->close();
    });
    EXPECT_EQ(settings.ScriptEditorTabSize, 8);
    EXPECT_EQ(settings.ScriptEditorFontSize, 14);
    EXPECT_EQ(settings.ScriptEditorFontName, QStringLiteral("Courier New")) << "a font not offered stays";
    EXPECT_TRUE(boxes.Empty()) << "the options change no script";
}

TEST_F(ScriptEditor, AStoredFontThatIsNotInstalledGivesWayToTheFixedFontUntilAnotherIsChosen)
{
    // fixed is the family the system's fixed font resolves to. other is any installed family that
    // differs from it, so that choosing it is a real change.
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    QString other;
    for (const QString& family : QFontDatabase::families()) {
        if (family != fixed)
            other = family;
    }
    ASSERT_FALSE(other.isEmpty());
    const QString missing = QStringLiteral("No Such Font For Scripts");
    // The name is not installed, so the editor shows the fixed font in its place and offers it in
    // the list. OK without a font change still keeps the stored name.
    settings.ScriptEditorFontName = missing;
    std::string script;
    Edit(script, [&](frmScriptEditor* e) {
        EXPECT_EQ(Box(e)->font().family(), fixed);
        WhenModal<frmScriptEditorOptions>([&](frmScriptEditorOptions* d) {
            EXPECT_EQ(ChildOf<QComboBox>(d, "cboFont")->currentText(), fixed);
            ChildOf<QSpinBox>(d, "txtTabSize")->setValue(6);
            QTest::mouseClick(ChildOf<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        Action(e, "mnuOptions")->trigger();
        EXPECT_EQ(Box(e)->font().family(), fixed);
        e->close();
    });
    EXPECT_EQ(settings.ScriptEditorTabSize, 6);
    EXPECT_EQ(settings.ScriptEditorFontName, missing) << "kept while the user has chosen no other font";

    Edit(script, [&](frmScriptEditor* e) {
        WhenModal<frmScriptEditorOptions>([&](frmScriptEditorOptions* d) {
            // Choosing an installed family applies it to the box at once, and OK stores its name
            // over the missing one.
            ChildOf<QComboBox>(d, "cboFont")->setCurrentText(other);
            QTest::mouseClick(ChildOf<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        });
        Action(e, "mnuOptions")->trigger();
        EXPECT_EQ(Box(e)->font().family(), other);
        e->close();
    });
    EXPECT_EQ(settings.ScriptEditorFontName, other);

    Edit(script, [&](frmScriptEditor* e) {
        EXPECT_EQ(Box(e)->font().family(), other) << "an installed font is used as stored";
        e->close();
    });
}

} // namespace
