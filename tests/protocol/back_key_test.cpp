// The back key of a chore: no listener before its registration time, ignored with a popup child,
// an open sub-view closed first, else the way out to the level screen.
#include <functional>
#include <ostream>

#include "app/TransitionRoundFade.h"
#include "chores/dogcare/DogCareView.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "engine/audio_engine.h"
#include "protocol_fixture.h"

namespace protocol_test {
namespace {

// Runs each chore scene up to and past the moment its keyboard listener is registered, presses
// keys, and checks whether the director has a next scene waiting. The parameterised test takes one
// chore through the ignored presses and then the accepted one, in that order, because the accepted
// press replaces the scene. The last test calls the shared handler directly to check sub-views.
struct BackKeyCase {
    const char* name;
    std::function<bw::Scene*()> scene;
    double registeredAt;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKeyTest : public ProtocolTest, public ::testing::WithParamInterface<BackKeyCase> {
  protected:
    // The greeting holds input off; the key cases are about the listener, so switch it on.
    void pressBack(int code = 6) {
        SceneProtocol::Touch_Enable();
        h.key(code);
    }
    bool leaving() const { return bw::Director::getInstance()->getNextScene() != nullptr; }
};

TEST_P(BackKeyTest, IgnoredEarlyAndUnderAPopupThenLeavesForTheLevelScreen) {
    bw::Scene* scene = GetParam().scene();
    h.runScene(scene);
    bw::Node* layer = scene->getChildren().front();
    // Registration times count from the moment the scene starts running, not from zero on the
    // clock.
    const double t0 = now();

    advanceTo(t0, GetParam().registeredAt - 0.2);
    pressBack();
    EXPECT_FALSE(leaving()) << "no keyboard listener yet";

    // The two checks sit 0.2 s either side of registration, for example at 2.8 s and 3.2 s for the
    // three-second chore.
    advanceTo(t0, GetParam().registeredAt + 0.2);
    bw::Node* board = bw::Node::create();
    layer->addChild(board, POPUP_Z, POPUP_TAG);
    pressBack();
    EXPECT_FALSE(leaving()) << "a popup child takes the key";
    // The popup has to go before the next press, otherwise it would hide whether the key code is
    // checked.
    layer->removeChild(board);
    pressBack(5);
    EXPECT_FALSE(leaving()) << "only key 6 counts";

    // The unlock must still be pending here, or finding it unscheduled after the press would prove
    // nothing.
    ASSERT_TRUE(layer->isScheduled(SceneProtocol::kUnlockKey));
    // A looping sound does not end by itself, so its silence later shows that leaving stopped it.
    const unsigned looping = bw::AudioEngine::getInstance().playEffect("loop.mp3", true);
    const size_t hides = h.trace().count("host", {{"method", "hideMore"}});
    pressBack();
    ASSERT_TRUE(leaving());
    EXPECT_EQ(bw::Director::getInstance()->getNextScene()->getClassName(), "TransitionRoundFade");
    EXPECT_FALSE(layer->isScheduled(SceneProtocol::kUnlockKey));
    EXPECT_FALSE(bw::AudioEngine::getInstance().isEffectPlaying(looping));
    // The chore's own, then the one of the level screen it builds.
    EXPECT_EQ(h.trace().count("host", {{"method", "hideMore"}}), hides + 2);
    // Long enough for the fade to finish and the level screen to take over.
    h.advance(1.2);
    EXPECT_EQ(h.trace().find("scene").back()["name"], "LevelScreen");
    EXPECT_TRUE(h.inputEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Chores, BackKeyTest,
    ::testing::Values(BackKeyCase{"AfterOneSecond", [] { return Phase6_ToiletView::createScene(); }, 1.0},
                      BackKeyCase{"AfterThreeSeconds", [] { return DogCareView::createScene(); }, 3.0}),
    [](const ::testing::TestParamInfo<BackKeyCase>& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, BackKeyClosesAnOpenSubViewFirst) {
    ProtoLayer* layer = runProtoLayer();
    bool subViewOpen = true;
    // Returns true when it closed something, which tells the handler that the key is used up. The
    // second call returns false, so the handler goes on to leave the chore.
    auto closeSubView = [&subViewOpen] {
        if (!subViewOpen) return false;
        subViewOpen = false;
        return true;
    };
    SceneProtocol::choreBackKey(layer, bw::EventKeyboard::KeyCode::KEY_BACK, closeSubView);
    EXPECT_FALSE(subViewOpen);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    SceneProtocol::choreBackKey(layer, bw::EventKeyboard::KeyCode::KEY_BACK, closeSubView);
    ASSERT_NE(bw::Director::getInstance()->getNextScene(), nullptr);
}

}  // namespace
}  // namespace protocol_test
