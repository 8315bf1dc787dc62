#pragma once

#include "platform/message_box.h"

#include <deque>
#include <vector>

namespace platform {

// Test stand-in for the message box: answers from a script and keeps every box.
// It installs itself while it lives and puts the previous handler back after.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Answers for the next boxes, in order; when they run out, a box gets its default.
    void Answer(MessageAnswer answer) { answers_.push_back(answer); }

    const std::vector<MessageBoxRequest>& Messages() const { return messages_; }
    const MessageBoxRequest& Last() const { return messages_.back(); }
    bool Empty() const { return messages_.empty(); }
    void Clear() { messages_.clear(); }

private:
    MessageAnswer Record(const MessageBoxRequest& request);

    std::vector<MessageBoxRequest> messages_;
    std::deque<MessageAnswer> answers_;
    MessageBoxHandler previous_;
};

} // namespace platform
