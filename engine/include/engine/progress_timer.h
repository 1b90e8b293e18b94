#pragma once
// Progress timers: a sprite shown only in part, as a pie slice (radial) or a growing bar.
//
// The timer keeps the sprite (retained, not a child: the timer draws it, clipped) and the
// numbers that say which part shows; visiblePolygon() turns them into the shown region in the
// sprite's own space (points, origin bottom left of its content), which the renderer fills with
// the sprite's picture under the timer's transform. Content size = the sprite's; anchor (0.5, 0.5).
//
// - RADIAL: a slice that sweeps clockwise from 12 o'clock around the midpoint (counter-clockwise
//   with reverse direction); 25 % is the quarter from straight up to straight right.
// - BAR: a rectangle that grows from the midpoint. Per axis the change rate says how much the
//   percentage matters: 1 grows that side from nothing to full, 0 keeps it full. Midpoint (0, y)
//   grows rightwards, (1, y) leftwards, (0.5, y) out from the middle.
//
//     auto* fill = bw::ProgressTimer::create(bw::Sprite::create("juice.png"));
//     fill->setType(bw::ProgressTimer::Type::BAR);
//     fill->setMidpoint({0.5f, 0});
//     fill->setBarChangeRate({0, 1});          // fills from the bottom up
//     fill->runAction(bw::ProgressTo::create(1.5f, 100));
#include <vector>

#include "engine/action.h"
#include "engine/node.h"

namespace bw {

class Sprite;

class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    /// A radial timer at 0 % over `sprite`; midpoint (0.5, 0.5), bar change rate (1, 1).
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;
    std::string getClassName() const override { return "ProgressTimer"; }

    Sprite* getSprite() const { return sprite_; }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    /// In the sprite's unit square; clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Per axis 0..1 (clamped); used by BAR only.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    /// RADIAL sweeps counter-clockwise when set; a bar has its direction in the midpoint.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    /// The shown region in the sprite's space: empty when nothing shows, the four corners when
    /// all of it does. RADIAL in between: the midpoint, the point straight above it on the edge,
    /// the corners passed, and the point where the sweep ends, in sweep order. BAR: the four
    /// corners of the shown rectangle, counter-clockwise from its bottom left.
    std::vector<Vec2> visiblePolygon() const;

  protected:
    ProgressTimer() = default;
    std::vector<Vec2> radialPolygon(float w, float h) const;
    std::vector<Vec2> barPolygon(float w, float h) const;

    Sprite* sprite_ = nullptr;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

/// Moves a progress timer's percentage from its value at the start to `percent`.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float from_ = 0, to_ = 0;
};

/// Moves a progress timer's percentage from `from` to `to`.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float from, float to);
    void update(float t) override;

  protected:
    float from_ = 0, to_ = 0;
};

}  // namespace bw
