/*
 * Hands out indices from one atomic counter to up to min(cores, count) threads, the calling thread
 * among them, and joins the helpers before returning.
 */
#include "parallel_for.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace packager {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(cores, count);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++)
            job(index);
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < workers; ++i)
        helpers.emplace_back(work);
    // The caller works too, so a count of 0 or 1 starts no thread.
    work();
    for (auto& helper : helpers)
        helper.join();
}

} // namespace packager
