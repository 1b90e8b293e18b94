// Where the chore does better than it was first described: a cancelled touch lets the tool go, a
// tool parked by the next step while still in the hand is let go too, the cutter is released once
// however soon the finger lifts after the last nail and cannot be taken again, the done button
// waits for the dress-up view to arrive, and what is in the hand is told to the shared frame's
// watch.
#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "dogcare_fixture.h"
#include "screens/SettingPanel.h"

namespace dogcare_test {
namespace {

TEST_F(DogCareTest, ACancelledTouchSendsTheHeldToolHome) {
    upTo(DogCareView::kNailCutter);
    pick(DogCareView::kNailCutter);
    wait(0.3);
    const float w = d->getTool(DogCareView::kNailCutter)->getContentSize().width;
    move(inLayer(d->getSmallNail(0)) - bw::Vec2(w, 0));
    frames(1);
    ASSERT_EQ(d->getNailView()->getTag(), 10);
    ASSERT_FALSE(d->getSettingPanel()->isVisible());
    const bw::Vec2 w2 = onScreen(bw::Vec2(500, 300));
    h.cancel(w2.x, w2.y);  // the application left mid-drag
    EXPECT_FALSE(d->isHoldingTool());
    EXPECT_TRUE(d->getSettingPanel()->isVisible());
    size_t ends = 0;
    for (const auto& e : h.trace().find("log")) {
        const std::string text = e["text"].get<std::string>();
        if (text.size() > 31 && text.compare(text.size() - 31, 31, "] Vec2(POSX*500.00,POSY*300.00)") == 0)
            ++ends;
    }
    EXPECT_EQ(ends, 1u) << "logged as a touch end";
    wait(0.6);
    EXPECT_FLOAT_EQ(d->getRoomBase()->getScaleX(), 1.0f);
    EXPECT_EQ(d->getNailView()->getTag(), 1);
    EXPECT_LT(d->getTool(DogCareView::kNailCutter)->getPosition().distance(bw::Vec2(185.54f, 156.46f)),
              0.01f);
    pick(DogCareView::kNailCutter);  // and it can be taken again
}

TEST_F(DogCareTest, ASpongeTakenAgainBeforeTheBinComesIsLetGoAndBagOneCanBeTaken) {
    upTo(DogCareView::kSponge);
    pick(DogCareView::kSponge);
    const bw::Vec2 dust = inLayer(d->getFloorDust());
    for (int i = 0; i < 400 && d->isHoldingTool(); ++i) {
        move(dust + bw::Vec2(i % 2 ? 10.0f : -10.0f, 0));
        frames(1);
    }
    ASSERT_EQ(d->getFloorDust()->getOpacity(), 0);
    up(dust);  // under the release's 0.55 s lock: dropped
    wait(0.6);
    ASSERT_TRUE(h.inputEnabled());
    down(d->getTool(DogCareView::kSponge)->getPosition(), 1);
    frames(1);
    ASSERT_TRUE(d->isHoldingTool()) << "the sponge in the hand again";
    move(bw::Vec2(400, 300), 1);
    frames(1);
    ASSERT_FALSE(d->getSettingPanel()->isVisible());
    wait(0.1);  // viewTool(5) at 0.7 s parks it
    EXPECT_FALSE(d->isHoldingTool());
    EXPECT_TRUE(d->getSettingPanel()->isVisible());
    up(bw::Vec2(400, 300), 1);  // under the slide's lock: dropped
    waitForTool(DogCareView::kBag1);
    down(d->getTool(DogCareView::kBag1)->getPosition(), 2);
    frames(1);
    EXPECT_TRUE(d->isHoldingTool());
    EXPECT_EQ(d->getSelectedTool(), DogCareView::kBag1);
    EXPECT_EQ(sounds("Aww Trash that Poo.mp3"), 1u);
}

// Lifted right after the last nail, and lifted then reached for again before the scheduled release.
class CutterReleaseTest : public DogCareTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CutterReleaseTest, TheCutterIsReleasedOnceAndItsHintStaysAway) {
    const bool reachAgain = GetParam();
    upTo(DogCareView::kNailCutter);
    pick(DogCareView::kNailCutter);
    wait(0.3);
    const float w = d->getTool(DogCareView::kNailCutter)->getContentSize().width;
    for (int paw = 0; paw < 2; ++paw) {
        if (paw == 1) wait(2.4);  // the first paw's view closes
        move(inLayer(d->getSmallNail(paw)) - bw::Vec2(w, 0));
        frames(1);
        wait(0.3);
        for (int l = 0; l < 3; ++l) {
            if (l > 0) wait(0.25);  // the cut animation
            move(inLayer(d->getMagnifyNail(l)) - bw::Vec2(w, 0));
            frames(1);
            ASSERT_EQ(d->getMagnifyNail(l)->getTag(), 10) << "paw " << paw << " nail " << l;
        }
    }
    const double cut = now();
    up(bw::Vec2(300, 300));
    frames(1);
    ASSERT_FALSE(d->isHoldingTool());
    if (reachAgain) {
        advanceTo(cut, 0.85);  // the release's lock is over, the cutter is home
        down(d->getTool(DogCareView::kNailCutter)->getPosition());
        frames(1);
        EXPECT_FALSE(d->isHoldingTool()) << "the cutter's work is done";
        advanceTo(cut, 1.2);
        up(bw::Vec2(300, 300));
    }
    advanceTo(cut, 1.4);
    EXPECT_EQ(soundsLike("Tool Entry & Exit", cut), 1u) << "the paw view closes once";
    waitForTool(DogCareView::kSponge);
    wait(1.5);
    bw::Sprite* hand = d->getHintHand(0);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(100000, 100000)) << "no cutter hint over the sponge step";
    EXPECT_TRUE(ChoreKit::isIdle(hand));
}

