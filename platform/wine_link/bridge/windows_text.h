#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace winelink {

// The games' text is Windows-1252 bytes; automation strings are UTF-16.
std::wstring WideFrom1252(const std::string& text);
std::string NarrowTo1252(const wchar_t* text, std::size_t length);
// An empty string for a null BSTR, as automation treats it.
std::string NarrowTo1252(BSTR text);
// A new BSTR, which the caller frees with SysFreeString.
BSTR AllocateBstrFrom1252(const std::string& text);

} // namespace winelink
