/*
 * Keeps one link at a time to a running game and sends it scripts. All state sits in one
 * GameLinkState made on first use. SendMacroToCreatures first checks that the script can be stored
 * as game text, marks the state as sending, and through SendOnNewLink drops any old link, waits,
 * connects afresh (a DDE conversation for Creatures 1, an automation object for Creatures 2) and
 * exchanges the script for the game's reply. Failures are told to the user in message boxes.
 * CheckCreatures2Running releases the Creatures 2 object once no window title names the game, but
 * not while a send is under way.
 */
#include "game_link.h"

#include "game_link_busy.h"
#include "core/ui_common/game_text.h"
#include "platform/message_box.h"
#include "platform/qt/game_automation_object.h"
#include "platform/qt/game_dde_conversation.h"

#include <memory>
#include <string>
#include <vector>

namespace scripting {

namespace {

// Game numbers; any other number connects to nothing.
constexpr int kCreatures1 = 1;
constexpr int kCreatures2 = 2;
constexpr int kReconnectWaitMs = 1000;
constexpr int kWindowTitleBuffer = 256;
constexpr char kProgramTitle[] = "Zephyd";
constexpr char kDdeApplication[] = "Vivarium";
constexpr char kDdeTopic[] = "Macro";
constexpr char kDdeItem[] = "Macro";
constexpr char kCreatures2Identifier[] = "SFC2.OLE";
constexpr char kCreatures2WindowWords[] = "creatures 2";

// The module's state: one link per process, used from the user-interface thread only.
struct GameLinkState {
    std::unique_ptr<platform::AutomationObject> creatures2Object;
    // The hidden window that carries the Creatures 1 conversation: made by a
    // Creatures 1 connect, destroyed by every disconnect.
    std::unique_ptr<platform::DdeConversation> ddeConversation;
    int linkedGame = 0;
    bool creatures2WindowFound = false;
    // While a send waits, the thread's events run; the watch must not release
    // the object that a call is using.
    bool sending = false;
    ReconnectWait reconnectWait;
    GameLinkTimeouts timeouts;
};

GameLinkState& State()
{
    static GameLinkState state;
    return state;
}

void WaitBeforeConnect()
{
    // A wait set through SetReconnectWait takes the place of the repainting wait; both last 1000
    // ms.
    auto& wait = State().reconnectWait;
    if (wait)
        wait(kReconnectWaitMs);
    else
        WaitRepainting(kReconnectWaitMs);
}

platform::MessageAnswer Report(const std::string& text, platform::MessageIcon icon,
                               platform::MessageButtons buttons = platform::MessageButtons::OK)
{
    return platform::ShowMessageBox(text, kProgramTitle, icon, buttons);
}

std::string Numbered(int number, const std::string& description)
{
    return "[" + std::to_string(number) + "] " + description;
}

bool ConnectToCreatures1()
{
    auto& state = State();
    // A new conversation replaces any old one, with the transaction time-out currently set.
    state.ddeConversation = std::make_unique<platform::DdeConversation>(state.timeouts.ddeTransactionMs);
    const auto error = state.ddeConversation->Initiate(kDdeApplication, kDdeTopic);
    // No application answering means the game is not running: a warning, not an error with a
    // number.
    if (error.failure == platform::DdeFailure::NoApplication) {
        Report("Could not connect to Creatures 1. Make sure it's running and try this operation again.",
               platform::MessageIcon::Exclamation);
        return false;
    }
    if (error) {
        Report("An unknown error occurred while initiating a DDE link to Creatures 1: " +
                   Numbered(error.number, error.description),
               platform::MessageIcon::Critical);
        return false;
    }
    return true;
}

bool ConnectToCreatures2()
{
    auto& state = State();
    platform::AutomationError error;
    state.creatures2Object = platform::AutomationObject::Create(kCreatures2Identifier, error);
    if (error) {
        // An object that came back together with an error is released, so that no half-made link
        // stays held.
        state.creatures2Object.reset();
        Report("An error occurred while trying to connect to Creatures: \r\n" + error.description,
               platform::MessageIcon::Critical);
        return false;
    }
    if (!state.creatures2Object) {
        Report("An unknown error occurred while trying to connect to Creatures.", platform::MessageIcon::Critical);
        return false;
    }
    return true;
}

// True when the user chose to go on after a time-out; any other error, and a
// time-out the user gave up on, ends the exchange.
bool MayGoOnAfter(const platform::DdeError& error)
{
    if (error.failure == platform::DdeFailure::Timeout) {
        const auto answer = Report("The Creatures DDE link has timed out. Close any Creatures dialog boxes that "
                                   "might be open and then click OK to retry.",
                                   platform::MessageIcon::Critical, platform::MessageButtons::OKCancel);
        // OK lets the caller repeat the step that timed out; Cancel ends the exchange.
        return answer == platform::MessageAnswer::OK;
    }
    Report("An unknown error occurred while sending a macro to Creatures: " +
               Numbered(error.number, error.description),
           platform::MessageIcon::Critical);
    return false;
}

// Pokes the script once, then asks for the answer until one comes. A failed
// request is asked again, never poked again: the game has already run the script.
bool ExchangeWithCreatures1(const QString& macro, QString& reply)
{
    auto& conversation = *State().ddeConversation;
    QString exchangeText = macro;
    // When the user goes on after a failed poke, the request follows anyway rather than a second
    // poke.
    if (const auto error = conversation.Poke(kDdeItem, exchangeText); error && !MayGoOnAfter(error))
        return false;
    for (;;) {
        const auto error = conversation.Request(kDdeItem, exchangeText);
        // The reply is copied even when the request fails; only after a success is it the game's
        // answer.
        reply = exchangeText;
        if (!error)
            return true;
        if (!MayGoOnAfter(error))
            return false;
    }
}

bool ExchangeWithCreatures2(const QString& macro, QString& reply)
{
    auto& state = State();
    if (!state.creatures2Object)
        return false;
    // The third argument carries the reply's present text into the call and the game's answer back
    // out of it.
    std::vector<platform::AutomationValue> arguments{qint16{1}, macro, reply};
    const auto error = state.creatures2Object->Call("FireCommand", arguments, state.timeouts.fireCommandMs);
    if (error) {
        Report("An error ocurred while sending a command to Creatures: " + std::to_string(error.number) + ": " +
                   error.description,
               platform::MessageIcon::None);
        return false;
    }
    reply = std::get<QString>(arguments[2]);
    return true;
}

bool TitleShowsCreatures2(const std::string& title)
{
    const std::string words = kCreatures2WindowWords;
    std::string lowered = title;
    // Only ASCII letters are lowered, so a title such as "CREATURES 2 - Albia" matches.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered.find(words) != std::string::npos;
}

bool SendOnNewLink(int game, const QString& macro, QString& reply)
{
    // Every send opens a new link; ConnectToCreatures drops the old one first.
    if (!ConnectToCreatures(game))
        return false;
    switch (State().linkedGame) {
    case kCreatures1: return ExchangeWithCreatures1(macro, reply);
    case kCreatures2: return ExchangeWithCreatures2(macro, reply);
    // A game that is neither 1 nor 2 connects nothing and counts as sent, with reply unchanged.
    default: return true;
    }
}

} // namespace

bool SendMacroToCreatures(int game, QString macro, QString& reply)
{
    // The games take their scripts as Windows-1252 bytes: a character without
    // one would reach them as "?", so the script is not sent at all.
    if (!ui_common::CanStoreAsGameText(macro, kProgramTitle))
        return false;
    const GameLinkBusy busy;
    auto& state = State();
    // The earlier flag is put back afterwards, so a send that starts while another waits does not
    // clear the outer send's flag.
    const bool wasSending = std::exchange(state.sending, true);
    const auto sent = SendOnNewLink(game, macro, reply);
    state.sending = wasSending;
    return sent;
}

bool ConnectToCreatures(int game)
{
    DisconnectFromCreatures();
    WaitBeforeConnect();
    if (game == kCreatures1 && !ConnectToCreatures1())
        return false;
    if (game == kCreatures2 && !ConnectToCreatures2())
        return false;
    State().linkedGame = game;
    return true;
}

void DisconnectFromCreatures()
{
    auto& state = State();
    state.creatures2Object.reset();
    // The conversation is ended before its window is released.
    if (state.ddeConversation)
        state.ddeConversation->Terminate();
    state.ddeConversation.reset();
}

void CheckCreatures2Running()
{
    auto& state = State();
    // While a send waits, events run; releasing the object here would take it from under the call.
    if (!state.creatures2Object || state.sending)
        return;
    state.creatures2WindowFound = false;
    // FindCreatures2WindowProc runs once for each top-level window until it returns false.
    platform::EnumWindows(FindCreatures2WindowProc, 0);
    if (!state.creatures2WindowFound)
        state.creatures2Object.reset();
}

bool FindCreatures2WindowProc(const platform::WindowHandle& window, long /*parameter*/)
{
    if (TitleShowsCreatures2(platform::GetWindowTextA(window, kWindowTitleBuffer))) {
        State().creatures2WindowFound = true;
        // False stops the enumeration at the first matching window.
        return false;
    }
    return true;
}

bool Creatures2ObjectHeld()
{
    return State().creatures2Object != nullptr;
}

int LinkedGame()
{
    return State().linkedGame;
}

bool Creatures2WindowFound()
{
    return State().creatures2WindowFound;
}

ReconnectWait SetReconnectWait(ReconnectWait wait)
{
    return std::exchange(State().reconnectWait, std::move(wait));
}

GameLinkTimeouts SetGameLinkTimeouts(GameLinkTimeouts timeouts)
{
    // The old time-outs are returned so that a caller can put them back.
    return std::exchange(State().timeouts, timeouts);
}

void ResetGameLink()
{
    DisconnectFromCreatures();
    // Disconnecting first ends a conversation properly; the assignment then sets every field, wait
    // and time-outs included, back to its default.
    State() = GameLinkState{};
}

} // namespace scripting
