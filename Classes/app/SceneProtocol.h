#pragma once
// What the screens and chores share beyond the toolkit: the input lock, the back key of a chore,
// the touch-handling frame, sending a dragged item home, the chosen character's greeting and the
// praise voices.
//
// The protocol is a convention, not a base class: each layer declares only the members it needs
// (`Touch_Method`, `EnabledKeyBack`, `character_entry`...) and each member is one call to the
// helper of the same name here, with the layer itself and its own numbers. Whatever a helper
// schedules or runs belongs to the layer passed in, so it dies with that layer.
//
//     void Touch_Method(float t) { SceneProtocol::Touch_Method(this, t); }
//     void EnabledKeyBack() {
//         SceneProtocol::EnabledKeyBack(this, [this](bw::EventKeyboard::KeyCode k, bw::Event* e) {
//             onKeyReleased(k, e);
//         });
//     }
//     void onKeyReleased(bw::EventKeyboard::KeyCode k, bw::Event*) { SceneProtocol::choreBackKey(this, k); }
//     void character_entry() {
//         Touch_Method(7.5f);
//         SceneProtocol::character_entry(this, character_);
//     }
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/event_listener.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"
#include "engine/touch.h"

/// Tag of a popup child (a decoration board, the coloring-book picker): while a layer has a child
/// with this tag, its own touch handlers and back key do nothing.
constexpr int POPUP_TAG = 999;
/// Local z order at which a popup child is added.
constexpr int POPUP_Z = 1000;

/// The only key acted upon, on release.
constexpr int kBackKeyCode = 6;
/// Opacity of a draggable item that can be taken.
constexpr uint8_t kItemAvailable = 255;
/// Opacity of an item already used: it looks the same but can no longer be taken.
constexpr uint8_t kItemUsed = 254;

/// The four praise voices of the chores that draw one of four.
inline constexpr const char* kPraiseVoices4[] = {"Good Job.mp3", "Nice Work.mp3", "Perfect.mp3",
                                                 "Very good.mp3"};
/// The six praise voices of the chores that draw one of six.
inline constexpr const char* kPraiseVoices6[] = {"Stylish.mp3",   "Good Job.mp3", "Cool.mp3",
                                                 "Nice Work.mp3", "Perfect.mp3",  "Very good.mp3"};
/// The seven praise voices of the chores that draw one of seven.
inline constexpr const char* kPraiseVoices7[] = {"Stylish.mp3",   "Good Job.mp3", "Cool.mp3",
                                                 "Nice Work.mp3", "Perfect.mp3",  "Very good.mp3",
                                                 "Fantastic.mp3"};

class SceneProtocol {
  public:
    SceneProtocol() = delete;

    /// Scheduler key of a layer's pending unlock; the two lock forms share it, which is what makes
    /// the pending-once rule decide between them.
    static constexpr const char* kUnlockKey = "Touch_Enable";

    // ---- input lock ----------------------------------------------------------------------------
    // The lock is the event dispatcher's one switch for the whole application, not counted: the
    // last on or off wins, and the first pending unlock of any node in the running scene ends
    // every lock. A transition switches it on when it ends.

    /// Input off.
    static void Touch_Disable();
    /// Input on.
    static void Touch_Enable();
    /// Input off for `seconds`: cancels the layer's pending unlock and schedules a new one, so the
    /// latest call decides when input comes back.
    static void Touch_Method(bw::Node* layer, float seconds);
    /// Input off and an unlock scheduled after `seconds`, leaving a pending unlock of the layer in
    /// force: while one is pending, its earlier deadline stands and `seconds` has no effect.
    static void SetTouchWithDuration(bw::Node* layer, float seconds);

    // ---- sounds --------------------------------------------------------------------------------

    /// Plays one effect: no loop, pitch 1, pan 0, gain 1. An empty name sounds nothing.
    static void playEffect(const std::string& file);
    /// The opening voice; an empty name for a class that has none.
    static void Start_Vocal(const std::string& file) { playEffect(file); }

    // ---- back key and leaving ------------------------------------------------------------------

