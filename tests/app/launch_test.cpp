/*
 * Checks the order of the launch steps, the values a launch writes over those of an earlier run,
 * and what going to the background and back does to time and sound. The step order is read from
 * the trace as one list of host calls, store writes and scenes. A relaunch keeps the store, which
 * is how the second test shows that defaults are written again. The splash lasts 0.2 s of engine
 * time, and time spent in the background does not count towards it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "app_harness.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/user_default.h"

using apptest::AppHarness;

namespace {

TEST(LaunchTest, RunsItsStepsInOrderThenTheSplashLeadsToTheMainScreen) {
    AppHarness h;
    h.launch();
    std::string tracker = GameApplication::trackingId();
    // With an empty id the expected line below would also match a call that passed no id at all,
    // so that is ruled out first.
    EXPECT_FALSE(tracker.empty());
    // One list for three kinds of event fixes their order against each other: the language reaches
    // the host before the first store write, and the splash scene comes after all the settings.
    EXPECT_EQ(h.lines({"host", "store", "scene"}), (std::vector<std::string>{
                                                       "host call_multilang 13",
                                                       "store SpineIndex 1",
                                                       "store IsAppOpenFirsTime_Spine false",
                                                       "store SpineResetData 1000",
                                                       "store AdScaleRatio 1.0",
                                                       "store Scale_Ratio 1.0",
                                                       "store Ad_Gravity_Bottom true",
                                                       "host setTrackerWithTrackingId " + tracker,
                                                       "store isOpenSettingPanel true",
                                                       "host hideMore ",
                                                       "scene SplashActivity",
                                                   }));
    EXPECT_EQ(h.logCount("creating the application object"), 1u);

    auto* d = bw::Director::getInstance();
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(d->getWinSize(), bw::Size(1024, 768));
    EXPECT_EQ(I5_Width, 110);
    EXPECT_TRUE(isIphone5);
    bw::Scene* splash = h.scene();
    EXPECT_EQ(splash->getAnchorPoint(), bw::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(splash->getScaleY(), 1.0f);
    // The launch picture fills the design space.
    bw::Node* picture = splash->getChildren().at(0)->getChildren().at(0);
    // This is the centre of the 1024 x 768 design space; with both scales at 1 the picture is
    // drawn at its own size.
    EXPECT_EQ(picture->getPosition(), bw::Vec2(512, 384));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);

    // At 60 frames a second 0.2 s is 12 frames. This runs 11 of them, so the splash must still be
    // the only scene.
    h.advance(0.2 - 1.0 / 60);
    EXPECT_EQ(h.trace().count("scene"), 1u);
    // Nothing listens during the splash: a tap there changes nothing.
    EXPECT_EQ(d->getEventDispatcher()->listenerCount(), 0u);
    h.advance(1.0 / 60);
    auto scenes = h.trace().find("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "MainScreen");
    // The event carries engine time, 12 / 60 = 0.2, so the tolerance only has to absorb rounding.
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 0.2, 1e-9);
}

TEST(LaunchTest, WritesItsDefaultsWhateverThePreviousRunLeft) {
    AppHarness h;
    h.launch();
    auto& store = bw::UserDefault::getInstance();
    // Every value set from here on differs from the launch default, so a default that was not
    // written again shows up below.
    store.setFloatForKey("Scale_Ratio", 0.5f);
    store.setFloatForKey("AdScaleRatio", 0.25f);
    store.setBoolForKey("Ad_Gravity_Bottom", false);
    store.setBoolForKey("isOpenSettingPanel", false);
    store.setIntegerForKey("SpineIndex", 9);
    store.setIntegerForKey("SpineResetData", 1004);
    store.setBoolForKey("IsAppOpenFirsTime_Spine", true);
    // This is a global and not a stored value: it outlives the relaunch unless the launch sets it
    // back to 1.
    music = 0;
    h.relaunch();

    EXPECT_FLOAT_EQ(store.getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_FLOAT_EQ(store.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_TRUE(store.getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_TRUE(store.getBoolForKey("isOpenSettingPanel"));
    EXPECT_EQ(store.getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store.getIntegerForKey("SpineResetData"), 1000);
    EXPECT_FALSE(store.getBoolForKey("IsAppOpenFirsTime_Spine"));
    EXPECT_FLOAT_EQ(h.scene()->getScaleY(), 1.0f);
    EXPECT_EQ(music, 1);
}

// Background and foreground with each setting of the two audio switches.
TEST(LaunchTest, BackgroundSilencesAndPausesForegroundRestoresTheSwitchedOnVolumes) {
    struct Case {
        int music, effects;
        float musicAfter, effectsAfter;
    } cases[] = {{1, 1, 1.0f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 1.0f, 0.0f}, {0, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        // Each case gets its own harness and launch, so volumes, pause state and splash time start
        // over.
        AppHarness h;
        h.launch();
        auto& audio = bw::AudioEngine::getInstance();
        // Both sounds loop, so neither can end by itself before the checks that they still play.
        audio.playBackgroundMusic("theme.mp3", true);
        unsigned id = audio.playEffect("loop.mp3", true);
        // The switches are set after the launch, because the launch puts `music` back to 1.
        music = c.music;
        effects = c.effects;

        h.background();
        EXPECT_TRUE(bw::Director::getInstance()->isPaused());
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // silenced, not paused
        EXPECT_TRUE(audio.isEffectPlaying(id));
        // Nothing advances in the background: the splash stays.
        h.advance(1.0);
        EXPECT_EQ(h.trace().count("scene"), 1u);

        h.foreground();
        EXPECT_FALSE(bw::Director::getInstance()->isPaused());
        // A switch that is off keeps its volume at 0 on return; with music 0 and effects 1 only
        // the effects come back to 1.
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.musicAfter);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.effectsAfter);
        // The full 0.2 s of the splash is still to run, since the second spent in the background
        // advanced nothing.
        h.advance(0.2);
        EXPECT_EQ(h.trace().find("scene").back()["name"], "MainScreen");
    }
}

}  // namespace
