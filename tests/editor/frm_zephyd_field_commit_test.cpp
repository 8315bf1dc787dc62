// The fields of the main window as a user edits them: what reaches the
// document when the focus leaves a field, and what is refused.
#include "zephyd_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using testsupport::ZephydWindow;

// Leaves the field with the focus as a user does.
void LeaveByTab(ZephydWindow&)
{
    // Tab moves the focus to the next field, and leaving the edited field makes it commit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// A click on the description's viewport moves the focus into that text edit, the other way a user
// leaves a field.
void LeaveByClickingTheDescription(ZephydWindow& w)
{
    QTest::mouseClick(w.v().txtDescription->viewport(), Qt::LeftButton);
}

TEST(FrmZephydFieldCommit, ARenamedAgentIsCommittedOnLeavingTheNameBox)
{
    // One file serves both ways; it is rewritten at the end of each pass, so every pass starts
    // from the names First and Second.
    const std::string file = testsupport::WriteCreatures2File("rename.cob", {"First", "Second"});
    const std::pair<const char*, void (*)(ZephydWindow&)> ways[] = {{"Tab", LeaveByTab},
                                                                  {"a click elsewhere", LeaveByClickingTheDescription}};
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        ZephydWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.Open(file);
        // Opening a file puts the focus in the agent-name combo, and the typing below relies on
        // that.
        ASSERT_EQ(QApplication::focusWidget(), w.v().cboAgentName);
        // Ctrl+A selects the current name, so the typed text replaces it instead of adding to it.
        QTest::keyClick(w.v().cboAgentName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.v().cboAgentName, QStringLiteral("Red Ball"));
        leave(w);
        EXPECT_NE(QApplication::focusWidget(), w.v().cboAgentName);

        EXPECT_EQ(w.cob().AgentName(0), "Red Ball");
        EXPECT_EQ(w.v().cboAgentName->itemText(0).toStdString(), "Red Ball");
        EXPECT_TRUE(w.cob().bChanged());
        // The asterisk in the title marks the change as not yet saved.
        EXPECT_EQ(w.window.windowTitle().toStdString(), "Zephyd - [rename.cob*]");
        w.window.mnuFileSave()->trigger();
        // Reading the file back shows that the save wrote the new first name and left the second
        // agent's name alone.
        EXPECT_EQ(testsupport::ReadBack(file).AgentName(0), "Red Ball");
        EXPECT_EQ(testsupport::ReadBack(file).AgentName(1), "Second");
        EXPECT_TRUE(w.messages.Empty());
        // The next run renames the file's agent again.
        testsupport::WriteCreatures2File("rename.cob", {"First", "Second"});
    }
}

// Types text into a box as a user does, then leaves it for the description.
void TypeInto(ZephydWindow& w, QLineEdit* box, const char* text)
{
    box->setFocus();
    // With the old value selected, the keys replace it, for example the "0" an empty expiry shows.
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    // Moving the focus to the description is what commits the value.
    w.v().txtDescription->setFocus();
}

std::string ExpiryShown(ZephydWindow& w)
{
    // Joins day, month and year as shown, for example "31/12/2025", so one comparison checks all
    // three fields.
    return (w.v().txtExpirationDay->text() + QLatin1Char('/') + w.v().txtExpirationMonth->text() + QLatin1Char('/')
            + w.v().txtExpirationYear->text())
        .toStdString();
}

