/*
 * Drives per-frame node updates and interval timers from one update() call per frame. Cancelling
 * marks an entry as removed, and the vectors are compacted only when no pass is running, so
 * callbacks may schedule and cancel while update() walks its own copies. A pass runs the node
 * updates first and the timers second. It skips entries whose addedFrame is not below the given
 * frame, and nodes that are not running.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/node.h"

namespace bw {

namespace {
// Frames are float steps; a deadline that the accumulated time misses by rounding alone still fires.
constexpr double kEps = 1e-6;
}  // namespace

// A live timer with the same target and key keeps its callback, repeat count, delay and elapsed
// time; only the interval is replaced.
void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                         unsigned repeat, float delay) {
    if (!target || !callback) return;
    for (auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) {
            t->interval = interval;
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    t->addedFrame = Director::getInstance()->getFrameCount();
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) t->removed = true;
    if (!updating_) sweep();
}

// Entries hold plain Node pointers without retaining them, so a node must be taken out here before
// it is destroyed. The passes test the removed flag before they touch the target.
void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->removed = true;
    for (auto& u : updates_)
        if (u->target == target) u->removed = true;
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (!u->removed && u->target == target) return;
    auto u = std::make_shared<UpdateEntry>();
    u->target = target;
    u->addedFrame = Director::getInstance()->getFrameCount();
    updates_.push_back(std::move(u));
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto& u : updates_)
        if (u->target == target) u->removed = true;
    if (!updating_) sweep();
}

void Scheduler::update(float dt, uint64_t frame) {
    bool outer = !updating_;
    updating_ = true;

    std::vector<std::shared_ptr<UpdateEntry>> ups = updates_;
    for (auto& u : ups) {
        if (u->removed || u->addedFrame >= frame || !u->target->isRunning()) continue;
        Node* n = u->target;
        // The callback may drop the last other reference to the node; this one keeps it alive
        // until update() returns.
        n->retain();
        {
            SoundSource source(n);
            n->update(dt);
        }
        n->release();
    }

    std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (auto& t : snapshot) {
        if (t->removed || t->addedFrame >= frame || !t->target->isRunning()) continue;
        t->elapsed += dt;
        Node* n = t->target;
        n->retain();
        // With delay 0.5, interval 0.2 and a single frame of 1.0, this loop calls back three
        // times, with 1.0, 0.5 and 0.3, and leaves 0.1 elapsed.
        while (!t->removed) {
            double threshold = t->runs == 0 ? t->delay : t->interval;
            if (t->elapsed + kEps < threshold) break;
            // `repeat` counts the runs after the first, so a repeat of 2 gives three calls.
            bool last = t->repeat != REPEAT_FOREVER && t->runs >= t->repeat;
            float arg = static_cast<float>(t->elapsed);
            // Per-frame timers fire once a frame; others may catch up within a long frame.
            bool everyFrame = threshold <= 0;
            t->elapsed = everyFrame ? 0.0 : t->elapsed - threshold;
            ++t->runs;
            if (last) t->removed = true;  // no longer pending while it runs
            auto cb = t->callback;        // the callback may unschedule (and so destroy) itself
            SoundSource source(n);
            cb(arg);
            if (everyFrame) break;
        }
        n->release();
    }

    // A callback may call update() again; only the outermost pass resets the flag and sweeps.
    if (outer) {
        updating_ = false;
        sweep();
    }
}

void Scheduler::sweep() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->removed; }),
                   updates_.end());
}

void Scheduler::clear() {
    for (auto& t : timers_) t->removed = true;
    for (auto& u : updates_) u->removed = true;
    if (!updating_) sweep();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& t : timers_)
        if (!t->removed) ++n;
    return n;
}

}  // namespace bw
