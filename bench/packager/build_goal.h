#pragma once

#include <string>

namespace benchpackager {

// The option that runs this program as the child of the build goal: it builds
// the set in the folder as Parcelon's Build does and ends.
inline constexpr const char* kBuildSetOption = "--build-set=";

int BuildSetAsParcelonDoes(const std::string& folder);

} // namespace benchpackager
