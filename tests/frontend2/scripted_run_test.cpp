// From launch to the level screen by the walk-through script, then from the level screen into
// each of the eight chores, through its great-job popup and back, the icon marked every time.
#include <fstream>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "app/Globals.h"
#include "app/Toolkit.h"
#include "chores/cake/CookingView.h"
#include "chores/dinner/DinnerView.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "chores/dogcare/DogCareView.h"
#include "chores/fridge/Phase4_FridgeView.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "engine/director.h"
#include "frontend2_support.h"
#include "host/runner.h"
#include "screens/LevelScreen.h"
#include "walk.h"

namespace fe2 {
namespace {

// Ends the chore only if the layer is a T; otherwise it does nothing and returns false, which lets
// endChore try one type after another.
template <class T>
bool endAs(bw::Node* layer) {
    auto* chore = dynamic_cast<T*>(layer);
    if (chore) chore->CreateGreatJobPopup();
    return chore != nullptr;
}

// Ironing ends in its third view: straight there, as view 2 hands over, and its popup.
bool endIroning(bw::Node* layer) {
    // Any other layer must be turned away before the scene is replaced, since endChore offers this
    // function layers of other chores too.
    if (!dynamic_cast<Phase5_Ironview_1*>(layer)) return false;
    bw::Scene* last = Phase5_Ironview_3::createScene();
    bw::Director::getInstance()->replaceScene(last);
    // The static_cast relies on createScene putting the view first among the scene's children. The
    // popup is asked for at once, with no frame stepped after replaceScene.
    static_cast<Phase5_Ironview_3*>(last->getChildren().front())->CreateGreatJobPopup();
    return true;
}

// The last step of whichever chore runs: its great-job popup.
bool endChore(bw::Node* layer) {
    // The || chain stops at the first type that matches, so one popup is made.
    // Phase2_DishCleaning_1 is not in the chain: the caller has to move on to the second dishes
    // view first, or this returns false.
    return endAs<DinnerView>(layer) || endAs<Phase2_DishCleaning_2>(layer) || endAs<DogCareView>(layer) ||
           endAs<Phase4_FridgeView>(layer) || endIroning(layer) || endAs<Phase6_ToiletView>(layer) ||
           endAs<CookingView>(layer) || endAs<Phase8_Livingroom>(layer);
}

// Entry n - 1 belongs to icon n. Each string is compared both with the layer's class name and with
// the scene's name in the trace, so the order and the spelling matter.
const char* const kChores[] = {"DinnerView",        "Phase2_DishCleaning_1", "DogCareView",
                               "Phase4_FridgeView", "Phase5_Ironview_1",     "Phase6_ToiletView",
                               "CookingView",       "Phase8_Livingroom"};

class ScriptedRunTest : public ScreenTest {
  protected:
    /// The names of the scene events from `from` on.
    std::vector<std::string> scenesSince(size_t from) const {
        std::vector<std::string> all = sceneNames();
        // Clamping `from` to the size gives an empty list, not an iterator past the end, when
        // nothing has been added.
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())),
                                        all.end());
    }
    /// Steps until a level screen runs (at most `seconds`).
    LevelScreen* untilLevelScreen(double seconds) {
        // The check comes before each 0.1 s step, so a level screen that already runs is returned
        // without advancing time. After the limit the result is null, which callers must test.
        for (double t = 0; t < seconds && !running<LevelScreen>(); t += 0.1) h.advance(0.1);
        return running<LevelScreen>();
    }
    std::unique_ptr<bw::Application> app;
};

