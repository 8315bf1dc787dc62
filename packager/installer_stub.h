#pragma once

#include <string_view>

namespace packager {

// The installer's complete program file, carried inside the builder; it heads
// every self-extracting package.
std::string_view InstallerStub();

} // namespace packager
