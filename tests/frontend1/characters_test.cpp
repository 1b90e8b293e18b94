#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "frontend_support.h"
#include "screens/MainScreen.h"
#include "screens/MainScreenCharacters.h"

using fe1::Game;

namespace {

const char* const kJson[] = {"Main_Boy_1", "MainCharacter", "Girl", "santa1"};

// The four skeletons, each a box of `size` with every animation the screen plays.
void writeCharacters(const std::string& dir, float size) {
    const std::vector<fe1::Anim> anims = {
        {"Idle", 1.0f},
        {"Down", 0.5f},
        {"Left", 0.6f},
        {"Right", 0.7f},
        {"Idle_EB", 0.8f},
        {"Idle_Down", 0.5f},
        {"Idle_Left", 0.5f},
        {"Idle_Right", 0.5f},
        {"First", 0.5f},
        {"Happy", 0.5f},
        {"Happy_Continue_EB", 0.5f},
        {"Looking_Around", 0.5f},
        {"Tap", 0.5f},
        {"Happy_2", 0.5f},
        {"Tap_2", 0.5f},
        {"Happy_Continue", 0.5f},
    };
    for (const char* base : kJson) fe1::writeSkeleton(dir, base, size, anims);
}

// Skeleton events from time t on, as "file what name".
std::vector<std::string> skeletonEventsSince(const Game& g, double t) {
    std::vector<std::string> out;
    for (const auto& e : g.trace().find("skeleton")) {
        if (e["t"].get<double>() < t - 1e-9) continue;
        EXPECT_EQ(e["track"], 1);
        EXPECT_EQ(e["loop"], false);
        out.push_back(e["file"].get<std::string>() + " " + e["what"].get<std::string>() + " " +
                      e["name"].get<std::string>());
    }
    return out;
}

std::string fileOf(int i) {
    return std::string(kJson[i]) + ".json";
}

TEST(MainScreenCharactersTest, EnterThenIdleInOneRandomSetOfTheChoreography) {
    Game g;
    g.launch();
    writeCharacters(g.writableDir(), 100);
    g.advance(0.2);
    MainScreen* m = g.mainScreen();
    ASSERT_NE(m, nullptr);
    bw::SkeletonAnimation* boy = m->getCharacter(0);
    bw::SkeletonAnimation* girl = m->getCharacter(2);
    EXPECT_FLOAT_EQ(boy->getScale(), 0.0f);
    const double t0 = bw::Director::getInstance()->getTotalTime();

    g.advance(1.0 / 60);
    std::vector<std::string> idle;
    for (int i = 0; i < 4; ++i) idle.push_back(fileOf(i) + " add Idle");
    EXPECT_EQ(skeletonEventsSince(g, t0), idle);

    g.advance(1.0);
    EXPECT_NEAR(boy->getScale(), 0.5f, 1e-4);
    EXPECT_NEAR(m->getCharacter(1)->getScale(), 0.25f, 1e-4);
    EXPECT_NEAR(girl->getPositionX(), 175.0f, 0.5f);
    EXPECT_NEAR(m->getCharacter(3)->getPositionX(), 847.0f, 0.5f);

    // 1.5 s after the first step: one set, the same row for all four, each followed by "Idle".
    const double setTime = bw::Director::getInstance()->getTotalTime();
    g.advance(0.5);
    std::vector<std::string> set = skeletonEventsSince(g, setTime);
    ASSERT_EQ(set.size(), 8u);
    int row = -1;
    for (int k = 0; k < mainscreen::kIdleSets; ++k)
        if (set[0] == fileOf(0) + " set " + mainscreen::kCharacters[0].idle[k]) row = k;
    ASSERT_GE(row, 0);
    // The girl's and Santa's rows tell the row apart where the boy's repeat.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(set[2 * i], fileOf(i) + " set " + mainscreen::kCharacters[i].idle[row]) << i;
        EXPECT_EQ(set[2 * i + 1], fileOf(i) + " add Idle");
    }

