// The living room played whole from launch by its walk-through script, as the headless runner
// plays it: into the chore from the level screen's icon, every step, the popup, and back to the
// icon marked.
#include "walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "harness.h"
#include "screens/LevelScreen.h"

namespace livingroom_test {
namespace {

TEST(LivingroomWalkTest, FromTheLevelScreensIconToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("livingroom_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(
        h, {"TransitionRoundFade", "Phase8_Livingroom", "TransitionRoundFade", "LevelScreen"}));
    for (const char* voice :
         {"Trash the unwanted items.mp3", "Put the trash bag in the dustbin.mp3",
          "Pick the table and put it on the sofa.mp3", "Choose your favorite object.mp3",
          "Let's clean the floor.mp3", "Clean it well.mp3", "Squize the Map.mp3",
          "You did it,The floor look so Good.mp3", "Put the table back.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Objects Put in Bage.mp3"}}), 9u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "vaccume cleaner.mp3"}}), 2u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Mop Squeeze.mp3"}}), 2u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "pop up Window close.mp3"}}), 3u)
        << "the board, the vacuum layer and the popup close";
    EXPECT_EQ(CompletePhase[7], 8);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 8));
}

}  // namespace
}  // namespace livingroom_test
