/*
 * Records every message box request while a MessageRecorder lives and answers each from its queue.
 * Once the queue runs out, each box gets its default answer; the previous handler is restored
 * afterwards.
 */
#include "message_recorder.h"

namespace platform {

MessageRecorder::MessageRecorder()
    : previous_(SetMessageBoxHandler([this](const MessageBoxRequest& r) { return Record(r); }))
{
}

MessageRecorder::~MessageRecorder()
{
    SetMessageBoxHandler(previous_);
}

MessageAnswer MessageRecorder::Record(const MessageBoxRequest& request)
{
    messages_.push_back(request);
    if (answers_.empty())
        return DefaultAnswer(request.buttons, request.defaultButton);
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace platform
