/*
 * Converts between QString and Windows-1252 bytes one character at a time through the cp1252
 * tables, and between QString and UTF-8 strings through Qt's UTF-8 conversions.
 */
#include "text_codec.h"

#include "../cp1252.h"

#include <QList>

namespace platform {

QString FromCp1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        text += QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c))));
    return text;
}

std::string ToCp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Walks code points, not UTF-16 units, so a character outside the Basic Multilingual Plane
    // becomes one '?', not two.
    for (const char32_t cp : text.toUcs4()) {
        const int byte = CodePointToCp1252(cp);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

std::optional<char32_t> FirstCharacterOutsideCp1252(const QString& text)
{
    for (const char32_t cp : text.toUcs4()) {
        if (CodePointToCp1252(cp) < 0)
            return cp;
    }
    return std::nullopt;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text)
{
    return text.toStdString();
}

} // namespace platform