    // The next cycle: the boy's set plus his Idle later, "Idle" is queued on all four again.
    const float boySet[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.8f};
    const double cycleStart = t0 + 1.0 / 60 + 1.5;
    const double next = cycleStart + boySet[row] + 1.0;
    g.advance(next - bw::Director::getInstance()->getTotalTime() - 1.0 / 60);
    EXPECT_EQ(skeletonEventsSince(g, cycleStart + 0.01).size(), 0u);
    g.advance(2.0 / 60);
    EXPECT_EQ(skeletonEventsSince(g, cycleStart + 0.01), idle);
}

TEST(MainScreenCharactersTest, TapReactsOnlyOutsideTheBusyLockAndRestartsTheCycle) {
    Game g;
    g.launch();
    writeCharacters(g.writableDir(), 100);
    g.advance(0.2);
    MainScreen* m = g.mainScreen();
    g.advance(2.0);
    g.tapNode(m->getCharacter(0));
    EXPECT_EQ(g.soundCount("boy_tap.mp3"), 0u);

    g.advance(2.0);
    ASSERT_FALSE(m->isBusy());
    const double tap = bw::Director::getInstance()->getTotalTime();
    g.tapNode(m->getCharacter(0));
    EXPECT_EQ(g.soundCount("boy_tap.mp3"), 1u);
    EXPECT_EQ(skeletonEventsSince(g, tap), (std::vector<std::string>{fileOf(0) + " set Tap"}));
    EXPECT_TRUE(m->isBusy());

    // Busy for 3.0 s: another character does not react.
    g.advance(1.0);
    g.tapNode(m->getCharacter(3));
    EXPECT_EQ(g.soundCount("santa_happy.mp3"), 0u);
    // Nothing of the old cycle fires; "Idle" comes on all four 3.0 s after the tap.
    g.advance(2.0 - 1.0 / 60);
    EXPECT_EQ(skeletonEventsSince(g, tap + 0.01).size(), 0u);
    g.advance(1.0 / 30);
    EXPECT_EQ(skeletonEventsSince(g, tap + 0.01).size(), 4u);
    EXPECT_FALSE(m->isBusy());
    g.tapNode(m->getCharacter(3));
    EXPECT_EQ(g.soundCount("santa_happy.mp3"), 1u);
}

TEST(MainScreenCharactersTest, OverlappingCharactersLetOnlyTheFirstInOrderReact) {
    Game g;
    g.launch();
    // Boxes so large that all four lie under every point.
    writeCharacters(g.writableDir(), 5000);
    g.advance(0.2);
    MainScreen* m = g.mainScreen();
    g.advance(4.0);
    g.tapNode(m->getCharacter(3));
    EXPECT_EQ(g.soundCount("boy_tap.mp3"), 1u);
    for (const char* other : {"dog_happy_2.mp3", "girl_tap 2.mp3", "santa_happy.mp3"})
        EXPECT_EQ(g.soundCount(other), 0u) << other;
}

TEST(MainScreenCharactersTest, SkeletonsWithoutTheBoysAnimationsCycleEveryOneAndAHalfSeconds) {
    Game g;
    g.launchToMainScreen();  // no skeleton files: empty skeletons, every animation 0 s long
    auto events = [&] { return g.trace().count("skeleton"); };
    g.advance(1.0 / 60);
    EXPECT_EQ(events(), 4u);  // "Idle" queued on each
    g.advance(1.5);
    EXPECT_EQ(events(), 12u);  // the set and "Idle" on each
    g.advance(1.0 / 60);
    EXPECT_EQ(events(), 16u);  // a cycle of 0 s: "Idle" again on the next frame
    g.advance(1.5 - 1.0 / 60);
    EXPECT_EQ(events(), 16u);
    g.advance(1.0 / 60);
    EXPECT_EQ(events(), 24u);
}

}  // namespace
