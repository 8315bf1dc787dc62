/*
 * Shows MessageBoxRequests as QMessageBox dialogs and maps the clicked button back to a
 * MessageAnswer. ChoicesOf pairs each button set with Qt standard buttons in order; ShowQtBox adds
 * them, picks the default by 1-based index, runs the box, and looks the clicked button up among
 * the choices. Anything that matches none of them falls to EscapeAnswer. The text first passes
 * through WithPathsWrappingAtSeparators, and InstallQtMessageBox makes ShowQtBox the handler for
 * every later box.
 */
#include "qt_message_box.h"

#include "../message_box.h"
#include "text_codec.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace platform {

namespace {

QMessageBox::Icon QtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    // Also reached for a value outside the enum.
    return QMessageBox::NoIcon;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    MessageAnswer answer;
};

std::vector<ButtonChoice> ChoicesOf(MessageButtons buttons)
{
    using SB = QMessageBox::StandardButton;
    switch (buttons) {
    case MessageButtons::OK: return {{SB::Ok, MessageAnswer::OK}};
    case MessageButtons::OKCancel: return {{SB::Ok, MessageAnswer::OK}, {SB::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{SB::Abort, MessageAnswer::Abort}, {SB::Retry, MessageAnswer::Retry}, {SB::Ignore, MessageAnswer::Ignore}};
    case MessageButtons::YesNoCancel:
        return {{SB::Yes, MessageAnswer::Yes}, {SB::No, MessageAnswer::No}, {SB::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::YesNo: return {{SB::Yes, MessageAnswer::Yes}, {SB::No, MessageAnswer::No}};
    case MessageButtons::RetryCancel: return {{SB::Retry, MessageAnswer::Retry}, {SB::Cancel, MessageAnswer::Cancel}};
    }
    // A button set outside the enum shows just OK.
    return {{SB::Ok, MessageAnswer::OK}};
}

// Escape and the close box answer Cancel where there is one, else the box's only
// sensible way out (No for Yes/No, OK for OK).
MessageAnswer EscapeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo: return MessageAnswer::No;
    // Abort/Retry/Ignore has no Cancel, so Escape answers Abort.
    case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
    case MessageButtons::OK: return MessageAnswer::OK;
    default: return MessageAnswer::Cancel;
    }
}

} // namespace

QString WithPathsWrappingAtSeparators(const QString& text)
{
    QString shown;
    // Each character adds at most one mark, so twice the length is enough.
    shown.reserve(text.size() * 2);
    qsizetype wordStart = 0;
    // Runs one past the end so the last word is handled like the others; any whitespace position
    // ends a word.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QString word = text.mid(wordStart, i - wordStart);
        // A lone "/" is not a path.
        const bool path = word.size() > 1 && word.contains(u'/');
        for (qsizetype j = 0; j < word.size(); ++j) {
            const QChar c = word.at(j);
            shown += c;
            // No mark follows the word's last character, a letter or digit, or either half of a
            // surrogate pair, so a pair is never split: in "a-b/c" a word joiner follows '-', a
            // zero-width space follows '/', and nothing follows 'c'.
            if (path && j + 1 < word.size() && !c.isLetterOrNumber() && !c.isSurrogate())
                shown += c == u'/' ? QChar(0x200B) : QChar(0x2060);
        }
        // The whitespace character is copied as it was; the final position past the end copies
        // nothing.
        if (i < text.size())
            shown += text.at(i);
        wordStart = i + 1;
    }
    return shown;
}

namespace {

MessageAnswer ShowQtBox(const MessageBoxRequest& request, const QString& programTitle)
{
    const QString title = request.title.empty() ? programTitle : FromUtf8(request.title);
    QMessageBox box(QtIcon(request.icon), title, WithPathsWrappingAtSeparators(FromUtf8(request.text)),
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Texts name files and entries that came from outside; markup in them must show as typed.
    box.setTextFormat(Qt::PlainText);
    const auto choices = ChoicesOf(request.buttons);
    for (const auto& choice : choices)
        box.addButton(choice.button);
    // defaultButton is 1-based; 0 gives -1, which as size_t lies past every choice and, like any
    // index past the list, selects the first button.
    const auto index = static_cast<std::size_t>(request.defaultButton - 1);
    box.setDefaultButton(choices[index < choices.size() ? index : 0].button);
    box.exec();
    // Escape or the close box may leave no listed button clicked; then no choice matches and
    // EscapeAnswer decides.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& choice : choices)
        if (choice.button == clicked)
            return choice.answer;
    return EscapeAnswer(request.buttons);
}

} // namespace

void InstallQtMessageBox(const QString& programTitle)
{
    // The title is copied into the handler, so later boxes keep it after the caller's string is
    // gone.
    SetMessageBoxHandler([programTitle](const MessageBoxRequest& request) { return ShowQtBox(request, programTitle); });
}

} // namespace platform
