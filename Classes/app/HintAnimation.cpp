/*
 * Shows play hints with four sprites that init() makes once and the other methods reuse: a hand
 * that moves or blinks, a pulsing circle, a second hand for taps and an arrow. Each method that
 * starts a hint first stops the actions of its sprite, so a new hint replaces the one running on
 * that sprite while the other sprites carry on. Hiding parks a sprite far off screen instead of
 * removing it. Scale, anchor, opacity and visibility therefore carry over from one hint to the
 * next.
 */
#include "app/HintAnimation.h"

#include <new>

#include "app/Toolkit.h"
#include "engine/actions.h"

namespace {

// Parking spots: plain window coordinates far outside any screen.
const bw::Vec2 kFarAway(1000000, 1000000);
const bw::Vec2 kParkHand(10000, 100000);
const bw::Vec2 kPark(10000, 10000);

// The tap hand pulses for this many passes: endless in practice.
constexpr unsigned kTapPulsePasses = 4294967294u;
// Endless motions that follow a delay: a repeat-forever has no duration of its own, so a sequence
// cannot hold one; a repeat of this many passes can.
constexpr unsigned kEndless = 4294967295u;

// The marker starts at opacity 0, so it stays unseen, even once placed, until a motion fades it
// in.
bw::Sprite* markerSprite(bw::Node* layer, const std::string& file) {
    bw::Sprite* s = bw::Sprite::create(file);
    s->setScale(SCALE_XY);
    s->setPosition(kFarAway);
    layer->addChild(s);
    s->setOpacity(0);
    return s;
}

}  // namespace

HintAnimation* HintAnimation::create() {
    auto* layer = new (std::nothrow) HintAnimation();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bw::Scene* HintAnimation::scene() {
    bw::Scene* s = bw::Scene::create();
    if (HintAnimation* layer = create()) s->addChild(layer);
    return s;
}

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    hand_ = markerSprite(this, "Common_Indication_Hand.png");
    circle_ = markerSprite(this, "Common_Indication_Round.png");

    // Shares the texture of hand_, which therefore has to exist first. This copy is hidden by
    // visibility, not opacity, because its motion begins with Show and has no fade.
    tapHand_ = bw::Sprite::createWithTexture(hand_->getTexture());
    tapHand_->setAnchorPoint(bw::Vec2(0, 1));
    tapHand_->setScale(SCALE_XY);
    addChild(tapHand_);
    tapHand_->setVisible(false);

    arrow_ = createSprite(this, "Common_ArrowIndication.png", kPark, 20);
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int times,
                                        int moveSeconds) {
    hand_->stopAllActions();
    hand_->setRotation(0);
    // Both ends are shifted by 50 design units in x: with POSX at 1, x1 = 200 starts at 250.
    // TwoWayHintAnimation uses its points unshifted.
    const bw::Vec2 start(x1 + 50 * POSX, y1);
    const bw::Vec2 end(x2 + 50 * POSX, y2);
    hand_->setPosition(start);
    // The way back is hidden: the hand vanishes at the end, jumps to the start in no time and
    // reappears 0.2 s later, so the motion reads as one direction only.
    auto* pass =
        bw::Sequence::create(bw::MoveTo::create(static_cast<float>(moveSeconds), end), bw::Hide::create(),
                             bw::MoveTo::create(0, start), bw::DelayTime::create(0.2f), bw::Show::create());
    // With delay 1, times 3 and moveSeconds 2 the hand is parked after 1 + 3 * (2 + 0.2) = 7.6 s.
    // A negative times becomes a huge unsigned count.
    hand_->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::FadeIn::create(0),
                                          bw::Repeat::create(pass, static_cast<unsigned>(times)),
                                          bw::Place::create(kPark)));
}

