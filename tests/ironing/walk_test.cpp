// Ironing played whole from launch by its walk-through script, as the headless runner plays it:
// into view 1 from the level screen's icon, the three views, the board, the popup, and back to the
// icon marked.
#include "walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "harness.h"
#include "screens/LevelScreen.h"

namespace {

TEST(IroningWalkTest, FromTheLevelScreensIconThroughTheThreeViewsToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("ironing_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(
        h, {"TransitionRoundFade", "Phase5_Ironview_1", "TransitionMoveInR", "Phase5_Ironview_2",
            "Phase5_Ironview_3", "TransitionRoundFade", "LevelScreen"}));
    EXPECT_EQ(h.trace().count("log", {{"text", "delay=116"}}), 4u) << "four clothes ironed";
    EXPECT_EQ(h.trace().count("log", {{"text", "delay=117"}}), 0u);
    for (const char* voice :
         {"Time to Iron the clothes.mp3", "All the Clothes are ironed,you did a fantastic job.mp3",
          "Let's Fold the clothes.mp3", "One.mp3", "Five.mp3", "Wow you did so well,Great Job.mp3",
          "Let's put the clothes in the kids kabbinet.mp3", "Cupboard Open.mp3", "Cupboard Close.mp3",
          "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "tshirt entry.mp3"}}), 4u);
    // Four clothes landed on the board and six pairs went into the cupboard.
    EXPECT_EQ(h.trace().count("sound", {{"file", "Cloth Put in Cupboard.mp3"}}), 10u);
    EXPECT_EQ(CompletePhase[4], 5);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 5));
}

}  // namespace
