/*
 * Applies Tab, Shift+Tab and Enter indentation to the editor box's text. IndentLines widens the
 * selection to whole lines with LineStartOf and BlockEndOf, rebuilds that block line by line, and
 * returns the new text with the block selected. AutoIndentTabs reads the leading tabs of the
 * current line.
 */
#include "script_indent.h"

#include <algorithm>

namespace scripting {

namespace {

qsizetype LineStartOf(const QString& text, qsizetype position)
{
    // The guard is needed because QString::lastIndexOf with a start of -1 searches from the end of
    // the string.
    if (position <= 0)
        return 0;
    const qsizetype lineFeed = text.lastIndexOf(u'\n', position - 1);
    return lineFeed + 1;
}

// The end of the block: the start of the line after the selection's end, or
// the selection's end itself when that is already a line start.
qsizetype BlockEndOf(const QString& text, qsizetype selectionEnd)
{
    // An empty selection at a line start has its block end equal to its start, so IndentLines
    // changes nothing.
    if (LineStartOf(text, selectionEnd) == selectionEnd)
        return selectionEnd;
    const qsizetype lineFeed = text.indexOf(u'\n', selectionEnd);
    return lineFeed < 0 ? text.size() : lineFeed + 1;
}

// How many characters an outdent takes from the start of line.
qsizetype OutdentWidth(QStringView line, int tabSize)
{
    if (line.startsWith(u'\t'))
        return 1;
    qsizetype blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
        ++blanks;
    // A tab size below 1 still lets an outdent take one blank. With tabSize 4, a line with two
    // leading blanks loses both, and a line with six loses four.
    const qsizetype level = std::max(tabSize, 1);
    return std::min(blanks, level);
}

} // namespace

IndentedText IndentLines(const QString& text, int selectionStart, int selectionLength, int tabSize,
                         bool outdent)
{
    // A negative length selects backwards, so both ends are put in order and clamped to the text.
    const qsizetype first = std::clamp<qsizetype>(std::min(selectionStart, selectionStart + selectionLength), 0,
                                                  text.size());
    const qsizetype last = std::clamp<qsizetype>(std::max(selectionStart, selectionStart + selectionLength), 0,
                                                 text.size());
    const qsizetype blockStart = LineStartOf(text, first);
    const qsizetype blockEnd = BlockEndOf(text, last);

    QString result = text.left(blockStart);
    qsizetype lineStart = blockStart;
    while (lineStart < blockEnd) {
        const qsizetype lineFeed = text.indexOf(u'\n', lineStart);
        const qsizetype lineEnd = lineFeed < 0 || lineFeed >= blockEnd ? blockEnd : lineFeed + 1;
        const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
        if (outdent)
            result += line.mid(OutdentWidth(line, tabSize));
        else
            result += u'\t' + line.toString();
        lineStart = lineEnd;
    }
    // Example: for the lines a, b and c with the first three characters selected, a and b each get
    // a tab, and the result selects 6 characters from 0, up to the start of c.
    const qsizetype blockLength = result.size() - blockStart;
    result += QStringView(text).mid(blockEnd);
    return {result, static_cast<int>(blockStart), static_cast<int>(blockLength)};
}

int AutoIndentTabs(const QString& text, int position)
{
    // Counts every leading tab of the line, wherever position lies within it.
    qsizetype at = LineStartOf(text, std::clamp<qsizetype>(position, 0, text.size()));
    int tabs = 0;
    while (at < text.size() && text.at(at) == u'\t') {
        ++tabs;
        ++at;
    }
    return tabs;
}

} // namespace scripting
