/*
 * Text box helpers: filters that keep a box to digits or select its text on entry, a word-at-caret
 * reader, tab stops, and line and position conversions for QPlainTextEdit and QTextEdit. Each
 * filter is a child of the box it watches. GetWordAtCursor trims a selection when there is one.
 * Otherwise it rebuilds the text with CR LF line ends and finds the word around the caret with
 * WordAround. The box overloads feed it their cursor.
 */
#include "text_box_routines.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace ui_common {

namespace {

class NumericKeyFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!TypesACharacter(*key))
            return false;
        // NumericKeyPress zeroes a code it refuses; a refused key is consumed, and any other,
        // Backspace included, goes on to the box.
        int code = key->text().at(0).unicode();
        NumericKeyPress(code);
        return code == 0;
    }

private:
    // As a line edit decides: Ctrl and Ctrl+Shift make commands, while a key
    // with Alt, Meta or AltGr (Ctrl+Alt) held types its character.
    static bool TypesACharacter(const QKeyEvent& key)
    {
        // The keypad flag is dropped, so a number pad digit counts like one on the main keys.
        const Qt::KeyboardModifiers command = key.modifiers() & ~Qt::KeypadModifier;
        if (key.text().size() != 1 || command == Qt::ControlModifier
            || command == (Qt::ControlModifier | Qt::ShiftModifier))
            return false;
        const char16_t code = key.text().at(0).unicode();
        // Backspace (8) and printable codes count; other control codes and DEL (0x7f) do not.
        return code == 8 || (code >= 0x20 && code != 0x7f);
    }
};

class SelectAllOnEntryFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // A mouse press places the caret after the focus arrives: select once it has.
            auto* box = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, box, [box] { SelectAllText(box); });
        }
        return QObject::eventFilter(watched, event);
    }
};

bool IsOneOf(QChar c, const char* set)
{
    // set ends at its terminator, so a null QChar matches none of its characters.
    for (; *set != '\0'; ++set) {
        if (c == QLatin1Char(*set))
            return true;
    }
    return false;
}

QString TrimSpaces(const QString& text)
{
    // Only plain spaces are trimmed; tabs and line ends stay.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// The word rules are written for lines that end with CR LF, so the box's text
// is given those line ends (and the caret its place in that text) first.
QString WithCrLf(const QString& text, int caret, qsizetype& caretInResult)
{
    QString result;
    result.reserve(text.size() + text.count(u'\n'));
    caretInResult = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "ab\ncd" with caret 4 gives "ab\r\ncd" and caret 5; a caret at or past the end maps to
        // the end of the result.
        if (i == caret)
            caretInResult = result.size();
        if (text.at(i) == u'\n')
            result += QStringLiteral("\r\n");
        else
            result += text.at(i);
    }
    if (caretInResult < 0)
        caretInResult = result.size();
    return result;
}

// Characters numbered from 1; a position outside the text holds none.
QString WordAround(const QString& text, qsizetype caret)
{
    const qsizetype length = text.size();
    const auto at = [&](qsizetype position) {
        return position >= 1 && position <= length ? text.at(position - 1) : QChar();
    };
    // p is the character just after the caret, and separators there step it back. In "ab cd",
    // caret 2, before the space, yields "ab". A caret within separators at the text's start gives
    // an empty word.
    qsizetype p = caret + 1;
    while (p <= length && IsOneOf(at(p), " ,\r\t")) {
        if (--p < 1)
            return {};
    }
    qsizetype s = p;
    // s stops at a separator or 0, and e at a separator or one past the end; the word is positions
    // s + 1 to e - 1. In "ab cd" with caret 4, s is 3 and e is 6, giving "cd".
    while (s > 0 && !IsOneOf(at(s), "\n ,\t"))
        --s;
    qsizetype e = p + 1;
    while (e <= length && !IsOneOf(at(e), "\r ,\t"))
        ++e;
    return text.mid(s, e - s - 1);
}

