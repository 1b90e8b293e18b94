#include "livingroom_fixture.h"

#include "app/SceneReplacement.h"
#include "app/TransitionRoundFade.h"
#include "engine/random.h"
#include "paint/BoardOpener.h"
#include "paint/PaintViewParent.h"
#include "screens/LevelScreen.h"

namespace livingroom_test {

// ---- the test board -----------------------------------------------------------------------------

TestBoard* TestBoard::create() {
    auto* b = new TestBoard();
    return bw::autoreleased(b, b->init());
}

// The picture is written before its path is handed over, and the board stays a child of the room
// for 0.5 s after PaintDone returns. If the parent is no PaintViewParent, the assertion returns
// early and the board is never removed.
void TestBoard::close(const bw::Color4B& colour, bool write) {
    const std::string name = write ? "CaptureImg.png" : "NeverWritten.png";
    if (write) writePng(name, 16, 16, colour);
    auto* parent = dynamic_cast<PaintViewParent*>(getParent());
    ASSERT_NE(parent, nullptr);
    parent->SetPaintPhoto(bw::FileUtils::instance().getWritablePath() + name);
    parent->PaintDone();
    runAction(bw::Sequence::create(bw::DelayTime::create(0.5f), bw::RemoveSelf::create()));
}

// ---- the fixture --------------------------------------------------------------------------------

void LivingroomTest::SetUp() {
    ChoreTest::SetUp();
    openBoardsAs<TestBoard>();
    // A panel tall enough that its items and arrows lie on screen: its origin is (20, 22).
    writePng("phase8_Main_panel.png", 250, 720, bw::Color4B(90, 60, 30, 255));
}

// Seeding comes after the level screen is created, so random draws made there cannot shift the
// room's sequence. Seed 0 leaves the random source as it is.
Phase8_Livingroom* LivingroomTest::enter(uint32_t seed) {
    h.runScene(LevelScreen::createScene());
    if (seed) bw::Random::seed(seed);
    bw::Scene* scene = Phase8_Livingroom::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    r = dynamic_cast<Phase8_Livingroom*>(scene->getChildren().front());
    return r;
}

Phase8_Livingroom* LivingroomTest::ready(uint32_t seed) {
    enter(seed);
    h.advance(8.1);
    return r;
}

void LivingroomTest::drag(const bw::Vec2& from, const bw::Vec2& to) {
    down(from);
    h.frames(1);
    move(to);
    h.frames(1);
    up(to);
}

bw::Vec2 LivingroomTest::panelPoint(const bw::Vec2& local) const {
    return r->convertToNodeSpace(r->getVacuumPanel()->convertToWorldSpace(local));
}

// A failed assertion leaves only this helper, not the step that called it, so the caller still
// sends its touches.
void LivingroomTest::waitInput() {
    for (int i = 0; i < 900 && !h.inputEnabled(); ++i) h.frames(1);
    ASSERT_TRUE(h.inputEnabled());
}

// ---- the steps ----------------------------------------------------------------------------------

void LivingroomTest::toTheVacuum() {
    ready();
    binAll();
    bagIn();
    tableToSofa();
}

void LivingroomTest::binAll() {
    for (int i = 1; i <= 9; ++i) {
        waitInput();
        drag(r->getTrashHome(i), bw::Vec2(120, 380));
        h.advance(0.05);
    }
    ASSERT_EQ(r->getTrashCount(), 9);
}

void LivingroomTest::bagIn() {
    h.advance(2.0);
    waitInput();
    drag(bw::Vec2(144, 270), bw::Vec2(880, 350));
    ASSERT_EQ(r->getStepNumber(), 2);
}

void LivingroomTest::tableToSofa() {
    h.advance(1.6);
    waitInput();
    drag(bw::Vec2(527, 238), bw::Vec2(350, 437));
    ASSERT_EQ(r->getStepNumber(), 3);
}

void LivingroomTest::openVacuum() {
    h.advance(1.6);
    waitInput();
    tap(bw::Vec2(183, 171));
    ASSERT_TRUE(r->isVacuumLayerOpen());
    h.advance(1.1);
}

void LivingroomTest::closeVacuum() {
    waitInput();
    tap(bw::Vec2(968, 665));
    ASSERT_FALSE(r->isVacuumLayerOpen());
}

// Odd and even k land 2 points apart, so repeated wipes of one puddle are real moves: for a puddle
// at (300, 200), k = 0 gives (270, 199) and k = 1 gives (270, 201).
bw::Vec2 LivingroomTest::mopPointFor(int i, int k) const {
    const bw::Vec2 q = r->getPuddle(i)->getPosition();
    return bw::Vec2(q.x - 30, q.y + (k % 2 ? 1.0f : -1.0f));
}

// One finger stays down for the whole pass, and no frame runs between wipes. The release is at
// puddle 3 even when `which` omits it.
void LivingroomTest::mop(int wipes, std::initializer_list<int> which) {
    waitInput();
    down(bw::Vec2(440, 440));
    h.frames(1);
    for (int i : which)
        for (int k = 0; k < wipes; ++k) move(mopPointFor(i, k));
    h.frames(1);
    up(mopPointFor(3));
}

void LivingroomTest::clothToWater() {
    waitInput();
    drag(bw::Vec2(89, 354), bw::Vec2(84, 311));
}

void LivingroomTest::clothToMop() {
    waitInput();
    drag(r->getCloth()->getPosition(), bw::Vec2(347, 160));
    h.advance(0.3);  // the mop head grows in 0.2 s
}

void LivingroomTest::squeezeTwice() {
    for (int k = 0; k < 2; ++k) {
        waitInput();
        tap(r->getCloth()->getPosition());
    }
}

void LivingroomTest::mopping() {
    h.advance(12.2);
    clothToWater();
    h.advance(2.6);
    clothToMop();
    mop(25);
    h.advance(1.1);
    squeezeTwice();
    h.advance(0.6);
    clothToMop();
    mop(12);
    ASSERT_EQ(r->getStepNumber(), 4);
}

void LivingroomTest::tableBack() {
    h.advance(1.1);
    waitInput();
    drag(bw::Vec2(345, 405), bw::Vec2(524, 284));
}

}  // namespace livingroom_test
