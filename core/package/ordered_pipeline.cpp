/*
 * Worker threads claim items in index order under one mutex, run prepare outside it, and mark each
 * item done, while the consumer's WaitFor blocks until its item is done and then gives back that
 * item's share of the window, so that workers blocked on roomAhead_ may claim more. done_, next_,
 * taken_ and bytesAhead_ are shared by all threads and guarded by mutex_. WaitFor must be called
 * for 0, 1, 2 and so on in turn.
 */
#include "ordered_pipeline.h"

#include "parallel_for.h"

#include <algorithm>

namespace package {

std::size_t PipelineThreads(std::size_t count, std::size_t maxThreads)
{
    // A maxThreads of 0 is read as 1.
    return std::min(ParallelWorkers(count), std::max<std::size_t>(maxThreads, 1));
}

OrderedPipeline::OrderedPipeline(std::size_t count, Prepare prepare, std::function<std::uint64_t(std::size_t)> bytesOf,
                                 std::uint64_t maxBytesAhead, std::size_t maxItemsAhead, std::size_t maxThreads)
    : count_(count), prepare_(std::move(prepare)), bytesOf_(std::move(bytesOf)), maxBytesAhead_(maxBytesAhead),
      done_(count, false)
{
    // When hardware_concurrency reports 0 (unknown), one core is assumed, giving a default of 2
    // items ahead.
    maxItemsAhead_ = maxItemsAhead > 0 ? maxItemsAhead : 2 * std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t worker = 0; worker < PipelineThreads(count, maxThreads); ++worker)
        threads_.emplace_back([this, worker] { Work(worker); });
}

OrderedPipeline::~OrderedPipeline()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    roomAhead_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void OrderedPipeline::WaitFor(std::size_t index)
{
    std::unique_lock lock(mutex_);
    itemDone_.wait(lock, [&] { return done_[index]; });
    // Set from index rather than counted up, so a call out of turn would misplace the window.
    taken_ = index + 1;
    bytesAhead_ -= BytesOf(index);
    lock.unlock();
    roomAhead_.notify_all();
}

bool OrderedPipeline::MayClaim() const
{
    if (next_ >= count_)
        return false;
    // Without this an item larger than maxBytesAhead would never be claimed, and WaitFor would
    // wait forever.
    if (next_ == taken_)
        return true; // the consumer waits for this one, whatever its size
    // Example: taken_ 2, next_ 5, limit 4 items, 90 bytes ahead, next item 20 bytes, byte limit
    // 100: 3 < 4 holds but 110 > 100, so the thread waits.
    return next_ - taken_ < maxItemsAhead_ && bytesAhead_ + BytesOf(next_) <= maxBytesAhead_;
}

void OrderedPipeline::Work(std::size_t worker)
{
    std::unique_lock lock(mutex_);
    while (true) {
        roomAhead_.wait(lock, [&] { return stopping_ || next_ >= count_ || MayClaim(); });
        if (stopping_ || next_ >= count_)
            return;
        const std::size_t index = next_++;
        bytesAhead_ += BytesOf(index);
        // Unlocked so that several items are prepared at once.
        lock.unlock();
        prepare_(index, worker);
        lock.lock();
        done_[index] = true;
        // One consumer waits, so waking one thread is enough.
        itemDone_.notify_one();
    }
}

} // namespace package