    /// Registers the layer's keyboard listener with the layer's scene-graph priority; every key
    /// release goes to `onKeyReleased`. Layers schedule this once, 1.0 s after their initialiser
    /// (3.0 s where they say so), so the key does nothing before.
    static bw::EventListenerKeyboard* EnabledKeyBack(
        bw::Node* layer, std::function<void(bw::EventKeyboard::KeyCode, bw::Event*)> onKeyReleased);
    /// A chore's back-key handler: only key 6 counts; with a popup child nothing happens; else
    /// `closeSubView`, when given, may close an open sub-view and return true, which ends it;
    /// otherwise the chore leaves (leaveChore).
    static void choreBackKey(bw::Node* layer, bw::EventKeyboard::KeyCode code,
                             const std::function<bool()>& closeSubView = {});
    /// The back key's way out: hides the promotion button, unschedules every callback of the
    /// layer, stops all effects and goes to a new level screen through the round fade of 1.0 s
    /// (toLevelScreen).
    static void leaveChore(bw::Node* layer);
    /// A chore's usual Navigation: the level screen through the round fade of `fadeSeconds`. The
    /// scene being left is silenced (bw::Node::setSilenced): during the fade it starts no sound.
    static void toLevelScreen(float fadeSeconds = 1.0f);

    // ---- touch-handling frame ------------------------------------------------------------------

    /// A chore's touch handler: receives the touch point in the layer's own space.
    using TouchHandler = std::function<void(const bw::Vec2& point)>;

