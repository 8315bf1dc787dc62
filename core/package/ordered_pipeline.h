#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace package {

// The threads an OrderedPipeline of count items runs on: one a core, at most
// maxThreads, no more than there are items.
std::size_t PipelineThreads(std::size_t count, std::size_t maxThreads);

// Runs prepare(0, worker) .. prepare(count - 1, worker) on one thread a core,
// at most maxThreads of them (worker numbers them from 0, below
// PipelineThreads(count, maxThreads)), claimed in order
// ahead of a consumer that waits for them in the same order. Only a few items
// are ahead at once: maxItemsAhead (by default twice as many as there are
// threads), and no more than maxBytesAhead by bytesOf, except the item the
// consumer waits for, which is claimed whatever its size. An item counts from its claim until the consumer
// has waited for it. prepare must not throw; each index runs once, and what it
// leaves for index is the consumer's once WaitFor(index) returns.
class OrderedPipeline {
public:
    using Prepare = std::function<void(std::size_t index, std::size_t worker)>;

    OrderedPipeline(std::size_t count, Prepare prepare,
                    std::function<std::uint64_t(std::size_t)> bytesOf = {},
                    std::uint64_t maxBytesAhead = UINT64_MAX, std::size_t maxItemsAhead = 0,
                    std::size_t maxThreads = SIZE_MAX);
    // Claims nothing more and waits for the items being prepared.
    ~OrderedPipeline();
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // Waits until item index, the one after the last waited for, is prepared.
    void WaitFor(std::size_t index);

private:
    bool MayClaim() const;
    void Work(std::size_t worker);
    std::uint64_t BytesOf(std::size_t index) const { return bytesOf_ ? bytesOf_(index) : 0; }

    const std::size_t count_;
    const Prepare prepare_;
    const std::function<std::uint64_t(std::size_t)> bytesOf_;
    const std::uint64_t maxBytesAhead_;
    std::size_t maxItemsAhead_ = 1;
    std::mutex mutex_;
    std::condition_variable itemDone_;  // the consumer waits on it
    std::condition_variable roomAhead_; // the threads wait on it
    std::vector<bool> done_;
    std::size_t next_ = 0;  // the next item to claim
    std::size_t taken_ = 0; // items the consumer has waited for
    std::uint64_t bytesAhead_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace package
