/*
 * Carries one DDE conversation at a time for the tool set's side, through a client-only DDEML
 * instance. The constructor registers the instance and keeps any registration error, which
 * Initiate then reports; Initiate replaces any open conversation, and Poke and Request run
 * synchronous transactions on it with the configured time-out. Every failure becomes a nack frame
 * whose number and description come from kKnownErrors, or from the raw DDEML code where none
 * matches.
 */
#include "dde_client.h"

#include "platform/qt/game_protocol.h"

#include <algorithm>

namespace winelink {

namespace gp = platform::gameprotocol;

namespace {

// What fits in an answer to the tool set's side.
constexpr std::size_t kMaxReplyBytes = platform::kMaxGameFrameBytes / 2;

// The numbers a DDE client control reports, for the DDEML errors that have one.
struct KnownDdeError {
    UINT dmlError;
    int number;
    const char* description;
};

// The five time-out codes share the number 286, so the number alone does not tell which kind of
// transaction timed out.
constexpr KnownDdeError kKnownErrors[] = {
    {DMLERR_NO_CONV_ESTABLISHED, 282, "No foreign application responded to a DDE initiate"},
    {DMLERR_ADVACKTIMEOUT, 286, "Timeout while waiting for DDE response"},
    {DMLERR_DATAACKTIMEOUT, 286, "Timeout while waiting for DDE response"},
    {DMLERR_EXECACKTIMEOUT, 286, "Timeout while waiting for DDE response"},
    {DMLERR_POKEACKTIMEOUT, 286, "Timeout while waiting for DDE response"},
    {DMLERR_UNADVACKTIMEOUT, 286, "Timeout while waiting for DDE response"},
    {DMLERR_NOTPROCESSED, 285, "Foreign application won't perform DDE method or operation"},
    {DMLERR_BUSY, 288, "Destination is busy"},
    {DMLERR_SERVER_DIED, 291, "Foreign application quit"},
    {DMLERR_POSTMSG_FAILED, 295, "Message queue filled; DDE message lost"},
};

// A client-only instance still needs a callback; returning null answers every notification with
// nothing.
HDDEDATA CALLBACK IgnoreServerMessages(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

} // namespace

DdeClient::DdeClient(DWORD timeoutMs) : timeoutMs_(timeoutMs)
{
    // The error is kept rather than acted on here; every Initiate reports it through Failure until
    // the client is remade.
    initError_ = DdeInitializeA(&instance_, IgnoreServerMessages, APPCMD_CLIENTONLY, 0);
}

DdeClient::~DdeClient()
{
    Terminate();
    if (instance_ != 0)
        DdeUninitialize(instance_);
}

platform::GameFrame DdeClient::Failure(UINT dmlError) const
{
    for (const auto& known : kKnownErrors)
        if (known.dmlError == dmlError)
            return {gp::kNack, known.description, std::to_string(known.number)};
    // A code not in the table is its own number: code 16390 gives "DDE error 16390" with number
    // 16390.
    return {gp::kNack, "DDE error " + std::to_string(dmlError), std::to_string(dmlError)};
}

HSZ DdeClient::Name(const std::string& text) const
{
    // String handles are made in the Windows ANSI code page; each caller frees its handles once
    // the call that needs them is done.
    return DdeCreateStringHandleA(instance_, text.c_str(), CP_WINANSI);
}

platform::GameFrame DdeClient::Initiate(const std::string& application, const std::string& topic)
{
    if (initError_ != DMLERR_NO_ERROR)
        return Failure(initError_);
    Terminate();
    HSZ service = Name(application);
    HSZ topicName = Name(topic);
    conversation_ = DdeConnect(instance_, service, topicName, nullptr);
    // The last error is read before the string handles are freed, so it still belongs to the
    // connect; a failed connect with no error recorded is reported as 282.
    const UINT error = conversation_ ? DMLERR_NO_ERROR : DdeGetLastError(instance_);
    DdeFreeStringHandle(instance_, service);
    DdeFreeStringHandle(instance_, topicName);
    if (!conversation_)
        return Failure(error == DMLERR_NO_ERROR ? DMLERR_NO_CONV_ESTABLISHED : error);
    return {gp::kAck};
}

platform::GameFrame DdeClient::Poke(const std::string& item, const std::string& text)
{
    // 293 is answered directly, as it has no DDEML code to map from.
    if (!conversation_)
        return {gp::kNack, "DDE method invoked with no channel open", "293"};
    HSZ itemName = Name(item);
    std::string data = text;
    // The NUL is part of the CF_TEXT data sent, so "abc" goes as four bytes.
    data.push_back('\0');
    DWORD result = 0;
    const HDDEDATA done = DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()), static_cast<DWORD>(data.size()),
                                               conversation_, itemName, CF_TEXT, XTYP_POKE, timeoutMs_, &result);
    const UINT error = done ? DMLERR_NO_ERROR : DdeGetLastError(instance_);
    DdeFreeStringHandle(instance_, itemName);
    if (!done)
        return Failure(error == DMLERR_NO_ERROR ? DMLERR_NOTPROCESSED : error);
    // The transaction went through; whether the server took the data is in its answer.
    if (!(result & DDE_FACK))
        return Failure((result & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED);
    return {gp::kAck};
}

platform::GameFrame DdeClient::Request(const std::string& item)
{
    if (!conversation_)
        return {gp::kNack, "DDE method invoked with no channel open", "293"};
    HSZ itemName = Name(item);
    DWORD result = 0;
    const HDDEDATA data =
        DdeClientTransaction(nullptr, 0, conversation_, itemName, CF_TEXT, XTYP_REQUEST, timeoutMs_, &result);
    const UINT error = data ? DMLERR_NO_ERROR : DdeGetLastError(instance_);
    DdeFreeStringHandle(instance_, itemName);
    if (!data)
        return Failure(error == DMLERR_NO_ERROR ? DMLERR_NOTPROCESSED : error);
    // The text ends at its first zero byte; the handle may hold more after it.
    const DWORD handleSize = DdeGetData(data, nullptr, 0, 0);
    // At most one byte beyond the limit is copied, enough to tell after the cut at the first zero
    // whether the text is too long: with a limit of 10 and a 50-byte handle holding "abc" then
    // zero, 11 bytes are copied, cut to "abc" and accepted.
    std::string bytes(std::min<std::size_t>(handleSize, kMaxReplyBytes + 1), '\0');
    DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()), 0);
    DdeFreeDataHandle(data);
    // With no zero byte, find gives npos and the size stays as copied.
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    if (bytes.size() > kMaxReplyBytes)
        return {gp::kNack, "Data in wrong format", "290"};
    return {gp::kData, bytes};
}

void DdeClient::Terminate()
{
    if (conversation_)
        DdeDisconnect(conversation_);
    conversation_ = nullptr;
}

} // namespace winelink
