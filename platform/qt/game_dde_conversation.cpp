#include "game_dde_conversation.h"

#include "game_protocol.h"
#include "game_reply.h"
#include "text_codec.h"

namespace platform {

namespace gp = gameprotocol;

namespace {

DdeError ErrorFromChannel(const GameChannel::Outcome& outcome)
{
    using S = GameChannel::Status;
    switch (outcome.status) {
    case S::Ok: return {};
    case S::NoEndpoint:
        return {DdeFailure::NoApplication, kDdeErrorNoApplication, "No foreign application responded to a DDE initiate"};
    case S::TimedOut: return {DdeFailure::Timeout, kDdeErrorTimeout, "Timeout while waiting for DDE response"};
    case S::FolderRefused: return {DdeFailure::Other, kDdeErrorInvalidTopic, outcome.detail};
    case S::Lost: return {DdeFailure::Other, kDdeErrorApplicationQuit, outcome.detail};
    case S::Garbled:
    case S::TooLong: return {DdeFailure::Other, kDdeErrorWrongFormat, outcome.detail};
    case S::Failed: break;
    }
    return {DdeFailure::Other, kDdeErrorNoChannel, outcome.detail};
}

DdeError Refusal(const GameFrame& answer)
{
    const std::string reason = answer.size() > 1 && !answer[1].empty()
                                   ? answer[1]
                                   : std::string("Foreign application won't perform DDE method or operation");
    return {DdeFailure::Other, kDdeErrorRefused, reason};
}

DdeError Garbled()
{
    return {DdeFailure::Other, kDdeErrorWrongFormat, "The game's answer could not be read."};
}

std::string EndpointName(const std::string& application, const std::string& topic)
{
    return application + "." + topic;
}

} // namespace

DdeError DdeConversation::Initiate(const std::string& application, const std::string& topic)
{
    return ErrorFromChannel(channel_.Connect(EndpointName(application, topic), timeoutMs_));
}

DdeError DdeConversation::Poke(const std::string& item, const QString& text)
{
    GameFrame answer;
    if (auto error = Transact(gp::kPoke, {item, ToCp1252(text)}, answer))
        return error;
    if (answer.front() == gp::kAck)
        return {};
    if (answer.front() == gp::kNack)
        return Refusal(answer);
    return Garbled();
}

DdeError DdeConversation::Request(const std::string& item, QString& text)
{
    GameFrame answer;
    if (auto error = Transact(gp::kRequest, {item}, answer))
        return error;
    if (answer.front() == gp::kData && answer.size() == 2) {
        text = DecodeGameReply(answer[1]);
        return {};
    }
    if (answer.front() == gp::kNack)
        return Refusal(answer);
    return Garbled();
}

DdeError DdeConversation::Transact(const std::string& verb, const GameFrame& arguments, GameFrame& answer)
{
    if (!channel_.Connected())
        return {DdeFailure::Other, kDdeErrorNoChannel, "DDE method invoked with no channel open"};
    return ErrorFromChannel(channel_.Transact(verb, arguments, timeoutMs_, answer));
}

void DdeConversation::Terminate()
{
    channel_.Close();
}

} // namespace platform
