#pragma once
// A sound player that remembers the effect it started last: a voice channel whose next voice cuts
// the previous one, a tool sound that a release stops, or a spaced player that sounds at most once
// per interval however often it is asked (rubbing, slides of two nodes in one frame).
//
// The spacing is a one-shot schedule on the owner node under the player's key; it dies with the
// owner. A spaced player that does not cut plays each sound to its end.
//
//     voice_ = EffectPlayer();                                  // cuts the previous voice
//     rub_ = EffectPlayer(this, 0.5f, "setIsRub");              // at most one rub per 0.5 s
//     slide_ = EffectPlayer(this, 0.5f, "setIsEntryExit", false);
//     voice_.play("Yuk.mp3");
#include <string>

#include "engine/node.h"

class EffectPlayer {
  public:
    /// Cuts its previous effect at every play; no spacing.
    EffectPlayer() = default;
    /// Spaced: after a play, further plays are dropped for `spacing` seconds (timed on `owner`
    /// under `key`). `cuts`: a play stops the previous effect of this player first.
    EffectPlayer(bw::Node* owner, float spacing, std::string key, bool cuts = true);

    /// Plays the effect once (no loop, pitch 1, pan 0, gain 1) unless spaced out; true when it played.
    bool play(const std::string& file);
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
    bool spaced_ = false;
    unsigned id_ = 0;
};
