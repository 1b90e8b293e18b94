/*
 * Implements composites that run other actions, tweens that interpolate a node property, and
 * instants that act once. Tweens read the node's state in startWithTarget() and blend from it in
 * update(t), while composites turn their own time into a member's local progress and drive its
 * start, update and stop. Since a member can run a callback that removes the whole action,
 * composites ask isCancelled() before going on to further work.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace bw {

namespace {

// Exact at both ends, so an action ends precisely on its target value.
float lerp(float a, float b, float t) {
    if (t == 1.0f) return b;
    if (t == 0.0f) return a;
    return a + (b - a) * t;
}

template <typename T>
T* make(T* a, float d) {
    a->setDuration(d);
    a->autorelease();
    return a;
}

// The composite's destructor gives this reference back. The owner link lets the member's
// isCancelled() reach the outermost action.
void adopt(Action* owner, FiniteTimeAction* member) {
    member->retain();
    member->setOwner(owner);
}

}  // namespace

// ---- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double total = 0;
    for (auto* a : actions) {
        if (!a) continue;
        adopt(s, a);
        s->actions_.push_back(a);
        // A member starts at the sum of the durations before it: lengths 1, 0 and 2 give starts 0,
        // 1 and 1 and a total of 3.
        s->starts_.push_back(total);
        total += a->getDurationExact();
    }
    s->duration_ = total;
    s->autorelease();
    return s;
}

Sequence::~Sequence() {
    for (auto* a : actions_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    started_ = false;
}

// Finishes as many members as the time has passed, so a long frame skips none. With lengths 1, 0
// and 2, t = 0.5 gives T = 1.5: the first two complete in this call, and the third starts and gets
// (1.5 - 1) / 2 = 0.25. next_ never moves back here, so a falling t does not reopen finished
// members.
void Sequence::update(float t) {
    // A sequence of no length maps t below 1 to -1, before the first start, so its members wait
    // for t = 1.
    const double T = duration_ > 0 ? t * duration_ : (t >= 1 ? 0 : -1);
    const size_t n = actions_.size();
    while (next_ < n) {
        if (isCancelled()) return;
        FiniteTimeAction* m = actions_[next_];
        double s = starts_[next_], d = m->getDurationExact();
        if (T + kTimeEpsilon < s) break;  // not reached yet
        // Members start when reached, not with the sequence, so a MoveTo after a MoveBy measures
        // from where the first one left the node.
        if (!started_) {
            started_ = true;
            m->startWithTarget(target_);
            if (isCancelled()) return;
        }
        bool last = next_ + 1 == n;
        // The last member completes only with the sequence (exactly t = 1), so an easing that
        // overshoots past 1 keeps driving it beyond its end and back.
        bool complete = d <= 0 || (T + kTimeEpsilon >= s + d && (!last || t == 1.0f));
        if (!complete) {
            m->update(static_cast<float>((T - s) / d));
            break;
        }
        m->update(1.0f);
        if (isCancelled()) return;
        m->stop();
        ++next_;
        started_ = false;
    }
}

void Sequence::stop() {
    // Completing the sequence completes its members (update(1) already reached them all).
    ActionInterval::stop();
}

// ---- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    double longest = 0;
    for (auto* a : actions) {
        if (!a) continue;
        adopt(s, a);
        s->actions_.push_back(a);
        longest = std::max(longest, a->getDurationExact());
    }
    s->duration_ = longest;
    s->autorelease();
    return s;
}

Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_.assign(actions_.size(), false);
    for (auto* a : actions_) {
        a->startWithTarget(target);
        if (isCancelled()) return;
    }
}

// Members share one start time, so T is compared with a member's own length. With lengths 1 and 4,
// t = 0.5 gives T = 2: the first is finished and stopped, the second gets 0.5. Members as long as
// the spawn wait for exactly t = 1, so an overshooting easing can carry them past their end and
// back.
void Spawn::update(float t) {
    const double T = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (done_[i]) continue;
        if (isCancelled()) return;
        FiniteTimeAction* m = actions_[i];
        double d = m->getDurationExact();
        bool longest = d >= duration_;
        bool complete = d <= 0 || (T + kTimeEpsilon >= d && (!longest || t == 1.0f));
        if (!complete) {
            m->update(static_cast<float>(T / d));
            continue;
        }
        m->update(1.0f);
        if (isCancelled()) return;
        m->stop();
        done_[i] = true;
    }
}

void Spawn::stop() { ActionInterval::stop(); }

// ---- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!inner) return nullptr;
    auto* r = new Repeat();
    adopt(r, inner);
    r->inner_ = inner;
    r->times_ = times;
    r->duration_ = inner->getDurationExact() * static_cast<double>(times);
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passes_ = 0;
    // With zero times the inner action is not started, and update() has no pass to run.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    const double d = inner_->getDurationExact();
    const double T = t * duration_;
    while (passes_ < times_) {
        if (isCancelled()) return;
        bool lastPass = passes_ + 1 == times_;
        double passEnd = static_cast<double>(passes_ + 1) * d;
        // Passes of no length complete at once except the last, which waits for t = 1.
        bool complete = d <= 0 ? t == 1.0f || !lastPass
                               : (T + kTimeEpsilon >= passEnd && (!lastPass || t == 1.0f));
        if (!complete) {
            double local = d > 0 ? (T - static_cast<double>(passes_) * d) / d : 0;
            inner_->update(static_cast<float>(local));
            return;
        }
        inner_->update(1.0f);
        if (isCancelled()) return;
        inner_->stop();
        ++passes_;
        if (passes_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
}

void Repeat::stop() { ActionInterval::stop(); }

// ---- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    if (!inner) return nullptr;
    auto* r = new RepeatForever();
    adopt(r, inner);
    r->inner_ = inner;
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    passElapsed_ = 0;
    inner_->startWithTarget(target);
}

// Counts its own time instead of using ActionInterval::step(), so done_ is not set here and there
// is no last pass. Time beyond a pass carries over: from 0, length 1 with dt = 2.5 completes two
// passes and updates the third at 0.5.
void RepeatForever::step(float dt) {
    const double d = inner_->getDurationExact();
    passElapsed_ += dt;
    // Without this branch the loop below would not end by itself, since subtracting 0 leaves
    // passElapsed_ unchanged.
    if (d <= 0) {
        // A pass that takes no time runs once a frame.
        inner_->update(1.0f);
        if (isCancelled()) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        passElapsed_ = 0;
        return;
    }
    while (passElapsed_ + kTimeEpsilon >= d) {
        inner_->update(1.0f);
        if (isCancelled()) return;
        inner_->stop();
        passElapsed_ -= d;
        // The epsilon can end a pass slightly early, which leaves a tiny negative remainder.
        if (passElapsed_ < 0) passElapsed_ = 0;
        inner_->startWithTarget(target_);
        if (isCancelled()) return;
    }
    inner_->update(static_cast<float>(passElapsed_ / d));
}

DelayTime* DelayTime::create(float d) { return make(new DelayTime(), d); }

// ---- moves -------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    auto* a = new MoveBy();
    a->delta_ = delta;
    return make(a, d);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    drift_ = Vec2();
}

// Adds the move on top of whatever else shifted the node since the last update, so two moves can
// run together. If previous_.x is 40 and the node is found at 50, drift_ grows by 10; with start
// 0, delta 100 and t = 0.5 the node goes to 50 + 10 = 60.
void MoveBy::update(float t) {
    if (!target_) return;
    drift_ += target_->getPosition() - previous_;
    Vec2 p(lerp(start_.x, start_.x + delta_.x, t) + drift_.x, lerp(start_.y, start_.y + delta_.y, t) + drift_.y);
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float d, const Vec2& end) {
    auto* a = new MoveTo();
    a->end_ = end;
    return make(a, d);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out anew at each start, so a second run from another place still heads for end_.
    // Drift is still added: a node pushed by 10 on the way ends 10 away from end_.
    delta_ = end_ - target->getPosition();
}

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = jumps;
    return make(a, d);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    drift_ = Vec2();
}

void JumpBy::update(float t) {
    if (!target_) return;
    double tj = static_cast<double>(t) * jumps_;
    double f = tj - std::floor(tj);
    // A parabola per jump, 0 at take-off and landing and height_ in the middle. With 2 jumps, t =
    // 0.25 gives f = 0.5 and an arc of 4 * height_ * 0.25 = height_. At t = 1, f is 0 and the node
    // ends on the straight line.
    float arc = static_cast<float>(4.0 * height_ * f * (1.0 - f));
    drift_ += target_->getPosition() - previous_;
    Vec2 p(lerp(start_.x, start_.x + delta_.x, t) + drift_.x,
           lerp(start_.y, start_.y + delta_.y, t) + arc + drift_.y);
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(float d, const Vec2& end, float height, int jumps) {
    auto* a = new JumpTo();
    a->end_ = end;
    a->height_ = height;
    a->jumps_ = jumps;
    return make(a, d);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

CardinalSplineTo* CardinalSplineTo::create(float d, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) return nullptr;
    auto* a = new CardinalSplineTo();
    a->points_ = points;
    a->tension_ = tension;
    return make(a, d);
}

// No start position is blended in, since points_ are absolute: the first update puts the node on
// the path wherever it stood.
void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    previous_ = target->getPosition();
    drift_ = Vec2();
}

void CardinalSplineTo::update(float t) {
    if (!target_) return;
    const size_t n = points_.size();
    Vec2 p;
    // A single point has no segment, and n - 2 below would wrap around. An eased t past 1 stays at
    // the last point.
    if (n == 1 || t >= 1.0f) {
        p = points_.back();
    } else {
        double segments = static_cast<double>(n - 1);
        // Segments take equal time whatever their length. With 5 points, t = 0.625 gives lt = 2.5,
        // so i = 2 and u = 0.5, between points_[2] and points_[3].
        double lt = std::max(0.0, static_cast<double>(t)) * segments;
        size_t i = std::min(static_cast<size_t>(lt), n - 2);
        float u = static_cast<float>(lt - static_cast<double>(i));
        // Neighbours outside the list repeat the end point, so the first segment uses points_[0]
        // as both p0 and p1.
        auto at = [&](long k) { return points_[static_cast<size_t>(std::clamp<long>(k, 0, static_cast<long>(n) - 1))]; };
        Vec2 p0 = at(static_cast<long>(i) - 1), p1 = at(static_cast<long>(i)), p2 = at(static_cast<long>(i) + 1),
             p3 = at(static_cast<long>(i) + 2);
        // The weights below sum to 1; at u = 0 only b2 counts and at u = 1 only b3, so the curve
        // passes through the points. A tension of 1 makes s zero and the path straight between
        // points.
        float s = (1 - tension_) / 2;
        float u2 = u * u, u3 = u2 * u;
        float b1 = s * (-u3 + 2 * u2 - u);
        float b2 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
        float b3 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
        float b4 = s * (u3 - u2);
        p = p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
    }
    drift_ += target_->getPosition() - previous_;
    p += drift_;
    target_->setPosition(p);
    previous_ = p;
}

// ---- scale, rotation, opacity, colour ------------------------------------------------------------

ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    auto* a = new ScaleTo();
    a->endX_ = sx;
    a->endY_ = sy;
    return make(a, d);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    auto* a = new ScaleBy();
    a->byX_ = sx;
    a->byY_ = sy;
    return make(a, d);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // A node at scale 0.5 with byX_ 2 ends at 1, and a second run takes it on to 2.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(float d, float angle) {
    auto* a = new RotateTo();
    a->end_ = angle;
    return make(a, d);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Blends the plain numbers and does not pick the shorter way round: from 350 to 10, t = 0.5 gives
// 180.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float d, float delta) {
    auto* a = new RotateBy();
    a->delta_ = delta;
    return make(a, d);
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    end_ = start_ + delta_;
}

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    auto* a = new FadeTo();
    a->to_ = opacity;
    return make(a, d);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = lerp(from_, to_, t);
    // An overshooting t can leave the range 0 to 255, and converting such a float to uint8_t is
    // undefined, so it is clamped first. The cast drops the fraction: 0 to 255 at t = 0.5 gives
    // 127.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    // The fade begins at the opacity the node has when started, not at 0.
    a->to_ = 255;
    return make(a, d);
}

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->to_ = 0;
    return make(a, d);
}

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->to_ = Color3B(r, g, b);
    return make(a, d);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Clamped for the same reason as the opacity in FadeTo.
    auto ch = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::clamp(lerp(a, b, t), 0.0f, 255.0f)); };
    target_->setColor(Color3B(ch(from_.r, to_.r), ch(from_.g, to_.g), ch(from_.b, to_.b)));
}

// ---- instant -------------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> f) {
    auto* a = new CallFunc();
    a->f_ = std::move(f);
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    if (f_) {
        auto f = f_;  // the call may release this action
        f();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> f) {
    auto* a = new CallFuncN();
    a->f_ = std::move(f);
    a->autorelease();
    return a;
}

void CallFuncN::update(float) {
    if (f_) {
        // Copied for the same reason as in CallFunc.
        auto f = f_;
        f(target_);
    }
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& p) {
    auto* a = new Place();
    a->p_ = p;
    a->autorelease();
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(p_);
}

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf();
    a->autorelease();
    return a;
}
void RemoveSelf::update(float) {
    // If the removal drops the node's actions, an enclosing Sequence sees isCancelled() right
    // after this call and runs no later members.
    if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace bw
