#pragma once
// Tools that wait on a rack and come back to it, the hidden area a tool works through, and the hint
// loops of the chores whose tools slide in from the edge (fridge, ironing, toilet). Each helper
// takes the chore's own numbers; what it runs or schedules belongs to the nodes passed in and dies
// with them.
//
//     // the bottle slides in after 1.5 s and wiggles on its rack until it is taken
//     ToolRack::slideIn(bottle, rack, 1.5f);
//     ToolRack::wiggle(bottle, rack, 3.0f);
//     // the tool works through an invisible "fire.png" twice its size, 80 right of the bottle
//     area = HitArea::create(this, 2.0f);
//     HitArea::place(area, bottle->getPosition() + bw::Vec2(80, 40));
//     for (int i : HitArea::met(area, spots, [](const bw::Node* s) { return s->getTag() == 1; })) ...
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

class ToolRack {
  public:
    ToolRack() = delete;

    /// The slide sound of the racked tools.
    static constexpr const char* kToolSound = "Tool Entry & Exit 3.mp3";
    static constexpr float kToolSoundSeconds = 0.65f;

    /// Rotations by -d, +d, -d, +d degrees, `step` seconds each: the little shake of a waiting item.
    static bw::FiniteTimeAction* shake(float degrees = 5.0f, float step = 0.1f);
    /// Side by side: a back-out eased move to `to` over `seconds` and the tool sound (0.65 s).
    static bw::FiniteTimeAction* slideTo(const bw::Vec2& to, float seconds = 0.4f);
    /// The node waits `after` seconds, then slides to `to` (slideTo); the sequence it runs.
    static bw::Action* slideIn(bw::Node* node, const bw::Vec2& to, float after, float seconds = 0.4f);
    /// The node waits `after` seconds, then side by side a plain move by `by` over `seconds` and
    /// the tool sound for `soundSeconds`; the sequence it runs. For tools parked a fixed way off
    /// screen, whose slide adds to wherever they stand.
    static bw::Action* slideInBy(bw::Node* node, const bw::Vec2& by, float after, float seconds = 0.5f,
                                 float soundSeconds = kToolSoundSeconds);
    /// Without end: wait `pause`, then side by side a jump to `spot` (0.5 s, height 15, one jump)
    /// and the shake. A tool on its rack calls the child this way.
    static bw::Action* wiggle(bw::Node* node, const bw::Vec2& spot, float pause = 3.0f);
    /// Without end: wait `pause`, then the shake, on the spot.
    static bw::Action* shakeLoop(bw::Node* node, float pause = 2.0f);
    /// A released tool goes home: input off 0.5 s, a back-out move of 0.45 s to `home` and local z
    /// 1 (SceneProtocol::Touch_End_MovingSprite), with `sound` played once at the release.
    static void sendHome(bw::Node* layer, bw::Node* tool, const bw::Vec2& home,
                         const std::string& sound = kToolSound);

    /// A drop by the finger: whether `point` lies in the rectangle given in design units (origin
    /// and size times POSX and POSY), shifted right by `shiftX` unscaled (I5_Width where the target
    /// stands near the right edge).
    static bool fingerIn(const bw::Vec2& point, float left, float bottom, float width, float height,
                         float shiftX = 0);
};

/// An invisible sprite whose bounding box is the area a tool works on: it follows the tool and its
/// scale sets the size; the test is a bounding-box intersection.
class HitArea {
  public:
    HitArea() = delete;

    /// The area: "fire.png" (or `file`) added hidden to `layer` at local z `z`, off screen at
    /// (-300, 265), at `scale`.
    static bw::Sprite* create(bw::Node* layer, float scale, int z = 10, const std::string& file = "fire.png");
    /// Moves the area to `point`; a `scale` >= 0 also resizes it.
    static void place(bw::Sprite* area, const bw::Vec2& point, float scale = -1);
    /// Indices (from 0) of every target whose box meets the area's and that `accepts` (empty:
    /// every one), in order. Null targets are passed over.
    static std::vector<int> met(const bw::Node* area, const std::vector<bw::Node*>& targets,
                                const std::function<bool(const bw::Node*)>& accepts = {});
};

/// Hint loops of a hand or a ghost image that run until the child acts (stopAllActions ends them).
class HintLoops {
  public:
    HintLoops() = delete;

    /// Without end: wait `pause`, show, `pairs` times a move by (-dx, 0) then (+dx, 0) of `step`
    /// seconds each, hide. The hand nudges a handle or a door.
    static bw::Action* nudge(bw::Node* hand, float pause, float dx, int pairs = 3, float step = 0.3f);
    /// Without end: wait `pause`, show, at once to `from` at scale 1, then a jump to `to` of
    /// `height` in `jumpSeconds` (one jump), side by side with a shrink to 0 over `shrinkSeconds`;
    /// with `shrinkSeconds` <= 0 there is no shrink and the ghost hides at the end of the jump.
    static bw::Action* ghostJump(bw::Node* ghost, float pause, const bw::Vec2& from, const bw::Vec2& to,
                                 float height, float jumpSeconds, float shrinkSeconds);
};
