#include "ironing_fixture.h"

#include "app/SceneProtocol.h"
#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"
#include "screens/LevelScreen.h"

namespace ironing_test {

// ---- the test board -----------------------------------------------------------------------------

TestBoard* TestBoard::create() {
    auto* b = new TestBoard();
    return bw::autoreleased(b, b->init());
}

// The picture is written before the path is handed over, so the parent can load it at once. The
// board stays a child for another 0.5 s, which leaves time for `handBackAgain` to be called on it.
void TestBoard::close() {
    bwtest::writePng("CaptureImg.png", 40, 30, bw::Color4B(0, 128, 255, 255));
    path = bw::FileUtils::instance().getWritablePath() + "CaptureImg.png";
    handBackAgain();
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::RemoveSelf::create()));
}

void TestBoard::handBackAgain() {
    auto* parent = dynamic_cast<PaintViewParent*>(getParent());
    // A failed assertion returns from this function only, so the null parent is not used but the
    // calling test goes on.
    ASSERT_NE(parent, nullptr);
    parent->SetPaintPhoto(path);
    parent->PaintDone();
}

// ---- the fixture --------------------------------------------------------------------------------

void IroningTest::SetUp() {
    ChoreTest::SetUp();
    openBoardsAs<TestBoard>();
    bwtest::writePng("fire.png", 20, 20, bw::Color4B(255, 0, 0, 255));
    bwtest::writeWav("Iron on Cloth.mp3", 10.0);
}

// The view is read from `scene`, not from the running scene, which is the fade at this point. The
// one frame lets the replacement begin, so a test that times from the start subtracts 1/60 s.
Phase5_Ironview_1* IroningTest::enterView1() {
    h.runScene(LevelScreen::createScene());
    bw::Scene* scene = Phase5_Ironview_1::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    h.frames(1);
    v1 = dynamic_cast<Phase5_Ironview_1*>(scene->getChildren().front());
    return v1;
}

Phase5_Ironview_1* IroningTest::readyView1() {
    bw::Scene* scene = Phase5_Ironview_1::createScene();
    h.runScene(scene);
    v1 = dynamic_cast<Phase5_Ironview_1*>(scene->getChildren().front());
    h.advance(8.1);
    return v1;
}

Phase5_Ironview_2* IroningTest::readyView2() {
    bw::Scene* scene = Phase5_Ironview_2::createScene();
    h.runScene(scene);
    v2 = dynamic_cast<Phase5_Ironview_2*>(scene->getChildren().front());
    h.advance(2.6);
    return v2;
}

Phase5_Ironview_3* IroningTest::readyView3() {
    bw::Scene* scene = Phase5_Ironview_3::createScene();
    h.runScene(scene);
    v3 = dynamic_cast<Phase5_Ironview_3*>(scene->getChildren().front());
    h.advance(3.7);
    return v3;
}

// Only direct children that are particle systems count; other nodes on the layer are skipped.
std::vector<bw::Vec2> IroningTest::bursts(const bw::Node* rewardLayer) {
    std::vector<bw::Vec2> at;
    for (bw::Node* n : rewardLayer->getChildren())
        if (dynamic_cast<bw::ParticleSystem*>(n)) at.push_back(n->getPosition());
    return at;
}

// ---- view 1 -------------------------------------------------------------------------------------

void IroningTest::landCloth(int i) {
    // The finger goes to the home of cloth i, but where clothes overlap the view gives the higher
    // number: with cloth 2 still in the basket, `landCloth(1)` lands cloth 2. Tests that need all
    // four therefore go from 4 down to 1.
    down(v1, v1->getClothHome(i));
    h.frames(1);
    move(v1, bw::Vec2(756, 314));
    h.frames(1);
    up(v1, bw::Vec2(756, 314));
    h.frames(1);
}

void IroningTest::grabIron(int finger) {
    down(v1, v1->getIron()->getPosition(), finger);
    h.frames(1);
}

void IroningTest::ironMoves(int n, int finger) {
    // Two spots 10 apart over the board, whose sole (80 to the left) lies on the ironing zone.
    for (int k = 0; k < n; ++k) {
        move(v1, bw::Vec2(k % 2 ? 860.0f : 850.0f, 325), finger);
        h.frames(1);
    }
}

void IroningTest::iron(int n) {
    grabIron();
    ironMoves(n);
    up(v1, bw::Vec2(850, 325));
    h.frames(1);
}

void IroningTest::ironCloth(int i) {
    landCloth(i);
    grabIron();
    // The first move only brings the sole along, so 117 moves make the 116 strokes that finish a
    // cloth.
    ironMoves(117);
    up(v1, bw::Vec2(850, 325));
    // Finishing a cloth locks input for about a second; this wait outlasts it, so the next cloth
    // can be picked up directly.
    h.advance(1.1);
}

// ---- view 2 -------------------------------------------------------------------------------------

void IroningTest::tapZone(int k) {
    tap(v2, v2->getFoldZone(k)->getPosition());
    h.frames(1);
}

void IroningTest::foldShirt() {
    for (int k = 1; k <= 4; ++k) {
        tapZone(k);
        // The wait also follows the fourth zone, so the tap on the shirt is heard. No wait follows
        // that last tap, so callers advance the clock themselves.
        h.advance(0.55);
    }
    tap(v2, v2->currentShirt()->getPosition());
    h.frames(1);
}

// ---- view 3 -------------------------------------------------------------------------------------

bw::Vec2 IroningTest::shelfPoint(bool lower) {
    return lower ? bw::Vec2(387, 220) : bw::Vec2(392, 428);
}

// Waits for running actions as well as for input, since a pair still moving would leave the
// position read for the touch out of date.
void IroningTest::putPair() {
    while (!h.inputEnabled() || v3->currentPair()->getNumberOfRunningActions() != 0) h.frames(1);
    // The shelf is chosen once, before the drop can change the current pair: tag 4 goes to (387,
    // 220), tag 5 to (392, 428).
    const bool lower = v3->currentPair()->getTag() < 5;
    down(v3, v3->currentPair()->getPosition());
    h.frames(1);
    move(v3, shelfPoint(lower));
    h.frames(1);
    up(v3, shelfPoint(lower));
    h.frames(1);
}

// Gives null before view 3 has been entered, while no popup is open, or when the popup is not a
// `TestBoard`.
TestBoard* IroningTest::board() const {
    return dynamic_cast<TestBoard*>(v3 ? v3->getChildByTag(POPUP_TAG) : nullptr);
}

}  // namespace ironing_test
