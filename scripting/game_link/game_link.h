#pragma once

#include "platform/qt/game_windows.h"

#include <QString>

#include <functional>

namespace scripting {

// The main editor's one channel to a running game (1 = Creatures 1 by its DDE
// conversation "Vivarium|Macro", 2 = Creatures 2 by its automation object
// "SFC2.OLE"). Every send drops the link, waits 1000 ms and connects afresh.
// Failures are reported here, in message boxes, before false is returned.

// Sends one script in the games' one-line form and stores the game's answer in
// reply. True when the script was delivered (and, for Creatures 1, the answer
// read). On false the reply is as passed, except after a Creatures 1 exchange
// that got as far as asking for the answer: then it holds what the last request
// left (the script itself when no request succeeded). A script with a character
// that Windows-1252 cannot hold is refused before any link is touched.
bool SendMacroToCreatures(int game, QString macro, QString& reply);

// Drops any link, waits, opens the link to game and records it as LinkedGame.
bool ConnectToCreatures(int game);

// Releases the Creatures 2 object and ends any Creatures 1 conversation. Safe
// without a link.
void DisconnectFromCreatures();

// The watch, run by the main window's timer: releases the Creatures 2 object
// once no window title contains "Creatures 2" (in any case).
void CheckCreatures2Running();

// The watch's callback for one window: false (stop) when its title shows Creatures 2.
bool FindCreatures2WindowProc(const platform::WindowHandle& window, long parameter);

// The module's state.
bool Creatures2ObjectHeld();
int LinkedGame();
bool Creatures2WindowFound();

// The 1000 ms wait before every connect. The real one lets the windows repaint
// meanwhile while they take no input (GameLinkBusy); tests put in their own.
// Gives back the wait it replaces; an empty function restores the real one.
using ReconnectWait = std::function<void(int milliseconds)>;
ReconnectWait SetReconnectWait(ReconnectWait wait);

// How long one exchange may take: a DDE transaction (5 s) and a FireCommand call
// (30 s, then reported as a failed command). Tests shorten them.
struct GameLinkTimeouts {
    int ddeTransactionMs = 5000;
    int fireCommandMs = 30000;
};
GameLinkTimeouts SetGameLinkTimeouts(GameLinkTimeouts timeouts);

// The link as the process starts: none held, no game linked, the real wait and
// time-outs. Tests start afresh with it.
void ResetGameLink();

} // namespace scripting