template <typename Box>
QString WordAtCursorOf(const Box* box)
{
    const QTextCursor cursor = box->textCursor();
    // A cursor's selection start never exceeds its end, so the length passed is never negative.
    return GetWordAtCursor(box->toPlainText(), cursor.selectionStart(),
                           cursor.selectionEnd() - cursor.selectionStart());
}

template <typename Box>
void SetTabStopsOf(Box* box, int tabSize)
{
    // tabSize average character widths of the box's own font: 4 with a width of 7 gives 28 pixels.
    box->setTabStopDistance(tabSize * QFontMetricsF(box->font()).averageCharWidth());
}

template <typename Box>
int LineFromCharOf(const Box* box, int charIndex)
{
    const QTextDocument* document = box->document();
    // A negative index means the selection start; a position past the end finds no block and gives
    // the last line.
    if (charIndex < 0)
        charIndex = box->textCursor().selectionStart();
    const QTextBlock block = document->findBlock(charIndex);
    return block.isValid() ? block.blockNumber() : document->blockCount() - 1;
}

template <typename Box>
int LineIndexOf(const Box* box, int line)
{
    // -1 means the start of the caret's line; any other negative line, or one past the last, gives
    // -1.
    if (line == -1)
        return box->textCursor().block().position();
    const QTextBlock block = box->document()->findBlockByNumber(line);
    return line >= 0 && block.isValid() ? block.position() : -1;
}

} // namespace

void NumericKeyPress(int& KeyAscii)
{
    const bool backspace = KeyAscii == 8;
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!backspace && !digit)
        KeyAscii = 0;
}

void InstallNumericKeyFilter(QWidget* box)
{
    // The filter is the box's child, so it lives as long as the box.
    box->installEventFilter(new NumericKeyFilter(box));
}

void SelectAllText(QLineEdit* box)
{
    box->setSelection(0, static_cast<int>(box->text().size()));
}

void InstallSelectAllOnEntry(QLineEdit* box)
{
    box->installEventFilter(new SelectAllOnEntryFilter(box));
}

void SelectAllText(QPlainTextEdit* box)
{
    box->selectAll();
}

void SelectAllText(QTextEdit* box)
{
    box->selectAll();
}

QString GetWordAtCursor(const QString& text, int selectionStart, int selectionLength)
{
    if (selectionLength != 0) {
        // A negative length counts back from selectionStart: start 10 with length -3 takes 3
        // characters from 7.
        const int start = selectionLength > 0 ? selectionStart : selectionStart + selectionLength;
        return TrimSpaces(text.mid(start, std::abs(selectionLength)));
    }
    qsizetype caret = 0;
    // The caret is clamped into the text before it is mapped onto the CR LF form.
    const int start = static_cast<int>(std::clamp<qsizetype>(selectionStart, 0, text.size()));
    const QString crlfText = WithCrLf(text, start, caret);
    return WordAround(crlfText, caret);
}

QString GetWordAtCursor(const QPlainTextEdit* box)
{
    return WordAtCursorOf(box);
}

QString GetWordAtCursor(const QTextEdit* box)
{
    return WordAtCursorOf(box);
}

void SetTabStops(QPlainTextEdit* box, int tabSize)
{
    SetTabStopsOf(box, tabSize);
}

void SetTabStops(QTextEdit* box, int tabSize)
{
    SetTabStopsOf(box, tabSize);
}

int LineFromChar(const QPlainTextEdit* box, int charIndex)
{
    return LineFromCharOf(box, charIndex);
}

int LineFromChar(const QTextEdit* box, int charIndex)
{
    return LineFromCharOf(box, charIndex);
}

int LineIndex(const QPlainTextEdit* box, int line)
{
    return LineIndexOf(box, line);
}

int LineIndex(const QTextEdit* box, int line)
{
    return LineIndexOf(box, line);
}

} // namespace ui_common