TEST(FrmZephydFieldCommit, ACreatures2AgentsExpiryIsItsOwnAndSavedWithIt)
{
    const std::string file = testsupport::WriteCreatures2File("expiry.cob", {"First", "Second"});
    {
        // This window is destroyed at the end of the block, before the file is read back and
        // opened again.
        ZephydWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.Open(file);
        EXPECT_EQ(ExpiryShown(w), "0/0/0");
        TypeInto(w, w.v().txtExpirationDay, "31");
        TypeInto(w, w.v().txtExpirationMonth, "12");
        TypeInto(w, w.v().txtExpirationYear, "2025");
        EXPECT_EQ(w.window.windowTitle().toStdString(), "Zephyd - [expiry.cob*]");
        w.window.mnuFileSave()->trigger();
        EXPECT_TRUE(w.messages.Empty());
    }
    const document::COBRecord saved = testsupport::ReadBack(file).Record();
    // Only the first agent, the one chosen when the file opened, gets the typed date. The second
    // keeps 0/0/0 and the record's C1 expiry fields stay zero, so the date is stored per agent.
    EXPECT_EQ(std::tuple(saved.Agents[0].ExpiryDay, saved.Agents[0].ExpiryMonth, saved.Agents[0].ExpiryYear),
              std::tuple(31, 12, 2025));
    EXPECT_EQ(std::tuple(saved.Agents[1].ExpiryDay, saved.Agents[1].ExpiryMonth, saved.Agents[1].ExpiryYear),
              std::tuple(0, 0, 0));
    EXPECT_EQ(std::tuple(saved.C1.nExpirationDay, saved.C1.nExpirationMonth, saved.C1.nExpirationYear),
              std::tuple(0, 0, 0));

    ZephydWindow w;
    w.Open(file);
    EXPECT_EQ(ExpiryShown(w), "31/12/2025");
    // setCurrentIndex does not emit activated, so the signal a user's choice gives is emitted by
    // hand to make the window switch agent.
    w.v().cboAgentName->setCurrentIndex(1);
    emit w.v().cboAgentName->activated(1);
    EXPECT_EQ(ExpiryShown(w), "0/0/0");
    // Read and saved unchanged, the file keeps its bytes.
    const std::string bytes = testsupport::ReadFileOrMissing(file);
    // There is no edit, so bChanged is forced to make Save really write; the bytes taken before
    // must come back unchanged.
    w.cob().SetbChanged(true);
    w.window.mnuFileSave()->trigger();
    EXPECT_EQ(testsupport::ReadFileOrMissing(file), bytes);
}

