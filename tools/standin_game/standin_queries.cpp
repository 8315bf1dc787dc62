/*
 * Answers the editor's "dde:" queries from a World. The macro is split at commas, and the first
 * command starting with "dde:" is turned into lowered words. Its verb picks either gids, which
 * lists one key part of the matching scripts, or scrp, which returns a stored body. A malformed or
 * unknown query gives an empty answer, not an error.
 */
#include "standin_queries.h"

#include <set>
#include <vector>

namespace standin {

namespace {

// Every number in a query is held to the widest key part, the species range; a family of 300
// parses but then matches nothing.
constexpr int kMaxClassPart = 65535;

// The words of the first "dde:" command of the macro, after "dde:".
std::vector<std::string> DdeQueryWords(std::string_view macro)
{
    std::size_t start = 0;
    // The <= lets an empty command after a final comma be examined; the loop ends by break once no
    // comma is left.
    while (start <= macro.size()) {
        const auto comma = macro.find(',', start);
        const auto length = comma == std::string_view::npos ? macro.npos : comma - start;
        const auto command = AsciiLowered(macro.substr(start, length));
        const auto words = SplitWords(command);
        // Only the first word is checked for the prefix, so both "dde: gids root" and "dde:gids
        // root" yield {"gids", "root"}.
        if (!words.empty() && words[0].substr(0, 4) == "dde:") {
            std::vector<std::string> query;
            if (words[0].size() > 4)
                query.emplace_back(words[0].substr(4));
            for (std::size_t i = 1; i < words.size(); ++i)
                query.emplace_back(words[i]);
            return query;
        }
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return {};
}

bool ReadNumbers(const std::vector<std::string>& words, std::size_t first, std::vector<int>& numbers)
{
    for (std::size_t i = first; i < words.size(); ++i) {
        int value = 0;
        if (!ParseWorldNumber(words[i], kMaxClassPart, value))
            return false;
        numbers.push_back(value);
    }
    return true;
}

// The distinct values of one part of the key among the scripts that match the
// given leading parts, each followed by a blank, in ascending order.
std::string ListNext(const World& world, const std::vector<int>& leading)
{
    // A std::set drops duplicates, as many events share one species, and keeps the values sorted.
    std::set<int> found;
    for (const auto& [key, body] : world.scripts) {
        // AnswerGids passes at most three leading values, so parts[leading.size()] stays within
        // the four parts.
        const int parts[] = {key.family, key.genus, key.species, key.event};
        bool matches = true;
        for (std::size_t i = 0; i < leading.size(); ++i)
            matches = matches && parts[i] == leading[i];
        if (matches)
            found.insert(parts[leading.size()]);
    }
    std::string list;
    for (int value : found)
        list += std::to_string(value) + " ";
    return list;
}

std::string AnswerGids(const World& world, const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return {};
    std::vector<int> numbers;
    if (!ReadNumbers(words, 2, numbers))
        return {};
    const std::string& what = words[1];
    // Maps the verb to how many numbers must follow it: root 0, fmly 1, gnus 2, spcs 3. Any other
    // verb gives 4, which fails the check below. For example, "gids gnus 2 13" reads {2, 13} and
    // lists the species of family 2, genus 13.
    const std::size_t wanted = what == "root" ? 0 : what == "fmly" ? 1 : what == "gnus" ? 2 : what == "spcs" ? 3 : 4;
    if (wanted > 3 || numbers.size() != wanted)
        return {};
    return ListNext(world, numbers);
}

std::string AnswerScrp(const World& world, const std::vector<std::string>& words)
{
    std::vector<int> numbers;
    // Exactly four numbers are needed: "scrp 2 13 1" or a fifth number gives an empty answer.
    if (!ReadNumbers(words, 1, numbers) || numbers.size() != 4)
        return {};
    const auto found = world.scripts.find(ScriptKey{numbers[0], numbers[1], numbers[2], numbers[3]});
    return found == world.scripts.end() ? std::string() : found->second;
}

} // namespace

std::string AnswerMacro(const World& world, std::string_view macro)
{
    const auto words = DdeQueryWords(macro);
    if (words.empty())
        return {};
    if (words[0] == "gids")
        return AnswerGids(world, words);
    if (words[0] == "scrp")
        return AnswerScrp(world, words);
    return {};
}

} // namespace standin