void HintAnimation::HideHint() {
    hand_->stopAllActions();
    hand_->setPosition(kParkHand);
    // Opacity 0 keeps the hand unseen during the delay of the next one-way or two-way hint, which
    // places it at once and fades it in later.
    hand_->setOpacity(0);
    HideRoundHint();
    arrow_->stopAllActions();
    arrow_->setPosition(kPark);
    // ShowTapHintArrow moves the anchor to (0.5, 1). ShowArrowHint does not set it, so without
    // this reset its point would mean another spot on the arrow.
    arrow_->setAnchorPoint(bw::Vec2(0.5f, 0.5f));
    tapHand_->stopAllActions();
    tapHand_->setPosition(kPark);
}

void HintAnimation::ShowTapHintHand(const bw::Vec2& point, float rotation, float delay) {
    tapHand_->stopAllActions();
    tapHand_->setVisible(false);
    tapHand_->setAnchorPoint(bw::Vec2(0, 1));
    tapHand_->setRotation(rotation);
    tapHand_->setPosition(point);
    const float scale = SCALE_XY;
    // One pulse takes 0.3 + 0.1 + 0.3 + 0.3 = 1.0 s. The targets are absolute scales, so a pulse
    // cut off halfway does not shift the size of later ones. The anchor point stays on the given
    // point while the hand shrinks.
    auto* pulse = bw::Sequence::create(bw::ScaleTo::create(0.3f, static_cast<float>(0.8 * scale)),
                                       bw::DelayTime::create(0.1f), bw::ScaleTo::create(0.3f, scale),
                                       bw::DelayTime::create(0.3f));
    tapHand_->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::Show::create(),
                                             bw::Repeat::create(pulse, kTapPulsePasses)));
}

// ---- motions that the chores do not use ---------------------------------------------------------

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int times,
                                        int moveSeconds) {
    hand_->stopAllActions();
    hand_->setRotation(0);
    const bw::Vec2 start(x1, y1);
    hand_->setPosition(start);
    hand_->setVisible(true);
    const float d = static_cast<float>(moveSeconds);
    // A pass takes twice moveSeconds and ends at the start. No parking step follows, so the hand
    // rests there until it is hidden or reused.
    auto* pass = bw::Sequence::create(bw::MoveTo::create(d, bw::Vec2(x2, y2)), bw::MoveTo::create(d, start));
    hand_->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::FadeIn::create(0),
                                          bw::Repeat::create(pass, static_cast<unsigned>(times))));
}

void HintAnimation::ShowArrowHint(const bw::Vec2& point, float rotation, float delay, int direction) {
    static const bw::Vec2 kOffsets[8] = {{0, -15},   {0, 15},  {15, 0},   {-15, 0},
                                         {-15, -15}, {15, 15}, {15, -15}, {-15, 15}};
    // Direction 2, for example, moves the arrow by (15, 0) and back; a value outside 0 to 7 gives
    // no offset and the arrow stands still.
    const bw::Vec2 offset = direction >= 0 && direction < 8 ? kOffsets[direction] : bw::Vec2();
    arrow_->stopAllActions();
    arrow_->setRotation(rotation);
    auto* bob = bw::Sequence::create(bw::MoveBy::create(0.5f, offset), bw::MoveBy::create(0.5f, offset * -1));
    // Place comes after the delay and before the bobbing, whose two relative moves cancel out, so
    // the arrow keeps returning to the point without drifting.
    arrow_->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::Place::create(point),
                                           bw::Repeat::create(bob, kEndless)));
}

void HintAnimation::HideArrowHint() {
    arrow_->stopAllActions();
    arrow_->setPosition(kPark);
}

void HintAnimation::ShowTapHintArrow(const bw::Vec2& point, float rotation, float delay) {
    arrow_->stopAllActions();
    arrow_->setVisible(false);
    arrow_->setAnchorPoint(bw::Vec2(0.5f, 1));
    arrow_->setRotation(rotation);
    arrow_->setPosition(point);
    const float scale = SCALE_XY;
    auto* pulse = bw::Sequence::create(bw::ScaleTo::create(0.3f, static_cast<float>(0.8 * scale)),
                                       bw::ScaleTo::create(0.3f, scale));
    arrow_->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::Show::create(),
                                           bw::Repeat::create(pulse, kEndless)));
}

