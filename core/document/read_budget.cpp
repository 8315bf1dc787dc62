#include "read_budget.h"

namespace document {

namespace {

// What a reader may hold for each byte of the file, and besides for a file
// however small: a few agents and their strings cost more than a small
// file's bytes, and a document that a writer stores smaller than the file it
// was read from (unknown chunks and comments dropped) must read back.
constexpr std::uint64_t kTimesTheFile = 4;
constexpr std::uint64_t kAllowance = 1 << 20;

} // namespace

ReadBudget::ReadBudget(std::size_t fileSize) : left_(kTimesTheFile * fileSize + kAllowance) {}

bool ReadBudget::Take(std::uint64_t bytes, const char* what, std::string& error)
{
    if (bytes > left_) {
        error = std::string(what) + " need more memory than a file of this size is allowed";
        return false;
    }
    left_ -= bytes;
    return true;
}

std::uint64_t TextHeapBytes(const std::string& text)
{
    // A string's capacity without one never exceeds what fits inside its object.
    static const std::size_t kInsideCapacity = std::string().capacity();
    return text.capacity() > kInsideCapacity ? text.capacity() + 1 : 0;
}

} // namespace document
