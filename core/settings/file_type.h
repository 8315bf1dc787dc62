#pragma once

#include "platform/registry_store.h"

#include <string>
#include <utility>
#include <vector>

namespace settings {

// One shell file association below HKEY_CLASSES_ROOT: the extension's key
// names the type, whose key holds the description, the icon and the verbs
// with their command lines. Property writers and verb methods change only the
// object; Load, Save and Delete go to the registry.
class FileType {
public:
    explicit FileType(platform::RegistryStore& store = platform::RegistryStore::Default());

    const std::string& Extension() const { return extension_; }
    void SetExtension(const std::string& sValue) { extension_ = sValue; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& sValue) { name_ = sValue; }
    const std::string& Description() const { return description_; }
    void SetDescription(const std::string& sValue) { description_ = sValue; }
    const std::string& DefaultIcon() const { return defaultIcon_; }
    void SetDefaultIcon(const std::string& sValue) { defaultIcon_ = sValue; }
    const std::string& DefaultShellCommand() const { return defaultShellCommand_; }
    void SetDefaultShellCommand(const std::string& sValue) { defaultShellCommand_ = sValue; }

    // Verb names compare without regard to case. Adding a verb that is there
    // already throws std::invalid_argument and keeps the first entry; removing
    // or asking for a missing verb throws std::out_of_range.
    void AddShellCommand(const std::string& sName, const std::string& CommandLine, bool Default);
    void RemoveShellCommand(const std::string& sName);
    void ClearShellCommands();
    const std::string& ShellCommand(const std::string& sName) const;
    // The verbs in the order they were added.
    std::vector<std::string> ShellCommandNames() const;

    // Reads the association of an extension; false when any part of it is
    // missing, with the fields read so far kept.
    bool Load(const std::string& sExtension);
    // Writes the type key, its icon and its verbs first and points the extension
    // at it last, so a failure never leaves the extension naming a missing type.
    // Command lines are stored with the program path and "%1" quoted. Verbs in
    // the registry that the object lacks are left in place.
    bool Save();
    // Removes the extension and its type only while the extension still names sName.
    bool Delete(const std::string& sExtension, const std::string& sName);

    // A command line that starts the program with an option and the file:
    // "program" option "%1".
    static std::string CommandLine(const std::string& programPath, const std::string& option);
    // The same line with the program path and every %1 in quotes, as Save stores it.
    // The program path runs up to the first argument (one starting with "-" or "%1").
    static std::string QuotedCommandLine(const std::string& commandLine);

private:
    using Verb = std::pair<std::string, std::string>;
    std::vector<Verb>::const_iterator FindVerb(const std::string& sName) const;
    void Clear();
    bool SaveTypeKey();
    bool SaveVerbs();
    bool SaveExtensionKey();

    platform::RegistryStore& store_;
    std::string extension_;
    std::string name_;
    std::string description_;
    std::string defaultIcon_;
    std::string defaultShellCommand_;
    std::vector<Verb> verbs_;
};

} // namespace settings
