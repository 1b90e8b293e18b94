#pragma once
// Work handed to the engine's thread from any other thread.
//
// The host delivers its native callbacks on threads of its own; their work (starting actions,
// storing keys, showing a message box) must run where the scene tree lives. `post` is safe from
// any thread; the director runs everything posted at the start of each frame, in posting order.
#include <functional>
#include <mutex>
#include <vector>

namespace bw {

class EngineThreadQueue {
public:
    static EngineThreadQueue& instance();
    void post(std::function<void()> work);
    /// Runs what was posted before the call; work posted while draining waits for the next drain.
    void drain();
    void clear();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace bw
