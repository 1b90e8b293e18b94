#pragma once
// A sound player that remembers the effect it started last: a voice channel whose next voice cuts
// the previous one, a tool sound that a release stops, or a spaced (latched) player that sounds at
// most once per interval however often it is asked (rubbing, sweeping, slides of two nodes in one
// frame).
//
// The spacing is a one-shot schedule on the owner node under the player's key; it dies with the
// owner. Its schedule points at the player: a spaced player is a plain member of its owner,
// assigned once and never copied once it has played. A spaced player that does not cut plays each
// sound to its end.
//
//     voice_ = EffectPlayer();                                  // cuts the previous voice
//     rub_ = EffectPlayer(this, 0.5f, "setIsRub");              // at most one rub per 0.5 s
//     slide_ = EffectPlayer(this, 0.5f, "setIsEntryExit", false);
//     voice_.play("Yuk.mp3");
//     // a latched sound of its own: at most once per 0.85 s while the rubbing goes on
//     rubSound = EffectPlayer(this, "Sponge rub.mp3", 0.85f, "Soap_active");
//     rubSound.play();   // on every rub
//     rubSound.stop();   // the release cuts the last start
//     // the latch opened by the chore's own callback, which calls release()
//     scrubSound_ = EffectPlayer(this, "Dish Clean Sponge.mp3", 1.55f, "scrub_active",
//                                [this] { scrub_active(); });
#include <functional>
#include <string>

#include "engine/node.h"

class EffectPlayer {
  public:
    /// Cuts its previous effect at every play; no spacing.
    EffectPlayer() = default;
    /// Spaced: after a play, further plays are dropped for `spacing` seconds (timed on `owner`
    /// under `key`). `cuts`: a play stops the previous effect of this player first.
    EffectPlayer(bw::Node* owner, float spacing, std::string key, bool cuts = true);
    /// Spaced, of its own `file` (play()), not cutting; at the end of the spacing `rearm` runs
    /// instead of release() (empty: release()).
    EffectPlayer(bw::Node* owner, std::string file, float spacing, std::string key,
                 std::function<void()> rearm = {});

    /// Plays the effect once (no loop, pitch 1, pan 0, gain 1) unless spaced out; true when it played.
    bool play(const std::string& file);
    /// Plays the player's own file (none given: nothing); true when it played.
    bool play();
    /// Stops the effect this player started last (nothing when it has ended).
    void stop();
    /// Ends the spacing now; the owner's schedule calls it.
    void release();
    /// Whether plays are being dropped.
    bool isSpaced() const { return spaced_; }
    /// Effect id of the last play, 0 before the first.
    unsigned id() const { return id_; }

  private:
    bw::Node* owner_ = nullptr;
    float spacing_ = 0;
    std::string key_;
    bool cuts_ = true;
    std::string file_;
    std::function<void()> rearm_;
    bool spaced_ = false;
    unsigned id_ = 0;
};
