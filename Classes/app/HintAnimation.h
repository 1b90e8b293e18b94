#pragma once
// The hint layer: a transparent layer a chore adds over its play area to show the child what to do
// next. Its main motion is a hand gliding from one point to another, again and again, until the
// chore hides it and later starts the next hint.
//
// The layer holds four sprites, parked far off screen between hints: the hand
// ("Common_Indication_Hand.png"), the circle marker ("Common_Indication_Round.png"), the tap hand
// (a second sprite on the hand's picture, anchored at its top-left corner) and the arrow
// ("Common_ArrowIndication.png"). Each motion is one action sequence on one sprite; starting a
// motion stops the previous motion of that sprite. Every coordinate is in window units (callers
// pass design coordinates times POSX and POSY).
//
//     hint_ = HintAnimation::create();
//     addChild(hint_, 50);
//     hint_->OneWayHintAnimation(1, POSX * 300, POSY * 200, POSX * 600, POSY * 400, -1, 1);
//     ...
//     hint_->HideHint();
#include "engine/scene.h"
#include "engine/sprite.h"

class HintAnimation : public bw::Layer {
  public:
    /// A new hint layer with its sprites parked; null when it cannot be made.
    static HintAnimation* create();
    /// A scene holding a new hint layer.
    static bw::Scene* scene();
    bool init() override;
    std::string getClassName() const override { return "HintAnimation"; }

    /// The hand glides from (x1, y1) to (x2, y2), both shifted 50 x POSX to the right: placed at
    /// the start now, fully opaque after `delay` s, then `times` passes (taken as unsigned, so -1
    /// is endless) of a move in `moveSeconds`, hide, jump back, wait 0.2 s, show; then parked at
    /// (10000, 10000). Its visibility before the first pass is what the last motion left.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int times, int moveSeconds);
    /// Stops every hint motion and parks the sprites; the hand and circle become transparent.
    /// Visibility flags stay as they are.
    void HideHint();
    /// The tap hand, hidden, with its top-left corner at `point`, turned by `rotation` degrees;
    /// after `delay` s it shows and pulses without end.
    void ShowTapHintHand(const bw::Vec2& point, float rotation, float delay);

    /// The hand shown at (x1, y1); after `delay` s opaque, then `times` passes there and back.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int times, int moveSeconds);
    /// The arrow, turned; after `delay` s at `point`, bobbing 15 units out and back, 0.5 s each
    /// way. `direction` 0 to 7: down, up, right, left, down-left, up-right, down-right, up-left; any
    /// other value leaves the arrow still at the point.
    void ShowArrowHint(const bw::Vec2& point, float rotation, float delay, int direction);
    /// The arrow stopped and parked.
    void HideArrowHint();
    /// The arrow, hidden, anchored at its top centre at `point`; after `delay` s it shows and pulses.
    void ShowTapHintArrow(const bw::Vec2& point, float rotation, float delay);
    /// The hand shown at `point`, blinking `times` times.
    void BlinkHint(const bw::Vec2& point, int times);
    /// The hand at scale 0 at `point`; after `delay` s at scale (POSX, POSY), blinking `times` times.
    void BlinkHint(const bw::Vec2& point, float delay, int times);
    /// The circle marker shown at `point`; opaque after `delay` s, pulsing forever.
    void RoundHint(const bw::Vec2& point, float delay);
    /// The same, smaller.
    void RoundHint_small(const bw::Vec2& point, float delay);
    /// The circle marker stopped, parked and transparent.
    void HideRoundHint();
    /// Pulses `node` forever around SCALE_XY.
    void setScalingEffect(bw::Node* node);
    /// Stops `node` and puts it back at SCALE_XY.
    void StopScalingEffect(bw::Node* node);

    bw::Sprite* getHand() const { return hand_; }
    bw::Sprite* getCircle() const { return circle_; }
    bw::Sprite* getTapHand() const { return tapHand_; }
    bw::Sprite* getArrow() const { return arrow_; }

  private:
    HintAnimation() = default;
    void roundHint(const bw::Vec2& point, float delay, float start, float opaque, float low);

    bw::Sprite* hand_ = nullptr;
    bw::Sprite* circle_ = nullptr;
    bw::Sprite* tapHand_ = nullptr;
    bw::Sprite* arrow_ = nullptr;
};
