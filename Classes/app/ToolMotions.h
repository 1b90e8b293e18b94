#pragma once
// The motions of tools that wait parked off screen and come in one at a time: a slide by a fixed
// distance that bounces at its end (with the chore's lock and slide sound), a hint hand that jumps
// from the tool to its target without end, and an arrow that bobs over a target. Whatever they run
// belongs to the nodes passed in and dies with them.
#include <functional>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"

class ToolMotions {
  public:
    ToolMotions() = delete;

    // ---- bouncing slides with a lock -----------------------------------------------------------
    // A tool or a bowl that waits parked off screen slides in by a fixed distance and bounces at
    // the end; on the way out it first steps back, then leaves. The sound comes from the caller
    // (often a latched player, so two nodes sliding together sound once), at the end of the long
    // move on the way in and at its start on the way out. The chore layer is locked for the delay
    // plus `lockAfter` seconds (the whole slide and a little), through SceneProtocol::Touch_Method.
    //
    //     ToolMotions::bounceIn(this, bowl, {-1500, 0}, [this] { playEntryExitSFX(); });
    //     ToolMotions::bounceOut(this, comb, {-1500, 0.6f}, [this] { playEntryExitSFX(); });

    struct BounceSlide {
        float dx = 0;          ///< the long move along x (sign: the way)
        float delay = 0;       ///< wait before the slide starts
        float bounce = 70;     ///< the bounce, against the way then back
        float seconds = 0.5f;  ///< the long move
        float bounceSeconds = 0.1f;
        float lockAfter = 0.7f;  ///< lock = delay + lockAfter; < 0: no lock
    };
    /// Way in: the delay, the long move, the sound, a bounce back and forth again.
    static bw::Action* bounceIn(bw::Node* layer, bw::Node* node, const BounceSlide& slide,
                                const std::function<void()>& sound);
    /// Way out: the delay, a step against the way, the sound, the long move, a further step along it.
    static bw::Action* bounceOut(bw::Node* layer, bw::Node* node, const BounceSlide& slide,
                                 const std::function<void()>& sound);

    // ---- jumping hint hands and bobbing arrows -------------------------------------------------

    /// One pass of a hint hand that jumps from a tool to its target.
    struct JumpHint {
        bw::Vec2 from, to;
        float height = 150;
        float pause = 1.0f;            ///< rest after the fade-out
        std::vector<bw::Vec2> wiggle;  ///< moves by these offsets at the target (a rubbing gesture)
        int wiggles = 2;               ///< how often the wiggle is made
        float wiggleSeconds = 0.25f;   ///< each wiggle move
        float fade = 0.1f;
        float jump = 1.0f;
    };
    /// The hand turns transparent and repeats without end: at once to `from`, fade in, one jump to
    /// `to`, the wiggle, fade out, the pause. It does not stop what the hand ran before.
    static bw::Action* loopJumpHint(bw::Node* hand, const JumpHint& hint);
    /// The arrow at `at`, turned by `rotation`, moving by `offset` and back without end, each way
    /// in `seconds`.
    static bw::Action* bobArrow(bw::Node* arrow, const bw::Vec2& at, float rotation,
                                const bw::Vec2& offset = bw::Vec2(20, 20), float seconds = 0.5f);
};