INSTANTIATE_TEST_SUITE_P(Lifts, CutterReleaseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "ThenReachedForAgain" : "Once");
                         });

TEST_F(DogCareTest, TheDoneButtonTakesNoTapBeforeTheDressUpViewHasArrived) {
    upTo(DogCareView::kFoodBox);
    pour(DogCareView::kFoodBox);
    while (!d->isDressingUp()) frames(1);
    const double eaten = now();
    const bw::Vec2 done = d->getDoneButton()->getPosition();  // where it stands once the view is in
    advanceTo(eaten, 1.0);
    ASSERT_TRUE(h.inputEnabled());
    ASSERT_NE(d->getDressUpView()->getPosition(), bw::Vec2(0, 0)) << "still sliding in";
    tapAt(done);
    EXPECT_EQ(sounds("Puppy's Looking Good,you did a marvellous job.mp3"), 0u);
    EXPECT_EQ(d->getDoneButton()->getPosition(), done);
    EXPECT_TRUE(h.inputEnabled());
    advanceTo(eaten, 1.55);
    ASSERT_EQ(d->getDressUpView()->getPosition(), bw::Vec2(0, 0));
    tapAt(done);
    EXPECT_EQ(sounds("Puppy's Looking Good,you did a marvellous job.mp3"), 1u);
    wait(0.6);
    EXPECT_EQ(d->getDressUpView()->getPositionX(), -1500) << "the view leaves with the popup";
}

TEST_F(DogCareTest, AHeldToolIsToldToTheWatchAndASecondFingerStillRunsItsPickUp) {
    upTo(DogCareView::kSponge);
    auto held = [&] {
        const std::vector<bw::Node*> layers = SceneProtocol::layersHolding();
        return std::find(layers.begin(), layers.end(), d) != layers.end();
    };
    EXPECT_FALSE(held());
    pick(DogCareView::kSponge);
    EXPECT_TRUE(held());
    const bw::Vec2 dust = inLayer(d->getFloorDust());
    move(dust);
    frames(1);
    ASSERT_EQ(d->getHintArrow(0)->getPosition(), bw::Vec2(100000, 100000)) << "rubbing hides hint 4";
    down(bw::Vec2(800, 600), 1);  // a second finger: the sponge's pick-up again
    frames(1);
    EXPECT_LT(d->getHintArrow(0)->getPosition().distance(d->getFloorDust()->getPosition()), 1.0f);
    EXPECT_TRUE(held());
    up(bw::Vec2(800, 600), 1);  // any finger's end lets the tool go
    frames(1);
    EXPECT_FALSE(d->isHoldingTool());
    EXPECT_FALSE(held());
    up(dust);
}

}  // namespace
}  // namespace dogcare_test
