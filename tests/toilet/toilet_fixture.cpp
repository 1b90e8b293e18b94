/*
 * Plays the toilet chore through simulated touches, turning positions in the chore's layer into
 * screen points before each one. enter() has to come first, because it stores the running view in
 * t and the touch helpers and steps all read it. The steps are built from waiting, tapping,
 * dragging and rubbing, and each relies on the tool or popup the previous one brought in.
 * playUpTo() chains them in that order, so a test can start at whichever step it needs.
 */
#include "toilet_fixture.h"

#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "screens/LevelScreen.h"

namespace toilet_test {

void ToiletTest::SetUp() {
    ChoreTest::SetUp();
    bwtest::writePng("fire.png", 20, 20, bw::Color4B(255, 120, 0, 255));
    // The tests touch germs 10 to 20 units from their positions, which the size of 60 leaves room
    // for.
    for (int i = 1; i <= 5; ++i)
        bwtest::writeSkeleton("germ" + std::to_string(i), 60, {"body"}, {{"Idle", 0.5f}, {"Idle_EB", 0.4f}});
}

// Starts on a level screen so that the view is entered through a real transition. The 1.1 s
// outlast the 1.0 s fade, after which the new scene must be the running one.
Phase6_ToiletView* ToiletTest::enter() {
    h.runScene(LevelScreen::createScene());
    bw::Scene* scene = Phase6_ToiletView::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    h.advance(1.1);
    EXPECT_EQ(h.scene(), scene);
    t = dynamic_cast<Phase6_ToiletView*>(scene->getChildren().front());
    return t;
}

// The name in the latest scene event of the trace, or an empty string before the first.
std::string ToiletTest::runningName() const {
    const auto scenes = h.trace().find("scene");
    return scenes.empty() ? "" : scenes.back()["name"].get<std::string>();
}

bw::Vec2 ToiletTest::screen(const bw::Vec2& layerPoint) const {
    return t->convertToWorldSpace(layerPoint);
}

// The offset is added in the parent's space, so the node's own scale or flip does not turn it: to
// hit a flipped germ the caller must negate it.
void ToiletTest::tap(const bw::Node* node, const bw::Vec2& offset) {
    const bw::Vec2 p = node->getParent()->convertToWorldSpace(node->getPosition() + offset);
    h.tap(p.x, p.y);
}

// Polls for up to 300 frames, 5 s at 60 a second. The ASSERT leaves only this function, so after a
// failure the calling step still goes on.
void ToiletTest::waitOnScreen(const bw::Node* node) {
    auto ready = [&] {
        const bw::Vec2 p = world(node);
        return h.inputEnabled() && p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768;
    };
    for (int i = 0; i < 300 && !ready(); ++i) h.frames(1);
    ASSERT_TRUE(ready()) << "a tool that never came in";
    h.frames(1);
}

// Makes exactly one move, which already counts as the first rub when a tool lands on its target.
// The frame between down and move lets the grab be handled first.
void ToiletTest::dragTo(const bw::Node* node, const bw::Vec2& to, bool lift, const bw::Vec2& grabOffset) {
    const bw::Vec2 a = node->getParent()->convertToWorldSpace(node->getPosition() + grabOffset);
    const bw::Vec2 b = screen(to);
    h.down(a.x, a.y);
    h.frames(1);
    h.move(b.x, b.y);
    h.frames(1);
    if (lift) h.up(b.x, b.y);
}

// Steps 1 unit right and left of the point in turn, so that every event is a real change of
// position.
void ToiletTest::rub(const bw::Vec2& at, int n) {
    for (int i = 0; i < n; ++i) {
        const bw::Vec2 p = screen(at + bw::Vec2(i % 2 == 0 ? 1.0f : -1.0f, 0));
        h.move(p.x, p.y);
        h.frames(1);
    }
}

void ToiletTest::dropRoll() {
    while (!h.inputEnabled()) h.frames(1);
    dragTo(t->getOldRoll(), t->getSmallBin(2)->getPosition() - bw::Vec2(0, 60));
    h.advance(1.5);  // the popup has grown
}

void ToiletTest::chooseColourAndClose(int colour) {
    if (colour > 0) {
        tap(t->getColourPanel(colour));
        h.advance(0.6);
        tap(t->getTissueDone());
    } else {
        tap(t->getTissueClose());
    }
    h.advance(0.1);
}

void ToiletTest::scrubWithBrush() {
    waitOnScreen(t->getBrush());
    dragTo(t->getBrush(), bw::Vec2(747, 480), false, bw::Vec2(-20, -10));
    // More than the 123 rubs the brush needs; the extra moves find it finished.
    rub(bw::Vec2(747, 480), 130);
    const bw::Vec2 p = screen(bw::Vec2(747, 480));
    h.up(p.x, p.y);
    h.advance(1.5);  // the germ popup has grown
}

void ToiletTest::killFiveGerms() {
    for (int i = 1; i <= 5; ++i) {
        bw::SkeletonAnimation* g = t->getPopupGerm(i);
        tap(g, bw::Vec2(0, g->getScaleY() < 0 ? -20.0f : 20.0f));
        h.frames(1);
    }
}

void ToiletTest::wipeSpots() {
    waitOnScreen(t->getSponge());
    const bw::Vec2 first = t->getSpongeSpot(1)->getPosition();
    dragTo(t->getSponge(), first, false);
    // One grab serves all five spots. Each needs 49 rubs, so 50 leaves one to spare.
    for (int i = 1; i <= 5; ++i) rub(t->getSpongeSpot(i)->getPosition(), 50);
    const bw::Vec2 p = screen(t->getSpongeSpot(5)->getPosition());
    h.up(p.x, p.y);
}

void ToiletTest::plunge() {
    waitOnScreen(t->getPlunger());
    dragTo(t->getPlunger(), t->getDirtyWater()->getPosition() + bw::Vec2(0, 270), true, bw::Vec2(0, -15));
    h.advance(0.2);
    for (int i = 0; i < 3; ++i) {
        while (!h.inputEnabled()) h.frames(1);
        tap(t->getPlunger(), bw::Vec2(0, -25));
        h.frames(1);
    }
}

void ToiletTest::freshen(int scent) {
    waitOnScreen(t->getFreshenerCan());
    dragTo(t->getFreshenerCan(), bw::Vec2(394, 454), true, bw::Vec2(-15, 20));
    h.advance(1.1);  // the panel is in
    if (scent > 0) {
        tap(t->getScentThumb(scent));
        h.advance(0.7);
    }
    tap(t->getFreshenerDone());
    h.frames(1);
}

void ToiletTest::mopFloor() {
    waitOnScreen(t->getMop());
    const bw::Vec2 offset(100, 270);
    dragTo(t->getMop(), t->getFloorDust(1)->getPosition() + offset, false, bw::Vec2(-20, -15));
    // 82 rubs clean a patch, so 85 are enough without lifting the mop in between.
    for (int j = 1; j <= 3; ++j) rub(t->getFloorDust(j)->getPosition() + offset, 85);
    const bw::Vec2 p = screen(t->getFloorDust(3)->getPosition() + offset);
    h.up(p.x, p.y);
}

void ToiletTest::binBags() {
    h.advance(2.5);  // dust_action, and the big bin has risen
    while (!h.inputEnabled()) h.frames(1);
    dragTo(t->getFullBag(), bw::Vec2(253, 187));
    waitOnScreen(t->getNewBag());
    h.advance(0.6);
    dragTo(t->getNewBag(), bw::Vec2(902, 423));
}

// The conditions are cumulative, not alternatives: playUpTo(3) drops the roll, chooses colour 2
// and scrubs, then returns with the germ popup open.
void ToiletTest::playUpTo(int step) {
    if (step >= 1) dropRoll();
    if (step >= 2) chooseColourAndClose(2);
    if (step >= 3) scrubWithBrush();
    if (step >= 4) killFiveGerms();
    if (step >= 5) wipeSpots();
    if (step >= 6) plunge();
    if (step >= 7) freshen(3);
    if (step >= 8) mopFloor();
    if (step >= 9) binBags();
}

}  // namespace toilet_test
