/*
 * Pure text helpers for AutoScript, keeping no state: they turn game replies into class numbers,
 * format progress percentages, wrap queries as DDE requests, read the class and event from a
 * one-line object script, and insert remover commands into an existing remover.
 */
#include "autoscript_text.h"

#include <algorithm>

namespace scripting {

namespace {

constexpr int kMaxClassNumber = 255;

bool AllDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A token of digits only and of a value 0-255; leading zeros are allowed.
std::optional<int> ClassNumberOf(QStringView token)
{
    if (token.isEmpty() || !AllDigits(token))
        return std::nullopt;
    int value = 0;
    for (QChar c : token) {
        // Returns as soon as the value passes 255, so a long run of digits cannot overflow:
        // "0000300" is rejected on reaching 300.
        value = value * 10 + (c.unicode() - u'0');
        if (value > kMaxClassNumber)
            return std::nullopt;
    }
    return value;
}

bool AllDigits(const std::string& text)
{
    // Unlike the QStringView overload, an empty string is rejected here, which makes a double
    // blank fail IsFourNumbers.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "2 5 10 1" passes; "2 5 10" and "2 5  10 1" fail.
bool IsFourNumbers(const std::string& head)
{
    int words = 0;
    std::size_t start = 0;
    while (true) {
        const auto blank = head.find(' ', start);
        if (!AllDigits(head.substr(start, blank == std::string::npos ? std::string::npos : blank - start)))
            return false;
        ++words;
        if (blank == std::string::npos)
            return words == 4;
        start = blank + 1;
    }
}

} // namespace

std::vector<int> ReplyTokens(const QString& reply)
{
    std::vector<int> tokens;
    qsizetype start = 0;
    // Only tokens followed by a blank are read, capped at kMaxReplyTokens, and invalid or repeated
    // numbers are skipped: "1 300 1 7 " gives {1, 7}.
    for (qsizetype blank = reply.indexOf(u' '); blank >= 0 && tokens.size() < kMaxReplyTokens;
         blank = reply.indexOf(u' ', start)) {
        const auto value = ClassNumberOf(QStringView(reply).mid(start, blank - start));
        start = blank + 1;
        if (value && std::find(tokens.begin(), tokens.end(), *value) == tokens.end())
            tokens.push_back(*value);
    }
    return tokens;
}

QString FormatPercentage(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator <= 0 || numerator < 0)
        return QStringLiteral("0.00%");
    // Hundredths of a per cent, rounded half up.
    const std::int64_t hundredths = (numerator * 10000 * 2 + denominator) / (denominator * 2);
    return QStringLiteral("%1.%2%").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

bool IsClassNumber(const QString& text)
{
    return ClassNumberOf(text).has_value();
}

QString ClassText(const QString& family, const QString& genus, const QString& species)
{
    return family + u' ' + genus + u' ' + species;
}

QString DdeRequest(const QString& query)
{
    return QStringLiteral("inst,dde: ") + query + QStringLiteral(",endm");
}

std::optional<ObjectScriptHead> ReadObjectScriptHead(const std::string& oneLineScript)
{
    if (oneLineScript.compare(0, 4, "scrp") != 0 || oneLineScript.size() < 5 || oneLineScript[4] != ' ')
        return std::nullopt;
    const auto comma = oneLineScript.find(',');
    // A comma inside "scrp " is rejected; one right after it leaves an empty head that
    // IsFourNumbers then rejects.
    if (comma == std::string::npos || comma < 5)
        return std::nullopt;
    ObjectScriptHead head;
    head.Head = oneLineScript.substr(5, comma - 5);
    if (!IsFourNumbers(head.Head))
        return std::nullopt;
    // Class is the head without its last number: "2 5 10 1" gives "2 5 10".
    head.Class = head.Head.substr(0, head.Head.rfind(' '));
    return head;
}

std::string SpliceRemover(const std::string& remover, const std::string& output)
{
    if (remover.empty())
        return "inst," + output + "endm";
    const auto endm = remover.find("endm");
    if (endm == std::string::npos)
        return remover + "," + output + "endm";
    // Output goes before the first "endm": "inst,scrx 2 5 10 1,endm" with "X," becomes "inst,scrx
    // 2 5 10 1,X,endm".
    return remover.substr(0, endm) + output + remover.substr(endm);
}

} // namespace scripting
