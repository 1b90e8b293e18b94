/*
 * Plays effects through the shared audio engine behind a latch: an accepted play sets spaced_, and
 * later plays return false until release() clears it.
 */
#include "app/EffectPlayer.h"

#include <utility>

#include "engine/audio_engine.h"

EffectPlayer::EffectPlayer(bw::Node* owner, float spacing, std::string key, bool cuts)
    : owner_(owner), spacing_(spacing), key_(std::move(key)), cuts_(cuts) {}

EffectPlayer::EffectPlayer(bw::Node* owner, std::string file, float spacing, std::string key,
                           std::function<void()> rearm)
    : owner_(owner),
      spacing_(spacing),
      key_(std::move(key)),
      cuts_(false),
      file_(std::move(file)),
      rearm_(std::move(rearm)) {}

bool EffectPlayer::play(const std::string& file) {
    if (spaced_) return false;
    // Without an owner, or with a spacing of 0, the latch is never set and every call plays.
    if (owner_ && spacing_ > 0) {
        spaced_ = true;
        owner_->scheduleOnce(
            [this](float) {
                if (rearm_)
                    rearm_();
                else
                    release();
            },
            spacing_, key_);
    }
    // Has to come before id_ is overwritten, or the previous effect could no longer be stopped.
    if (cuts_) stop();
    id_ = bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    return true;
}

bool EffectPlayer::play() {
    if (file_.empty() || !owner_) return false;
    return play(file_);
}

void EffectPlayer::stop() {
    if (id_ != 0) bw::AudioEngine::getInstance().stopEffect(id_);
}

void EffectPlayer::release() {
    spaced_ = false;
}
