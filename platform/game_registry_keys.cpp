/*
 * Decides which registry keys are the game's and reads them from the Wine prefix. IsGameKey
 * compares a key path name by name, with SameName, against a fixed list of paths. WineGameKey
 * reads a matching key from the machine or user hive, and WineValue picks one value out of that
 * key by name.
 */
#include "game_registry_keys.h"

#include "registry_key_path.h"
#include "wine_registry.h"

#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {

bool IsOneOf(const std::vector<std::string>& names, std::initializer_list<const char*> keyPaths)
{
    return std::any_of(keyPaths.begin(), keyPaths.end(), [&names](const char* keyPath) {
        const auto keyNames = SplitKeyPath(keyPath);
        // Passing both ends makes the lengths count too, so a parent or subkey of a listed path
        // does not match.
        return std::equal(names.begin(), names.end(), keyNames.begin(), keyNames.end(), SameName);
    });
}

} // namespace

bool IsGameKey(RegistryRoot root, const std::string& keyPath)
{
    if (root == RegistryRoot::ClassesRoot)
        return false;
    const auto names = SplitKeyPath(keyPath);
    if (IsOneOf(names, {"SOFTWARE\\Millennium Interactive\\Creatures\\1.0",
                        "SOFTWARE\\Cyberlife Technology\\Creatures 2\\1.0"}))
        return true;
    // The Patch key counts only under LocalMachine; the other two count under any root except
    // ClassesRoot.
    return root == RegistryRoot::LocalMachine &&
           IsOneOf(names, {"SOFTWARE\\Millennium Interactive\\Creatures\\Patch"});
}

std::optional<std::vector<NamedRegistryValue>> WineGameKey(RegistryRoot root, const std::string& keyPath,
                                                           std::optional<std::string>& failure)
{
    if (!IsGameKey(root, keyPath))
        return std::nullopt;
    std::string problem;
    auto values = root == RegistryRoot::LocalMachine ? ReadWineMachineKey(keyPath, &problem)
                                                     : ReadWineUserKey(keyPath, &problem);
    // Failure is set only when the read reports a problem, and is otherwise left as the caller had
    // it; the values read are returned either way.
    if (!problem.empty())
        failure = "the Wine prefix '" + WinePrefixFolder() + "' could not be read: " + problem;
    return values;
}

std::optional<RegistryValue> WineValue(RegistryRoot root, const std::string& keyPath, const std::string& name,
                                       std::optional<std::string>& failure)
{
    const auto values = WineGameKey(root, keyPath, failure);
    if (!values)
        return std::nullopt;
    // The first value whose name matches wins; a key that is not the game's, or has no such value,
    // gives nothing.
    for (const NamedRegistryValue& value : *values)
        if (SameName(value.name, name))
            return value.value;
    return std::nullopt;
}

} // namespace platform
