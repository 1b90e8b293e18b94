/*
 * Plays the fridge chore for the tests by sending touches and letting time pass until the next
 * thing can be handled. run() has to come first, since it sets the view that the steps read
 * positions and state from. Each step starts where the one before it ended, so they cannot be
 * reordered; toClosedDoor() and toLetters() chain them to reach a late state. A step checks little
 * itself, so a touch that misses shows up in the expectations of the calling test.
 */
#include "fridge_fixture.h"

#include "app/ChoreKit.h"
#include "app/SceneProtocol.h"
#include "app/SceneReplacement.h"
#include "engine/random.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"

namespace fridge_test {

// ---- the fixture --------------------------------------------------------------------------------

void FridgeTest::SetUp() {
    ChoreTest::SetUp();
    openBoardsAs<TestBoard>();
    writePng("fire.png", 20, 20, bw::Color4B(255, 120, 0, 255));
}

Phase4_FridgeView* FridgeTest::run() {
    bw::Scene* scene = Phase4_FridgeView::createScene();
    h.runScene(scene);
    f = dynamic_cast<Phase4_FridgeView*>(scene->getChildren().front());
    h.advance(1.1);
    return f;
}

void FridgeTest::seedForLayout(int layout) {
    // Tries seeds from 1 upwards until the first draw, modulo 3 plus 1, gives the layout. The
    // trial draw uses up that number, so the source is seeded again before returning. A layout
    // outside 1 to 3 would never match.
    for (uint32_t s = 1;; ++s) {
        bw::Random::seed(s);
        if (static_cast<int>(bw::Random::next() % 3) + 1 == layout) {
            bw::Random::seed(s);
            return;
        }
    }
}

void FridgeTest::downOn(const bw::Node* node, int finger) {
    const bw::Vec2 s = world(node);
    h.down(s.x, s.y, finger);
}

void FridgeTest::waitInput() {
    // Gives up after 600 frames without reporting it, so a lock that never ends shows only in what
    // follows.
    for (int i = 0; i < 600 && !h.inputEnabled(); ++i) h.frames(1);
}

void FridgeTest::openDoor() {
    tapAt(bw::Vec2(1050, 290));
    h.advance(7.6);
}

void FridgeTest::sortFood(int i) {
    bw::Sprite* food = f->sorting().foods[static_cast<size_t>(i)];
    // Tag 2 sends the food to the right bin, any other tag to the left one.
    const bool right = food->getTag() == 2;
    const bw::Vec2 bin = right ? bw::Vec2(435, 235) : bw::Vec2(227, 230);
    waitInput();
    downOn(food);
    h.frames(1);
    moveTo(bin);
    h.frames(1);
    upAt(bin);
    h.frames(1);
}

void FridgeTest::sortAll() {
    for (int i = 1; i <= 10; ++i) sortFood(i);
}

void FridgeTest::sprayAll() {
    h.advance(2.0);  // the bottle has come in
    downOn(f->cleaning().spray_bottle);
    h.frames(1);
    for (int i = 1; i <= 12; ++i) {
        const bw::Vec2 spot = f->cleaning().spray_stains[static_cast<size_t>(i)]->getPosition();
        // The spray area stands 80 right of and 100 above the finger.
        moveTo(spot - bw::Vec2(80, 100));
        h.frames(1);
    }
    upAt(bw::Vec2(300, 300));
    h.frames(1);
}

void FridgeTest::wipeAll() {
    h.advance(1.5);  // the sponge has come in
    downOn(f->cleaning().sponge);
    h.frames(1);
    for (int i = 1; i <= 12; ++i) {
        bw::Sprite* spot = f->cleaning().spray_stains[static_cast<size_t>(i)];
        // The sponge stands 60 above the finger, its area on the sponge.
        const bw::Vec2 at = spot->getPosition() - bw::Vec2(0, 60);
        // A spot needs 24 rubs, so 30 is only a stop for one that never fades. A spot already
        // cleaned along with its neighbour is below 20 and is skipped. The finger shifts by one
        // unit in turn so that each move is a new one.
        for (int n = 0; n < 30 && spot->getOpacity() >= 20; ++n) {
            moveTo(at + bw::Vec2(static_cast<float>(n % 2), 0));
            h.frames(1);
        }
    }
    upAt(bw::Vec2(300, 300));
    h.frames(1);
}

void FridgeTest::restockAll() {
    h.advance(2.5);  // the first food has popped
    for (int n = 0; n < 10; ++n) {
        const auto& r = f->restocking();
        // Looked up afresh in each round, because the index moves on as foods are put back.
        const int k = r.fresh_order[static_cast<size_t>(r.fresh_index)];
        bw::Sprite* food = r.fresh_foods[static_cast<size_t>(k)];
        waitInput();
        for (int i = 0; i < 120 && !ChoreKit::isIdle(food); ++i) h.frames(1);
        downOn(food);
        h.frames(1);
        // The food floats 90 above the finger.
        moveTo(r.fresh_targets[static_cast<size_t>(k)] - bw::Vec2(0, 90));
        h.frames(1);
        upAt(bw::Vec2(300, 300));
        h.advance(1.1);
    }
}

void FridgeTest::closeDoor() {
    waitInput();
    const bw::Rect box = f->door().door_open->getBoundingBox();
    tapAt(bw::Vec2(box.getMidX(), box.getMidY()));
    h.advance(1.5);
}

void FridgeTest::hangPaper() {
    waitInput();
    downOn(f->paper().draw_paper);
    h.frames(1);
    // Far enough right for the door to take the paper during the move; at x 760 it would still be
    // held.
    moveTo(bw::Vec2(866, 404));
    h.frames(1);
    upAt(bw::Vec2(866, 404));
    h.advance(1.6);
}

void FridgeTest::finishBoard(const bw::Color4B& colour) {
    TestBoard* b = board();
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_NE(b, nullptr);
    b->close(colour);
    h.advance(0.6);
}

void FridgeTest::openLetters() {
    h.advance(1.5);  // the button has come in
    downOn(f->letters().abc_button);
    h.frames(1);
    moveTo(bw::Vec2(756, 404));
    h.frames(1);
    upAt(bw::Vec2(756, 404));
    h.advance(0.6);
}

void FridgeTest::toClosedDoor() {
    openDoor();
    sortAll();
    sprayAll();
    wipeAll();
    restockAll();
    closeDoor();
}

void FridgeTest::toLetters() {
    toClosedDoor();
    hangPaper();
    finishBoard(bw::Color4B(255, 0, 0, 255));
    openLetters();
}

TestBoard* FridgeTest::board() const {
    // Null when no child has the tag or it is not a TestBoard, which the tests read as no board
    // being open.
    return dynamic_cast<TestBoard*>(f->getChildByTag(POPUP_TAG));
}

}  // namespace fridge_test
