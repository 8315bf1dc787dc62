#pragma once

#include "platform/registry_store.h"

#include <QStringList>

namespace scripting {

// The console's history: the last scripts sent, newest first, each once, at
// most kCommandHistorySize of them, kept as "CLIHistory0", "CLIHistory1", ...
// in the main editor's key.
inline constexpr int kCommandHistorySize = 10;

// Reads the values from number 0 up to the first that is missing. Nothing when
// the key cannot be opened.
QStringList LoadCommandHistory(platform::RegistryStore& store);

// Writes every entry, creating the key when missing. On failure it shows why
// (and writes no further entries) and answers false.
bool SaveCommandHistory(platform::RegistryStore& store, const QStringList& history);

// Puts text first, dropping an equal entry further down and the oldest beyond the size.
void AddToCommandHistory(QStringList& history, const QString& text);

// The history as stored now with the scripts sent since (oldest first) added in
// turn, so that what another console stored meanwhile is kept.
QStringList HistoryWithScriptsSent(platform::RegistryStore& store, const QStringList& scriptsSent);

} // namespace scripting
