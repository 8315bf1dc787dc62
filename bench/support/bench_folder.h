#pragma once

#include <string>

namespace benchsupport {

// A folder of the run's own, made at the first call and removed when the program ends.
const std::string& BenchFolder();

} // namespace benchsupport
