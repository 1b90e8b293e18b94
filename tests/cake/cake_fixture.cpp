/*
 * Plays the cake chore by touch, stage by stage, so that a test can start from the stage it is
 * about. enter() must come first: it sets the view c and the start time t0 that the later steps
 * use. Each step waits until its item is at rest and input is on, then drags or taps. Places are
 * given in the kitchen layer's space and converted at the time of the touch, so they stay right
 * after the kitchen scrolls. The stages build on each other in the order toDecorating() runs them.
 */
#include "cake_fixture.h"

#include <vector>

#include "app/ChoreKit.h"
#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "screens/LevelScreen.h"

namespace cake_test {

void CakeTest::SetUp() {
    ChoreTest::SetUp();
    // The factory is static and outlives a test, so it is emptied here and again in TearDown().
    CookingView::setCanvasFactory({});
    // A panel as large as its items' places, so that panel points lie on screen.
    writePng("CookPaint_panel.png", 260, 720, bw::Color4B(90, 60, 30, 255));
    std::vector<uint8_t> px;
    for (int y = 0; y < kCakeH; ++y)
        for (int x = 0; x < kCakeW; ++x) {
            // A dark frame kBorder pixels wide around a light inside. With a border of 2 and a
            // width of 10, columns 0, 1, 8 and 9 would be dark.
            const bool edge = x < kBorder || y < kBorder || x >= kCakeW - kBorder || y >= kCakeH - kBorder;
            const uint8_t v = edge ? 5 : 230;
            px.insert(px.end(), {v, v, v, 255});
        }
    bw::Image cake;
    ASSERT_TRUE(cake.initWithRawData(kCakeW, kCakeH, px.data()));
    for (const char* f : {"Cooking_View_Cake_Round.png", "Cooking_View_Cake_Star.png",
                          "Cooking_View_Cake_Heart.png", "Cooking_View_Cake_Flower.png"})
        ASSERT_TRUE(cake.saveToFile(bw::FileUtils::instance().getWritablePath() + f, true));
}

void CakeTest::TearDown() {
    CookingView::setCanvasFactory({});
    ChoreTest::TearDown();
}

// The level screen runs first so that the round fade has a scene to leave. t0 is taken before the
// first frame, so times count from the replacement and include the fade.
CookingView* CakeTest::enter() {
    h.runScene(LevelScreen::createScene());
    bw::Scene* scene = CookingView::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    t0 = now();
    h.frames(1);
    c = dynamic_cast<CookingView*>(scene->getChildren().front());
    return c;
}

bw::Vec2 CakeTest::screenOfKitchen(const bw::Vec2& k) const {
    return c->getKitchenLayer()->convertToWorldSpace(k);
}

// Uses the middle of the bounding box, not the node's position, so the touch hits the item
// whatever its anchor point.
bw::Vec2 CakeTest::screenOf(const bw::Node* node) {
    const bw::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(bw::Vec2(box.getMidX(), box.getMidY()));
}

void CakeTest::tap(const bw::Node* node, int finger) {
    const bw::Vec2 p = screenOf(node);
    h.tap(p.x, p.y, finger);
}

void CakeTest::tapKitchen(const bw::Vec2& k) {
    const bw::Vec2 p = screenOfKitchen(k);
    h.tap(p.x, p.y);
}

// Leaves the finger down at the target; the caller has to lift it. The frame between the touch and
// the move lets the view update with the item picked up.
void CakeTest::hold(const bw::Node* item, const bw::Vec2& finger, int id) {
    const bw::Vec2 a = screenOf(item);
    const bw::Vec2 b = screenOfKitchen(finger);
    h.down(a.x, a.y, id);
    h.frames(1);
    h.move(b.x, b.y, id);
}

void CakeTest::carry(const bw::Node* item, const bw::Vec2& finger) {
    hold(item, finger);
    const bw::Vec2 b = screenOfKitchen(finger);
    h.frames(1);
    h.up(b.x, b.y);
}

// The move of one unit after 0.25 s gives the view a fresh move event once the item has grown;
// without it the last move would date from before the growth.
void CakeTest::carryAfterGrowth(const bw::Node* item, const bw::Vec2& finger) {
    hold(item, finger);
    h.advance(0.25);
    const bw::Vec2 b = screenOfKitchen(finger);
    h.move(b.x + 1, b.y);
    h.up(b.x + 1, b.y);
}

// Stops after 1200 frames even if input is still off, and reports nothing itself.
void CakeTest::waitInput() {
    for (int i = 0; i < 1200 && !h.inputEnabled(); ++i) h.frames(1);
}

void CakeTest::waitReady(const bw::Node* node) {
    for (int i = 0; i < 600 && !ChoreKit::isIdle(node); ++i) h.frames(1);
    EXPECT_TRUE(ChoreKit::isIdle(node)) << "an item that never came to rest";
    waitInput();
}

void CakeTest::flourAndWater(bool waterFirst) {
    advanceTo(t0, 8.7);
    for (int i = 0; i < 2; ++i) {
        // Without waterFirst the first round compares true with false and takes the flour; with
        // it, true with true, and takes the jug. The second round takes the other one.
        bw::Node* tool = (i == 0) != waterFirst ? c->getFlourBag() : c->getWaterJug();
        waitReady(tool);
        carry(tool, under(bw::Vec2(591, 366)));
        EXPECT_EQ(c->getHeldItem(), 0);
    }
}

// Takes two drags of the same spoon, first to its ingredient and then to the mixing bowl, with a
// wait between them until the spoon rests again.
void CakeTest::scoopAndPour(int code) {
    bw::Node* spoon = code == CookingView::kCocoa ? c->getCocoaSpoon() : c->getSugarSpoon();
    waitReady(spoon);
    carry(spoon, code == CookingView::kCocoa ? bw::Vec2(363, 701) : bw::Vec2(865, 637));
    waitReady(spoon);
    carry(spoon, under(bw::Vec2(591, 366)));
}

void CakeTest::secondSet() {
    waitReady(c->getEgg());
    carry(c->getEgg(), under(bw::Vec2(591, 366)));
    scoopAndPour(CookingView::kCocoa);
    waitReady(c->getChipsBox());
    carry(c->getChipsBox(), under(bw::Vec2(591, 366)));
    scoopAndPour(CookingView::kSugar);
}

void CakeTest::blender() {
    waitReady(c->getHandBlender());
    carry(c->getHandBlender(), bw::Vec2(600, 437));
}

void CakeTest::shapeAndPours(int shape) {
    bw::Node* bowl = c->getShapeBowl(shape);
    waitReady(bowl);
    carryAfterGrowth(bowl, under(bw::Vec2(687, 257)));
    EXPECT_EQ(c->getCakeShape(), shape);
    // The same bowl is carried once to each of the four moulds, and must come back to rest before
    // the next pour.
    for (int m = 1; m <= 4; ++m) {
        waitReady(c->getBowlBack());
        carry(c->getBowlBack(), c->getMould(shape, m)->getPosition());
    }
}

void CakeTest::loadOven() {
    // The kitchen scrolls 4.0 s after the fourth pour, in 1.0 s.
    for (int i = 0; i < 600 && c->getKitchenLayer()->getPositionX() > -110 - 1024; ++i) h.frames(1);
    waitInput();
    tapKitchen(bw::Vec2(1640, 330));
    for (int m = 1; m <= 4; ++m) {
        waitReady(c->getFilledMould(m));
        carryAfterGrowth(c->getFilledMould(m), under(bw::Vec2(1640, 337)));
    }
}

void CakeTest::bake() {
    waitReady(c->getOvenSwitch());
    tap(c->getOvenSwitch());
    h.advance(6.6);
}

// Needs a baked mould k; the 2.1 s afterwards let the move to the table play out.
void CakeTest::toTable(int k) {
    waitReady(c->getFilledMould(k));
    carry(c->getFilledMould(k), under(bw::Vec2(1167, 277)));
    h.advance(2.1);
}

void CakeTest::done() {
    waitInput();
    tap(c->getDoneButton());
    h.advance(0.6);
}

// Only the first of the four cakes goes to the table; the other three stay where baking left them.
void CakeTest::toDecorating(int shape) {
    enter();
    flourAndWater();
    secondSet();
    blender();
    shapeAndPours(shape);
    loadOven();
    bake();
    toTable(1);
}

}  // namespace cake_test
