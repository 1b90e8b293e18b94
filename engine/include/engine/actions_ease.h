#pragma once
// Easing wrappers: each runs any interval action (a move, a jump, a whole sequence) on a curved
// time. Every curve is exactly 0 at t = 0 and exactly 1 at t = 1, so the wrapped action still ends
// on its target; back-out and elastic-out pass beyond 1 on the way.
#include "engine/action.h"

namespace bw {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    bool initWithAction(ActionInterval* inner);
    virtual float ease(float t) const = 0;
    ActionInterval* inner_ = nullptr;
};

/// Overshoots past the end and settles back (s = 1.70158).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

/// Pulls back below the start before going.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);

protected:
    float ease(float t) const override;

private:
    float period_ = 0.3f;
};

/// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;

private:
    float rate_ = 2;
};

/// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;

private:
    float rate_ = 2;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

}  // namespace bw
