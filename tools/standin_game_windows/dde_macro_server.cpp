/*
 * Serves a DDE macro conversation through DDEML. StartDdeMacroServer keeps the game and serving
 * options in the file-wide Server, starts a DDEML instance with Callback, makes the service, topic
 * and item string handles, and registers the service name. Callback accepts a connection only on
 * the topic. It sends pokes to TakePoke, which runs the macro and keeps its answer, and requests
 * to GiveItem, which hands back the last answer as CF_TEXT. Start must come before any
 * transaction, since every handler reads server.game.
 */
#include "dde_macro_server.h"

#include <windows.h>
#include <ddeml.h>

#include <string>

namespace standinwin {

namespace {

// Shared by the start and stop calls and by the callback, which is given no pointer of its own.
struct Server {
    const MacroGame* game = nullptr;
    DdeServing serving;
    DWORD instance = 0;
    HSZ service = nullptr;
    HSZ topic = nullptr;
    HSZ item = nullptr;
    // Empty until the first acknowledged poke, so an earlier request gives just the zero and any
    // padding.
    std::string macroItem; // the answer to the last macro
};

Server server;

bool Same(HSZ a, HSZ b)
{
    return DdeCmpStringHandles(a, b) == 0;
}

HDDEDATA TakePoke(HSZ item, UINT format, HDDEDATA data)
{
    if (!Same(item, server.item) || format != CF_TEXT)
        return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    // Checked before the serving mode, so a stalled game answers nothing even when set to busy;
    // the poke is refused only once the message loop has ended.
    if (server.game->stall) {
        StallUntilTheEnd();
        return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    }
    if (server.serving.poke == DdeServing::Poke::Busy)
        return reinterpret_cast<HDDEDATA>(DDE_FBUSY);
    if (server.serving.poke == DdeServing::Poke::NotProcessed)
        return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
    // The first DdeGetData, with no buffer, gives the data's size; the second copies the data. The
    // next line cuts at the first zero, so the 6 bytes "hello\0" become "hello".
    std::string macro(DdeGetData(data, nullptr, 0, 0), '\0');
    DdeGetData(data, reinterpret_cast<LPBYTE>(macro.data()), static_cast<DWORD>(macro.size()), 0);
    macro.resize(macro.find('\0') == std::string::npos ? macro.size() : macro.find('\0'));
    server.macroItem = server.game->Run(macro);
    return reinterpret_cast<HDDEDATA>(DDE_FACK);
}

HDDEDATA GiveItem(HSZ item, UINT format)
{
    if (!Same(item, server.item) || format != CF_TEXT)
        return nullptr;
    // For the answer "42" with replyPadding 3, the handle holds the 6 bytes "42\0xxx".
    std::string bytes = server.macroItem;
    bytes.push_back('\0');
    bytes.append(server.serving.replyPadding, 'x');
    return DdeCreateDataHandle(server.instance, reinterpret_cast<LPBYTE>(bytes.data()),
                               static_cast<DWORD>(bytes.size()), 0, server.item, CF_TEXT, 0);
}

HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA data, ULONG_PTR, ULONG_PTR)
{
    switch (type) {
    // A nonzero result accepts the conversation.
    case XTYP_CONNECT: return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(Same(topic, server.topic)));
    case XTYP_POKE: return TakePoke(item, format, data);
    case XTYP_REQUEST: return GiveItem(item, format);
    default: return nullptr;
    }
}

} // namespace

bool StartDdeMacroServer(const MacroGame& game, const DdeServing& serving)
{
    server.game = &game;
    server.serving = serving;
    // With these flags DDEML fails advise and execute transactions itself, so Callback only sees
    // connects, pokes and requests.
    if (DdeInitializeA(&server.instance, Callback, APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_EXECUTES, 0) !=
        DMLERR_NO_ERROR)
        return false;
    server.service = DdeCreateStringHandleA(server.instance, "Vivarium", CP_WINANSI);
    server.topic = DdeCreateStringHandleA(server.instance, "Macro", CP_WINANSI);
    server.item = DdeCreateStringHandleA(server.instance, "Macro", CP_WINANSI);
    return DdeNameService(server.instance, server.service, nullptr, DNS_REGISTER) != nullptr;
}

void StopDdeMacroServer()
{
    if (server.instance == 0)
        return;
    DdeNameService(server.instance, server.service, nullptr, DNS_UNREGISTER);
    DdeUninitialize(server.instance);
    // Reset so that a second stop returns at once.
    server.instance = 0;
}

} // namespace standinwin
