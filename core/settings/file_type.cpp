/*
 * Models a file association held in a registry store: fields in memory plus an ordered list of
 * verbs, whose names compare without regard to case, each with its command line. Load rebuilds
 * that state from the extension key, the type key and the type's Shell subkeys. Save writes the
 * type key, then each verb, then the extension key. Delete removes both keys only while the
 * extension still points at the given type. The static helpers build and normalise command lines
 * so that program paths and %1 arguments are stored in quotes.
 */
#include "file_type.h"

#include "registry_key.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace settings {

namespace {

bool SameVerb(const std::string& a, const std::string& b)
{
    // The two-range std::equal also compares lengths, so "open" matches "Open" but not "opens".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool StartsArgument(const std::string& line, std::size_t at)
{
    const std::string_view rest = std::string_view(line).substr(at);
    // An argument starts with "-", a bare %1 or a quoted "%1"; any other word after a blank is
    // taken as part of the program path.
    return rest.starts_with("-") || rest.starts_with("%1") || rest.starts_with("\"%1\"");
}

// Where the program path of an unquoted command line ends: before the first
// blank that is followed by an argument.
std::size_t EndOfProgramPath(const std::string& line)
{
    // For C:\Program Files\app.exe -o %1, the blank after "Program" is followed by "Files", which
    // is not an argument, so the search moves on and stops at the blank before "-o". A line with
    // no argument is all program path.
    for (std::size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 1)) {
        const std::size_t next = line.find_first_not_of(' ', at);
        if (next != std::string::npos && StartsArgument(line, next))
            return at;
    }
    return line.size();
}

// Every argument that is exactly %1 goes in quotes; blanks stay as they are.
std::string QuoteFileArguments(const std::string& arguments)
{
    std::string result;
    std::size_t at = 0;
    while (at < arguments.size()) {
        if (arguments[at] == ' ') {
            result += ' ';
            ++at;
            continue;
        }
        std::size_t end = arguments.find(' ', at);
        if (end == std::string::npos)
            end = arguments.size();
        const std::string token = arguments.substr(at, end - at);
        // Only a token exactly equal to %1 is wrapped; "%1x" or an already quoted "%1" stays as
        // written.
        result += token == "%1" ? Quoted(token) : token;
        at = end;
    }
    return result;
}

} // namespace

FileType::FileType(platform::RegistryStore& store) : store_(store) {}

std::vector<FileType::Verb>::const_iterator FileType::FindVerb(const std::string& sName) const
{
    return std::find_if(verbs_.begin(), verbs_.end(), [&](const Verb& verb) { return SameVerb(verb.first, sName); });
}

void FileType::AddShellCommand(const std::string& sName, const std::string& CommandLine, bool Default)
{
    // The duplicate is rejected before any change, so the list and the default stay as they were.
    if (FindVerb(sName) != verbs_.end())
        throw std::invalid_argument("the verb '" + sName + "' is there already");
    verbs_.emplace_back(sName, CommandLine);
    if (Default)
        defaultShellCommand_ = sName;
}

void FileType::RemoveShellCommand(const std::string& sName)
{
    const auto verb = FindVerb(sName);
    if (verb == verbs_.end())
        throw std::out_of_range("no verb '" + sName + "'");
    verbs_.erase(verb);
}

void FileType::ClearShellCommands()
{
    verbs_.clear();
}

const std::string& FileType::ShellCommand(const std::string& sName) const
{
    const auto verb = FindVerb(sName);
    if (verb == verbs_.end())
        throw std::out_of_range("no verb '" + sName + "'");
    return verb->second;
}

std::vector<std::string> FileType::ShellCommandNames() const
{
    std::vector<std::string> names;
    for (const Verb& verb : verbs_)
        names.push_back(verb.first);
    return names;
}

void FileType::Clear()
{
    extension_.clear();
    name_.clear();
    description_.clear();
    defaultIcon_.clear();
    defaultShellCommand_.clear();
    verbs_.clear();
}

