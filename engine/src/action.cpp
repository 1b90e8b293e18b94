/*
 * Turns frame time into progress: step() adds up dt and hands update() the elapsed fraction of the
 * duration, while startWithTarget() resets that progress for a new run.
 */
#include "engine/action.h"

#include "engine/node.h"

namespace bw {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

// The flag that counts is the outermost owner's, so cancelling a composite also cancels what runs
// inside it.
bool Action::isCancelled() const {
    const Action* a = this;
    while (a->owner_) a = a->owner_;
    return a->cancelled_;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1;
    // A duration of zero keeps t = 1 and finishes on the first step.
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) {
        t = static_cast<float>(elapsed_ / duration_);
        if (t < 0) t = 0;
        if (t > 1) t = 1;
    }
    if (t >= 1) done_ = true;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace bw
