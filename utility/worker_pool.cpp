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

void WorkerPool::StartThread(size_t number)
{
    threads_[number] = std::thread([this, number] {
        for (const size_t follower : {2 * number + 1, 2 * number + 2})
            if (follower < threadCount_)
                StartThread(follower);
        WorkerLoop();
    });
}

void WorkerPool::Run(size_t count, const std::function<void(size_t)>& task)
{
    if (count == 0)
        return;
    std::lock_guard call(callMutex_);
    if (count == 1 || threadCount_ == 0) {
        for (size_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    if (threads_.empty()) {
        threads_.resize(threadCount_);
        StartThread(0);
    }
    {
        std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        running_ = 0;
        callDone_.store(false, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    WorkOnTasks();
    WatchBriefly([this] { return callDone_.load(std::memory_order_acquire); });
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return next_ == count_ && running_ == 0; });
    task_ = nullptr;
}

void WorkerPool::WorkOnTasks()
{
    std::unique_lock lock(mutex_);
    while (task_ && next_ < count_) {
        const size_t index = next_++;
        ++running_;
        const auto* task = task_;
        lock.unlock();
        (*task)(index);
        lock.lock();
        --running_;
    }
    if (next_ == count_ && running_ == 0) {
        callDone_.store(true, std::memory_order_release);
        finished_.notify_all();
    }
}

void WorkerPool::WorkerLoop()
{
    size_t seen = 0;
    for (;;) {
        WatchBriefly([&] {
            return generation_.load(std::memory_order_acquire) != seen || stopping_.load(std::memory_order_relaxed);
        });
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && task_ && next_ < count_); });
            if (stopping_)
                return;
            seen = generation_;
        }
        WorkOnTasks();
    }
}

WorkerPool& TheWorkerPool()
{
    static WorkerPool pool(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 32) - 1);
    return pool;
}

} // namespace corvisk
