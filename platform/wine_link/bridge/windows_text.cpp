/*
 * Converts between the games' Windows-1252 bytes and UTF-16 text. Each conversion first asks the
 * system for the output length, then converts into a buffer of exactly that size.
 */
#include "windows_text.h"

namespace winelink {

namespace {

constexpr UINT kWindows1252 = 1252;

} // namespace

std::wstring WideFrom1252(const std::string& text)
{
    // Empty input is answered directly instead of asking the system to convert zero bytes.
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(kWindows1252, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kWindows1252, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string NarrowTo1252(const wchar_t* text, std::size_t length)
{
    if (length == 0)
        return {};
    // The null default-character arguments leave unmappable characters to the system's own
    // replacement.
    const int bytes = WideCharToMultiByte(kWindows1252, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(kWindows1252, 0, text, static_cast<int>(length), narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

std::string NarrowTo1252(BSTR text)
{
    return text ? NarrowTo1252(text, SysStringLen(text)) : std::string();
}

BSTR AllocateBstrFrom1252(const std::string& text)
{
    const std::wstring wide = WideFrom1252(text);
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

} // namespace winelink