bool FileType::Load(const std::string& sExtension)
{
    Clear();
    RegistryKey key(store_);
    // The class root's subkey "."+extension holds the type name as its default value; the
    // extension is recorded only after that read succeeds.
    if (!key.OpenKey(HKEY_CLASSES_ROOT, "", false) || !key.GetKeyDefaultValue("." + sExtension, name_, false))
        return false;
    extension_ = sExtension;
    if (name_.empty()) // an empty type name would address the class root itself
        return false;
    if (!key.GetKeyDefaultValue(name_, description_, false))
        return false;
    // Reopening at the type key makes DefaultIcon and Shell relative to it; Shell's default value
    // names the default verb.
    if (!key.OpenKey(HKEY_CLASSES_ROOT, name_, false) || !key.GetKeyDefaultValue("DefaultIcon", defaultIcon_, false) ||
        !key.GetKeyDefaultValue("Shell", defaultShellCommand_, false))
        return false;

    const std::string shellPath = name_ + "\\Shell";
    if (!key.OpenKey(HKEY_CLASSES_ROOT, shellPath, false))
        return false;
    RegistryKey verbKey(store_);
    std::string verb;
    // EnumKey returns false past the last subkey, which ends the loop. Each verb's command line is
    // the default value of its Command subkey. Should the store list two names that are equal
    // apart from case, AddShellCommand throws.
    for (std::int32_t index = 0; key.EnumKey(index, verb); ++index) {
        std::string commandLine;
        if (!verbKey.OpenKey(HKEY_CLASSES_ROOT, shellPath + "\\" + verb, false) ||
            !verbKey.GetKeyDefaultValue("Command", commandLine, false))
            return false;
        AddShellCommand(verb, commandLine, false);
    }
    return true;
}

bool FileType::SaveTypeKey()
{
    RegistryKey key(store_);
    // Writing to "" sets the type key's own default value, the description; a failed write stops
    // the later ones, leaving the key partly written.
    return key.OpenKey(HKEY_CLASSES_ROOT, name_, true) && key.SetKeyDefaultValue("", description_) &&
           key.SetKeyDefaultValue("DefaultIcon", defaultIcon_) &&
           key.SetKeyDefaultValue("Shell", defaultShellCommand_);
}

bool FileType::SaveVerbs()
{
    RegistryKey key(store_);
    for (const auto& [verb, commandLine] : verbs_) {
        if (!key.OpenKey(HKEY_CLASSES_ROOT, name_ + "\\Shell\\" + verb, true) ||
            !key.SetKeyDefaultValue("Command", QuotedCommandLine(commandLine)))
            return false;
    }
    return true;
}

bool FileType::SaveExtensionKey()
{
    RegistryKey key(store_);
    return key.OpenKey(HKEY_CLASSES_ROOT, "", false) && key.SetKeyDefaultValue("." + extension_, name_);
}

bool FileType::Save()
{
    // Without both names the keys would land in the class root itself.
    if (extension_.empty() || name_.empty())
        return false;
    return SaveTypeKey() && SaveVerbs() && SaveExtensionKey();
}

bool FileType::Delete(const std::string& sExtension, const std::string& sName)
{
    RegistryKey key(store_);
    std::string current;
    if (!key.OpenKey(HKEY_CLASSES_ROOT, "", false))
        return false;
    key.GetKeyDefaultValue("." + sExtension, current, true);
    // The extension key goes first, so if deleting the type key fails, no extension is left
    // pointing at it.
    if (current == sName && (!key.DeleteKey("." + sExtension) || !key.DeleteKey(sName)))
        return false;
    key.CloseKey();
    return true;
}

std::string FileType::CommandLine(const std::string& programPath, const std::string& option)
{
    // For programPath C:\app.exe and option -o this gives "C:\app.exe" -o "%1"; an empty option
    // leaves one blank before "%1".
    return Quoted(programPath) + (option.empty() ? "" : " " + option) + " " + Quoted("%1");
}

std::string FileType::QuotedCommandLine(const std::string& commandLine)
{
    if (commandLine.empty())
        return commandLine;
    std::size_t programEnd;
    std::string program;
    if (commandLine.front() == '"') {
        const std::size_t close = commandLine.find('"', 1);
        programEnd = close == std::string::npos ? commandLine.size() : close + 1;
        program = commandLine.substr(0, programEnd);
    } else {
        programEnd = EndOfProgramPath(commandLine);
        program = commandLine.substr(0, programEnd);
        // Blanks are left here only when the line ends in blanks and has no argument; they are
        // dropped, and an all-blank line becomes a pair of quotes.
        program.erase(program.find_last_not_of(' ') + 1);
        program = Quoted(program);
    }
    return program + QuoteFileArguments(commandLine.substr(programEnd));
}

} // namespace settings
