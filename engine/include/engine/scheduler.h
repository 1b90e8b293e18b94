#pragma once
// Timers of nodes: one-shot, repeating and per-frame callbacks, keyed per node.
//
// Rules the game leans on:
// - A key can be pending only once per node. Scheduling it again while pending changes only its
//   interval; the delay, the elapsed time and the callback (with its bound arguments) stand, so
//   the first deadline fires, with the first arguments. To move a deadline, unschedule first.
// - Nothing fires inside the scheduling call: a delay of 0 fires on the next frame. A one-shot
//   fires in the first frame whose elapsed time reaches its delay.
// - Timers of a node that is not running do not count; they start counting when it enters.
// - Timers due in the same frame fire in the order they were scheduled.
// - A one-shot is no longer pending while its callback runs, so the callback may schedule its
//   own key again.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bw {

class Node;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    /// Schedules `callback` on `target` under `key`: first run after `delay`, then every
    /// `interval`, `repeat` + 1 runs (REPEAT_FOREVER: until unscheduled). The callback receives the
    /// time since its previous run (or since it was scheduled).
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                  unsigned repeat, float delay);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);

    /// One frame: per-frame updates first, then timers. Work scheduled during frame `frame`
    /// first counts in the next frame.
    void update(float dt, uint64_t frame);

    /// Drops everything (engine reset).
    void clear();
    /// Pending timers, for tests and leak checks.
    size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        unsigned repeat;
        float delay;
        double elapsed = 0;
        unsigned runs = 0;
        uint64_t addedFrame;
        bool removed = false;
    };
    struct UpdateEntry {
        Node* target;
        uint64_t addedFrame;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    bool updating_ = false;
    void sweep();
};

}  // namespace bw
