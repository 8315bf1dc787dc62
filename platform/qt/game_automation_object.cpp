/*
 * Implements automation objects on top of a GameChannel. Create connects to the endpoint named by
 * the identifier and asks the game to create the object. Call then sends the method name followed
 * by a type/value pair for each argument, and writes the values in the game's return answer back
 * into the caller's arguments. Channel failures, error answers from the game and unreadable
 * answers all become an AutomationError that carries a number and a text.
 */
#include "game_automation_object.h"

#include "game_protocol.h"
#include "game_reply.h"
#include "text_codec.h"

#include <charconv>
#include <cstdint>

namespace platform {

namespace gp = gameprotocol;

namespace {

// Bounds only the connection; the create request that follows uses the default call wait.
constexpr int kCreateTimeoutMs = 5000;

AutomationError Raised(int number, std::string description)
{
    return {true, number, std::move(description)};
}

// Each argument adds two fields, a type tag and its text: an integer in decimal, or a string
// converted by ToCp1252.
void AppendArgument(GameFrame& fields, const AutomationValue& value)
{
    if (const auto* number = std::get_if<qint16>(&value)) {
        fields.push_back(gp::kTypeI2);
        fields.push_back(std::to_string(*number));
    } else {
        fields.push_back(gp::kTypeBstr);
        fields.push_back(ToCp1252(std::get<QString>(value)));
    }
}

// The whole text must be consumed and it must not be empty, so "12x" and " 12" are both rejected.
bool ParseInt(const std::string& text, long long& value)
{
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// The answer must give back each argument with the type it went out with.
bool ReadReturnedArguments(const GameFrame& answer, std::vector<AutomationValue>& arguments)
{
    // Expects the verb followed by one type/value pair for each argument that went out; with two
    // arguments, the answer has 5 fields.
    if (answer.size() != 1 + 2 * arguments.size())
        return false;
    std::vector<AutomationValue> returned;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& type = answer[1 + 2 * i];
        const std::string& value = answer[2 + 2 * i];
        long long number = 0;
        if (std::holds_alternative<qint16>(arguments[i])) {
            // A returned integer outside the 16-bit range, such as 40000, makes the answer
            // unreadable rather than being truncated.
            if (type != gp::kTypeI2 || !ParseInt(value, number) || number < -32768 || number > 32767)
                return false;
            returned.emplace_back(static_cast<qint16>(number));
        } else {
            if (type != gp::kTypeBstr)
                return false;
            returned.emplace_back(DecodeGameReply(value));
        }
    }
    // The caller's arguments are replaced only after every pair has been read, so a failed read
    // leaves them unchanged.
    arguments = std::move(returned);
    return true;
}

AutomationError ErrorFromAnswer(const GameFrame& answer)
{
    long long number = 0;
    // An error answer must be exactly the verb, a number that fits in an int, and a description;
    // anything else becomes a general error.
    if (answer.size() != 3 || !ParseInt(answer[1], number) || number < INT32_MIN || number > INT32_MAX)
        return Raised(kAutomationErrorGeneral, "Automation error: the game's answer could not be read.");
    return Raised(static_cast<int>(number), answer[2]);
}

AutomationError ErrorFromChannel(const GameChannel::Outcome& outcome)
{
    using S = GameChannel::Status;
    switch (outcome.status) {
    case S::TimedOut: return Raised(kAutomationErrorGeneral, "Automation error: the game did not answer in time.");
    case S::Lost: return Raised(kAutomationErrorGeneral, "Automation error: the game closed the link.");
    case S::Garbled: return Raised(kAutomationErrorGeneral, "Automation error: the game's answer could not be read.");
    case S::TooLong: return Raised(kAutomationErrorGeneral, "Automation error: the text is too long for the game link.");
    // Covers the remaining statuses using the channel's own detail text.
    default: return Raised(kAutomationErrorGeneral, "Automation error: " + outcome.detail);
    }
}

} // namespace

std::unique_ptr<AutomationObject> AutomationObject::Create(const std::string& identifier, AutomationError& error)
{
    error = {};
    std::unique_ptr<AutomationObject> object(new AutomationObject);
    auto outcome = object->channel_.Connect(identifier, kCreateTimeoutMs);
    // A missing endpoint is reported as error 429 with its own text, before any create request is
    // sent.
    if (outcome.status == GameChannel::Status::NoEndpoint) {
        error = Raised(kAutomationErrorCannotCreate, "Can't create object \"" + identifier + "\": no game is serving it.");
        return nullptr;
    }
    // A game under Wine makes its object only when asked, and may first have to start.
    GameFrame answer;
    if (outcome.Ok())
        outcome = object->channel_.Transact(gp::kCreate, {identifier}, kAutomationDefaultCallTimeoutMs, answer);
    if (!outcome.Ok()) {
        error = Raised(kAutomationErrorCannotCreate, "Can't create object \"" + identifier + "\": " + outcome.detail);
        return nullptr;
    }
    // The answer holds at least its verb, since the channel accepts only frames with a transaction
    // number and a verb. Only an ack yields the object; an error answer passes on the game's own
    // number.
    if (answer.front() == gp::kAck)
        return object;
    error = answer.front() == gp::kError ? ErrorFromAnswer(answer)
                                         : Raised(kAutomationErrorCannotCreate, "Can't create object \"" + identifier +
                                                                                    "\": the game's answer could not be read.");
    return nullptr;
}

AutomationError AutomationObject::Call(const std::string& method, std::vector<AutomationValue>& arguments,
                                       int timeoutMs)
{
    GameFrame fields{method};
    for (const auto& argument : arguments)
        AppendArgument(fields, argument);
    GameFrame answer;
    const auto outcome = channel_.Transact(gp::kCall, fields, timeoutMs, answer);
    if (!outcome.Ok())
        return ErrorFromChannel(outcome);
    // An error answer reports the game's number and text, and the arguments stay as they were.
    if (answer.front() == gp::kError)
        return ErrorFromAnswer(answer);
    if (answer.front() != gp::kReturn || !ReadReturnedArguments(answer, arguments))
        return Raised(kAutomationErrorGeneral, "Automation error: the game's answer could not be read.");
    return {};
}

} // namespace platform
