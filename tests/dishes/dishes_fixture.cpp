/*
 * Plays both dish washing views through touches at the nodes' places on screen, so the tests go
 * through the same touch handling as a player. The view 1 steps share v1 and t0, which enter() or
 * run() must set first, and they need the order plug, soap, water, dishes, then scrub and hand
 * over dish by dish. Most steps check their own result and then advance the clock until the next
 * one can begin. The view 2 steps look the running layer up again through view2(), so they need
 * view 2 on screen.
 */
#include "dishes_fixture.h"

#include "app/SceneProtocol.h"
#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "paint/BoardOpener.h"
#include "screens/LevelScreen.h"

namespace dishes_test {

void DishesTest::SetUp() {
    ChoreTest::SetUp();
    openBoardsAs<TestBoard>();
    // The rub area, at its scale of 4, covers a whole dish.
    writePng("fire.png", 100, 100, bw::Color4B(255, 128, 0, 255));
}

// A level screen runs first so that the round fade has a scene to leave. t0 is read before the
// fade starts, so times measured from it include the fade's 1.0 s.
void DishesTest::startFade() {
    h.runScene(LevelScreen::createScene());
    h.frames(1);
    bw::Scene* scene = Phase2_DishCleaning_1::createScene();
    t0 = now();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
}

Phase2_DishCleaning_1* DishesTest::enter() {
    startFade();
    // 1.1 s outlasts the 1.0 s fade; before that the running scene would still be the transition,
    // not the view's own scene.
    h.advance(1.1);
    bw::Scene* scene = h.scene();
    v1 = dynamic_cast<Phase2_DishCleaning_1*>(scene->getChildren().front());
    EXPECT_NE(v1, nullptr);
    return v1;
}

Phase2_DishCleaning_1* DishesTest::run() {
    bw::Scene* scene = Phase2_DishCleaning_1::createScene();
    t0 = now();
    h.runScene(scene);
    v1 = dynamic_cast<Phase2_DishCleaning_1*>(scene->getChildren().front());
    return v1;
}

Phase2_DishCleaning_2* DishesTest::runView2() {
    bw::Scene* scene = Phase2_DishCleaning_2::createScene();
    t0 = now();
    // With a scene already running, the replacement is given one frame to take effect; t0 is read
    // before that frame.
    if (h.scene()) {
        bw::Director::getInstance()->replaceScene(scene);
        h.frames(1);
    } else {
        h.runScene(scene);
    }
    return dynamic_cast<Phase2_DishCleaning_2*>(scene->getChildren().front());
}

Phase2_DishCleaning_2* DishesTest::view2() const {
    bw::Scene* s = h.scene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<Phase2_DishCleaning_2*>(s->getChildren().front());
}

const std::string& DishesTest::runningName() const {
    // The result refers to one static string, so a later call also changes what an earlier caller
    // still holds by reference. At least one scene must have been traced.
    static std::string name;
    name = h.trace().find("scene").back()["name"].get<std::string>();
    return name;
}

void DishesTest::hold(const bw::Node* node, const bw::Node* layer, const bw::Vec2& to, int finger) {
    const bw::Vec2 a = world(node);
    h.down(a.x, a.y, finger);
    h.frames(1);
    // The target is converted after the frame, because the press may have scaled or moved the
    // layer; drag() converts it again before the finger goes up.
    const bw::Vec2 b = screen(layer, to);
    h.move(b.x, b.y, finger);
}

void DishesTest::drag(const bw::Node* node, const bw::Node* layer, const bw::Vec2& to, int finger) {
    hold(node, layer, to, finger);
    h.frames(1);
    const bw::Vec2 b = screen(layer, to);
    h.up(b.x, b.y, finger);
}

void DishesTest::waitInput() {
    // Gives up after 600 frames. The failed assertion then leaves this function, not its caller.
    for (int i = 0; i < 600 && !h.inputEnabled(); ++i) h.frames(1);
    ASSERT_TRUE(h.inputEnabled());
}

// ---- view 1 -------------------------------------------------------------------------------------

void DishesTest::toPlug() {
    advanceTo(8.1);
}

void DishesTest::plugIn() {
    drag(v1->getPlug(), v1, kDrain);
    ASSERT_EQ(v1->getPlug()->getOpacity(), kItemUsed);
    h.advance(1.6);
}

void DishesTest::soapIn() {
    drag(v1->getSoapBottle(), v1, kSoapTarget);
    ASSERT_EQ(v1->getSoapBottle()->getOpacity(), kItemUsed);
    h.advance(4.7);
    // The taps do not answer until the bottle has tag 2, so waterOn() would fail without this
    // wait.
    ASSERT_EQ(v1->getSoapBottle()->getTag(), 2);
}

void DishesTest::waterOn() {
    tapNode(v1->getTap(1));
    ASSERT_EQ(v1->getSinkWater()->getTag(), 2);
    h.advance(1.7);
}

void DishesTest::dishesIn() {
    // Front to back, since dish 4 is drawn over the others at home. The last drop needs the longer
    // wait below: input is locked for 2 s and the first dish then slides in.
    for (int k = 4; k >= 1; --k) {
        drag(v1->getDish(k), v1, kSink);
        ASSERT_EQ(v1->getDish(k)->getOpacity(), kItemUsed) << "dish " << k;
        if (k > 1) h.advance(0.5);
    }
    h.advance(2.6);
}

void DishesTest::rub(int rubs, bool takeSponge) {
    if (takeSponge) {
        const bw::Vec2 s = world(v1->getSponge());
        h.down(s.x, s.y);
        h.advance(0.25);
    }
    bw::Sprite* dish = v1->getCurrentDish();
    bw::Sprite* dirt = v1->getDirt(v1->getDishOrder(v1->getCurrentStep()));
    // The dirt's position is in its dish's space, so it goes through world space to the view's.
    const bw::Vec2 dirtAt = v1->convertToNodeSpace(dish->convertToWorldSpace(dirt->getPosition()));
    // The sponge is drawn 60 above the finger, and the rub area follows the sponge.
    const bw::Vec2 finger = dirtAt - bw::Vec2(0, 60);
    for (int i = 0; i < rubs; ++i) {
        // The x offset alternates between 0 and 6, so successive moves differ while staying on the
        // dirt.
        const bw::Vec2 p = screen(v1, finger + bw::Vec2(i % 2 == 0 ? 0.0f : 6.0f, 0));
        h.move(p.x, p.y);
        h.frames(1);
    }
}

void DishesTest::scrubClean() {
    // The 23rd rub itself sends the sponge home, so the finger going up afterwards just ends the
    // touch; 0.6 s outlasts the 0.5 s lock.
    rub(23);
    const bw::Vec2 p = screen(v1, kRinse);
    h.up(p.x, p.y);
    h.advance(0.6);
}

void DishesTest::rinseAndHandOver() {
    // Kept in a local because the hand-over makes getCurrentDish() return the next dish.
    bw::Sprite* dish = v1->getCurrentDish();
    hold(dish, v1, kRinse);
    h.frames(1);
    const bw::Vec2 b = screen(v1, kHandOver);
    h.move(b.x, b.y);
    h.frames(1);
    h.up(b.x, b.y);
    ASSERT_EQ(dish->getTag(), 6) << "handed over";
}

void DishesTest::washAll() {
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        scrubClean();
        rinseAndHandOver();
        // No wait after the fourth dish, so that tests can time the change to view 2 from the
        // hand-over itself.
        if (n < 4) h.advance(2.6);
    }
}