    /// Registers a one-by-one listener (not swallowing, the layer's scene-graph priority) that
    /// frames the layer's three handlers: each touch is converted into the layer's space and
    /// stored in `*lastPoint`; every touch end writes the point to the log (logTouchPoint); while
    /// the layer has a popup child the handlers are not called. Touch began claims every touch.
    /// A handler may be empty.
    static bw::EventListenerTouchOneByOne* addTouchListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                            TouchHandler began, TouchHandler moved,
                                                            TouchHandler ended);
    /// The forms of the frame that a chore takes on top of the usual one, each on its own.
    struct TouchForms {
        /// A cancelled touch (the application left mid-touch) is handled as a release: `ended`
        /// runs for it, so nothing stays held.
        bool cancelAsRelease = false;
        /// When given, a pick-up belongs to the finger that made it: the touch during whose
        /// handler `holding` turned true owns it, and every other finger is ignored (neither
        /// stored nor handled, to its own end) until `holding` is false again.
        std::function<bool()> holding;
        /// With `holding` given: false for a chore that keeps its own rule for other fingers;
        /// `holding` then only tells layersHolding what the layer holds, and no finger is ignored.
        bool holdingOwnsFinger = true;
        /// The usual frame logs the point at every touch end, before the popup test; false when
        /// the chore's `ended` handler writes the line itself (logTouchPoint).
        bool logEveryEnd = true;
    };
    /// The frame above with the chosen forms.
    ///
    ///     SceneProtocol::TouchForms forms;
    ///     forms.cancelAsRelease = true;
    ///     forms.holding = [this] { return heldItem != 0; };
    ///     SceneProtocol::addTouchListener(this, &touchPoint, began, moved, ended, forms);
    static bw::EventListenerTouchOneByOne* addTouchListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                            TouchHandler began, TouchHandler moved,
                                                            TouchHandler ended, const TouchForms& forms);
    /// A handler of the all-at-once frame: the point of the touch the event is read by, in the
    /// layer's space, and every touch of the event.
    using TouchesHandler = std::function<void(const bw::Vec2& point, const std::vector<bw::Touch*>& touches)>;
    /// The frame above on an all-at-once listener, for a layer that reads several fingers in one
    /// event: the point is that of the event's first touch when fingers begin, and of its first
    /// touch not ignored when they move or end (an event of ignored fingers only is not handled).
    /// Under `holding` a finger that begins while another owns the pick-up is ignored; the forms
    /// apply as above.
    static bw::EventListenerTouchAllAtOnce* addTouchesListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                               TouchesHandler began, TouchesHandler moved,
                                                               TouchesHandler ended, const TouchForms& forms);
    /// The layers whose frame, made with a `holding` form, holds an item now (the form answers
    /// true while the layer runs). For watches over every chore at once, such as the test monkey's
    /// check that nothing stays held once every finger is up; it changes nothing. A frame leaves
    /// the list with its listener.
    static std::vector<bw::Node*> layersHolding();
    /// The touch's location converted into the layer's node space.
    static bw::Vec2 touchPoint(const bw::Node* layer, const bw::Touch* touch);
    /// The touch-end log line "Vec2(POSX*%.0f,POSY*%.0f)".
    static void logTouchPoint(const bw::Vec2& point);
    /// Whether the layer has a child tagged POPUP_TAG.
    static bool hasPopup(const bw::Node* layer);
    /// Whether the item's bounding box holds the point and the item is still available (255).
    static bool isGrabbable(const bw::Node* item, const bw::Vec2& point);
    /// Marks an item as used (opacity 254), so it can no longer be grabbed.
    static void markUsed(bw::Node* item) { item->setOpacity(kItemUsed); }
    /// A drop target given in design units, in window units.
    static bw::Rect targetRect(float left, float bottom, float width, float height);
    /// Sends a dragged item home: input off for `lockSeconds` (restarting the layer's unlock),
    /// then a move-to of 0.45 s to `home` under back-out easing followed by local z `z`.
    static void Touch_End_MovingSprite(bw::Node* layer, bw::Node* sprite, const bw::Vec2& home,
                                       float lockSeconds = 0.5f, int z = 1);

    // ---- the chosen character ------------------------------------------------------------------

    /// Rand_char, counted as 1 (the first character) outside 1..4.
    static int chosenCharacter();
    /// "Boy_1", "Boy_2", "Girl_1" or "Girl_2" for the chosen character (chosenCharacter).
    static std::string characterName();
    /// Where the character lands: (POSX*757, POSY*-290).
    static bw::Vec2 entryPoint();
    /// Where it waits off screen to the right: (POSX*1300 + I5_Width, POSY*-290).
    static bw::Vec2 parkingPoint();
    /// The chosen character's skeleton ("%s.json" with "%s.atlas"), scale 1, at the parking point,
    /// added to the layer at local z `z`.
    static bw::SkeletonAnimation* createCharacter(bw::Node* layer, int z = 5);
    /// The greeting, from now: the character jumps in at 1.0 s (lands at 1.4 s), plays "Happy"
    /// then "Sad_Step_1" with the two voices from 1.4 s (2.06 s and 1.75 s long), and jumps back
    /// to the parking point at 6.4 s (gone at 6.8 s). The voices run on `voices`: the layer as a
    /// rule, the character where stopping the character's actions must also end the greeting.
    /// `later` shifts every step (1.0 for the chores that greet one second later). It locks
    /// nothing: the caller locks for 7.5 s.
    static void character_entry(bw::Node* voices, bw::SkeletonAnimation* character, float later = 0);

    // ---- praise --------------------------------------------------------------------------------

    /// Plays entry (r modulo N) of the N voices, r a fresh 32-bit random number.
    template <size_t N>
    static void random_appreciation(const char* const (&voices)[N]) {
        playPraise(voices, N);
    }
    /// The latched form: nothing while `latch` is set; otherwise sets it, schedules `rearm` once on
    /// the layer under `rearmKey` 2.5 s later (empty `rearm`: clear the latch) and plays one voice.
    /// So the layer speaks at most one praise per 2.5 s (`rearmSeconds` where a chore says so).
    template <size_t N>
    static void random_appreciation(bw::Node* layer, bool& latch, const char* const (&voices)[N],
                                    const std::string& rearmKey, std::function<void()> rearm = {},
                                    float rearmSeconds = 2.5f) {
        playLatchedPraise(layer, latch, voices, N, rearmKey, std::move(rearm), rearmSeconds);
    }

  private:
    static void playPraise(const char* const* voices, size_t count);
    static void playLatchedPraise(bw::Node* layer, bool& latch, const char* const* voices, size_t count,
                                  const std::string& rearmKey, std::function<void()> rearm,
                                  float rearmSeconds = 2.5f);
};
