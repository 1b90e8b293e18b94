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

    std::vector<std::string> scenes;
    for (const auto& e : h.trace().find("scene")) scenes.push_back(e["name"].get<std::string>());
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.end() - 4, scenes.end()),
              (std::vector<std::string>{"TransitionRoundFade", "Phase6_ToiletView", "TransitionRoundFade",
                                        "LevelScreen"}));
    for (const char* voice :
         {"Select your favorite color.mp3", "Let's give it a Good rub.mp3", "Let's kill those Jerms.mp3",
          "Let's Rub Some more.mp3", "Ohh Well Done.mp3", "Let's put the toilet Freshner.mp3",
          "Nice,The Floor look so good.mp3", "Transfer the trash in  to the Bin.mp3",
          "Put a new Trash Bag.mp3", "The Toilet look so clean,U did a Great Job.mp3", "good work.mp3"})
        EXPECT_EQ(h.trace().count("sound", {{"file", voice}}), 1u) << voice;
    EXPECT_EQ(h.trace().count("sound", {{"file", "Plunger Stick.mp3"}}), 3u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "freshener_3.plist"}, {"what", "create"}}), 1u);
    EXPECT_TRUE(CompletePhase[5]);
    bw::Scene* scene = h.scene();
    ASSERT_TRUE(scene && !scene->getChildren().empty());
    auto* level = dynamic_cast<LevelScreen*>(scene->getChildren().front());
    ASSERT_NE(level, nullptr);
    const std::string file = level->getIcon(6)->getFileName();
    const std::string done = "LevelScreen_View_6_1.png";
    EXPECT_EQ(file.substr(file.size() - std::min(file.size(), done.size())), done);
}

}  // namespace
