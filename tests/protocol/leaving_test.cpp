// A chore left for the level screen, by the back key or the home button, is heard no more: the
// voices and sounds it had already scheduled on its nodes do not start during the fade out, while
// the level screen's own sounds play as ever.
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "app/TransitionRoundFade.h"
#include "chores/dinner/DinnerView.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "protocol_fixture.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace protocol_test {
namespace {

struct LeaveCase {
    const char* name;
    std::function<bw::Scene*()> scene;
    double at;        // seconds after the fade into the chore starts
    bool homeButton;  // else the back key
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeavingTest : public ProtocolTest, public ::testing::WithParamInterface<LeaveCase> {
  protected:
    void leave(bw::Node* layer) {
        if (!GetParam().homeButton) {
            h.key(6);
            return;
        }
        SettingPanel* panel = nullptr;
        for (bw::Node* n : layer->getChildren())
            if (auto* p = dynamic_cast<SettingPanel*>(n)) panel = p;
        ASSERT_NE(panel, nullptr);
        bw::Node* home = panel->getHomeButton();
        const bw::Vec2 at = home->getParent()->convertToWorldSpace(home->getPosition());
        h.tap(at.x, at.y);
        ASSERT_EQ(logs("Tag 8988"), 1u) << "the home button took the tap";
    }
};

TEST_P(LeavingTest, NothingOfTheChoreIsHeardOnceTheChildLeftIt) {
    const LeaveCase& c = GetParam();
    h.runScene(LevelScreen::createScene());
    const double t0 = now();
    bw::Scene* chore = c.scene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, chore));
    advanceTo(t0, c.at);
    ASSERT_EQ(h.scene(), chore);

    // From the frame in which the chore gives way (the home button's takes 0.3 s to come).
    size_t from = h.trace().events().size();
    leave(chore->getChildren().front());
    auto left = [&] { return bw::Director::getInstance()->getNextScene() != nullptr || h.scene() != chore; };
    while (!left()) {
        from = h.trace().events().size();
        h.frames(1);
    }
    h.advance(3.0);
    ASSERT_EQ(h.trace().find("scene").back()["name"], "LevelScreen");

    // The level screen says its (empty) opening voice and, now and then, Santa laughs.
    const std::set<std::string> levelScreenSounds = {"", "Santa_Happy1.mp3"};
    const auto& events = h.trace().events();
    bool music = false, openingVoice = false;
    for (size_t i = from; i < events.size(); ++i) {
        const bw::TraceFields& e = events[i];
        if (e["ev"] == "music" && e["file"] == "LEVEL SCREEN.mp3") music = true;
        if (e["ev"] != "sound") continue;
        const std::string file = e["file"].get<std::string>();
        if (file.empty()) openingVoice = true;
        EXPECT_TRUE(levelScreenSounds.count(file)) << "the left chore started \"" << file << "\" at "
                                                   << e["t"].get<double>() - t0 << " s";
    }
    EXPECT_TRUE(music) << "the level screen's music";
    EXPECT_TRUE(openingVoice) << "the level screen's opening voice";
}

INSTANTIATE_TEST_SUITE_P(
    Chores, LeavingTest,
    ::testing::Values(
        // The living room greets from 2.4 s with voices on its layer, which the key leaves running.
        LeaveCase{"LivingRoomBackKeyJustBeforeTheGreeting", [] { return Phase8_Livingroom::createScene(); }, 2.3,
                  false},
        // Home stops the layer's own actions; the character still jumps in with its sound at 2.0 s.
        LeaveCase{"LivingRoomHomeButtonBeforeTheCharacterComes", [] { return Phase8_Livingroom::createScene(); },
                  1.2, true},
        // The dinner's greeting voices run on its character.
        LeaveCase{"DinnerBackKeyJustBeforeTheGreeting", [] { return DinnerView::createScene(); }, 2.3, false}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace protocol_test
