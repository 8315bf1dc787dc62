#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvisk {

// Registered clipboard formats: a name gives the same id in every process
// (names compare without regard to case), in the range the platform uses for
// registered formats. On the clipboard itself a format travels as a MIME type
// of our own made from the name, so two processes that register one name
// exchange data even where their ids differ.

inline constexpr uint32_t kFirstRegisteredFormat = 0xC000;
inline constexpr uint32_t kLastRegisteredFormat = 0xFFFF;

// 0 for an empty name.
uint32_t RegisterClipboardFormat(std::string_view name);

// The MIME type of a format id other than the bitmap format.
std::string ClipboardMimeType(uint32_t format);

} // namespace corvisk