void DishesTest::toScrubbing() {
    enter();
    toPlug();
    plugIn();
    soapIn();
    waterOn();
    dishesIn();
}

void DishesTest::wholeView1() {
    toScrubbing();
    washAll();
}

// ---- view 2 -------------------------------------------------------------------------------------

void DishesTest::waitItem() {
    Phase2_DishCleaning_2* v = view2();
    ASSERT_NE(v, nullptr);
    waitInput();
    bw::Sprite* it = v->getItemInPlay();
    ASSERT_NE(it, nullptr);
    for (int i = 0; i < 300 && it->getNumberOfRunningActions() > 0; ++i) h.frames(1);
}

void DishesTest::place(bool rightPlace) {
    waitItem();
    Phase2_DishCleaning_2* v = view2();
    bw::Sprite* it = v->getItemInPlay();
    const bool plate = it->getTag() <= 4;
    // Tags up to 4 are plates. A plate with rightPlace true goes to the rack, and with false to
    // the glass table; for a glass both sides of the comparison flip, so true gives the table.
    drag(it, v, plate == rightPlace ? kRack : kGlassTable);
}

void DishesTest::placeAll() {
    for (int n = 1; n <= 8; ++n) {
        place();
        // The item number moves on with the drop, so it reads 2 after the first item and 9 after
        // the eighth.
        ASSERT_EQ(view2()->getCurrentItem(), n + 1);
    }
}

void DishesTest::hangPaper() {
    Phase2_DishCleaning_2* v = view2();
    h.advance(1.0);  // the paper is in
    drag(v->getDrawingPaper(), v, kWall);
    ASSERT_EQ(v->getDrawingPaper()->getOpacity(), kItemUsed);
    h.advance(1.6);  // the board has opened and grown
}

}  // namespace dishes_test
