#pragma once
// Tools that wait on a rack and come back to it, the hidden area a tool works through, and the hint
// loops of the chores whose tools slide in from the edge (fridge, ironing, toilet, dog care). Each
// helper takes the chore's own numbers; what it runs or schedules belongs to the nodes passed in
// and dies with them.
//
//     // the bottle slides in after 1.5 s and wiggles on its rack until it is taken
//     ToolRack::slideIn(bottle, rack, 1.5f);
//     ToolRack::wiggle(bottle, rack, 3.0f);
//     // the tool works through an invisible "fire.png" twice its size, 80 right of the bottle
//     area = HitArea::create(this, 2.0f);
//     HitArea::place(area, bottle->getPosition() + bw::Vec2(80, 40));
//     for (int i : HitArea::met(area, spots, [](const bw::Node* s) { return s->getTag() == 1; })) ...
//     // a rack of tools that come in one at a time: all made at one parked home off screen, each
//     // step parks them all and brings in its own, so only the step's tool is under the finger
//     rack = ToolRack(this, P(185.54, 156.46), bw::Vec2(POSX * 185.54f - 1500, POSY * 156.46f));
//     rack.add("DC_comb.png", 15);
//     rack.parkAll();                       // a new step
//     int k = rack.pickAt(touchPoint);      // -1: none
//     rack.sendHome(k, 0.55f, 15);          // the release
#include <functional>
#include <string>
#include <vector>

#include "app/ChoreKit.h"
#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

class ToolRack {
  public:
    // ---- a rack of parked tools ----------------------------------------------------------------
    // A tool can be taken while it shows opacity 255; once let go it flies back to the home on
    // screen.

    /// An empty rack: it holds no tools and makes none.
    ToolRack() = default;
    /// `home`: where a released tool flies back to; `parked`: where the tools wait off screen
    /// (both in the layer's space).
    ToolRack(bw::Node* layer, const bw::Vec2& home, const bw::Vec2& parked);

    /// A new tool of the picture at the parked home, added to the layer at local z `z`; its index
    /// is the number of tools before it.
    bw::Sprite* add(const std::string& file, int z);
    /// Every tool back at the parked home (what it runs is left alone).
    void parkAll();
    /// The first tool, in index order, whose box holds the point and that shows opacity 255; -1.
    int pickAt(const bw::Vec2& point) const;
    /// The release of tool `k`: the layer locked for `lockSeconds`, the tool flying home
    /// (sendHome, silent) and taking local z `z` there.
    void sendHome(int k, float lockSeconds, int z);

    bw::Sprite* tool(int k) const;
    int size() const { return static_cast<int>(tools_.size()); }
    const bw::Vec2& home() const { return home_; }
    const bw::Vec2& parked() const { return parked_; }

    // ---- rack tools one by one -----------------------------------------------------------------

    /// The slide sound of the racked tools (the chore kit's tool sound).
    static constexpr const char* kToolSound = ChoreKit::kToolSound;
    static constexpr float kToolSoundSeconds = ChoreKit::kToolSoundSeconds;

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
    /// A released tool goes home: input off `lockSeconds`, a back-out move of 0.45 s to `home` and
    /// local z `z` (SceneProtocol::Touch_End_MovingSprite), with `sound` played once at the release
    /// (empty: none).
    static void sendHome(bw::Node* layer, bw::Node* tool, const bw::Vec2& home,
                         const std::string& sound = kToolSound, float lockSeconds = 0.5f, int z = 1);

    /// A drop by the finger: whether `point` lies in the rectangle given in design units (origin
    /// and size times POSX and POSY), shifted right by `shiftX` unscaled (I5_Width where the target
    /// stands near the right edge).
    static bool fingerIn(const bw::Vec2& point, float left, float bottom, float width, float height,
                         float shiftX = 0);

  private:
    bw::Node* layer_ = nullptr;
    bw::Vec2 home_, parked_;
    std::vector<bw::Sprite*> tools_;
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
