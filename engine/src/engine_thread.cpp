/*
 * Collects work under one mutex until drain runs it, in posting order, on the thread that calls
 * drain.
 */
#include "engine/engine_thread.h"

namespace bw {

EngineThreadQueue& EngineThreadQueue::instance() {
    static EngineThreadQueue q;
    return q;
}

void EngineThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

void EngineThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken under the lock but run outside it, so work may post more without deadlock; that
        // waits for the next drain.
        batch.swap(queue_);
    }
    for (auto& w : batch) w();
}

void EngineThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

size_t EngineThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace bw
