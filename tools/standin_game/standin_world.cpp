/*
 * Reads a world file into a map of scripts keyed by class and event, and changes that map as
 * macros install or remove scripts. Both paths split text with SplitWords and check each key part
 * against its own range with ParseWorldNumber. ApplyMacro lowers the text before matching its
 * keywords. ReadWorld fills a fresh World and replaces the caller's only once every line has
 * parsed. ApplyMacro checks the count and byte caps before storing, so a refused input leaves the
 * world as it was.
 */
#include "standin_world.h"

#include <algorithm>
#include <charconv>

namespace standin {

namespace {

constexpr int kMaxFamily = 255;
constexpr int kMaxGenus = 255;
constexpr int kMaxSpecies = 65535;
constexpr int kMaxEvent = 255;

// Only space and tab separate words; any other character, such as CR, stays inside a word.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// "scrp F G S E" or "scrx F G S E", as the word says.
bool ParseClassAndEvent(std::string_view command, std::string_view word, ScriptKey& key)
{
    // Exactly five words are needed, so "scrp 2 13 1" or a trailing word fails; the comparison is
    // exact, so callers lower the text first where case must not matter.
    const auto words = SplitWords(command);
    return words.size() == 5 && words[0] == word && ParseWorldNumber(words[1], kMaxFamily, key.family) &&
           ParseWorldNumber(words[2], kMaxGenus, key.genus) && ParseWorldNumber(words[3], kMaxSpecies, key.species) &&
           ParseWorldNumber(words[4], kMaxEvent, key.event);
}

bool ReadLine(std::string_view line, World& world, std::string& problem)
{
    // The header ends at the first comma; everything after it is kept as the body as written, case
    // and blanks included.
    const auto comma = line.find(',');
    ScriptKey key;
    if (comma == std::string_view::npos || !ParseClassAndEvent(line.substr(0, comma), "scrp", key)) {
        problem = "expected an event script \"scrp family genus species event,...,endm\"";
        return false;
    }
    // "scrp 2 13 1 9," gives an empty body, which is refused below.
    const auto body = line.substr(comma + 1);
    if (body.empty()) {
        problem = "the script has no commands";
        return false;
    }
    // emplace leaves an existing entry in place and reports false, which turns a repeated key into
    // an error instead of a silent overwrite.
    if (!world.scripts.emplace(key, std::string(body)).second) {
        problem = "a second script for the same class and event";
        return false;
    }
    return true;
}

// The commands after an event script's header as the world keeps them:
// ending with "endm", which a macro may leave out.
std::string BodyEndingWithEndm(std::string_view commands)
{
    // Only the last command is looked at: "wait 5,ENDM " counts as closed once lowered and split,
    // and is kept exactly as written.
    const auto lastComma = commands.rfind(',');
    const std::string last =
        AsciiLowered(lastComma == std::string_view::npos ? commands : commands.substr(lastComma + 1));
    const auto lastWords = SplitWords(last);
    if (lastWords.size() == 1 && lastWords[0] == "endm")
        return std::string(commands);
    // An empty or all-blank body becomes plain "endm"; for example, "snde bang" becomes "snde
    // bang,endm".
    return SplitWords(commands).empty() ? std::string("endm") : std::string(commands) + ",endm";
}

} // namespace

bool ApplyMacro(World& world, std::string_view macro)
{
    const auto comma = macro.find(',');
    ScriptKey key;
    // With no comma, find gives npos and substr takes the whole macro as the header.
    if (ParseClassAndEvent(AsciiLowered(macro.substr(0, comma)), "scrp", key)) {
        std::string body = BodyEndingWithEndm(comma == std::string_view::npos ? "" : macro.substr(comma + 1));
        const auto replaced = world.scripts.find(key);
        // The total counts the new body plus every other script, so a replacement is measured
        // without the body it replaces.
        std::size_t bytes = body.size();
        for (const auto& [otherKey, otherBody] : world.scripts)
            bytes += otherKey == key ? 0 : otherBody.size();
        // The count cap applies only to a new key, so replacing an existing script still succeeds
        // when the world holds kMaxInstalledScripts scripts.
        if (bytes > kMaxInstalledScriptBytes
            || (replaced == world.scripts.end() && world.scripts.size() >= kMaxInstalledScripts))
            return false;
        world.scripts[key] = std::move(body);
        return true;
    }
    // Every command is tested, so "scrx 2 13 1 9,scrx 2 13 1 10" removes both. Erasing a key with
    // no script does nothing, and the result is true even when nothing matched.
    for (std::size_t start = 0; start <= macro.size();) {
        // min turns npos into size, so the last command ends at the macro's end and start then
        // passes size, which stops the loop.
        const auto end = std::min(macro.find(',', start), macro.size());
        if (ParseClassAndEvent(AsciiLowered(macro.substr(start, end - start)), "scrx", key))
            world.scripts.erase(key);
        start = end + 1;
    }
    return true;
}

std::string AsciiLowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool ParseWorldNumber(std::string_view text, int maximum, int& value)
{
    // More than nine digits are refused before from_chars, so the value always fits in an int. A
    // leading "-" yields a negative that the range check refuses, and from_chars takes no "+".
    if (text.empty() || text.size() > 9)
        return false;
    int parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // ptr must reach the end, so "12a" is refused instead of read as 12.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || parsed < 0 || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

bool ReadWorld(std::string_view text, World& world, std::string& error)
{
    World read;
    int lineNumber = 0;
    // Lines are counted from 1, blank ones included, so the message names the file's own line.
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A CR before the LF is dropped, so CR LF files read like LF ones.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (SplitWords(line).empty())
            continue;
        std::string problem;
        if (!ReadLine(line, read, problem)) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
    }
    // The caller's world is replaced only here, after every line has been read.
    world = std::move(read);
    return true;
}

} // namespace standin
