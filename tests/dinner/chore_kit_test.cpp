// The chore helpers on their own, where the dinner does not reach them: the draws and the values
// they consume, drop tests at their edges, the cool-down, and the idle loop without a pause step.
#include "app/ChoreKit.h"
#include "app/Toolkit.h"
#include "dinner_fixture.h"
#include "engine/random.h"

namespace dinner_test {
namespace {

TEST(ChoreKitTest, EachDrawTakesOneValueOfTheSeededSource) {
    bwtest::Harness h;
    bw::Random::seed(42);
    std::vector<uint32_t> v;
    for (int i = 0; i < 6; ++i) v.push_back(bw::Random::next());
    bw::Random::seed(42);
    EXPECT_EQ(ChoreKit::drawEntry(9), static_cast<int>(v[0] % 9) + 1);
    EXPECT_EQ(ChoreKit::drawFour(), static_cast<int>(v[1] & 3));
    EXPECT_EQ(ChoreKit::drawTwo(), static_cast<int>(v[2] & 1));
    EXPECT_FLOAT_EQ(ChoreKit::drawTime(2, 6), static_cast<float>(2 + 4.0 * v[3] / 4294967295.0));
    EXPECT_EQ(ChoreKit::drawEntry(0), 1) << "an empty table counts as one entry";
    EXPECT_EQ(bw::Random::next(), v[5]) << "five draws, five values";
}

TEST(ChoreKitTest, DropTestsTheFirstAcceptingTargetAndEmptyBoxes) {
    bwtest::Harness h;
    bw::Scene* scene = bw::Scene::create();
    auto* layer = bw::Layer::create();
    scene->addChild(layer);
    h.runScene(scene);
    bw::Sprite* item = createSprite(layer, "item.png", bw::Vec2(100, 100), 1);  // 64 x 64
    bw::Sprite* a = createSprite(layer, "a.png", bw::Vec2(140, 100), 1);
    bw::Sprite* b = createSprite(layer, "b.png", bw::Vec2(100, 130), 1);
    bw::Sprite* far = createSprite(layer, "far.png", bw::Vec2(400, 400), 1);
    EXPECT_EQ(ChoreKit::firstMet(item, {far, a, b}), 1);
    a->setOpacity(254);
    EXPECT_EQ(ChoreKit::firstMet(item, {far, a, b}, ChoreKit::isFree), 2);
    EXPECT_EQ(ChoreKit::firstMet(item, {far, nullptr}), -1);
    // At scale 0 a box holds no point but still stands at its point.
    b->setScale(0);
    EXPECT_FALSE(ChoreKit::holds(b, b->getPosition()));
    EXPECT_TRUE(ChoreKit::meet(item, b));
    far->setScale(0);
    EXPECT_FALSE(ChoreKit::meet(item, far));

    // The cool-down: once per delay, whoever asks.
    EXPECT_TRUE(ChoreKit::coolDown(far, 1.0f));
    EXPECT_FALSE(ChoreKit::coolDown(far, 1.0f));
    EXPECT_TRUE(ChoreKit::isCooling(far));
    h.advance(1.05);
    EXPECT_TRUE(ChoreKit::coolDown(far, 1.0f));
}

TEST(ChoreKitTest, AnIdleLoopWithoutAPauseDrawsAgainAfterTheAnimationAndItsRests) {
    bwtest::Harness h;
    writeSkeleton("Pup", 50, {"body"}, {{"Idle", 0.5f}, {"Wag", 1.0f}});
    bw::Scene* scene = bw::Scene::create();
    auto* layer = bw::Layer::create();
    scene->addChild(layer);
    h.runScene(scene);
    auto* pup = createSkeletonAnimation(layer, "Pup.json", "Pup.atlas", 1, bw::Vec2(0, 0), 1);
    SkeletonIdleLoop::Params p;
    p.table = {{"Wag", "wag.mp3"}, {"Missing", nullptr}};
    p.restLoops = true;
    p.restPlays = 2;
    p.pauseSeconds = -1;
    SkeletonIdleLoop loop(layer, pup, p);
    bw::Random::seed(0);
    loop.start(0);
    // Draws land after the drawn animation and two rests: 2.0 s after "Wag", 1.0 s after the one
    // the skeleton lacks.
    h.advance(30);
    const auto sets = h.trace().find("skeleton", {{"file", "Pup.json"}, {"what", "set"}});
    ASSERT_GE(sets.size(), 12u);
    for (size_t i = 1; i < sets.size(); ++i) {
        const double gap = sets[i]["t"].get<double>() - sets[i - 1]["t"].get<double>();
        const double expected = sets[i - 1]["name"].get<std::string>() == "Wag" ? 2.0 : 1.0;
        EXPECT_NEAR(gap, expected, 1.5 / 60) << i;
    }
    EXPECT_EQ(h.trace().count("sound", {{"file", "wag.mp3"}}),
              h.trace().count("skeleton", {{"file", "Pup.json"}, {"what", "set"}, {"name", "Wag"}}));
    loop.stop();
    const size_t n = h.trace().count("skeleton", {{"what", "set"}});
    h.advance(5);
    EXPECT_EQ(h.trace().count("skeleton", {{"what", "set"}}), n);
}

}  // namespace
}  // namespace dinner_test
