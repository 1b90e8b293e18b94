// The cake played whole from launch by its walk-through script, as the headless runner plays it:
// into the chore from the level screen's icon, every step, four cakes, the popup, and back to the
// icon marked.
#include "walk.h"

#include <string>
#include <vector>

#include "cake_fixture.h"
#include "screens/LevelScreen.h"

namespace cake_test {
namespace {

TEST(CakeWalkTest, FromLaunchThroughFourCakesToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("cake_walk.script"));

    ASSERT_TRUE(bwtest::scenesEndWith(h, {"TransitionRoundFade", "CookingView", "LevelScreen"}));
    for (const char* voice :
         {"Add some floor.mp3", "Add Some Water.mp3", "Some Egg.mp3", "Add Little Coko.mp3",
          "Hmmm Chocolate Chips.mp3", "Add Little Sugar.mp3", "Let's bit it well.mp3", "Good Choice.mp3",
          "Por the door equaly.mp3", "Put it in the Microwave.mp3", "Oven on-off.mp3",
          "You become a nice Chef.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Mixture pour in Mold.mp3"}}), 4u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "The Cake look so Yummy.mp3"}}), 4u);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(CompletePhasecook[k], 1) << k;
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 7));
}

}  // namespace
}  // namespace cake_test
