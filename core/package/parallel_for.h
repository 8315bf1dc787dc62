#pragma once

#include <cstddef>
#include <functional>

namespace package {

// Runs job(0) to job(count - 1) on the machine's cores and returns when all
// are done. Jobs must not depend on each other; each index runs once.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job);

// The same, telling each job which of the threads runs it (from 0, below
// ParallelWorkers(count)), so that a thread can keep buffers of its own.
void ParallelFor(std::size_t count, const std::function<void(std::size_t index, std::size_t worker)>& job);

// The threads ParallelFor runs count jobs on.
std::size_t ParallelWorkers(std::size_t count);

} // namespace package
