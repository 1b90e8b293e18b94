#pragma once
// The chores' own helpers, beside the scene protocol: random draws and random orders, the parking
// spot, drop tests and design rectangles, slides with their sound, hint loops without end and
// bobbing hands, voice cool-downs, rubbing dirt away, one looping tool sound, and
// the idle loop of a skeleton. Each helper takes the chore's own numbers; whatever it runs or schedules
// belongs to the nodes passed in and dies with them.
//
//     // a panel comes in from the left 0.3 s from now, with the slide sound
//     ChoreKit::slideIn(platePanel, bw::Vec2(POSX * 85, POSY * 382), 0.3f);
//     // the voice plays at most once per 2 s, whatever else asks for it meanwhile
//     if (ChoreKit::coolDown(background, 2.0f)) SceneProtocol::playEffect("Spread a Table Mate.mp3");
//     // the first free place that the held plate's box meets
//     int j = ChoreKit::firstMet(plate, {place1, place2, place3, place4}, ChoreKit::isFree);
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"

class ChoreKit {
  public:
    ChoreKit() = delete;

    // ---- random draws --------------------------------------------------------------------------
    // Every draw takes one fresh 32-bit value v from the engine's seeded source, so a seed replays
    // the same chore. A table that repeats an entry weights it.

    /// Entry 1..k of a k-entry table: v mod k + 1 (k < 1 counts as 1).
    static int drawEntry(int k);
    /// One of four, 0..3: v & 3.
    static int drawFour();
    /// One of two, 0 or 1: v & 1.
    static int drawTwo();
    /// A time from lo to hi: lo + (hi - lo) * v / 4294967295.
    static float drawTime(float lo, float hi);

    // ---- parking -------------------------------------------------------------------------------

    /// Far off screen, in window units: where a node not in use waits instead of being removed.
    static bw::Vec2 parkingSpot() { return bw::Vec2(100000, 100000); }
    /// Stops the node's actions and moves it to the parking spot.
    static void park(bw::Node* node);

    // ---- drop tests ----------------------------------------------------------------------------
    // Boxes are bounding boxes in the parent's space. A node at scale 0 has an empty box: it holds
    // no point, but it still stands at its point, and a box around that point meets it (a taken
    // place is refused by its state, its opacity or scale, not by its box).

    /// Whether the node's box holds the point (in the node's parent's space).
    static bool holds(const bw::Node* node, const bw::Vec2& point);
    /// Whether the two boxes meet (touching edges count; an empty box counts as its point).
    static bool meet(const bw::Node* a, const bw::Node* b);
    /// Whether the node runs no action: an item that is moving in or hopping cannot be taken.
    static bool isIdle(const bw::Node* node);
    /// Whether a target still takes an item: opacity 255.
    static bool isFree(const bw::Node* target);
    /// Index (from 0) of the first target whose box meets the item's and that `accepts` (empty:
    /// every one); -1 for none. Null targets are passed over. So one test places an item at most
    /// once, even where its box meets two targets.
    static int firstMet(const bw::Node* item, const std::vector<const bw::Node*>& targets,
                        const std::function<bool(const bw::Node*)>& accepts = {});

    // ---- slides with their sound ---------------------------------------------------------------

    /// The slide sound of the tools and panels.
    static constexpr const char* kSlideSound = "Tool Entry & Exit 1.mp3";
    static constexpr float kSlideSoundSeconds = 0.16f;

    /// Side by side: a back-out eased move to `to` over `seconds` and the slide sound (0.16 s).
    /// For a longer sequence of the chore's own.
    static bw::FiniteTimeAction* slideTo(const bw::Vec2& to, float seconds = 0.5f);
    /// The same with another slide sound of its own length.
    static bw::FiniteTimeAction* slideTo(const bw::Vec2& to, float seconds, const char* sound,
                                         float soundSeconds);
    /// The node waits `after` seconds, then slides to `to` (slideTo); the sequence it runs.
    static bw::Action* slideIn(bw::Node* node, const bw::Vec2& to, float after, float seconds = 0.5f);

    // ---- hint loops ----------------------------------------------------------------------------

    /// One motion of a hint hand: at once to scale 0 and to `from`, grow to scale 1 over `grow`,
    /// travel to `to` over `travel`, rest `rest`.
    struct HintStroke {
        bw::Vec2 from, to;
        float grow = 0.1f;
        float travel = 1.0f;
        float rest = 0.3f;
        /// The hand vanishes (scale 0) on arrival, before its rest.
        bool vanishOnArrival = false;
    };
    /// The hand repeats, without end, a wait of `waitBefore` (0: none) then `strokes` times the
    /// stroke. It does not stop what the hand ran before; park() it to end the hint.
    static bw::Action* loopHint(bw::Node* hand, const HintStroke& stroke, int strokes = 2,
                                float waitBefore = 0);
    /// The same with a list of strokes played in turn each cycle, and a wait of `waitAfter` (0:
    /// none) at the end of each cycle: e.g. two strokes from one item then two from another.
    static bw::Action* loopHint(bw::Node* hand, const std::vector<HintStroke>& strokes, float waitBefore,
                                float waitAfter);

