// The dinner played whole from launch by its walk-through script, as the headless runner plays it:
// into the chore from the level screen's icon, every step, the popup, and back to the icon marked.
#include "walk.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "app/Globals.h"
#include "app/Toolkit.h"
#include "dinner_fixture.h"
#include "host/runner.h"
#include "screens/LevelScreen.h"

namespace dinner_test {
namespace {

TEST(DinnerWalkTest, FromTheLevelScreensIconToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("dinner_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(
        h, {"TransitionRoundFade", "DinnerView", "TransitionRoundFade", "LevelScreen"}));
    for (const char* voice :
         {"Arrange those chairs.mp3", "Very good.mp3", "Lovely.mp3", "Arrange the plates Properly.mp3",
          "Arrange the fock and knife properly.mp3", "Everyone needs a Glass.mp3", "Serve the Juice.mp3",
          "You did a great job, lain the table,Well Done.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Liquid pour in glass.mp3"}}), 4u);
    for (const char* line : {"move 2 DishCounter===2", "move 2 DishCounter===3", "move 2 DishCounter===4"})
        EXPECT_EQ(h.trace().count("log", {{"text", line}}), 1u) << line;
    EXPECT_EQ(CompletePhase[0], 1);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 1));
}

}  // namespace
}  // namespace dinner_test
