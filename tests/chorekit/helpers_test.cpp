// The chore helpers that several chores share, on their own: the spaced, latched and cutting sound
// players, the bouncing slides with their lock and sound, the jumping hint and the bobbing arrow,
// and the idle loop's draw hook.
#include <gtest/gtest.h>

#include "app/ChoreKit.h"
#include "app/EffectPlayer.h"
#include "app/SceneProtocol.h"
#include "app/ToolMotions.h"
#include "app/Toolkit.h"
#include "engine/audio_engine.h"
#include "fixtures.h"
#include "harness.h"
#include "layer_test.h"

namespace chorekit_test {
namespace {

class HelpersTest : public LayerTest {
  protected:
    size_t stopped(const std::string& file) const { return h.trace().count("sound_stop", {{"file", file}}); }
};

TEST_F(HelpersTest, SoundPlayersCutTheirOwnEffectAndSpaceTheirPlays) {
    bwtest::writeWav("a.mp3", 5.0);
    bwtest::writeWav("b.mp3", 5.0);
    bwtest::writeWav("other.mp3", 5.0);
    struct Case {
        const char* name;
        EffectPlayer player;
        // plays at 0, 0.3 and 0.6 s: how many sounded, how many of them were cut by a later one
        size_t plays, cuts;
    };
    std::vector<Case> cases;
    cases.push_back({"cutting", EffectPlayer(), 3, 2});
    cases.push_back({"spaced", EffectPlayer(layer, 0.5f, "spacedA"), 2, 1});
    cases.push_back({"spaced, not cutting", EffectPlayer(layer, 0.5f, "spacedB", false), 2, 0});
    for (Case& c : cases) {
        const size_t p0 = sounds("a.mp3"), s0 = stopped("a.mp3");
        const unsigned other = bw::AudioEngine::getInstance().playEffect("other.mp3");
        EXPECT_TRUE(c.player.play("a.mp3")) << c.name;
        h.advance(0.3);
        c.player.play("a.mp3");
        h.advance(0.3);
        c.player.play("a.mp3");
        EXPECT_EQ(sounds("a.mp3") - p0, c.plays) << c.name;
        EXPECT_EQ(stopped("a.mp3") - s0, c.cuts) << c.name;
        EXPECT_TRUE(bw::AudioEngine::getInstance().isEffectPlaying(other)) << c.name << ": only its own";
        c.player.stop();
        EXPECT_FALSE(bw::AudioEngine::getInstance().isEffectPlaying(c.player.id())) << c.name;
        h.advance(0.6);
        bw::AudioEngine::getInstance().stopAllEffects();
    }
}

TEST_F(HelpersTest, ALatchedSoundOfItsOwnStartsOncePerLatchTimeAndTheReleaseCutsIt) {
    bwtest::writeWav("Rub.mp3", 3.0);
    EffectPlayer rub(layer, "Rub.mp3", 0.85f, "Soap_active");
    EXPECT_TRUE(rub.play());
    const unsigned first = rub.id();
    EXPECT_NE(first, 0u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(rub.play());
        h.advance(0.08);
    }
    EXPECT_TRUE(layer->isScheduled("Soap_active"));
    EXPECT_EQ(sounds("Rub.mp3"), 1u);
    h.advance(0.1);
    EXPECT_FALSE(rub.isSpaced());
    EXPECT_TRUE(rub.play());
    EXPECT_NE(rub.id(), first);
    EXPECT_EQ(sounds("Rub.mp3"), 2u);
    EXPECT_TRUE(bw::AudioEngine::getInstance().isEffectPlaying(first)) << "a latched sound does not cut";
    rub.stop();
    EXPECT_EQ(h.trace().count("sound_stop", {{"id", rub.id()}}), 1u);

    int rearms = 0;
    EffectPlayer own(layer, "other.mp3", 1.0f, "own_key", [&] { ++rearms; });
    own.play();
    h.advance(1.05);
    EXPECT_EQ(rearms, 1);
    EXPECT_TRUE(own.isSpaced()) << "the chore's callback decides";
    EXPECT_FALSE(EffectPlayer().play()) << "no file of its own";
}

TEST_F(HelpersTest, BouncingSlidesMoveTheWholeWayLockAndSoundOnce) {
    bw::Sprite* tool = createSprite(layer, "tool.png", bw::Vec2(-1300, 100), 1);
    int sounds = 0;
    ToolMotions::bounceIn(layer, tool, {1500, 0.2f}, [&sounds] { ++sounds; });
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.72);  // the long move is over: the bounce back
    EXPECT_EQ(sounds, 1);
    EXPECT_LT(tool->getPositionX(), 200);
    h.advance(0.2);
    EXPECT_FLOAT_EQ(tool->getPositionX(), 200);
    EXPECT_TRUE(h.inputEnabled()) << "delay + 0.7 s";