void HintAnimation::BlinkHint(const bw::Vec2& point, int times) {
    hand_->stopAllActions();
    hand_->setPosition(point);
    hand_->setRotation(0);
    hand_->setVisible(true);
    // One blink takes 1.5 s, so three take 4.5 s. It ends faded out, with the hand still at the
    // point.
    auto* blink = bw::Sequence::create(bw::FadeIn::create(0.5f), bw::DelayTime::create(0.5f),
                                       bw::FadeOut::create(0.3f), bw::DelayTime::create(0.2f));
    hand_->runAction(bw::Repeat::create(blink, static_cast<unsigned>(times)));
}

void HintAnimation::BlinkHint(const bw::Vec2& point, float delay, int times) {
    hand_->stopAllActions();
    // Scale 0 hides the hand during the delay whatever its opacity; the ScaleTo of 0 s below
    // brings it back at its size.
    hand_->setScale(0);
    hand_->setPosition(point);
    auto* blink = bw::Sequence::create(bw::FadeIn::create(0.3f), bw::DelayTime::create(0.5f),
                                       bw::FadeOut::create(0.2f), bw::DelayTime::create(0.2f));
    hand_->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::ScaleTo::create(0, POSX, POSY),
                                          bw::Repeat::create(blink, static_cast<unsigned>(times))));
}

// opaque is a scale, not an opacity: the size at the fade-in and the upper end of the pulse, with
// low as the lower end. All three sizes are multiplied by SCALE_XY.
void HintAnimation::roundHint(const bw::Vec2& point, float delay, float start, float opaque, float low) {
    const float scale = SCALE_XY;
    circle_->stopAllActions();
    circle_->setScale(start * scale);
    circle_->setLocalZOrder(100000);
    circle_->setPosition(point);
    circle_->setVisible(true);
    circle_->runAction(bw::Sequence::create(
        bw::DelayTime::create(delay),
        bw::Spawn::create(bw::FadeIn::create(0.01f), bw::ScaleTo::create(0.01f, opaque * scale))));
    auto* pulse =
        bw::Sequence::create(bw::ScaleTo::create(0.5f, low * scale), bw::DelayTime::create(0.01f),
                             bw::ScaleTo::create(0.5f, opaque * scale), bw::DelayTime::create(0.01f));
    // Runs beside the delayed fade-in, not after it: the pulse starts at the call, and delay only
    // decides when the circle becomes visible.
    circle_->runAction(bw::RepeatForever::create(pulse));
}

void HintAnimation::RoundHint(const bw::Vec2& point, float delay) {
    roundHint(point, delay, 1.0f, 0.8f, 0.3f);
}

void HintAnimation::RoundHint_small(const bw::Vec2& point, float delay) {
    roundHint(point, delay, 0.5f, 0.4f, 0.1f);
}

void HintAnimation::HideRoundHint() {
    circle_->stopAllActions();
    circle_->setPosition(kParkHand);
    // Back to 0 so that the next round hint stays unseen until its own delay has passed.
    circle_->setOpacity(0);
}

void HintAnimation::setScalingEffect(bw::Node* node) {
    if (!node) return;
    const float scale = SCALE_XY;
    // Stops everything running on the node, not just an earlier pulse, and the next line replaces
    // the node's own scale with SCALE_XY.
    node->stopAllActions();
    node->setScale(scale);
    auto* pulse = bw::Sequence::create(bw::ScaleTo::create(0.3f, static_cast<float>(1.1 * scale)),
                                       bw::ScaleTo::create(0.3f, scale));
    node->runAction(bw::RepeatForever::create(pulse));
}

void HintAnimation::StopScalingEffect(bw::Node* node) {
    if (!node) return;
    node->stopAllActions();
    // A pulse can be cut at any size between 1.0 and 1.1 times SCALE_XY, so the scale is set back
    // here.
    node->setScale(SCALE_XY);
}
