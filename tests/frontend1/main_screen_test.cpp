/*
 * Steps the main screen frame by frame and checks when its parts start to react: the entry, the
 * back key, the play button, the share state and the title. Times are taken from the trace or from
 * the director's clock and compared to within a frame or less. The app's globals are both read and
 * set here. LanguageID has to be set before a main screen is built, because the title is chosen
 * while building, and the same goes for the title pictures written into the writable folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "frontend_support.h"
#include "host/host_bridge.h"
#include "screens/MainScreen.h"

using fe1::Game;

namespace {

// Host methods called from the given frame time on.
std::vector<std::string> hostCallsSince(const Game& g, double t) {
    std::vector<std::string> out;
    // The slack of 1e-9 keeps calls stamped at t itself, which rounding could otherwise drop.
    for (const auto& e : g.trace().find("host"))
        if (e["t"].get<double>() >= t - 1e-9) out.push_back(e["method"].get<std::string>());
    return out;
}

TEST(MainScreenTest, EntryTimelineAndTheBackKeyThatCountsFromOneSecond) {
    Game g;
    g.launchToMainScreen();
    // Taken on the screen's first frame, so the hideMore call made during launch, before the
    // splash, stays out of the lists below.
    const double t0 = bw::Director::getInstance()->getTotalTime();
    EXPECT_EQ(hostCallsSince(g, t0), (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
    EXPECT_TRUE(isMainScreen);
    EXPECT_TRUE(g.mainScreen()->isBusy());
    EXPECT_FLOAT_EQ(g.mainScreen()->getScaleX(), 0.8f);

    // No keyboard listener yet: the back key does nothing.
    g.advance(0.5);
    g.key(6);
    EXPECT_EQ(g.logCount("onKeyReleased"), 0u);
    // A back key that was heard would have locked input, so this also shows that it was ignored.
    EXPECT_TRUE(g.inputEnabled());
    EXPECT_EQ(g.trace().count("music"), 0u);

    g.advance(0.5);
    EXPECT_EQ(hostCallsSince(g, t0 + 0.5), (std::vector<std::string>{"mainScreenTrue", "showMore"}));
    auto music = g.trace().find("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["file"], "MAIN SCREEN.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    EXPECT_NEAR(music[0]["t"].get<double>(), t0 + 1.0, 1e-6);
    auto voice = g.trace().find("sound", {{"file", "brindlewick.mp3"}});
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(voice[0]["loop"], false);
    EXPECT_NEAR(voice[0]["t"].get<double>(), t0 + 1.0, 1e-6);

    // The back key now: input off for 1.0 s and the host asked for its activity; no scene change.
    g.key(6);
    EXPECT_EQ(g.logCount("onKeyReleased"), 1u);
    EXPECT_FALSE(g.inputEnabled());
    EXPECT_EQ(g.hostCount("getInstance"), 1u);
    // Pins the lock to one frame: still on at 59/60 s, off at 60/60 s.
    g.advance(1.0 - 1.0 / 60);
    EXPECT_FALSE(g.inputEnabled());
    g.advance(1.0 / 60);
    EXPECT_TRUE(g.inputEnabled());

    // Another key with no popup open changes nothing; a host without the method leaves the lock.
    g.key(59);
    EXPECT_TRUE(g.inputEnabled());
    bwhost::recordingHost().setMissing("getInstance", true);
    g.key(6);
    EXPECT_FALSE(g.inputEnabled());
    g.advance(1.0);
    EXPECT_TRUE(g.inputEnabled());
    EXPECT_EQ(g.sceneNames(), (std::vector<std::string>{"SplashActivity", "MainScreen"}));
}

TEST(MainScreenTest, PlayButtonIgnoresTheBusyLockAndFadesToTheCharacterScreen) {
    Game g;
    g.launchToMainScreen();
    g.advance(0.5);
    MainScreen* m = g.mainScreen();
    ASSERT_TRUE(m->isBusy());
    g.tapNode(m->getPlayButton());
    // An accepted play tap locks input at once, which makes this the quickest sign that the tap
    // counted despite the busy state.
    EXPECT_FALSE(g.inputEnabled());
    g.advance(1.0 / 60);
    EXPECT_EQ(g.soundCount("PARTICLE 1.mp3"), 1u);
    EXPECT_EQ(g.trace().count("particle", {{"file", "ToolCompleteParticle.plist"}, {"what", "create"}}), 1u);

    g.advance(1.0);
    // 720 degrees is two full turns, finished by the time the fade begins. The old screen can
    // still be read here because the fade is only starting; m is not used after the next step.
    EXPECT_NEAR(m->getPlayButton()->getRotation(), 720.0f, 1e-3);
    EXPECT_EQ(g.sceneNames().back(), "TransitionRoundFade");
    g.advance(1.0);
    EXPECT_EQ(g.sceneNames(), (std::vector<std::string>{"SplashActivity", "MainScreen", "TransitionRoundFade",
                                                        "CharacterSelection"}));
    EXPECT_TRUE(g.inputEnabled());
}

TEST(MainScreenTest, DuringAShareTapsAreIgnoredAndTheFirstKeyOnlyEndsIt) {
    Game g;
    g.launchToMainScreen();
    g.advance(1.0);
    // Set by hand, so that no screenshot has to be taken first.
    IsShare = true;
    g.tapNode(g.mainScreen()->getPlayButton());
    // Input still being on proves the tap was dropped, since the play button would have locked it.
    // The back key below likewise ends the share before anything is logged or asked of the host.
    EXPECT_TRUE(g.inputEnabled());
    g.key(6);
    EXPECT_FALSE(IsShare);
    EXPECT_EQ(g.logCount("onKeyReleased"), 0u);
    EXPECT_EQ(g.hostCount("getInstance"), 0u);
}

TEST(MainScreenTest, EnglishTitleReactsOnItsBackingsOnlyAfterTheBusyTime) {
    Game g;
    g.launchToMainScreen();
    MainScreen* m = g.mainScreen();
    bw::Sprite* backing = m->getTitleBacking(0);
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(m->getLocalizedTitle(), nullptr);

    // The entry keeps the title busy for longer than these 3.0 s; its voice played at 1.0 s, hence
    // the count of one. The next second brings the screen to 4.0 s, where the busy state is over.
    g.advance(3.0);
    g.tapNode(backing);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 1u);  // the entry's voice only

    g.advance(1.0);
    EXPECT_FALSE(m->isBusy());
    // The first title letter reaches outside both backings: not a tap target.
    bw::Vec2 letter = m->getTitleLayer()->convertToWorldSpace(bw::Vec2(280, 605));
    g.tap(letter.x, letter.y);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 1u);

    g.tapNode(backing);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 2u);
    EXPECT_TRUE(m->isBusy());
    EXPECT_FLOAT_EQ(backing->getScaleX(), 0.0f);  // the title builds itself again
    // Brackets the busy time after a tap: at 2.55 s less one frame a tap is still ignored, and two
    // frames later, at 2.55 s plus one frame, it counts.
    g.advance(2.55 - 1.0 / 60);
    g.tapNode(backing);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 2u);
    g.advance(1.0 / 30);
    g.tapNode(backing);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 3u);
}

// The language id picks the title picture: ids outside the language table count as English and a
// picture that cannot be loaded gives the English letters.
TEST(MainScreenTest, TitleFollowsTheLanguageAndFallsBackToTheEnglishLetters) {
    struct Case {
        int languageId;
        bool pictureThere;
        bool localized;
    } cases[] = {
        {54, true, true}, {54, false, false}, {13, true, false}, {99, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.languageId << " picture " << c.pictureThere);
        Game g;
        g.launchToMainScreen();
        // The pictures for 13, 99 and -1 are written as well, so English letters in those cases
        // come from the id and not from a missing file. Only 54 without its picture tests the
        // fallback on a failed load.
        for (const char* file : {"UI_Title_54.png", "UI_Title_13.png", "UI_Title_99.png", "UI_Title_-1.png"})
            if (c.pictureThere) fe1::writePng(g.writableDir(), file, 40, 20, bw::Color4B(0, 0, 255, 255));
        LanguageID = c.languageId;
        bw::Director::getInstance()->replaceScene(MainScreen::createScene());
        g.advance(1.0 / 60);
        MainScreen* m = g.mainScreen();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getLocalizedTitle() != nullptr, c.localized);
        // The two titles exclude each other: the backings exist exactly when there is no localized
        // picture.
        EXPECT_EQ(m->getTitleBacking(0) != nullptr, !c.localized);
    }
}

TEST(MainScreenTest, EveryLocalizedTitleTapAfterTheBusyTimeStacksOneMorePulse) {
    Game g;
    // Plain launch stops in the splash, which leaves room to write the picture and set the
    // language before the 0.2 s step builds the main screen.
    g.launch();
    fe1::writePng(g.writableDir(), "UI_Title_54.png", 40, 20, bw::Color4B(0, 0, 255, 255));
    LanguageID = 54;
    g.advance(0.2);
    MainScreen* m = g.mainScreen();
    bw::Sprite* title = m->getLocalizedTitle();
    ASSERT_NE(title, nullptr);
    g.advance(4.0);
    const size_t before = title->getNumberOfRunningActions();
    g.tapNode(title);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.5f);
    // A tap adds a spin, which ends, and a pulse, which stays. With the pulse already running from
    // the entry, two taps leave 1 + 2 = 3 actions once the spins are done.
    EXPECT_EQ(title->getNumberOfRunningActions(), before + 2);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 2u);
    g.advance(2.6);
    g.tapNode(title);
    EXPECT_EQ(g.soundCount("brindlewick.mp3"), 3u);
    // The spins are over; three pulses run side by side now.
    g.advance(2.1);
    EXPECT_EQ(title->getNumberOfRunningActions(), 3u);
}

}  // namespace
