#pragma once

#include <cstddef>
#include <cstdint>

namespace corvisk {

// A table of remembered results, zero-filled by the system on first touch, so
// that only the parts for colours that occur cost memory and time. Large
// pages make that touch and the look-ups far cheaper where the system offers
// them.
class MappedTable {
public:
    explicit MappedTable(size_t size);
    ~MappedTable();
    MappedTable(const MappedTable&) = delete;
    MappedTable& operator=(const MappedTable&) = delete;

    // Null when the system gave no memory: nothing is remembered then.
    uint8_t* Bytes() const { return bytes_; }

private:
    uint8_t* bytes_ = nullptr;
    void* mapping_ = nullptr;
    size_t mappedSize_ = 0;
};

} // namespace corvisk
