/*
 * Plays the dinner chore through touches, so that a test can start at any stage of it. Either
 * enter or run must come first, since both set `d`, which the other steps read. Each stage drags
 * or taps the items of one panel and then lets time pass until the next panel is in, so the stages
 * work only in the chore's own order. Every drag made through put waits first for its item to come
 * to rest on the screen and for input to be open.
 */
#include "dinner_fixture.h"

#include <cmath>
#include <cstdint>

#include "app/SceneProtocol.h"
#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"
#include "screens/LevelScreen.h"

namespace dinner_test {

// One colour for each plate in the order they are painted, so that a test can tell the plates
// apart; plate n uses entry n - 1.
const bw::Color4B kPlateColours[4] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

// ---- the fixture --------------------------------------------------------------------------------

void DinnerTest::SetUp() {
    ChoreTest::SetUp();
    // Makes the paint board open as a TestBoard, the type that board() looks for and that plate()
    // closes with a colour of its choice.
    openBoardsAs<TestBoard>();
    // The files have to be there before enter or run builds the view.
    writeSkeleton("Dog", 100, {"body", "belt_1"},
                  {{"Idle", 1.0f},
                   {"Sleepy1", 0.5f},
                   {"Sleepy2", 0.5f},
                   {"Lookaround", 0.5f},
                   {"Tounge", 0.5f},
                   {"Idle_EB", 0.5f},
                   {"Tap", 0.8f}});
    // Panels as wide as the children they hold, so a tap on a child lies on the panel.
    writePng("dinner_view_Panel.png", 200, 700, bw::Color4B(90, 60, 30, 255));
    writePng("dinner_view_small_panel.png", 150, 500, bw::Color4B(90, 60, 30, 255));
}

// Comes in from the level screen, through a transition of 1 s; the 1.1 s carry the scene past its
// end. Use run where the way in does not matter.
DinnerView* DinnerTest::enter() {
    h.runScene(LevelScreen::createScene());
    bw::Scene* scene = DinnerView::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    h.advance(1.1);
    EXPECT_EQ(h.scene(), scene);
    d = dynamic_cast<DinnerView*>(scene->getChildren().front());
    return d;
}

DinnerView* DinnerTest::run() {
    bw::Scene* scene = DinnerView::createScene();
    h.runScene(scene);
    d = dynamic_cast<DinnerView*>(scene->getChildren().front());
    return d;
}

// Leaves the finger down, so that a test can look at the held item. The finger stops 50 below the
// target's centre, and carry lets go at that same offset.
void DinnerTest::hold(const bw::Node* item, const bw::Node* target, int finger) {
    const bw::Vec2 a = world(item);
    const bw::Vec2 b = world(target);
    h.down(a.x, a.y, finger);
    h.frames(1);
    h.move(b.x, b.y - 50, finger);
}

void DinnerTest::carry(const bw::Node* item, const bw::Node* target, int finger) {
    hold(item, target, finger);
    const bw::Vec2 b = world(target);
    h.frames(1);
    h.up(b.x, b.y - 50, finger);
}

// Resting means no running action and a position within the 1024 x 768 screen: an item still
// parked outside has no action either. After 300 frames the wait gives up and the test fails.
void DinnerTest::waitReady(const bw::Node* node) {
    auto ready = [&] {
        const bw::Vec2 p = world(node);
        return node->getNumberOfRunningActions() == 0 && p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768;
    };
    for (int i = 0; i < 300 && !ready(); ++i) h.frames(1);
    EXPECT_TRUE(ready()) << "an item that never came in";
    while (!h.inputEnabled()) h.frames(1);
}

void DinnerTest::put(const bw::Node* item, const bw::Node* target) {
    waitReady(item);
    carry(item, target);
    EXPECT_EQ(d->getHeldItem(), DinnerView::kNothing) << "placed";
}

// Null when no popup is open or when the open one is not a TestBoard.
TestBoard* DinnerTest::board() const {
    return dynamic_cast<TestBoard*>(d->getChildByTag(POPUP_TAG));
}

void DinnerTest::chairs() {
    while (!h.inputEnabled()) h.frames(1);
    for (int k = 1; k <= 4; ++k) {
        tapNode(d->getChair(k));
        h.frames(1);
    }
    h.advance(1.2);  // the cloth thumb is in
}

// Design 0 closes the panel without choosing. Designs above 5 are on the next page, so the panel
// is turned once before the tap.
void DinnerTest::cloth(int design) {
    put(d->getClothThumb(), d->getTableCloth());
    waitReady(d->getClothPanel());
    if (design > 5) {
        tapNode(d->getPanelDown());
        h.frames(1);
    }
    if (design > 0) {
        tapNode(d->getClothDesign(design));
        h.advance(0.6);
    }
    tapNode(d->getPanelClose());
    h.advance(0.1);
}

void DinnerTest::candles() {
    put(d->getCandle(1), d->getCandlePlace(1));
    put(d->getCandle(2), d->getCandlePlace(2));
}

void DinnerTest::bowls() {
    put(d->getBowl(1), d->getBowlPlace(1));
    put(d->getBowl(2), d->getBowlPlace(2));
}

// Puts thumb `design` on place `place`; `n`, from 1 to 4, only picks the colour with which the
// board is closed.
void DinnerTest::plate(int design, int place, int n) {
    waitReady(d->getPlatePanel());
    put(d->getPlateThumb(design), d->getPlatePlace(place));
    h.advance(1.6);  // the board has opened and grown
    TestBoard* b = board();
    // A failed ASSERT leaves only this function, so a caller such as plates() still goes on with
    // its next plate.
    ASSERT_NE(b, nullptr);
    b->close(kPlateColours[n - 1]);
    h.advance(0.6);  // the board is gone
}

void DinnerTest::plates() {
    for (int n = 1; n <= 4; ++n) plate(n, n, n);
    h.advance(2.2);  // the spoon panel is in
}

void DinnerTest::spoons() {
    waitReady(d->getSpoonPanel());
    for (int j = 1; j <= 4; ++j) put(d->getSpoonThumb(j), d->getSpoonPlace(j));
    h.advance(3.2);  // the glass panel is in, between its two voices
}

void DinnerTest::glasses() {
    waitReady(d->getGlassPanel());
    for (int j = 1; j <= 4; ++j) put(d->getGlassThumb(j), d->getGlassPlace(j));
    h.advance(1.2);  // the juice panel is in
}

// Fills glasses 1 to 3 and leaves the fourth, so that a test can make the last pour itself.
void DinnerTest::threePours() {
    waitReady(d->getJuicePanel());
    for (int j = 1; j <= 3; ++j) put(d->getJuiceThumb(j), d->getGlass(j));
}

// The order is fixed: each step waits for items that come in only once the step before it is done.
void DinnerTest::toPlates() {
    chairs();
    cloth();
    candles();
    bowls();
    waitReady(d->getPlatePanel());
}

void DinnerTest::toJuice() {
    toPlates();
    plates();
    spoons();
    glasses();
}

}  // namespace dinner_test
