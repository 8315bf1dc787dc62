#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace document {

// The memory a reader may fill with what it parses: a few times the size of
// the file, so that the counts of a small file cannot make it take memory
// without bound. An element costs more than its bytes in the file (an empty
// script is one zero byte there and a whole string object here), so the
// reader takes each element's cost before it allocates the element, and
// refuses the file where the budget would not hold it.
class ReadBudget {
public:
    explicit ReadBudget(std::size_t fileSize);

    // Takes the bytes, or, where they are more than what is left, takes
    // nothing and says in error that what would need them is too large.
    bool Take(std::uint64_t bytes, const char* what, std::string& error);

private:
    std::uint64_t left_;
};

// The bytes a text holds outside its own object; none for a text short
// enough to be kept inside it.
std::uint64_t TextHeapBytes(const std::string& text);

// A list that grows as it is read keeps up to as much room again as its
// elements fill.
template <typename Element>
constexpr std::uint64_t kGrowingListSlot = 2 * sizeof(Element);

} // namespace document
