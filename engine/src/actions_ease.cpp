/*
 * Reshapes the progress of another timed action: an ease holds one inner action, takes over its
 * duration, and passes it a curved time in place of the linear one. The static create methods
 * build the object, set any curve parameter, attach the inner action and hand back an autoreleased
 * pointer, or null without an inner action. While running, start, update and stop are forwarded to
 * the inner action, and each subclass supplies only its ease curve.
 */
#include "engine/actions_ease.h"

#include <cmath>

namespace bw {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Runs after initWithAction, which refuses a null inner action; the object made by then is deleted
// here, so create returns null.
template <typename T>
T* wrap(T* e, ActionInterval* inner) {
    if (!inner) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}
}  // namespace

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    inner_->retain();
    inner_->setOwner(this);
    duration_ = inner->getDurationExact();
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // The end points bypass the curve so the inner action starts and finishes exactly. The
    // exponential curve gives only about 0.999 at t = 1.
    float e = (t == 0.0f || t == 1.0f) ? t : ease(t);
    inner_->update(e);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

#define BW_EASE_CREATE(Class)                        \
    Class* Class::create(ActionInterval* inner) {    \
        auto* e = new Class();                       \
        e->initWithAction(inner);                    \
        return wrap(e, inner);                       \
    }

BW_EASE_CREATE(EaseBackOut)
BW_EASE_CREATE(EaseBackIn)
BW_EASE_CREATE(EaseExponentialOut)
BW_EASE_CREATE(EaseSineInOut)

float EaseBackOut::ease(float t) const {
    const float s = 1.70158f;
    // Shifts t to -1..0 so the curve lands on 1 after overshooting it: t = 0.5 gives about 1.088.
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

float EaseBackIn::ease(float t) const {
    const float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}

float EaseExponentialOut::ease(float t) const { return 1 - std::pow(2.0f, -10 * t); }

float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    auto* e = new EaseElasticOut();
    e->period_ = period;
    e->initWithAction(inner);
    return wrap(e, inner);
}

float EaseElasticOut::ease(float t) const {
    // A quarter period of phase makes the sine -1 at t = 0, so the curve starts at 0.
    float s = period_ / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period_) + 1;
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    auto* e = new EaseIn();
    e->rate_ = rate;
    e->initWithAction(inner);
    return wrap(e, inner);
}

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* e = new EaseOut();
    e->rate_ = rate;
    e->initWithAction(inner);
    return wrap(e, inner);
}

// The reciprocal exponent mirrors EaseIn: with rate 2, t = 0.25 gives 0.5 here and 0.0625 there.
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

}  // namespace bw
