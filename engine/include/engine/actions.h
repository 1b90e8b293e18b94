#pragma once
// The engine's actions: composition (sequence, spawn, repeat), timing, moves, jumps, scales,
// rotations, fades, tints, splines and the instant ones (call-backs, show, hide, place, remove).
//
// Moves stack: a move, jump or spline takes any position change made by something else during its
// run (another move, the game) into account and shifts the rest of its path by it, so two moves on
// one node add up. Other properties are simply written; the later action wins in a frame.
//
//     node->runAction(bw::Sequence::create(bw::DelayTime::create(1.0f),
//                                          bw::MoveTo::create(0.45f, home),
//                                          bw::CallFunc::create([] { ... })));
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace bw {

// ---- composition -------------------------------------------------------------------------------

/// Runs its members one after the other. When a frame crosses a member's end, that member gets
/// update(1) and stop, and the next one starts and steps in the same frame with the overshoot;
/// instant and zero-duration members complete in the frame that reaches them, several per frame.
/// The first member starts at the sequence's first step.
class Sequence : public ActionInterval {
public:
    template <typename... A>
    static Sequence* create(A... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    /// Null entries are skipped.
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> starts_;
    size_t next_ = 0;      // members before this one have completed
    bool started_ = false;  // member next_ has started
};

/// Runs its members side by side; lasts as long as the longest; each stops at its own end.
class Spawn : public ActionInterval {
public:
    template <typename... A>
    static Spawn* create(A... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> done_;
};

/// Runs the inner action `times` times; each pass starts it afresh (a relative move goes on from
/// the current position, a sound starts again). Passes are counted as integers, time in double.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* inner, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    FiniteTimeAction* inner_ = nullptr;
    uint64_t times_ = 0;
    uint64_t passes_ = 0;
};

/// Runs the inner action again and again, each pass from a fresh start; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    ActionInterval* inner_ = nullptr;
    double passElapsed_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
};

// ---- position ----------------------------------------------------------------------------------

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_, drift_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, const Vec2& end);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

/// x moves linearly; y = start + dy*t + 4*h*f*(1 - f) with f = frac(t * jumps).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_, drift_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, const Vec2& end, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

/// Cardinal spline through the points: n points, n - 1 segments of equal time; tension 0 is a
/// Catmull-Rom curve. The points are absolute positions.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float d, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    std::vector<Vec2> points_;
    float tension_ = 0;
    Vec2 previous_, drift_;
};

// ---- scale, rotation, opacity, colour ------------------------------------------------------------

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s) { return create(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float s) { return create(d, s, s); }
    static ScaleBy* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

/// Linear from the current angle to the target, without normalising: 0 to 720 is two turns.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0, end_ = 0;
};

class RotateBy : public RotateTo {
public:
    static RotateBy* create(float d, float delta);
    void startWithTarget(Node* target) override;

private:
    float delta_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B from_, to_;
};

// ---- instant -------------------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> f);
    void update(float t) override;

private:
    std::function<void()> f_;
};

/// A call-back that receives the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> f);
    void update(float t) override;

private:
    std::function<void(Node*)> f_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    void update(float t) override;

private:
    Vec2 p_;
};

/// Removes the target from its parent with cleanup (its remaining actions go with it).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
};

}  // namespace bw
