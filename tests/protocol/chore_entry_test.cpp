// A chore built before the round fade that brings it in: the fade's end lifts the initialiser's
// lock after about 1.0 s, while a chore that listens for touches only from reg_touch still waits
// for it at 7.5 s.
#include <functional>
#include <ostream>

#include "app/TransitionRoundFade.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "protocol_fixture.h"
#include "screens/LevelScreen.h"

namespace protocol_test {
namespace {

struct EntryCase {
    const char* name;
    std::function<bw::Scene*()> scene;
    std::function<bw::Vec2(bw::Node*)> touchPoint;
    double listensFrom;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ChoreEntryTest : public ProtocolTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ChoreEntryTest, FadeEndLiftsTheLockTouchesWaitForTheListener) {
    const EntryCase& c = GetParam();
    h.runScene(LevelScreen::createScene());
    bw::Scene* scene = c.scene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    h.frames(1);
    const double t0 = now();
    bw::Node* layer = scene->getChildren().front();
    advanceTo(t0, 0.9);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 1.1);
    EXPECT_TRUE(h.inputEnabled()) << "the fade switched input on under the chore's 7.5 s lock";
    h.tap(600, 300);
    EXPECT_EQ(c.touchPoint(layer) == bw::Vec2(), c.listensFrom > 1.1);
    advanceTo(t0, 7.6);
    h.tap(600, 400);
    EXPECT_NEAR(c.touchPoint(layer).y, 400, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Chores, ChoreEntryTest,
    ::testing::Values(
        EntryCase{"ListenerFromTheStart", [] { return Phase6_ToiletView::createScene(); },
                  [](bw::Node* l) { return static_cast<Phase6_ToiletView*>(l)->getTouchPoint(); }, 0.0},
        EntryCase{"ListenerFromRegTouch", [] { return Phase2_DishCleaning_1::createScene(); },
                  [](bw::Node* l) { return static_cast<Phase2_DishCleaning_1*>(l)->getTouchPoint(); }, 7.5}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace protocol_test
