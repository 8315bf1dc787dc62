#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// Document text (Windows-1252 bytes) as Qt shows it, and back.
QString FromCp1252(std::string_view bytes);
std::string ToCp1252(const QString& text);

// UTF-8 strings of the plain C++ layers (paths, messages) and QString.
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);

} // namespace platform
