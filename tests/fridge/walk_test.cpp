// The fridge played whole from launch by its walk-through script, as the headless runner plays it,
// with the game's own board: into the chore from the level screen's icon, every step, the popup,
// and back to the icon marked.
#include "walk.h"

#include <string>
#include <vector>

#include "app/Globals.h"
#include "fridge_fixture.h"
#include "paint/BoardOpener.h"
#include "screens/LevelScreen.h"

namespace fridge_test {
namespace {

TEST(FridgeWalkTest, FromTheLevelScreensIconToTheDoneMark) {
    bwtest::Harness h;
    ASSERT_TRUE(bwtest::playWalkScript("fridge_walk.script"));
    ASSERT_TRUE(bwtest::scenesEndWith(
        h, {"TransitionRoundFade", "Phase4_FridgeView", "TransitionRoundFade", "LevelScreen"}));
    for (const char* voice :
         {"Fridge Open.mp3", "Trash the items according to the bin.mp3", "Sprinkle some water.mp3",
          "Great Job.mp3", "Wow the fridge look so clean.mp3", "Close the door.mp3", "Fridge Close.mp3",
          "lets be creative.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Put in Bin.mp3"}}), 10u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Spray.mp3"}}), 12u);
    EXPECT_EQ(h.trace().count("log", {{"text", "dirt_count=12"}}), 1u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Objects Put in Fridge.mp3"}}), 10u);
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : PaintView_2"}}), 1u);
    EXPECT_GE(h.trace().count("file", {{"path", "TovrinCardIMG.png"}}), 1u) << "the board's done button";
    EXPECT_EQ(h.trace().count("log", {{"text", "StickerTag=100"}}), 1u);
    EXPECT_EQ(CompletePhase[3], 4);
    EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 4));
}

}  // namespace
}  // namespace fridge_test
