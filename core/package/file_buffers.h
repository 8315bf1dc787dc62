#pragma once

#include <string>

namespace package {

// Room that one thread fills with one file's bytes after another and keeps, so
// that memory is not allocated and touched anew for every file: the data and,
// where they are read before they are decompressed, the stored bytes.
struct FileBuffers {
    std::string data;
    std::string spare;
};

} // namespace package
