/*
 * Reserves an anonymous private read-write mapping that the system zero-fills on first touch. From
 * 2 MiB up, it maps 2 MiB extra so the table can start on a 2 MiB boundary, and asks for huge
 * pages there.
 */
#include "utility/mapped_table.h"

#include <sys/mman.h>

namespace corvisk {

MappedTable::MappedTable(size_t size)
{
    constexpr size_t largePage = size_t{1} << 21;
    const bool large = size >= largePage;
    mappedSize_ = large ? size + largePage : size;
    mapping_ = mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        return;
    }
    if (!large) {
        bytes_ = static_cast<uint8_t*>(mapping_);
        return;
    }
    // Rounds up to the boundary: a mapping at 3 MiB plus 4 KiB starts the table at 4 MiB, within
    // the extra 2 MiB.
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(mapping_) + largePage - 1) & ~uintptr_t{largePage - 1};
    bytes_ = reinterpret_cast<uint8_t*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(bytes_, size, MADV_HUGEPAGE);
#endif
}

MappedTable::~MappedTable()
{
    if (mapping_)
        munmap(mapping_, mappedSize_);
}

} // namespace corvisk
