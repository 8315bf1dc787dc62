/*
 * Shares numbered tasks between a lazily started set of threads and the calling thread. Run
 * publishes a call under mutex_, wakes the workers and claims tasks itself through the packed
 * claim_ counter; remaining_ counts completions. Workers spin briefly, then sleep on wake_ until a
 * newer generation with a task appears or the destructor sets stopping_.
 */
#include "utility/worker_pool.h"

#include <algorithm>
#include <chrono>

namespace corvisk {
namespace {

// Watches for done() for a little longer than a call of a few hundred
// microseconds takes to wake a sleeping thread; gives whether it came.
template <class Done>
bool WatchBriefly(Done done)
{
    constexpr auto kWatch = std::chrono::microseconds(200);
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (unsigned i = 1;; ++i) {
        if (done())
            return true;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        // The clock is read only every 64th turn, keeping the spin mostly on the cheap done()
        // check.
        if (i % 64 == 0 && std::chrono::steady_clock::now() >= until)
            return false;
    }
}

} // namespace

WorkerPool::WorkerPool(size_t threads) : threadCount_(threads) {}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
}

void WorkerPool::StartThreads()
{
    threads_.reserve(threadCount_);
    for (size_t n = 0; n < threadCount_; ++n)
        threads_.emplace_back([this] { WorkerLoop(); });
}

void WorkerPool::Run(size_t count, const std::function<void(size_t)>& task)
{
    if (count == 0)
        return;
    if (count > kMostTasks) {
        for (size_t first = 0; first < count; first += kMostTasks)
            Run(std::min(kMostTasks, count - first), [&](size_t i) { task(first + i); });
        return;
    }
    std::lock_guard call(callMutex_);
    // With no worker threads, as on a single core, or a single task, everything runs inline on the
    // caller.
    if (count == 1 || threadCount_ == 0) {
        for (size_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    if (threads_.empty())
        StartThreads();
    uint32_t generation;
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        remaining_.store(count, std::memory_order_relaxed);
        generation = generation_.load(std::memory_order_relaxed) + 1;
        // For call 3 the claim starts at 3 << 32 and each taken task adds one to the low half.
        // generation_ is stored last, with release.
        claim_.store(uint64_t{generation} << 32, std::memory_order_relaxed);
        generation_.store(generation, std::memory_order_release);
    }
    wake_.notify_all();
    WorkOnTasks(generation, &task, count);
    auto allDone = [this] { return remaining_.load(std::memory_order_acquire) == 0; };
    if (!WatchBriefly(allDone)) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, allDone);
    }
    // A worker that wakes late keeps waiting, since its wait needs task_ set.
    std::lock_guard lock(mutex_);
    task_ = nullptr;
}

void WorkerPool::WorkOnTasks(uint32_t generation, const std::function<void(size_t)>* task, size_t count)
{
    for (;;) {
        uint64_t claim = claim_.load(std::memory_order_acquire);
        do {
            if (claim >> 32 != generation || (claim & 0xFFFFFFFF) >= count)
                return;
        } while (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel, std::memory_order_acquire));
        (*task)(static_cast<size_t>(claim & 0xFFFFFFFF));
        if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Under the lock, so that a caller about to sleep cannot miss it.
            std::lock_guard lock(mutex_);
            finished_.notify_all();
        }
    }
}

void WorkerPool::WorkerLoop()
{
    // Starts at 0, so the first call, numbered 1, is new to every thread.
    uint32_t seen = 0;
    for (;;) {
        WatchBriefly([&] {
            return generation_.load(std::memory_order_acquire) != seen || stopping_.load(std::memory_order_relaxed);
        });
        const std::function<void(size_t)>* task;
        size_t count;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && task_); });
            if (stopping_)
                return;
            seen = generation_;
            task = task_;
            count = count_;
        }
        // Should the call be over already, no task is left to take and task
        // is never called.
        WorkOnTasks(seen, task, count);
    }
}

WorkerPool& TheWorkerPool()
{
    // A reported 0 becomes 1 and any count is capped at 32, so 8 cores give 7 threads and an
    // unknown count gives none.
    static WorkerPool pool(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 32) - 1);
    return pool;
}

} // namespace corvisk
