// The dish washing played whole from launch by its walk-through script, as the headless runner
// plays it: into the sink view from the level screen's icon, every step of both views, the real
// board, the popup, and back to the icon marked.
#include "walk.h"

#include <string>
#include <vector>

#include "dishes_fixture.h"
#include "paint/BoardOpener.h"

namespace dishes_test {
namespace {

TEST(DishesWalkTest, FromTheLevelScreensIconThroughBothViewsToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("dishes_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(h, {"TransitionRoundFade", "Phase2_DishCleaning_1",
                                          "Phase2_DishCleaning_2", "TransitionRoundFade", "LevelScreen"}));
    for (const char* voice : {"Close the plug hole.mp3", "Pore some liquid soap.mp3", "Press the Tap.mp3",
                              "Put the dishes into the sink.mp3", "Scrub the plates.mp3",
                              "All the plates are clean now,Great job.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Plates Put.mp3"}}), 4u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Glass Put.mp3"}}), 4u);
    EXPECT_EQ(h.trace().count("log", {{"text", "aaaaaaaaaaaa=35"}}), 4u) << "four dishes rubbed clean";
    EXPECT_EQ(h.trace().count("log", {{"text", "completed"}}), 1u);
    EXPECT_GE(h.trace().count("file", {{"path", "TovrinCardIMG.png"}}), 1u) << "the board's picture";
    EXPECT_EQ(CompletePhase[1], 2);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 2));
}

}  // namespace
}  // namespace dishes_test
