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

    std::vector<std::string> scenes;
    for (const auto& e : h.trace().find("scene")) scenes.push_back(e["name"].get<std::string>());
    ASSERT_GE(scenes.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 7, scenes.end()),
              (std::vector<std::string>{"TransitionRoundFade", "Phase5_Ironview_1", "TransitionMoveInR",
                                        "Phase5_Ironview_2", "Phase5_Ironview_3", "TransitionRoundFade",
                                        "LevelScreen"}));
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
    bw::Scene* scene = h.scene();
    ASSERT_TRUE(scene && !scene->getChildren().empty());
    auto* level = dynamic_cast<LevelScreen*>(scene->getChildren().front());
    ASSERT_NE(level, nullptr);
    const std::string file = level->getIcon(5)->getFileName();
    const std::string done = "LevelScreen_View_5_1.png";
    EXPECT_EQ(file.substr(file.size() - std::min(file.size(), done.size())), done);
}

}  // namespace
