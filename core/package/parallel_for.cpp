/*
 * Spreads independent jobs over threads. The calling thread and its helpers each take the next
 * index from one shared atomic counter until it passes count, then the caller joins every helper.
 */
#include "parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace package {

std::size_t ParallelWorkers(std::size_t count)
{
    // At least one thread and never more than there are jobs. Zero jobs gives zero workers, so no
    // helper starts and work(0) returns at once.
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t, std::size_t)>& job)
{
    std::atomic<std::size_t> next{0};
    auto work = [&](std::size_t worker) {
        for (std::size_t index = next++; index < count; index = next++)
            job(index, worker);
    };
    std::vector<std::thread> helpers;
    for (std::size_t worker = 1; worker < ParallelWorkers(count); ++worker)
        helpers.emplace_back(work, worker);
    work(0);
    for (auto& helper : helpers)
        helper.join();
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job)
{
    ParallelFor(count, [&job](std::size_t index, std::size_t) { job(index); });
}

} // namespace package
