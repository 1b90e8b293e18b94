/*
 * Works out which part of a sprite shows at a given percentage, as a polygon in the sprite's own
 * space with y up, and animates that percentage. visiblePolygon picks the radial or the bar shape;
 * both combine the percentage and midpoint with the sprite's current size. The two actions change
 * the timer only through setPercentage, so its clamping to 0..100 covers them too.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sprite.h"

namespace bw {

namespace {
constexpr double kTwoPi = 6.283185307179586476925;

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    return autoreleased(p, p->initWithSprite(sprite));
}

// A null sprite is accepted: the timer then has no picture, and visiblePolygon returns nothing.
bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (sprite) {
        // Holds a reference for the timer's whole life; the destructor gives it back.
        sprite->retain();
        sprite_ = sprite;
        setContentSize(sprite->getContentSize());
    }
    return true;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

void ProgressTimer::setPercentage(float percent) {
    if (!(percent > 0)) percent = 0;  // NaN too
    percentage_ = std::min(percent, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
}

std::vector<Vec2> ProgressTimer::visiblePolygon() const {
    if (!sprite_) return {};
    const Size& s = sprite_->getContentSize();
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(s.width > 0) || !(s.height > 0)) return {};
    return type_ == Type::RADIAL ? radialPolygon(s.width, s.height) : barPolygon(s.width, s.height);
}

// Builds a fan: midpoint, top edge, the corners already passed, then the point where the sweep
// ends. With a 100 x 100 sprite, a central midpoint and 25 percent, the sweep is a quarter turn
// and the result is (50,50), (50,100), (100,100), (100,50).
std::vector<Vec2> ProgressTimer::radialPolygon(float w, float h) const {
    if (percentage_ <= 0) return {};
    // A full turn would end where it began, at the top point, so the whole rectangle is returned
    // directly.
    if (percentage_ >= 100) return {Vec2(0, 0), Vec2(w, 0), Vec2(w, h), Vec2(0, h)};

    const double sweep = percentage_ / 100.0 * kTwoPi;
    const double sign = reverse_ ? -1 : 1;  // mirrors the sweep about the vertical through the midpoint
    const double mx = midpoint_.x * w, my = midpoint_.y * h;
    const Vec2 mid(static_cast<float>(mx), static_cast<float>(my));
    const Vec2 top(mid.x, h);

    // Angle of a point seen from the midpoint, measured in the sweep's direction from straight up.
    auto angleOf = [&](const Vec2& p) {
        // With x passed first, atan2 gives 0 for straight up and a quarter turn for the side the
        // sweep heads to. Negative results move up a turn, so angles run from 0 and can be
        // compared with the sweep.
        double a = std::atan2(sign * (p.x - mx), p.y - my);
        return a < 0 ? a + kTwoPi : a;
    };
    struct Corner {
        double angle;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (const Vec2& c : {Vec2(w, h), Vec2(w, 0), Vec2(0, 0), Vec2(0, h)}) {
        if (c == top || c == mid) continue;  // a midpoint on an edge or corner coincides with it
        double a = angleOf(c);
        // A corner right at the sweep's end is left out because the end point covers it, as at
        // 12.5 percent of a square with a central midpoint.
        if (a < sweep - 1e-9) corners.push_back({a, c});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });

    // Where the ray at the sweep's end leaves the rectangle.
    double dx = sign * std::sin(sweep), dy = std::cos(sweep);
    // Rounding leaves sin(pi) slightly above 0. With the midpoint on the right edge at 50 percent,
    // that would give a distance of 0 / dx = 0 and end the ray at the midpoint instead of the
    // bottom edge.
    if (std::fabs(dx) < 1e-9) dx = 0;
    if (std::fabs(dy) < 1e-9) dy = 0;
    // The nearest edge the ray heads for is where it leaves. dx and dy are never both 0, so t ends
    // up finite.
    double t = std::numeric_limits<double>::infinity();
    if (dx > 0) t = std::min(t, (w - mx) / dx);
    if (dx < 0) t = std::min(t, -mx / dx);
    if (dy > 0) t = std::min(t, (h - my) / dy);
    if (dy < 0) t = std::min(t, -my / dy);
    Vec2 end(static_cast<float>(mx + dx * t), static_cast<float>(my + dy * t));

    std::vector<Vec2> poly{mid};
    if (top != mid) poly.push_back(top);
    for (const Corner& c : corners) poly.push_back(c.p);
    if (poly.back() != end) poly.push_back(end);
    return poly;
}

// The hidden part is split around the midpoint. With width 200, midpoint x 0.5, rate (1, 0) and 40
// percent, sx is 0.4 and x runs from 0.5 * 0.6 * 200 = 60 to 140 at full height; midpoint x 0
// would grow it from the left edge.
std::vector<Vec2> ProgressTimer::barPolygon(float w, float h) const {
    const float alpha = percentage_ / 100.0f;
    // Fraction of each side shown: a rate of 0 keeps the side full whatever the percentage.
    const float sx = (1 - barChangeRate_.x) + barChangeRate_.x * alpha;
    const float sy = (1 - barChangeRate_.y) + barChangeRate_.y * alpha;
    if (!(sx > 0) || !(sy > 0)) return {};
    const float x0 = midpoint_.x * (1 - sx) * w, x1 = x0 + sx * w;
    const float y0 = midpoint_.y * (1 - sy) * h, y1 = y0 + sy * h;
    return {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
}

// ---- actions -------------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    a->autorelease();
    return a;
}

// The start value is read when the action starts, not when it is created, so it carries on from
// whatever the timer shows then.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    auto* timer = dynamic_cast<ProgressTimer*>(target_);
    if (!timer) return;
    // The last step sets to_ itself, so rounding in the interpolation cannot leave the timer just
    // short of it.
    timer->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = from;
    a->to_ = to;
    a->autorelease();
    return a;
}

void ProgressFromTo::update(float t) {
    auto* timer = dynamic_cast<ProgressTimer*>(target_);
    if (!timer) return;
    timer->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace bw