    // ---- voice cool-down -----------------------------------------------------------------------
    // A node that runs nothing else holds the cool-down as a plain delay action: while it runs
    // any action, the voices that wait on it stay silent.

    /// When `holder` runs no action: starts a delay of `seconds` on it and returns true (the
    /// caller plays its voice now). Otherwise returns false and changes nothing.
    static bool coolDown(bw::Node* holder, float seconds);
    /// Whether a cool-down (or any action) runs on `holder`.
    static bool isCooling(const bw::Node* holder) { return !isIdle(holder); }

    // ---- the order of a round ------------------------------------------------------------------

    /// A uniformly random order of 1..n drawn by rejection: each draw is one drawEntry(n) (one
    /// fresh value v, the candidate v mod n + 1, the same as v & (n - 1) + 1 for a power of two),
    /// drawn again while it is already in the order. Returns the n entries in order (n < 1: none).
    ///
    ///     std::vector<int> order = ChoreKit::drawOrder(4);   // e.g. {3, 1, 4, 2}
    static std::vector<int> drawOrder(int n);

    // ---- rectangle drops -----------------------------------------------------------------------

    /// Whether the point (window units) lies in the design rectangle (left, bottom, width, height)
    /// scaled by POSX and POSY; the edges count as inside.
    static bool inDesignRect(float left, float bottom, float width, float height, const bw::Vec2& point);

    // ---- slides with a sound -------------------------------------------------------------------

    /// The slide sound of the tools that come and go from the screen edges.
    static constexpr const char* kToolSound = "Tool Entry & Exit 3.mp3";
    static constexpr float kToolSoundSeconds = 0.65f;

    /// Side by side: `motion` and `sound` cut after `soundSeconds`.
    static bw::FiniteTimeAction* withSound(bw::FiniteTimeAction* motion, const char* sound = kToolSound,
                                           float soundSeconds = kToolSoundSeconds);
    /// The node waits `after` seconds, then moves by `by` over `seconds` with the sound beside it
    /// (withSound, a plain move without easing); the sequence it runs.
    ///
    ///     // the soap bottle comes in from 450 units left of its place, 1 s from now
    ///     ChoreKit::slideBy(bottle, bw::Vec2(450 * POSX, 0), 1.0f, 0.5f);
    static bw::Action* slideBy(bw::Node* node, const bw::Vec2& by, float after, float seconds,
                               const char* sound = kToolSound, float soundSeconds = kToolSoundSeconds);
    /// The same with a plain move to `to`.
    static bw::Action* slideToWithSound(bw::Node* node, const bw::Vec2& to, float after, float seconds,
                                        const char* sound = kToolSound,
                                        float soundSeconds = kToolSoundSeconds);

    // ---- bobbing hint hands --------------------------------------------------------------------

    /// A hand of the chore's own bobs over its target without end: stops what the hand ran, then
    /// repeats a wait of `delay`, show, `moves` moves of `moveSeconds` by (0, -dy) and (0, +dy) in
    /// turn (an even count ends where it began), hide.
    ///
    ///     ChoreKit::bobHint(tapHand, 1.5f, 15 * POSY);   // one cycle: 1.5 + 6 x 0.3 s
    static bw::Action* bobHint(bw::Node* hand, float delay, float dy, int moves = 6,
                               float moveSeconds = 0.3f);
    /// The loop of bobHint along any way, leaving what the hand ran alone: a wait of `delay`,
    /// show, `moves` moves of `moveSeconds` by -away and +away in turn, hide, and a wait of `rest`
    /// (0: none) before the next cycle.
    ///
    ///     // wags at once, then every 4.8 s: 1.8 s of wagging and 3 s of rest
    ///     ChoreKit::swingHint(bagHand, 0, bw::Vec2(15 * POSX, 0), 6, 0.3f, 3.0f);
    static bw::Action* swingHint(bw::Node* hand, float delay, const bw::Vec2& away, int moves,
                                 float moveSeconds, float rest = 0);

    // ---- rubbing over dirt ---------------------------------------------------------------------
    // Dirt is a sprite whose opacity is what is left of it: each effective rub takes a step off.

    /// Whether the rub area's box (in its parent's space) holds the dirt's position, converted
    /// through the dirt's parent into that space, and the dirt is still at least `least` opaque.
    static bool rubHits(const bw::Node* rubArea, const bw::Node* dirt, int least);
    /// The dirt one step fainter (never below 0); returns its new opacity.
    static int rubAway(bw::Node* dirt, int step);

