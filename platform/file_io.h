#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Reads a whole file. On failure gives false and, in error, the system's text.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Writes a file so that it is never half-written: the bytes go to a temporary
// file in the target's folder, which is flushed and renamed over the target.
// A failure leaves the old file whole and gives the system's text in error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// A name that comes from a file may become a path only when it is a plain file
// name: not empty, no '/', '\' or ':', not "." or "..", no control characters.
bool IsPlainFileName(std::string_view name);

// The system's text for an error number (strerror).
std::string SystemErrorText(int errorNumber);

} // namespace platform
