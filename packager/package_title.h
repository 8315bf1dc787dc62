#pragma once

#include <string>

namespace packager {

// A title of nothing but spaces names no file either.
bool HasTitle(const std::string& title);

} // namespace packager
