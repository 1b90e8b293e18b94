// Ironing view 2: the fold taps only in zone order, the counting voices of the first shirt, the
// hint hand's kept deadline, and the hand-over to view 3 with input off until view 3's own lock.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ironing_fixture.h"

namespace ironing_test {
namespace {

// A tap of the sequences below: a fold zone 1 to 4, or 0 for the shirt.
struct TapCase {
    const char* name;
    std::vector<int> taps;
    int foldStep;  // after the taps
    int shirtTurn;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class FoldOrderTest : public IroningTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(FoldOrderTest, OnlyTheZoneWhoseTurnItIsThenTheShirtFold) {
    const TapCase& c = GetParam();
    readyView2();
    int accepted = 0;
    for (int t : c.taps) {
        const int before = v2->getFoldStep();
        if (t == 0) {
            tap(v2, v2->currentShirt()->getPosition());
            h.frames(1);
        } else {
            tapZone(t);
        }
        if (v2->getFoldStep() != before) ++accepted;
        h.advance(0.55);
    }
    EXPECT_EQ(v2->getFoldStep(), c.foldStep);
    EXPECT_EQ(v2->getShirtTurn(), c.shirtTurn);
    EXPECT_EQ(sounds("Cloth Flap 1.mp3") + sounds("Cloth Flap 2.mp3"), static_cast<size_t>(accepted))
        << "a tap out of turn sounds nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, FoldOrderTest,
    ::testing::Values(TapCase{"ZoneTwoFirst", {2}, 0, 1}, TapCase{"ZoneFourFirst", {4, 3}, 0, 1},
                      TapCase{"ShirtFirst", {0}, 0, 1}, TapCase{"ZoneOneTwice", {1, 1}, 1, 1},
                      TapCase{"SkippingTwo", {1, 3, 4}, 1, 1},
                      TapCase{"ShirtBeforeZoneFour", {1, 2, 3, 0}, 3, 1},
                      TapCase{"AllFourInTurn", {1, 2, 3, 4}, 4, 1},
                      TapCase{"FoldedShirtFliesAway", {1, 2, 3, 4, 0}, 0, 2}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(IroningTest, TheFirstShirtCountsItsTapsAloudAndShowsEachStage) {
    readyView2();
    const int first = v2->getShirtOrder(1);
    const char* voices[] = {"One.mp3", "Two.mp3", "Three.mp3", "Four.mp3"};
    for (int k = 1; k <= 4; ++k) {
        tapZone(k);
        EXPECT_EQ(sounds(voices[k - 1]), 1u);
        EXPECT_EQ(v2->getShirt(first)->getFileName(),
                  "ph5_v2_tshirt" + std::to_string(first) + "_" + std::to_string(k + 1) + ".png");
        h.advance(0.55);
    }
    EXPECT_EQ(sounds("Fold Properly.mp3"), 0u) << "never on the first shirt";
    const double t0 = now();
    tap(v2, v2->currentShirt()->getPosition());
    h.frames(1);
    EXPECT_EQ(sounds("Five.mp3"), 1u);
    size_t praise = 0;
    for (const char* v : kPraiseVoices7) praise += sounds(v);
    EXPECT_EQ(praise, 1u) << "five and a praise voice together";
    EXPECT_EQ(v2->getShirt(first)->getFileName(), "ph5_v2_tshirt" + std::to_string(first) + "_6.png");
    // The folded shirt leaves at 1.0 s, the next spins in at 2.0 s, input comes back at 3.5 s.
    advanceTo(t0, 1.6);
    EXPECT_NEAR(v2->getShirt(first)->getPositionX(), 512 - 1200, 1e-3);
    advanceTo(t0, 3.4);
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(v2->currentShirt()->getPosition(), bw::Vec2(512, 384));
    advanceTo(t0, 3.55);
    EXPECT_TRUE(h.inputEnabled());
    foldShirt();
    for (const char* v : {"One.mp3", "Two.mp3", "Three.mp3", "Four.mp3", "Five.mp3"})
        EXPECT_EQ(sounds(v), 1u) << v << " belongs to the first shirt only";
    // The shirts come in the drawn order, each number once.
    std::vector<int> order;
    for (int t = 1; t <= 4; ++t) order.push_back(v2->getShirtOrder(t));
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(IroningTest, AHintStillPendingKeepsItsDeadlineAndShowsTheCurrentStep) {
    bw::Scene* scene = Phase5_Ironview_2::createScene();
    h.runScene(scene);
    v2 = dynamic_cast<Phase5_Ironview_2*>(scene->getChildren().front());
    const double t0 = now();
    advanceTo(t0, 2.7);
    // The first hint is due at 3.5 s; the tap's own 1.0 s would be 3.7 s.
    tapZone(1);
    EXPECT_FALSE(v2->getFoldHand()->isVisible());
    advanceTo(t0, 3.45);
    EXPECT_EQ(v2->getFoldHand()->getNumberOfRunningActions(), 0u);
    advanceTo(t0, 3.55);
    EXPECT_TRUE(v2->getFoldHand()->isVisible());
    EXPECT_NEAR(v2->getFoldHand()->getPositionY(), 290, 1e-3) << "the spot of step 1: zone 2";
    // One cycle of 3.5 s, 2.0 s of it shown.
    advanceTo(t0, 3.5 + 2.1);
    EXPECT_FALSE(v2->getFoldHand()->isVisible());
    advanceTo(t0, 3.5 + 3.55);
    EXPECT_TRUE(v2->getFoldHand()->isVisible());
    EXPECT_NEAR(v2->getFoldHand()->getPositionX(), 410, 5.1) << "a new swing from point A";
}

TEST_F(IroningTest, AfterTheFourthShirtNothingActsUntilViewThreesOwnLockEnds) {
    readyView2();
    for (int s = 1; s <= 3; ++s) {
        foldShirt();
        h.advance(3.6);
    }
    foldShirt();
    const double t0 = now();
    EXPECT_EQ(sounds("Wow you did so well,Great Job.mp3"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 2.0);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "the back key is locked out";
    EXPECT_FALSE(v2->getFoldHand()->isVisible());
    advanceTo(t0, 3.1);
    ASSERT_FALSE(h.scene()->getChildren().empty());
    EXPECT_EQ(h.scene()->getChildren().front()->getClassName(), "Phase5_Ironview_3");
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 4.9);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 5.1);
    EXPECT_TRUE(h.inputEnabled());
}

}  // namespace
}  // namespace ironing_test
