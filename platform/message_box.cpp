/*
 * Message boxes go through one handler kept in a function-local static; without one, a box is
 * written as a single line to stderr and answered as pressing Enter would answer it. DefaultAnswer
 * maps the 1-based default button onto the list that ButtonsOf gives, in order from the left.
 */
#include "message_box.h"

#include "printable_text.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace platform {

namespace {

MessageBoxHandler& InstalledHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

std::vector<MessageAnswer> ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OK: return {MessageAnswer::OK};
    case MessageButtons::OKCancel: return {MessageAnswer::OK, MessageAnswer::Cancel};
    case MessageButtons::AbortRetryIgnore:
        return {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
    case MessageButtons::YesNoCancel:
        return {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    case MessageButtons::YesNo: return {MessageAnswer::Yes, MessageAnswer::No};
    case MessageButtons::RetryCancel: return {MessageAnswer::Retry, MessageAnswer::Cancel};
    }
    // Reached only for a value outside the enumerators, which is answered as an OK box.
    return {MessageAnswer::OK};
}

MessageAnswer WriteToStderr(const MessageBoxRequest& request)
{
    // The whole text, however many zero bytes or control characters it holds.
    const std::string line = "[" + EscapedControls(request.title) + "] " +
                             EscapedControls(request.text, LineBreaks::Kept) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return DefaultAnswer(request.buttons, request.defaultButton);
}

} // namespace

MessageAnswer DefaultAnswer(MessageButtons buttons, int defaultButton)
{
    const auto all = ButtonsOf(buttons);
    // Numbers out of range give the first button: YesNoCancel with 3 gives Cancel, with 4 or 0
    // gives Yes (0 - 1 becomes the largest size_t).
    const auto index = static_cast<std::size_t>(defaultButton - 1);
    return index < all.size() ? all[index] : all.front();
}

MessageAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    // The handler is read at each call, so a handler installed later takes every later box.
    const auto& handler = InstalledHandler();
    return handler ? handler(request) : WriteToStderr(request);
}

MessageAnswer ShowMessageBox(const std::string& text, const std::string& title, MessageIcon icon,
                             MessageButtons buttons, int defaultButton)
{
    return ShowMessageBox(MessageBoxRequest{text, title, icon, buttons, defaultButton});
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // Gives back the handler it replaces, so a test can install its own and restore the old one
    // afterwards.
    return std::exchange(InstalledHandler(), std::move(handler));
}

} // namespace platform
