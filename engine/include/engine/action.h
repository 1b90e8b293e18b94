#pragma once
// Actions: changes of a node over time, stepped by the action manager once a frame.
//
// Life of an action run on a node:
// - start: `startWithTarget`, called at once by runAction (also on a node that is not running),
//   or when an enclosing sequence reaches the action, or when an enclosing spawn starts;
// - steps: from the next frame on, only while the node runs; `update(t)` receives
//   t = elapsed / duration clamped to [0, 1], and the last step is exactly t = 1. An action of
//   zero duration gets exactly one step, t = 1;
// - stop: only when the action completes, or when its enclosing sequence or spawn moves past it
//   or completes. An action taken away early (stopAllActions, stopAction, removal, cleanup) is
//   dropped without stop, so a sound cut-off action that is taken away lets its sound play on.
//
// Game classes derive from ActionInterval (or ActionInstant) and override startWithTarget,
// update and stop, calling the base versions.
#include "engine/ref.h"

namespace bw {

class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target);
    /// Called once when the action completes (not when it is taken away).
    virtual void stop();
    virtual bool isDone() const = 0;
    /// Advances by `dt` seconds (top-level actions only; members are driven through update).
    virtual void step(float dt) = 0;
    /// Applies the state at fraction t of the duration.
    virtual void update(float /*t*/) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// Set by the action manager when the top-level action is taken away; composite actions stop
    /// driving their members once it is set (a member callback may have removed them).
    void setCancelled() { cancelled_ = true; }
    /// True when this action's top-level action was taken away.
    bool isCancelled() const;
    /// The enclosing action of a member.
    void setOwner(Action* owner) { owner_ = owner; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    Action* owner_ = nullptr;
    bool cancelled_ = false;
};

/// An action with a duration. Durations are seconds; time is kept in double.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }
    double getDurationExact() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }

protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d) {
        setDuration(d);
        return true;
    }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool done_ = false;
};

/// An action of zero duration that acts in its one step (update(1)).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

/// Tolerance for comparing accumulated frame time with durations and deadlines.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace bw
