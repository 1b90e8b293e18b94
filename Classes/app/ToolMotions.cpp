/*
 * Builds timed action sequences and hands them to a node, which then plays them with no further
 * calls. A slide first locks the layer, then queues its delay, long move, sound and bounce; a hint
 * loop sets the node's starting state and repeats one closed pass. A null node gives null back
 * before anything is locked or started.
 */
#include "app/ToolMotions.h"

#include "app/SceneProtocol.h"
#include "engine/actions.h"

// ---- bouncing slides ---------------------------------------------------------------------------

namespace {

// A zero distance counts as rightward, so the bounce still gets a side.
float wayOf(float dx) {
    return dx < 0 ? -1.0f : 1.0f;
}

// The function is copied into the action, since it is called after the caller's reference may have
// ended.
bw::FiniteTimeAction* callSound(const std::function<void()>& sound) {
    return bw::CallFunc::create([sound] {
        if (sound) sound();
    });
}

void lockFor(bw::Node* layer, const ToolMotions::BounceSlide& s) {
    // With the default times the lock covers the motion: 0.5 + 0.1 + 0.1 = 0.7 s after the delay.
    if (layer && s.lockAfter >= 0) SceneProtocol::Touch_Method(layer, s.delay + s.lockAfter);
}

}  // namespace

bw::Action* ToolMotions::bounceIn(bw::Node* layer, bw::Node* node, const BounceSlide& s,
                                  const std::function<void()>& sound) {
    if (!node) return nullptr;
    lockFor(layer, s);
    // For dx -1500 and bounce 70, back is +70: the moves -1500, +70 and -70 still add up to dx.
    const float back = -wayOf(s.dx) * s.bounce;
    return node->runAction(
        bw::Sequence::create(bw::DelayTime::create(s.delay), bw::MoveBy::create(s.seconds, bw::Vec2(s.dx, 0)),
                             callSound(sound), bw::MoveBy::create(s.bounceSeconds, bw::Vec2(back, 0)),
                             bw::MoveBy::create(s.bounceSeconds, bw::Vec2(-back, 0))));
}

bw::Action* ToolMotions::bounceOut(bw::Node* layer, bw::Node* node, const BounceSlide& s,
                                   const std::function<void()>& sound) {
    if (!node) return nullptr;
    lockFor(layer, s);
    const float step = wayOf(s.dx) * s.bounce;
    return node->runAction(bw::Sequence::create(
        bw::DelayTime::create(s.delay), bw::MoveBy::create(s.bounceSeconds, bw::Vec2(-step, 0)),
        callSound(sound), bw::MoveBy::create(s.seconds, bw::Vec2(s.dx, 0)),
        bw::MoveBy::create(s.bounceSeconds, bw::Vec2(step, 0))));
}

// ---- jumping hints ------------------------------------------------------------------------------

bw::Action* ToolMotions::loopJumpHint(bw::Node* hand, const JumpHint& h) {
    if (!hand) return nullptr;
    // Later passes start transparent from the fade-out; the first one needs it set here.
    hand->setOpacity(0);
    std::vector<bw::FiniteTimeAction*> steps = {bw::MoveTo::create(0, h.from),
                                                bw::FadeTo::create(h.fade, 255),
                                                bw::JumpTo::create(h.jump, h.to, h.height, 1)};
    // Offsets that do not cancel out cause no lasting drift, as the next pass starts again at
    // `from`.
    for (int i = 0; i < h.wiggles && !h.wiggle.empty(); ++i)
        for (const bw::Vec2& by : h.wiggle) steps.push_back(bw::MoveBy::create(h.wiggleSeconds, by));
    steps.push_back(bw::FadeTo::create(h.fade, 0));
    steps.push_back(bw::DelayTime::create(h.pause));
    return hand->runAction(bw::RepeatForever::create(bw::Sequence::createWithVector(steps)));
}

bw::Action* ToolMotions::bobArrow(bw::Node* arrow, const bw::Vec2& at, float rotation, const bw::Vec2& offset,
                                  float seconds) {
    if (!arrow) return nullptr;
    arrow->setPosition(at);
    arrow->setRotation(rotation);
    // The two moves cancel out, so the arrow returns to `at` after each round.
    return arrow->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::MoveBy::create(seconds, offset), bw::MoveBy::create(seconds, bw::Vec2(-offset.x, -offset.y)))));
}
