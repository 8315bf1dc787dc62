#pragma once

#include <functional>
#include <string>

namespace platform {

// One function shows every message box of the tool set. Programs install the
// Qt box at start-up; tests install a MessageRecorder. Texts are UTF-8.

enum class MessageIcon { None, Critical, Question, Exclamation, Information };

enum class MessageButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The numbers are the platform's button identifiers, so callers may compare them.
enum class MessageAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::Exclamation;
    MessageButtons buttons = MessageButtons::OK;
    int defaultButton = 1; // 1 to 3, counted from the left of the button set
};

using MessageBoxHandler = std::function<MessageAnswer(const MessageBoxRequest&)>;

MessageAnswer ShowMessageBox(const MessageBoxRequest& request);
MessageAnswer ShowMessageBox(const std::string& text, const std::string& title,
                             MessageIcon icon = MessageIcon::Exclamation,
                             MessageButtons buttons = MessageButtons::OK, int defaultButton = 1);

// Installs the handler for every later box and returns the one it replaces.
// Without a handler a box is written to stderr and answered with its default button.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The answer a box gives when the user just presses Enter.
MessageAnswer DefaultAnswer(MessageButtons buttons, int defaultButton);

} // namespace platform
