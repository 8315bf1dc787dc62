#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace corvisk {

// A fixed set of threads, started on first use, that share out numbered tasks.
// The caller works on the tasks too and returns once every task has run.
//
// The caller starts every thread, one after another, before it hands out the
// first call's tasks: that takes well under a millisecond, while threads
// started once the tasks ran (by the threads already up) came up milliseconds
// late, behind the tasks' first touches of fresh memory.
//
// Waking a sleeping thread can take a good part of a millisecond (on virtual
// machines above all), so after a call the threads
// keep watching for the next one for a moment before they sleep, and the
// caller watches for the last task to end before it sleeps.
class WorkerPool {
public:
    explicit WorkerPool(size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads that work on a call's tasks, the caller's included.
    size_t Width() const { return threadCount_ + 1; }

    // Runs task(0) .. task(count - 1), each once, in any order and on any of
    // the threads. One call at a time; a second caller waits for the first.
    // Calls of more than kMostTasks tasks run in parts of that many.
    void Run(size_t count, const std::function<void(size_t)>& task);
    static constexpr size_t kMostTasks = 0xFFFFFFFF; // a call's tasks are numbered in 32 bits

private:
    void StartThreads();
    void WorkerLoop();
    // Takes tasks of call number generation until none is left.
    void WorkOnTasks(uint32_t generation, const std::function<void(size_t)>* task, size_t count);

    const size_t threadCount_;
    std::vector<std::thread> threads_;
    std::mutex callMutex_;

    // Guards the call's task and count, and the sleeping on the conditions.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(size_t)>* task_ = nullptr;
    size_t count_ = 0;
    // The call's number and next task in one word, so that a thread still on
    // an earlier call can never take a task of this one.
    std::atomic<uint64_t> claim_{0};
    std::atomic<size_t> remaining_{0}; // tasks of the call not yet done
    std::atomic<uint32_t> generation_{0};
    std::atomic<bool> stopping_{false};
};

// The library's pool: one thread a core, less the caller.
WorkerPool& TheWorkerPool();

} // namespace corvisk