void TurnTheWheelDown(QWidget* widget)
{
    // A delta of -120 is one notch of the wheel in Qt's units, and the negative sign turns it
    // down.
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// Whatever chooses another agent commits the name typed first; Enter commits
// it and keeps the agent, even when another agent has that name.
TEST(FrmZephydFieldCommit, ARenamedAgentIsCommittedBeforeAnotherIsChosen)
{
    // Each way names how another agent gets chosen, the name typed over agent 1, and the index
    // expected to be chosen afterwards.
    struct Way {
        const char* name;
        std::function<void(QComboBox*)> act;
        const char* typed;
        int chosen;
    };
    // Builds a handler that presses one key on the combo.
    const auto key = [](Qt::Key k) { return [k](QComboBox* combo) { QTest::keyClick(combo, k); }; };
    // Enter types agent 0's name into agent 1 and still keeps agent 1 chosen, so a duplicate name
    // does not pick the agent that already has it. Every other way moves from index 1 to index 2
    // or 0.
    const Way ways[] = {
        {"Down", key(Qt::Key_Down), "Renamed Two", 2},
        {"Up", key(Qt::Key_Up), "Renamed Two", 0},
        {"Page Down", key(Qt::Key_PageDown), "Renamed Two", 2},
        {"the wheel", TurnTheWheelDown, "Renamed Two", 2},
        {"Enter", key(Qt::Key_Return), "Agent 001", 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The file is rewritten on every pass, so each pass starts with the three original names.
        const std::string file = testsupport::WriteCreatures2File("agents.cob", {"Agent 001", "Agent 002", "Agent 003"});
        ZephydWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.Open(file);
        QComboBox* combo = w.v().cboAgentName;
        // Down moves from agent 0 to agent 1 before that agent's name is typed over.
        QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(w.cob().SelectedAgent(), 1);
        QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(combo, QString::fromLatin1(way.typed));
        way.act(combo);

        // The rename lands on agent 1, the agent being edited, whichever agent is chosen
        // afterwards.
        EXPECT_EQ(w.cob().SelectedAgent(), way.chosen);
        EXPECT_EQ(w.cob().AgentName(1), way.typed);
        EXPECT_EQ(combo->itemText(1).toStdString(), way.typed);
        EXPECT_EQ(combo->currentIndex(), way.chosen);
        EXPECT_TRUE(w.cob().bChanged());
        w.window.mnuFileSave()->trigger();
        EXPECT_EQ(testsupport::ReadBack(file).AgentName(1), way.typed);
        // Agent 0 keeps its name, in the Enter case too, where agent 1 now shares it.
        EXPECT_EQ(testsupport::ReadBack(file).AgentName(0), "Agent 001");
        EXPECT_TRUE(w.messages.Empty());
    }
}

// The box finishes no name: a new name that begins another agent's is kept as
// typed, while the list still opens and chooses.
TEST(FrmZephydFieldCommit, ANameThatBeginsAnotherAgentsIsKeptAsTyped)
{
    const std::string file = testsupport::WriteCreatures2File("apples.cob", {"Apple Tree"});
    ZephydWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.Open(file);
    // Adding an agent puts the focus in the combo to name the new agent, which is at index 1.
    QTest::mouseClick(w.v().cmdAddAgent, Qt::LeftButton);
    QComboBox* combo = w.v().cboAgentName;
    ASSERT_EQ(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo, QStringLiteral("Apple"));
    // The text is exactly what was typed: "Apple Tree" is not filled in after it, selected or
    // otherwise.
    EXPECT_EQ(combo->currentText().toStdString(), "Apple");
    EXPECT_FALSE(combo->lineEdit()->hasSelectedText());
    // Tab commits "Apple" as the new agent's name and leaves agent 0 untouched.
    QTest::keyClick(combo, Qt::Key_Tab);

    EXPECT_EQ(w.cob().AgentName(0), "Apple Tree");
    EXPECT_EQ(w.cob().AgentName(1), "Apple");
    EXPECT_EQ(combo->itemText(1).toStdString(), "Apple");
    w.window.mnuFileSave()->trigger();
    EXPECT_EQ(testsupport::ReadBack(file).AgentName(0), "Apple Tree");
    EXPECT_EQ(testsupport::ReadBack(file).AgentName(1), "Apple");

    combo->setFocus();
    // The popup is opened directly and waited for, so the click below lands on a list that is
    // shown.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Clicking the first row chooses agent 0 through the list, so the list still chooses although
    // typing completes nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(w.cob().SelectedAgent(), 0);
    EXPECT_EQ(combo->currentText().toStdString(), "Apple Tree");
    EXPECT_TRUE(w.messages.Empty());
}

QString TextOf(QWidget* field)
{
    // Reads a field's text whatever its kind; anything that is neither a line edit nor a combo is
    // taken to be a QPlainTextEdit.
    if (auto* box = qobject_cast<QLineEdit*>(field))
        return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

QString SelectedTextOf(QWidget* field)
{
    // Dispatches the same way as TextOf but returns the selected text; a combo's selection lives
    // in its line edit.
    if (auto* box = qobject_cast<QLineEdit*>(field))
        return box->selectedText();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit()->selectedText();
    return static_cast<QPlainTextEdit*>(field)->textCursor().selectedText();
}

std::string RefusalOf(const char* character, const char* code)
{
    // Builds the exact refusal text the window shows, which names the character and its code
    // point.
    return std::string("The character \"") + character + "\" (" + code
           + ") cannot be stored: the games' files hold only Western European (Windows-1252) characters.";
}

// A text with a character that the file cannot hold stays as typed, that
// character selected, until the author mends it: the document is neither
// saved nor closed as if the field still held the stored text.
TEST(FrmZephydFieldCommit, ATextTheFileCannotHoldStaysToBeMendedAndStopsSaveAndClose)
{
    const std::string creatures1 = testsupport::WriteCreatures1File("refuse1.cob", "Ball One");
    const std::string creatures2 = testsupport::WriteCreatures2File("refuse2.cob", {"First"});
    // Each case pairs a field with a getter for the stored value the test checks and the text that
    // value holds in the file.
    struct Case {
        const char* name;
        const std::string& file;
        QWidget* (*field)(editor::DocumentView&);
        std::optional<std::string> (*stored)(const document::COB&);
        const char* storedText;
    };
    const Case cases[] = {
        {"name", creatures1, [](editor::DocumentView& v) -> QWidget* { return v.txtCOBName; },
         [](const document::COB& cob) { return cob.sCOBName(); }, "Ball One"},
        {"agent name", creatures2, [](editor::DocumentView& v) -> QWidget* { return v.cboAgentName; },
         [](const document::COB& cob) { return cob.sCOBName(); }, "First"},
        {"description", creatures2, [](editor::DocumentView& v) -> QWidget* { return v.txtDescription; },
         [](const document::COB& cob) { return cob.sCOBDescription(); }, "About First"},
    };
    // The pasted text mixes characters the file can hold with two it cannot, so a refusal comes
    // once for each of those two, one after the other.
    const QString typed = QString::fromUtf8("\xc3\x84pfel \xe2\x82\xac \xc5\x91 \xe6\x97\xa5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZephydWindow w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        w.Open(c.file);
        QWidget* field = c.field(w.v());
        field->setFocus();
        // Pasting from the clipboard after Ctrl+A replaces the field's content with the whole text
        // in one step.
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Tab);
        // Lets queued events run before the boxes are counted.
        QCoreApplication::processEvents();

        // There is exactly one box, naming the first character the file cannot hold. The focus
        // stays in the field with that character selected, and neither the stored value nor
        // bChanged moves.
        ASSERT_EQ(w.messages.Messages().size(), 1u);
        EXPECT_EQ(w.messages.Last().text, RefusalOf("\xc5\x91", "U+0151"));
        EXPECT_EQ(w.messages.Last().title, "Zephyd");
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(TextOf(field), typed);
        EXPECT_EQ(SelectedTextOf(field), QString::fromUtf8("\xc5\x91"));
        EXPECT_EQ(c.stored(w.cob()), std::optional<std::string>(c.storedText));
        EXPECT_FALSE(w.cob().bChanged());

        // Save and close are refused the same way until the text is mended.
        w.window.mnuFileSave()->trigger();
        // close() returns false because closing is refused; together with the refused Save, that
        // makes three boxes.
        EXPECT_FALSE(w.window.close());
        QCoreApplication::processEvents();
        ASSERT_EQ(w.messages.Messages().size(), 3u);
        EXPECT_EQ(w.messages.Last().text, RefusalOf("\xc5\x91", "U+0151"));
        EXPECT_EQ(c.stored(testsupport::ReadBack(c.file)), std::optional<std::string>(c.storedText));
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_EQ(TextOf(field), typed);
        EXPECT_EQ(SelectedTextOf(field), QString::fromUtf8("\xc5\x91"));

        // Typed over, the next character to mend is the one selected.
        QTest::keyClicks(field, QStringLiteral("o"));
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // A fourth box, for the other character the file cannot hold.
        ASSERT_EQ(w.messages.Messages().size(), 4u);
        EXPECT_EQ(w.messages.Last().text, RefusalOf("\xe6\x97\xa5", "U+65E5"));
        EXPECT_EQ(SelectedTextOf(field), QString::fromUtf8("\xe6\x97\xa5"));
        // Backspace deletes the selected character and leaves only characters the file can hold,
        // so the next Tab commits without a box.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(w.messages.Messages().size(), 4u);
        // The stored value is the mended text in the file's single-byte form, written here with
        // byte escapes.
        EXPECT_EQ(c.stored(w.cob()), std::optional<std::string>("\xc4pfel \x80 o "));
        EXPECT_TRUE(w.cob().bChanged());
        w.window.mnuFileSave()->trigger();
        EXPECT_EQ(c.stored(testsupport::ReadBack(c.file)), std::optional<std::string>("\xc4pfel \x80 o "));
        // With the text mended, close succeeds and shows no further box.
        EXPECT_TRUE(w.window.close());
        EXPECT_EQ(w.messages.Messages().size(), 4u);
    }
}

// An agent name to mend keeps its agent: nothing chooses another until it is mended.
TEST(FrmZephydFieldCommit, AnAgentNameToMendKeepsItsAgentChosen)
{
    const std::string file = testsupport::WriteCreatures2File("mend.cob", {"First", "Second"});
    ZephydWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.Open(file);
    QComboBox* combo = w.v().cboAgentName;
    // A name with one character the file cannot hold, set without leaving the combo.
    const QString typed = QString::fromUtf8("Fir\xc5\x9bt");
    combo->setEditText(typed);
    // Down, opening the popup and clicking Add each try to leave the name or change the agent.
    // Each is refused, so at least three boxes appear, all for the same character.
    QTest::keyClick(combo, Qt::Key_Down);
    combo->showPopup();
    QTest::mouseClick(w.v().cmdAddAgent, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The popup is not left open and no agent is added. Agent 0 stays chosen and still shows the
    // typed text, and its stored name is unchanged.
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_GE(w.messages.Messages().size(), 3u);
    for (const platform::MessageBoxRequest& box : w.messages.Messages())
        EXPECT_EQ(box.text, RefusalOf("\xc5\x9b", "U+015B"));
    EXPECT_EQ(w.cob().NumberOfAgents(), 2);
    EXPECT_EQ(w.cob().SelectedAgent(), 0);
    EXPECT_EQ(combo->currentText(), typed);
    EXPECT_EQ(w.cob().AgentName(0), "First");
    EXPECT_FALSE(w.cob().bChanged());
}

// A menu opened over a field (its context menu, a menu of the window) does not
// leave it: what is typed stays as typed until the focus really goes.
TEST(FrmZephydFieldCommit, AMenuOpenedOverAFieldLeavesItsTextAsTyped)
{
    const std::string file = testsupport::WriteCreatures2File("menu.cob", {"First"});
    ZephydWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.Open(file);
    QLineEdit* amount = w.v().txtInjectionAmount;
    // An empty text, a whole number and a text that is not a number; none of them is committed
    // while the menu is open.
    for (const char* typed : {"", "12", "abc"}) {
        SCOPED_TRACE(typed);
        w.messages.Clear();
        amount->setFocus();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Delete);
        QTest::keyClicks(amount, QString::fromLatin1(typed));
        // The context menu is owned here and deleted at the end of each pass.
        const std::unique_ptr<QMenu> menu(amount->createStandardContextMenu());
        menu->popup(amount->mapToGlobal(amount->rect().center()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
        EXPECT_EQ(amount->text().toStdString(), typed);
        EXPECT_TRUE(w.messages.Empty());
        // The quantity stays at -1 while the menu is up, so nothing was committed.
        EXPECT_EQ(w.cob().nQuantityAvailable(), std::optional<std::int16_t>(-1));
        menu->close();
        // Back in the field, typing goes on where it stopped.
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), amount);
        QTest::keyClicks(amount, QStringLiteral("7"));
        // Typing goes on after the text typed before the menu, so neither the text nor the cursor
        // was reset.
        EXPECT_EQ(amount->text().toStdString(), std::string(typed) + "7");
    }
    // Left for another field, the text is committed as ever.
    w.v().txtDescription->setFocus();
    // The last pass leaves "abc7", which is not a whole number, so one box appears and the field
    // goes back to the stored -1.
    ASSERT_EQ(w.messages.Messages().size(), 1u);
    EXPECT_EQ(w.messages.Last().text, "Amount must be a whole number from -32768 to 32767.");
    EXPECT_EQ(amount->text(), QStringLiteral("-1"));
}

} // namespace
