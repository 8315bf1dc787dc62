/*
 * Checks the text-box helpers: the digits-only key filter, select-all, finding the word at the
 * caret or selection, tab stops, and the queries between lines and character indexes.
 * NumericKeyPress rewrites a key code in place, setting it to 0 to cancel it, while
 * InstallNumericKeyFilter is checked on a live line edit fed with typed keys. The word and line
 * queries are tried on plain strings as well as on QPlainTextEdit and QTextEdit boxes.
 */
#include "core/ui_common/text_box_routines.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using namespace ui_common;

TEST(TextBoxRoutinesNumericKeyPress, KeepsDigitsAndBackspaceAndCancelsTheRest)
{
    struct Case {
        int key;
        int after;
    };
    // Only the codes '0' to '9' and 8, the backspace, survive; every other code, including one
    // above 127, becomes 0.
    const Case cases[] = {{'7', '7'}, {'0', '0'}, {'9', '9'}, {8, 8},  {'a', 0},
                          {'-', 0},   {'.', 0},   {' ', 0},   {'+', 0}, {0xb2, 0}};
    for (const Case& c : cases) {
        int key = c.key;
        NumericKeyPress(key);
        EXPECT_EQ(key, c.after) << c.key;
    }
}

TEST(TextBoxRoutinesNumericKeyPress, TheFilterLetsOnlyDigitsBeTypedAndLeavesOtherKeysAlone)
{
    QLineEdit box;
    InstallNumericKeyFilter(&box);
    QSignalSpy enter(&box, &QLineEdit::returnPressed);
    // Of the typed string only 7 and 3 remain; Backspace still deletes, and Return still raises
    // returnPressed, exactly once.
    QTest::keyClicks(&box, QStringLiteral("7a-. 3x"));
    EXPECT_EQ(box.text(), QStringLiteral("73"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("7"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
}

TEST(TextBoxRoutinesNumericKeyPress, NoKeyCombinationTypesALetter)
{
    QLineEdit box;
    InstallNumericKeyFilter(&box);
    // A letter held with Alt, Meta or a combination of them types nothing, while a digit held with
    // Alt still goes through.
    for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::AltModifier),
                                             Qt::KeyboardModifiers(Qt::MetaModifier), Qt::ControlModifier | Qt::AltModifier,
                                             Qt::ShiftModifier | Qt::AltModifier})
        QTest::keyClick(&box, Qt::Key_P, held);
    QTest::keyClick(&box, Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(box.text(), QStringLiteral("4"));
    // Ctrl+A still selects, so that a digit replaces the text.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_7);
    EXPECT_EQ(box.text(), QStringLiteral("7"));
}

TEST(TextBoxRoutinesSelectAllText, SelectsTheWholeText)
{
    QLineEdit line(QStringLiteral("1200"));
    line.setCursorPosition(2);
    SelectAllText(&line);
    EXPECT_EQ(line.selectionStart(), 0);
    EXPECT_EQ(line.selectedText(), QStringLiteral("1200"));

    // For the plain text box the selection covers all 9 characters, the newline included.
    QPlainTextEdit box(QStringLiteral("inst\nendm"));
    SelectAllText(&box);
    EXPECT_EQ(box.textCursor().selectionStart(), 0);
    EXPECT_EQ(box.textCursor().selectionEnd(), 9);
}

TEST(TextBoxRoutinesGetWordAtCursor, FindsTheWordContextHelpLooksUp)
{
    struct Case {
        const char* text;
        int start;
        int length;
        const char* word;
    };
    // Blanks, tabs, commas and line breaks end a word, and each case's inline note marks where the
    // caret sits relative to them; a selection over blanks and a word gives that word, whichever
    // direction it was made.
    const Case cases[] = {
        {"new, lnum", 9, 0, "lnum"},
        {"new, lnum", 2, 0, "new"},
        {"new, lnum", 3, 0, "new"},  // just behind a word, before the comma
        {"new, lnum", 4, 0, "new"},  // after the comma: back over it onto the word
        {"new, lnum", 5, 0, "lnum"}, // at the start of a word
        {"new, lnum", 0, 0, "new"},
        {"  dde  ", 0, 7, "dde"},
        {"  dde  ", 7, -7, "dde"},
        {"inst\n\nendm", 5, 0, ""}, // the start of an empty line between two lines
        {"inst\nendm", 4, 0, "inst"}, // end of the first line
        {"inst\nendm", 5, 0, "endm"}, // start of the second line
        {"scrp 2 3\tendm", 9, 0, "endm"},
        {"setv\tva00", 5, 0, "va00"},
        {"  , ", 3, 0, ""}, // nothing but blanks and commas before the caret
        {"", 0, 0, ""},
        {"lnum", 40, 0, "lnum"}, // a caret past the end counts as at the end
        {"lnum", -3, 0, "lnum"},
        {"abc ", 4, 0, ""}, // past the end, behind a blank
        {"one\ntwo three\nfour", 7, 0, "two"},
        {"one\ntwo three\nfour", 13, 0, "three"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWordAtCursor(QString::fromLatin1(c.text), c.start, c.length), QString::fromLatin1(c.word))
            << '"' << c.text << "\" at " << c.start << " length " << c.length;
}

TEST(TextBoxRoutinesGetWordAtCursor, ReadsTheCaretAndSelectionOfABox)
{
    // Position 8 lies inside a word ending in a colon, and the colon stays part of the word; a
    // selection from 10 to 14 gives exactly the selected word, and a rich text box is read the
    // same way.
    QPlainTextEdit box(QStringLiteral("inst\nnew: simp 2 5 3\nendm"));
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(8);
    box.setTextCursor(cursor);
    EXPECT_EQ(GetWordAtCursor(&box), QStringLiteral("new:"));
    cursor.setPosition(10);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    EXPECT_EQ(GetWordAtCursor(&box), QStringLiteral("simp"));

    QTextEdit rich;
    rich.setPlainText(QStringLiteral("sys: wtop"));
    cursor = rich.textCursor();
    cursor.setPosition(9);
    rich.setTextCursor(cursor);
    EXPECT_EQ(GetWordAtCursor(&rich), QStringLiteral("wtop"));
}

TEST(TextBoxRoutinesSetTabStops, ATabAdvancesTheTabSizeInAverageCharacterWidths)
{
    QPlainTextEdit box;
    SetTabStops(&box, 4);
    // The expected distance is the count times the average character width of the box's own font.
    EXPECT_DOUBLE_EQ(box.tabStopDistance(), 4 * QFontMetricsF(box.font()).averageCharWidth());
    QTextEdit rich;
    SetTabStops(&rich, 8);
    EXPECT_DOUBLE_EQ(rich.tabStopDistance(), 8 * QFontMetricsF(rich.font()).averageCharWidth());
}

TEST(TextBoxRoutinesLines, AnswerLikeTheEditControl)
{
    QPlainTextEdit box(QStringLiteral("inst\n\nendm"));
    const std::pair<int, int> lineOfChar[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {10, 2}, {99, 2}};
    for (const auto& [index, line] : lineOfChar)
        EXPECT_EQ(LineFromChar(&box, index), line) << index;
    const std::pair<int, int> startOfLine[] = {{0, 0}, {1, 5}, {2, 6}, {3, -1}, {99, -1}, {-2, -1}};
    for (const auto& [line, index] : startOfLine)
        EXPECT_EQ(LineIndex(&box, line), index) << line;

    QTextCursor cursor = box.textCursor();
    cursor.setPosition(8);
    box.setTextCursor(cursor);
    // -1 stands for the caret's line: with the caret at 8, on the last line, that line is 2 and it
    // starts at 6.
    EXPECT_EQ(LineFromChar(&box, -1), 2);
    EXPECT_EQ(LineIndex(&box, -1), 6);
}

} // namespace
