#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace ui_common {

// The routines work on the text as the box shows it: lines end with "\n" and
// character indexes count from 0.

// Keeps Backspace (8) and the digits 0 to 9; any other code becomes 0, which cancels the key.
void NumericKeyPress(int& KeyAscii);
// Passes every character typed into the box through NumericKeyPress; keys that
// type nothing (Enter, arrows, shortcuts) are left alone.
void InstallNumericKeyFilter(QWidget* box);

// Selects the whole text, so that typing replaces the value.
void SelectAllText(QLineEdit* box);
void SelectAllText(QPlainTextEdit* box);
void SelectAllText(QTextEdit* box);
// Selects the whole text each time the box is entered, by key or by mouse.
void InstallSelectAllOnEntry(QLineEdit* box);

// The word context help looks up: the selection without its surrounding
// blanks, else the word at the caret or the one just before it on its line.
QString GetWordAtCursor(const QString& text, int selectionStart, int selectionLength);
QString GetWordAtCursor(const QPlainTextEdit* box);
QString GetWordAtCursor(const QTextEdit* box);

// A tab advances tabSize average character widths.
void SetTabStops(QPlainTextEdit* box, int tabSize);
void SetTabStops(QTextEdit* box, int tabSize);

// The line (from 0) that holds a character; -1 asks for the caret's line, an
// index past the end gives the last line.
int LineFromChar(const QPlainTextEdit* box, int charIndex);
int LineFromChar(const QTextEdit* box, int charIndex);
// The index of a line's first character; -1 for a line that does not exist,
// and line -1 asks for the caret's line.
int LineIndex(const QPlainTextEdit* box, int line);
int LineIndex(const QTextEdit* box, int line);

} // namespace ui_common
