/*
 * Carries a DDE-style conversation over a GameChannel. Initiate connects to the endpoint named
 * "application.topic" and asks the game to take the conversation. Poke and Request then each make
 * one transaction on the open channel, and Terminate closes it. Channel outcomes and game refusals
 * are mapped to a DdeError that holds a failure kind, a DDE error number and a text.
 */
#include "game_dde_conversation.h"

#include "game_protocol.h"
#include "game_reply.h"
#include "text_codec.h"

#include <charconv>

namespace platform {

namespace gp = gameprotocol;

namespace {

// Ok gives no error; Failed falls through to the no-channel error, which carries the channel's
// detail.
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

// A nack may name the DDE error after its description; without one it is a refusal.
DdeError Refusal(const GameFrame& answer)
{
    const std::string reason = answer.size() > 1 && !answer[1].empty()
                                   ? answer[1]
                                   : std::string("Foreign application won't perform DDE method or operation");
    int number = kDdeErrorRefused;
    if (answer.size() > 2) {
        const std::string& text = answer[2];
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || number <= 0)
            number = kDdeErrorRefused;
    }
    const DdeFailure failure = number == kDdeErrorNoApplication ? DdeFailure::NoApplication
                               : number == kDdeErrorTimeout     ? DdeFailure::Timeout
                                                                : DdeFailure::Other;
    return {failure, number, reason};
}

DdeError Garbled()
{
    return {DdeFailure::Other, kDdeErrorWrongFormat, "The game's answer could not be read."};
}

// For example, "App" and "Topic" give "App.Topic".
std::string EndpointName(const std::string& application, const std::string& topic)
{
    return application + "." + topic;
}

} // namespace

// The endpoint stands for the application and topic; the game still has to take
// the conversation, as a game under Wine answers only once it is asked.
DdeError DdeConversation::Initiate(const std::string& application, const std::string& topic)
{
    if (auto error = ErrorFromChannel(channel_.Connect(EndpointName(application, topic), timeoutMs_)))
        return error;
    GameFrame answer;
    auto error = Transact(gp::kInitiate, {application, topic}, answer);
    if (!error && answer.front() == gp::kNack)
        error = Refusal(answer);
    else if (!error && answer.front() != gp::kAck)
        error = Garbled();
    // Any failure closes the channel, so a later Poke or Request reports that no channel is open.
    if (error)
        channel_.Close();
    return error;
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
    // A data answer must carry exactly one field, the decoded text; other shapes count as garbled.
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
    // Checked here, so that calls before Initiate or after Terminate get the no-channel error
    // instead of the channel's lost-link outcome.
    if (!channel_.Connected())
        return {DdeFailure::Other, kDdeErrorNoChannel, "DDE method invoked with no channel open"};
    return ErrorFromChannel(channel_.Transact(verb, arguments, timeoutMs_, answer));
}

void DdeConversation::Terminate()
{
    channel_.Close();
}

} // namespace platform
