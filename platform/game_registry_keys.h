#pragma once

#include "platform/registry_store.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The games' keys: where the registry store has none, they are read from the
// Wine prefix, the machine's (with the Creatures 1 patch level) and the user's.
bool IsGameKey(RegistryRoot root, const std::string& keyPath);

// The game's key as the Wine prefix holds it; nothing for a key that is not a
// game's or that the prefix lacks. A key that the running Wine could not be
// asked for is a read that failed, and failure says why.
std::optional<std::vector<NamedRegistryValue>> WineGameKey(RegistryRoot root, const std::string& keyPath,
                                                           std::optional<std::string>& failure);

// One value of the game's key in the Wine prefix, found as WineGameKey finds the key.
std::optional<RegistryValue> WineValue(RegistryRoot root, const std::string& keyPath, const std::string& name,
                                       std::optional<std::string>& failure);

} // namespace platform
