#pragma once
// The four characters of the main screen, in their fixed order boy, dog, girl, Santa: skeleton
// files, entrance, shadow, the five sets of the idle choreography and the tap reaction.
//
// MainScreen builds them and runs the choreography (MainScreenCharacters.cpp): every cycle queues
// "Idle" on all four, then 1.5 s later sets one random set on all four, each followed by "Idle";
// the next cycle starts when the boy's set and his "Idle" have played. A tap on a character, when
// the screen is not busy, plays its reaction and restarts the cycle 3.0 s later.
namespace mainscreen {

/// Number of sets of the idle choreography.
constexpr int kIdleSets = 5;

struct CharacterInfo {
    const char* json;
    const char* atlas;
    /// Design point where the character starts.
    float startX, startY;
    /// Node scale at the start (0 for those who grow in).
    float startScale;
    /// Boy and dog grow to `endScale`; girl and Santa slide to the end point at `startScale`.
    bool growsIn;
    float endScale;
    float endX, endY;
    /// Mirrored: the girl faces the other way from her skeleton.
    bool flipped;
    /// Shadow under the character: local point and scale.
    float shadowX, shadowY, shadowScale;
    /// Animation of each idle set.
    const char* idle[kIdleSets];
    /// Tap reaction: animation and effect.
    const char* tapAnimation;
    const char* tapEffect;
};

/// The four characters, boy, dog, girl, Santa.
extern const CharacterInfo kCharacters[4];

/// Busy time after a character tap.
constexpr float kCharacterTapBusy = 3.0f;

}  // namespace mainscreen
