/*
 * Splits registry key paths on backslashes and compares names byte by byte through std::tolower.
 */
#include "registry_key_path.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::vector<std::string> SplitKeyPath(const std::string& keyPath)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // The <= lets a path ending in '\' step once past its end; "" and "\\" give no names, and
    // "A\\B" gives A and B.
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string::npos)
            end = keyPath.size();
        if (end > start)
            names.push_back(keyPath.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool SameName(const std::string& a, const std::string& b)
{
    // The four-iterator std::equal also compares lengths, so "ab" and "ABC" differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace platform
