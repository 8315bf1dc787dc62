#pragma once

#include <QString>

namespace scripting {

// The script editor's indentation rules, over the editor box's text (lines end
// with "\n") and its selection (start and length, in characters from 0).

struct IndentedText {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};

// Tab (or Shift+Tab, outdent) with text selected: every line that the selection
// touches gets one tab more, or one level less; a selection that ends at the
// very start of a line leaves that line alone. The result selects the changed
// lines whole, up to the start of the line after them. One level of blanks is
// tabSize blanks; a line with fewer loses all of its leading blanks.
IndentedText IndentLines(const QString& text, int selectionStart, int selectionLength, int tabSize,
                         bool outdent);

// How many tabs a new line started by Enter at position begins with: the tabs
// at the start of the line that holds position.
int AutoIndentTabs(const QString& text, int position);

} // namespace scripting
