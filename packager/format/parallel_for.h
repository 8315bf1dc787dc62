#pragma once

#include <cstddef>
#include <functional>

namespace packager {

// Runs job(0) to job(count - 1) on the machine's cores and returns when all
// are done. Jobs must not depend on each other; each index runs once.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job);

} // namespace packager
