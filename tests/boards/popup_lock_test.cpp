// A board closed by the back key over a chore that ends in the great-job popup: the chore is played
// from launch by its walk-through script up to the board's done button, and the child presses the
// back key instead. The popup's lock must hold for its whole 11 s, so that a second back key
// cannot cut the celebration short.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "app/SceneProtocol.h"
#include "harness.h"
#include "host/runner.h"
#include "paint/BoardOpener.h"
#include "walk.h"

namespace {

/// The scene events of the trace so far.
std::vector<std::string> scenes(const bwtest::Harness& h) {
    std::vector<std::string> names;
    for (const auto& e : h.trace().find("scene")) names.push_back(e["name"].get<std::string>());
    return names;
}

TEST(BoardOverPopupTest, TheBackKeyClosingTheBoardLeavesInputOffThroughThePopup) {
    struct Case {
        const char* script;
        const char* chore;
    };
    for (const Case& c : {Case{"ironing_walk.script", "Phase5_Ironview_3"},
                          Case{"dishes_walk.script", "Phase2_DishCleaning_2"}}) {
        SCOPED_TRACE(c.script);
        bwtest::Harness h;
        BoardOpener::setFactory({});
        std::ifstream in(bwtest::walkScriptPath(c.script));
        std::vector<bwhost::ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(bwhost::parseScript(in, commands, error)) << error;
        // Up to the board's done button, the script's last tap.
        size_t done = commands.size();
        while (done > 0 && commands[done - 1].name != "tap") --done;
        ASSERT_GT(done, 0u);
        commands.resize(done - 1);
        std::unique_ptr<bw::Application> app = createGameApplication();
        ASSERT_EQ(bwhost::runCommands(commands, *app), 0);
        bw::Node* chore = h.scene()->getChildren().front();
        ASSERT_EQ(chore->getClassName(), c.chore);
        ASSERT_NE(chore->getChildByTag(POPUP_TAG), nullptr) << "the board is open";
        ASSERT_TRUE(h.inputEnabled());

        const size_t scenesBefore = scenes(h).size();
        h.key(6);
        EXPECT_FALSE(h.inputEnabled()) << "the popup has locked input";
        const size_t inputsBefore = h.trace().find("input").size();
        h.advance(0.6);
        EXPECT_EQ(chore->getChildByTag(POPUP_TAG), nullptr) << "the board has gone";
        h.key(6);  // during the popup: nothing may answer it
        h.advance(10.2);
        EXPECT_EQ(scenes(h).size(), scenesBefore) << "the popup ran to its end in the chore";
        const auto inputs = h.trace().find("input");
        for (size_t i = inputsBefore; i < inputs.size(); ++i)
            EXPECT_FALSE(inputs[i]["enabled"].get<bool>()) << "input on at " << inputs[i]["t"].get<double>();
        h.advance(2.2);
        EXPECT_TRUE(bwtest::scenesEndWith(h, {c.chore, "TransitionRoundFade", "LevelScreen"}));
        EXPECT_TRUE(h.inputEnabled()) << "the round fade ends with input on";
    }
}

}  // namespace
