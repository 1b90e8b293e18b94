// The toilet played whole from launch by its walk-through script, as the headless runner plays it:
// into the chore from the level screen's icon, every step, the popup, and back to the icon marked.
#include "walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "harness.h"
#include "screens/LevelScreen.h"

namespace {

TEST(ToiletWalkTest, FromTheLevelScreensIconToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("toilet_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(
        h, {"TransitionRoundFade", "Phase6_ToiletView", "TransitionRoundFade", "LevelScreen"}));
    for (const char* voice :
         {"Select your favorite color.mp3", "Let's give it a Good rub.mp3", "Let's kill those Jerms.mp3",
          "Let's Rub Some more.mp3", "Ohh Well Done.mp3", "Let's put the toilet Freshner.mp3",
          "Nice,The Floor look so good.mp3", "Transfer the trash in  to the Bin.mp3",
          "Put a new Trash Bag.mp3", "The Toilet look so clean,U did a Great Job.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Plunger Stick.mp3"}}), 3u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "freshener_3.plist"}, {"what", "create"}}), 1u);
    EXPECT_TRUE(CompletePhase[5]);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 6));
}

}  // namespace
