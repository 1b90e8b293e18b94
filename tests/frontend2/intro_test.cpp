// The intro: its slide show and hand-over, the chosen character's greeting, the skip gate, the
// race between the skip and the slide-show timer, and the back key with its guard.
#include "app/Globals.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "frontend2_support.h"
#include "screens/LevelScreen.h"
#include "screens/OverViewScreen.h"

namespace fe2 {
namespace {

class IntroTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Rand_char = 3;
        is_intro = 1;
    }
    size_t levelScreensBuilt() const {
        return h.trace().count("analytics", {{"screen", "brindlewick : levelscreen"}});
    }
    size_t fades() const { return h.trace().count("scene", {{"name", "TransitionRoundFade"}}); }
};

TEST_F(IntroTest, SlidesGreetsAndFadesToTheLevelScreenAtElevenSeconds) {
    auto* intro = run<OverViewScreen>(OverViewScreen::createScene());
    const double t0 = now();
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : OverViewScreen"}}), 1u);
    EXPECT_EQ(intro->getCaption()->getString(), "Let's help santa");
    EXPECT_EQ(intro->getCaption()->getParent(), intro->getSpeechBubble());
    EXPECT_EQ(intro->getCharacter()->getPosition(), bw::Vec2(1300 + 110, -290));

    // One slide at 0.1 s and then every second, seven in all, each a move of 700 in 0.3 s.
    for (int slide = 1; slide <= 7; ++slide) {
        advanceTo(t0, slide - 1 + 0.05);
        EXPECT_EQ(intro->getPictureIndex(), slide - 1);
        advanceTo(t0, slide - 1 + 0.15);
        EXPECT_EQ(intro->getPictureIndex(), slide);
    }
    advanceTo(t0, 7.5);
    EXPECT_EQ(intro->getPictureIndex(), 7);
    EXPECT_FLOAT_EQ(intro->getPictureStrip()->getPositionX(), -7 * 700.0f);

    // The greeting from 5.1 s: the jump in at 6.1 s, "Happy" and the two voices from 6.5 s, the
    // bubble from 6.5 s to 8.3 s.
    EXPECT_NEAR(soundAt("character entry.mp3") - t0, 6.1, kSlack);
    EXPECT_NEAR(soundAt("Girl_1_Happy.mp3") - t0, 6.5, kSlack);
    EXPECT_NEAR(timeOf("skeleton", {{"file", "Girl_1.json"}, {"what", "set"}, {"name", "Happy"}}) - t0, 6.5,
                kSlack);
    advanceTo(t0, 7.0);
    EXPECT_FLOAT_EQ(intro->getSpeechBubble()->getScaleX(), 1.5f);
    advanceTo(t0, 8.35);
    EXPECT_FLOAT_EQ(intro->getSpeechBubble()->getScaleX(), 0.0f);
    advanceTo(t0, 8.6);
    EXPECT_NEAR(soundAt("Girl_1_Sad_Step_1.mp3") - t0, 8.56, kSlack);
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "santa.json"}, {"what", "set"}, {"name", "First"}}), 1u);
    EXPECT_EQ(h.trace().count(
                  "skeleton",
                  {{"file", "santa.json"}, {"what", "add"}, {"name", "Happy_Continue"}, {"loop", true}}),
              1u);

    // The timer's last four runs each push the end one second on: the fade at 11.1 s.
    advanceTo(t0, 11.05);
    EXPECT_EQ(fades(), 0u);
    advanceTo(t0, 11.2);
    EXPECT_NEAR(timeOf("scene", {{"name", "TransitionRoundFade"}}) - t0, 11.1, 2.0 / 60);
    advanceTo(t0, 12.3);
    EXPECT_EQ(sceneNames().back(), "LevelScreen");
    EXPECT_EQ(levelScreensBuilt(), 1u);
}

TEST_F(IntroTest, SkipShowsOnlyAfterTheGateAndEndsTheIntroOnce) {
    auto* intro = run<OverViewScreen>(OverViewScreen::createScene());
    const double t0 = now();
    bw::Sprite* skip = intro->getSkipButton();
    for (double t : {0.5, 1.9}) {
        advanceTo(t0, t);
        tapNode(skip);
    }
    h.advance(0.3);
    EXPECT_EQ(skip->getOpacity(), 0) << "taps in the first 2.0 s do nothing";

    // The first tap after 2.0 s, wherever it lands, shows the button 0.2 s later; a tap on the
    // button meanwhile is ignored.
    advanceTo(t0, 2.5);
    h.tap(300, 300);
    advanceTo(t0, 2.6);
    tapNode(skip);
    EXPECT_EQ(skip->getOpacity(), 0);
    advanceTo(t0, 2.75);
    EXPECT_EQ(skip->getOpacity(), 255);
    EXPECT_EQ(soundCount("Other button.mp3"), 0u);

    advanceTo(t0, 3.0);
    tapNode(skip);
    EXPECT_EQ(soundCount("Other button.mp3"), 1u);
    advanceTo(t0, 3.2);
    tapNode(skip);
    EXPECT_EQ(soundCount("Other button.mp3"), 1u) << "later taps do nothing";
    advanceTo(t0, 3.5);
    EXPECT_NEAR(timeOf("scene", {{"name", "TransitionRoundFade"}}) - t0, 3.4, 2.0 / 60);
    advanceTo(t0, 13.0);
    EXPECT_EQ(fades(), 1u);
    EXPECT_EQ(levelScreensBuilt(), 1u);
    EXPECT_EQ(sceneNames().back(), "LevelScreen");
}

TEST_F(IntroTest, ASkipJustBeforeATimerRunStillHandsOverOnce) {
    auto* intro = run<OverViewScreen>(OverViewScreen::createScene());
    const double t0 = now();
    advanceTo(t0, 9.3);
    h.tap(300, 300);
    // Tapped at 9.8 s, the skip ends the intro at 10.2 s; the timer's run at 10.1 s has armed a new
    // end for 11.1 s, which comes while the fade still steps the intro.
    advanceTo(t0, 9.8);
    tapNode(intro->getSkipButton());
    ASSERT_EQ(soundCount("Other button.mp3"), 1u);
    advanceTo(t0, 14.0);
    EXPECT_EQ(fades(), 1u);
    EXPECT_EQ(levelScreensBuilt(), 1u);
    EXPECT_EQ(sceneNames().back(), "LevelScreen");
}

TEST_F(IntroTest, BackKeyOnlyAfterThreeSecondsThenTheLevelScreenAtOnce) {
    writeWav("voice.mp3", 5.0);
    auto* intro = run<OverViewScreen>(OverViewScreen::createScene());
    const double t0 = now();
    advanceTo(t0, 2.9);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_EQ(sceneNames().size(), 1u);

    advanceTo(t0, 3.1);
    const unsigned voice = bw::AudioEngine::getInstance().playEffect("voice.mp3");
    h.key(6);
    EXPECT_TRUE(intro->isKeyBackBlocked());
    EXPECT_TRUE(intro->isScheduled(OverViewScreen::kKeyBackKey));
    h.key(6);
    h.frames(1);
    EXPECT_EQ(sceneNames(), (std::vector<std::string>{"OverViewScreen", "LevelScreen"})) << "no transition";
    EXPECT_EQ(levelScreensBuilt(), 1u) << "the second key was blocked";
    EXPECT_TRUE(bw::AudioEngine::getInstance().isEffectPlaying(voice)) << "effects play on";
}

}  // namespace
}  // namespace fe2