TEST_F(ScriptedRunTest, LaunchToTheLevelScreenThenEveryChoreAndBackWithItsMark) {
    std::ifstream in(bwtest::walkScriptPath("frontend2_walk.script"));
    ASSERT_TRUE(in.good());
    std::vector<bwhost::ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(bwhost::parseScript(in, commands, error)) << error;
    app = createGameApplication();
    // The script drives the application from launch, and a result other than 0 stops the test
    // before any state is checked.
    ASSERT_EQ(bwhost::runCommands(commands, *app), 0);

    EXPECT_EQ(sceneNames(), (std::vector<std::string>{"SplashActivity", "MainScreen", "TransitionRoundFade",
                                                      "CharacterSelection", "OverViewScreen",
                                                      "TransitionRoundFade", "LevelScreen"}));
    EXPECT_EQ(Rand_char, 3);
    EXPECT_EQ(is_intro, 1);
    EXPECT_EQ(soundCount("Girl_1_Happy.mp3"), 1u);
    EXPECT_EQ(soundCount("Girl_1_Sad_Step_1.mp3"), 1u);
    for (const char* screen :
         {"brindlewick : CharacterSelection", "brindlewick : OverViewScreen", "brindlewick : levelscreen"})
        EXPECT_EQ(h.trace().count("analytics", {{"screen", screen}}), 1u) << screen;
    LevelScreen* level = running<LevelScreen>();
    ASSERT_NE(level, nullptr);
    h.advance(1.0);
    EXPECT_EQ(hostCount("showInterstitialAd"), 1u);
    for (int n = 1; n <= LevelScreen::kIcons; ++n) EXPECT_FALSE(CompletePhase[n - 1]) << n;

    // Stops at 8 although there is a ninth icon, because the coloring book opens a picker over the
    // screen and not a scene. Marks are never cleared between rounds, so each round builds on the
    // one before.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(kChores[n - 1]);
        h.advance(3.3);  // every icon has popped in
        ASSERT_TRUE(h.inputEnabled());
        // Taken before the tap, so that the path read later begins with this round's fade.
        const size_t from = sceneNames().size();
        tapNode(level->getIcon(n));
        EXPECT_EQ(Runningview, n);
        // 0.45 s from the tap to the hand-over, 1.0 s for the fade and 0.2 s of margin.
        h.advance(0.45 + 1.0 + 0.2);
        bw::Scene* scene = h.scene();
        ASSERT_TRUE(scene && !scene->getChildren().empty());
        bw::Node* chore = scene->getChildren().front();
        ASSERT_EQ(chore->getClassName(), kChores[n - 1]);
        h.advance(1.0);
        // The dishes end in their second view, which the first one opens.
        if (auto* sink = dynamic_cast<Phase2_DishCleaning_1*>(chore)) {
            sink->Navigation();
            h.frames(1);
            // Navigation has replaced the scene, so the layer must be fetched again; `chore` still
            // points to the first view's layer.
            chore = h.scene()->getChildren().front();
        }
        ASSERT_TRUE(endChore(chore));
        EXPECT_EQ(RecentlyOpenPhase, n);

        level = untilLevelScreen(20);
        ASSERT_NE(level, nullptr);
        const std::vector<std::string> path = scenesSince(from);
        // Only the first two scenes and the last are compared, since some chores pass through
        // further views on the way.
        EXPECT_EQ(path.front(), "TransitionRoundFade");
        EXPECT_EQ(path[1], kChores[n - 1]);
        EXPECT_EQ(path.back(), "LevelScreen");
        h.frames(2);
        for (int k = 1; k <= LevelScreen::kIcons; ++k) {
            const std::string done = getFormatedString("LevelScreen_View_%d_1.png", k);
            const std::string file = level->getIcon(k)->getFileName();
            const bool shows = file.size() >= done.size() && file.substr(file.size() - done.size()) == done;
            // After round 3, for example, icons 1 to 3 show their done picture and hold 1, 2 and 3
            // in CompletePhase, and the later entries are still 0.
            EXPECT_EQ(shows, k <= n) << "icon " << k;
            EXPECT_EQ(CompletePhase[k - 1], k <= n ? k : 0) << "entry " << k - 1;
        }
        // The trace keeps the sparkles of earlier visits, so the check is for one more than this
        // count. The 2.6 s that follow take in the sparkle at 2.5 s.
        const size_t sparkles =
            h.trace().count("particle", {{"file", "smallSparkles.plist"}, {"what", "reset"}});
        h.advance(2.6);
        EXPECT_EQ(h.trace().count("particle", {{"file", "smallSparkles.plist"}, {"what", "reset"}}),
                  sparkles + 1);
    }
}

}  // namespace
}  // namespace fe2