    // ---- wipes that count ----------------------------------------------------------------------
    // A spot (a puddle) keeps its own progress in its opacity or its scale, so a tool let go
    // mid-way goes on from there at the next pick; rubHits tells whether the tool is over it.
    //
    //     if (ChoreKit::rubHits(mopHead, puddle, 0) && ChoreKit::wipeIn(puddle, 10, 240)) ...

    /// One wipe that brings a spot out: its opacity grows by `step`; once above `doneAbove` it is
    /// set to 255 and the wipe returns true (the spot is finished). A finished spot is not changed.
    static bool wipeIn(bw::Node* spot, int step, int doneAbove);
    /// One wipe that wears a spot away: its scale loses `step` (in double precision, stored as a
    /// float); once below `doneBelow` it is set to 0 and the wipe returns true.
    static bool wipeOut(bw::Node* spot, double step, float doneBelow);
};

/// One looping effect (a tool's running water, a motor) that never plays twice at once: start()
/// while its loop still plays does nothing. Stopping all effects ends it, and the next start plays
/// it again.
///
///     water_ = LoopingSound("Water pour in sink.mp3");
///     water_.start();   // the loop
///     water_.start();   // nothing: it still plays
class LoopingSound {
  public:
    LoopingSound() = default;
    explicit LoopingSound(std::string file) : file_(std::move(file)) {}
    /// Starts the loop unless it plays; returns whether it started.
    bool start();
    void stop();
    bool playing() const;
    unsigned id() const { return id_; }

  private:
    std::string file_;
    unsigned id_ = 0;
};

/// The endless idle loop of a skeleton that draws one animation of a table, plays it with its
/// sound on track 1, lets a rest animation follow and draws again. Two steps, each a one-shot
/// schedule on the owner node under its own key: a pause (the rest queued behind what plays, then
/// the draw after `pauseSeconds`) and the draw (sound, animation, the rest queued `restPlays`
/// times, the next pause after the animation and the rests). With `pauseSeconds` < 0 there is no
/// pause step and the draw follows the draw. A lacking animation counts 0 s; when the whole wait of
/// a draw comes to 0 s (a skeleton without its art), the loop logs it once and waits the pause
/// length instead (1 s without a pause), so it never draws, nor plays its sound, every frame.
///
/// The loop is a plain member of the chore layer, which is also its owner; the chore names the
/// steps after its own callbacks and may call them itself. Its schedules point at the member, so
/// it is assigned once, before start(), and never copied afterwards.
///
///     dogLoop_ = SkeletonIdleLoop(this, dog, {kDogIdles, "Idle", false, 1, 1.5f,
///                                             "IdleAnimationCall", "IdleAnimation"});
///     dogLoop_.start(0);                 // the pause step on the next frame
///     ...
///     dogLoop_.stop();                   // a tap: the loop waits
///     dogLoop_.resumeAfter(tapSeconds);  // and goes on after the reaction
class SkeletonIdleLoop {
  public:
    /// One entry of the table: an animation and the effect played with it (null: silent).
    struct Move {
        const char* animation;
        const char* sound;
    };
    struct Params {
        std::vector<Move> table;    ///< drawn v mod size + 1; repeat an entry to weight it
        std::string rest = "Idle";  ///< queued behind each drawn animation
        bool restLoops = false;     ///< the rest queued looping
        int restPlays = 1;          ///< how many rest lengths the draw waits for
        float pauseSeconds = 1.5f;  ///< the pause step's wait; < 0: no pause step
        std::string pauseKey = "IdlePause";
        std::string drawKey = "IdleDraw";
        int track = 1;
    };

    SkeletonIdleLoop() = default;
    SkeletonIdleLoop(bw::Node* owner, bw::SkeletonAnimation* skeleton, Params params);

    /// Schedules the first step (the pause, or the draw without one) after `delay` (0: next frame).
    void start(float delay);
    /// The pause step: the rest queued behind what plays, the draw after pauseSeconds.
    void pauseStep();
    /// The draw step; returns the entry drawn (1-based).
    int drawStep();
    /// Unschedules both steps.
    void stop();
    /// stop(), then start(seconds): the loop goes on after a reaction of that length.
    void resumeAfter(float seconds);
    /// Called at the end of every draw step, e.g. to clear a reaction latch.
    void setOnDraw(std::function<void()> onDraw) { onDraw_ = std::move(onDraw); }

  private:
    bw::Node* owner_ = nullptr;
    bw::SkeletonAnimation* skeleton_ = nullptr;
    Params params_;
    std::function<void()> onDraw_;
    bool warnedNoLength_ = false;

    /// The draw's wait when the animations have no length.
    float noLengthWait() const;
};