    ToolMotions::bounceOut(layer, tool, {-1500, 0, 70, 0.5f, 0.1f, -1}, [&sounds] { ++sounds; });
    EXPECT_TRUE(h.inputEnabled()) << "no lock asked";
    h.advance(0.05);
    EXPECT_GT(tool->getPositionX(), 200) << "a step back first";
    h.advance(0.7);
    EXPECT_EQ(sounds, 2);
    EXPECT_FLOAT_EQ(tool->getPositionX(), -1300);
}

TEST_F(HelpersTest, AJumpHintFadesJumpsWigglesAndRestsWithoutEndAndAnArrowBobs) {
    bw::Sprite* hand = createSprite(layer, "hand.png", bw::Vec2(0, 0), 1);
    ToolMotions::JumpHint hint;
    hint.from = bw::Vec2(100, 100);
    hint.to = bw::Vec2(500, 300);
    hint.wiggle = {bw::Vec2(-50, 150), bw::Vec2(50, -150)};
    ToolMotions::loopJumpHint(hand, hint);
    EXPECT_EQ(hand->getOpacity(), 0);
    h.advance(1.1);  // fade 0.1 + jump 1.0
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_NEAR(hand->getPositionX(), 500, 1e-3);
    h.advance(0.25);
    EXPECT_NEAR(hand->getPositionY(), 450, 1e-3);
    h.advance(0.75 + 0.1 + 1.0);  // the rest of the wiggles, the fade-out and the pause
    EXPECT_EQ(hand->getOpacity(), 0);
    h.advance(0.1);
    EXPECT_NEAR(hand->getPositionX(), 100, 20) << "the next pass from the start";

    bw::Sprite* arrow = createSprite(layer, "arrow.png", bw::Vec2(0, 0), 1);
    ToolMotions::bobArrow(arrow, bw::Vec2(300, 300), 45);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 45);
    h.advance(0.5);
    EXPECT_NEAR(arrow->getPositionX(), 320, 1e-3);
    h.advance(0.5);
    EXPECT_NEAR(arrow->getPositionX(), 300, 1e-3);
}

TEST_F(HelpersTest, TheIdleLoopTellsEveryDraw) {
    bwtest::writeSkeleton("Pup", 50, {"body"}, {{"Idle", 0.5f}, {"Wag", 1.0f}});
    auto* pup = createSkeletonAnimation(layer, "Pup.json", "Pup.atlas", 1, bw::Vec2(0, 0), 1);
    int draws = 0;
    SkeletonIdleLoop loop(layer, pup, {{{"Wag", nullptr}}, "Idle", true, 2, -1, "p", "d", 1});
    loop.setOnDraw([&draws] { ++draws; });
    loop.start(0);
    h.advance(0.05);
    EXPECT_EQ(draws, 1);
    h.advance(2.0);  // 1.0 + 2 x 0.5
    EXPECT_EQ(draws, 2);
}

TEST_F(HelpersTest, AnIdleLoopOnASkeletonWithoutArtWaitsAFloorAndSaysSoOnce) {
    // A skeleton file without animations, and one that is not there at all: every animation lasts
    // 0 s, so the wait of each draw would be 0 s and the loop would draw, with its sound, every frame.
    bwtest::writeSkeleton("Bare", 50, {"body"}, {});
    struct Case {
        const char* json;
        float pauseSeconds;
        size_t mostPlays;  // in 5 s: a draw at 0 s, then one a pause or 1 s
    };
    const Case cases[] = {
        {"Bare.json", -1, 6},     // no pause step (the dog care's): a draw every 1 s
        {"Nowhere.json", -1, 6},  // the file is missing
        {"Bare.json", 1.5f, 3},   // with a pause step (the dinner's): pause 1.5 s + 1.5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " pause " + std::to_string(c.pauseSeconds));
        auto* pup = createSkeletonAnimation(layer, c.json, "Bare.atlas", 1, bw::Vec2(0, 0), 1);
        ASSERT_NE(pup, nullptr);
        SkeletonIdleLoop loop(layer, pup,
                              {{{"Wag", "wag.mp3"}}, "Idle", true, 2, c.pauseSeconds, "p", "d", 1});
        const size_t before = sounds("wag.mp3");
        const size_t logsBefore = h.trace().find("log").size();
        loop.start(0);
        h.advance(5.0);
        const size_t plays = sounds("wag.mp3") - before;
        EXPECT_GE(plays, 2u) << "the loop goes on";
        EXPECT_LE(plays, c.mostPlays);
        size_t said = 0;
        const auto logs = h.trace().find("log");
        for (size_t i = logsBefore; i < logs.size(); ++i)
            if (logs[i]["text"].get<std::string>().find("have no length") != std::string::npos) ++said;
        EXPECT_EQ(said, 1u) << "logged once per loop";
        loop.stop();
        pup->removeFromParent();
    }
}

}  // namespace
}  // namespace chorekit_test
