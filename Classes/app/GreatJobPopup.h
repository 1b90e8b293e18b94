#pragma once
// The end of every chore: input locks, the chore's number is recorded for the level screen, the
// chosen character jumps in and cheers, a "Good Work..." popup with a small dancing copy of the
// character zooms in to voices and cheering, the phase burst falls, and the chore leaves.
//
// With the usual values, from the call (t = 0): the character jumps in at 2.0 s and back at 4.8 s,
// "%s_Right_Happy.mp3" plays from 2.4 s, the popup opens from 5.5 s to 6.0 s, the caption squashes
// and stretches from 6.0 s, "good work.mp3" from 6.0 s, "cheer sound.mp3" from 7.2 s, the burst at
// 9.5 s, the popup closes from 10.2 s, and the chore's Navigation runs at 11.0 s. A chore changes
// only what its copy does differently, in Params.
//
// The popup's nodes are children of the chore layer (the popup layer at z 10000, scale 0 until it
// opens) and go with it; the chore keeps the pointers of Nodes if it needs them. The popup layer
// has no POPUP_TAG: the input lock alone stops touches and keys while it runs.
//
//     void CreateGreatJobPopup() {
//         GreatJobPopup::Params p;
//         p.openScale = 0.8f;
//         popup_ = GreatJobPopup::show({this, character, setting_panel, reward_layer, [this] { Navigation();
//         }}, p);
//     }
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class ParticleSetup;

class GreatJobPopup {
  public:
    GreatJobPopup() = delete;

    /// Local z of the popup layer in the chore layer.
    static constexpr int kPopupLayerZ = 10000;

    /// The popup's nodes; the node tree owns them.
    struct Nodes {
        bw::Layer* layer = nullptr;                  ///< popup layer, chore layer z 10000
        bw::Sprite* backdrop = nullptr;              ///< "Complete_PopupBg.png", scale 10
        bw::Sprite* ring = nullptr;                  ///< "pop_up_Circle.png"
        bw::SkeletonAnimation* character = nullptr;  ///< the small character, scale 0.35
        bw::Sprite* banner = nullptr;                ///< "pop_up_Upper.png", z 2
        bw::Label* caption = nullptr;                ///< "Good Work..." on the banner, tag 1
    };

    /// What the popup acts on in the chore.
    struct Chore {
        bw::Node* layer = nullptr;                   ///< the chore layer (locks, voices, schedules)
        bw::SkeletonAnimation* character = nullptr;  ///< the chosen character, parked; may be null
        bw::Node* settingPanel = nullptr;            ///< hidden at the start; may be null
        ParticleSetup* reward = nullptr;             ///< gives the phase burst; may be null
        std::function<void()> navigation;  ///< the way out; empty: round fade of 1.0 s to the level screen
    };

    /// Where a chore's copy differs; the defaults are the usual pattern.
    struct Params {
        /// The lock at the start.
        float lockSeconds = 5000000.0f;
        /// Lock with SetTouchWithDuration (a pending unlock of the chore stands) instead of
        /// Touch_Method.
        bool lockKeepsPendingUnlock = false;
        /// Whether RecentlyOpenPhase receives Runningview.
        bool recordsPhase = true;
        /// Scale the popup opens to.
        float openScale = 1.0f;
        /// Length given to "good work.mp3".
        float goodWorkSeconds = 1.2f;
        /// Local z of the backdrop in the popup layer.
        int backdropZ = 1;
        /// Design point of the small character (multiplied by POSX and POSY).
        bw::Vec2 characterPoint = bw::Vec2(514, 380);
        /// An extra tool burst right after the lock, on this reward layer (null: none).
        ParticleSetup* toolBurstLayer = nullptr;
        bw::Vec2 toolBurstPoint;
        float toolBurstDelay = 1.0f;
        /// A node moved out of sight, to (100000, 100000), at the start (null: none).
        bw::Node* moveOutOfSight = nullptr;
        /// Timings from the call.
        float characterDelay = 2.0f;       ///< the character's jump in; its cheer and voice 0.4 s later
        float popupDelay = 5.5f;           ///< the popup starts to open
        float popupCharacterDelay = 5.5f;  ///< the small character starts dancing
        float captionDelay = 6.0f;         ///< the caption's squash and stretch
        float burstDelay = 9.5f;           ///< the phase burst
        float leaveDelay = 11.0f;          ///< the chore's navigation
        /// Scheduler key of the navigation on the chore layer.
        std::string leaveKey = "Navigation";
    };

    /// Builds the popup's nodes on the chore layer, at rest: the popup layer at scale 0.
    static Nodes build(bw::Node* choreLayer, const Params& params);
    /// Starts the popup on nodes that build made, at once or earlier (a chore may build them in its
    /// initialiser).
    static void start(const Chore& chore, const Nodes& nodes, const Params& params);
    /// Builds and starts; the chore's CreateGreatJobPopup.
    static Nodes show(const Chore& chore, const Params& params);
    /// The same with the usual values.
    static Nodes show(const Chore& chore);
};
