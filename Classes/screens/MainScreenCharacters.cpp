/*
 * Creates the four skeletons from one table and keeps them moving with two scheduled callbacks
 * that re-arm each other. buildCharacters() has to run first, because the other methods use the
 * pointers it stores in characters_. All animation goes through one track, where addAnimation
 * queues and setAnimation replaces. A tap takes that track over, cancels both callbacks and arms
 * the first one again.
 */
#include "screens/MainScreenCharacters.h"

#include "app/Toolkit.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/random.h"
#include "screens/MainScreen.h"

namespace mainscreen {

// One row per character: files, start, entrance, mirror, shadow, idle sets, reaction.
// clang-format off
const CharacterInfo kCharacters[4] = {
    {"Main_Boy_1.json", "Main_Boy_1.atlas", 587, 433, 0, true, 0.5f, 0, 0, false, 14, 49, 1,
     {"Down", "Left", "Right", "Idle_EB", "Idle_EB"}, "Tap", "boy_tap.mp3"},
    {"MainCharacter.json", "MainCharacter.atlas", 558, 203, 0, true, 0.25f, 0, 0, false, 14, 49, 2,
     {"Down", "Left", "Right", "Idle_EB", "Idle_EB"}, "Happy_2", "dog_happy_2.mp3"},
    {"Girl.json", "Girl.atlas", -400, 126, 0.75f, false, 0, 175, 126, true, 10, 16, 1.5f,
     {"Idle_Down", "Idle_Left", "Idle_Right", "Idle_EB", "Idle_Left"}, "Tap_2", "girl_tap 2.mp3"},
    {"santa1.json", "santa1.atlas", 1500, 80, 0.75f, false, 0, 847, 80, false, 2, 73, 2,
     {"Idle_EB", "First", "Happy_Continue_EB", "Happy", "Looking_Around"},
     "Happy_Continue", "santa_happy.mp3"},
};
// clang-format on

}  // namespace mainscreen

namespace {
// All the characters' animations run on this track.
constexpr int kTrack = 1;
// One key for each half of the cycle, so that characterTap() can cancel whichever half is pending.
const char* const kIdleCallKey = "MainScreen::IdleAnimationCall";
const char* const kIdleKey = "MainScreen::IdleAnimation";
}  // namespace

void MainScreen::buildCharacters() {
    for (int i = 0; i < kCharacters; ++i) {
        const mainscreen::CharacterInfo& c = mainscreen::kCharacters[i];
        bw::SkeletonAnimation* s = createSkeletonAnimation(this, c.json, c.atlas, 1.0f,
                                                           bw::Vec2(POSX * c.startX, POSY * c.startY), 1);
        s->setScale(c.startScale);
        if (c.flipped) s->setFlipX(true);
        if (c.growsIn)
            s->runAction(bw::EaseBackOut::create(bw::ScaleTo::create(1.0f, c.endScale)));
        else
            s->runAction(bw::EaseExponentialOut::create(
                bw::MoveTo::create(1.0f, bw::Vec2(POSX * c.endX, POSY * c.endY))));
        // The shadow is a child of the skeleton and takes on its scale: the girl's 1.5 under 0.75
        // shows at 1.125.
        shadows_[i] = createSprite(s, "ChooseCharacter_shadow.png", c.shadowX, c.shadowY, -1);
        shadows_[i]->setScale(c.shadowScale);
        characters_[i] = s;
    }
    scheduleOnce([this](float) { IdleAnimationCall(); }, 0, kIdleCallKey);
}

void MainScreen::IdleAnimationCall() {
    // Queued rather than set, so an animation still playing ends first.
    for (bw::SkeletonAnimation* s : characters_) s->addAnimation(kTrack, "Idle", false, 0);
    scheduleOnce([this](float) { IdleAnimation(); }, 1.5f, kIdleKey);
}

void MainScreen::IdleAnimation() {
    // One k serves all four, which keeps the sets in step: k = 3 gives "Idle_EB" to boy, dog and
    // girl and "Happy" to Santa.
    const int k = static_cast<int>(bw::Random::next() % mainscreen::kIdleSets);
    for (int i = 0; i < kCharacters; ++i) {
        characters_[i]->setAnimation(kTrack, mainscreen::kCharacters[i].idle[k], false);
        characters_[i]->addAnimation(kTrack, "Idle", false, 0);
    }
    // The boy's set decides the cycle; a missing animation lasts 0 s.
    bw::SkeletonAnimation* boy = characters_[0];
    // With a set of 2 s and an "Idle" of 1 s, d is 3 s, and a whole cycle lasts 4.5 s with the 1.5
    // s before the set.
    float d =
        GetAnimationDuration(boy, mainscreen::kCharacters[0].idle[k]) + GetAnimationDuration(boy, "Idle");
    scheduleOnce([this](float) { IdleAnimationCall(); }, d, kIdleCallKey);
}

// Returns true only when a character took the tap. Where boxes overlap, the lower index wins, so
// the boy comes before the dog.
bool MainScreen::characterTap(const bw::Vec2& point) {
    if (isBusy()) return false;
    for (int i = 0; i < kCharacters; ++i) {
        if (!characters_[i]->getBoundingBox().containsPoint(point)) continue;
        const mainscreen::CharacterInfo& c = mainscreen::kCharacters[i];
        characters_[i]->setAnimation(kTrack, c.tapAnimation, false);
        bw::AudioEngine::getInstance().playEffect(c.tapEffect, false, 1.0f, 0.0f, 1.0f);
        startBusy(mainscreen::kCharacterTapBusy);
        // The choreography starts again from its first step once the reaction is over.
        unschedule(kIdleCallKey);
        // Left armed, this one would replace the reaction with an idle set within 1.5 s.
        unschedule(kIdleKey);
        scheduleOnce([this](float) { IdleAnimationCall(); }, mainscreen::kCharacterTapBusy, kIdleCallKey);
        return true;
    }
    return false;
}
