#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scripting {

// The text rules of AutoScript: how game replies are read, how progress is
// written, and how scripts are taken apart and put together. No windows here.

// The largest number of events a reply may list: one per event number 0-255.
inline constexpr std::size_t kMaxReplyTokens = 256;

// The tokens of a Creatures 2 reply: each token ends at a blank, and text after
// the last blank is dropped. Only tokens of the digits 0-9 whose value is 0-255
// are kept (leading zeros allowed); empty, other and repeated tokens are skipped.
std::vector<int> ReplyTokens(const QString& reply);

// numerator / denominator as a percentage with two decimals, rounded half up,
// with "." as the separator and a percent sign: 1 / 72 gives "1.39%".
QString FormatPercentage(std::int64_t numerator, std::int64_t denominator);

// A class box's text is usable when it is digits of a value 0-255; leading
// zeros are part of the number ("0002" is 2).
bool IsClassNumber(const QString& text);

// "family genus species" as the class boxes hold them, joined by single blanks.
QString ClassText(const QString& family, const QString& genus, const QString& species);

// "inst,dde: <query>,endm", the form every AutoScript request takes.
QString DdeRequest(const QString& query);

// An object script's head in its one-line form "scrp F G S E,...": the text
// between "scrp " and the first comma, with the class (the head without its
// last word). Nothing for a script that does not start with "scrp", has no
// comma, or whose head is not four blank-separated numbers.
struct ObjectScriptHead {
    std::string Head;
    std::string Class;
};
std::optional<ObjectScriptHead> ReadObjectScriptHead(const std::string& oneLineScript);

// A Creatures 2 remover script with the commands of output (each ending in a
// comma) added: a new "inst,...endm" when the remover is empty, before its
// first "endm" when it has one, else after it behind a comma, closed by "endm".
std::string SpliceRemover(const std::string& remover, const std::string& output);

} // namespace scripting
