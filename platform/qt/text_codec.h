#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Document text (Windows-1252 bytes) as Qt shows it, and back.
QString FromCp1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?': check them first with
// FirstCharacterOutsideCp1252 where the text goes into a file.
std::string ToCp1252(const QString& text);

// The first character of text that Windows-1252 has no byte for, or nothing.
std::optional<char32_t> FirstCharacterOutsideCp1252(const QString& text);

// UTF-8 strings of the plain C++ layers (paths, messages) and QString.
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);

} // namespace platform
