// The dog care played whole from launch by its walk-through script, as the headless runner plays
// it: into the chore from the level screen's icon, every tool, the dress-up, the popup, and back to
// the icon marked done.
#include "walk.h"

#include <string>
#include <vector>

#include "dogcare_fixture.h"
#include "screens/LevelScreen.h"

namespace dogcare_test {
namespace {

TEST(DogCareWalkTest, FromTheLevelScreensIconToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("dogcare_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(
        h, {"TransitionRoundFade", "DogCareView", "TransitionRoundFade", "LevelScreen"}));
    for (const char* voice :
         {"The Puppy needs your Help.mp3", "Yuk.mp3", "Ohhh Jerms.mp3", "Brush it's hair.mp3",
          "Cut the Nails.mp3", "Clean that floor.mp3", "Smells Bad.mp3", "Aww Trash that Poo.mp3",
          "Must be Hungry.mp3", "Thanks for your help.mp3", "Help the puppy to dress up.mp3",
          "Puppy's Looking Good,you did a marvellous job.mp3", "good work.mp3"})
        EXPECT_GE(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Kill Them.mp3"}}), 2u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "There was nice.mp3"}}), 2u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Bag Put in Dust Bin.mp3"}}), 2u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Water pour in bowl.mp3"}}), 1u);
    EXPECT_EQ(CompletePhase[2], 3);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 3));
}

}  // namespace
}  // namespace dogcare_test
