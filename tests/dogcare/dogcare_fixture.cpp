/*
 * Plays the dog care chore through touches sent to the harness, on a dog rig, germs and pictures
 * written to disk beforehand. `run` or `enter` sets `d` and `t0`, and after that each step helper
 * looks its nodes up on the live view, turns their places into screen points and sends down, move
 * and up. The steps build on one another, so each must start where the one before left the tools.
 * With `recorder` set, frames passed through `wait` and `frames` add up and are written as one
 * line before the next touch.
 */
#include "dogcare_fixture.h"

#include <cmath>

#include "app/TransitionRoundFade.h"
#include "engine/file_utils.h"
#include "engine/trace.h"
#include "screens/LevelScreen.h"

namespace dogcare_test {

namespace {

// The slot, bone and animation names must match what the view and the tests look up. A slot
// missing here makes `slotAlpha` in the steps test return -1.
void writeDog() {
    std::vector<bwtest::FixtureSlot> slots = {
        {"body", 300}, {"BOWL", 10}, {"Food", 10}, {"New folder/chest_1", 10}};
    for (const char* hair : {"Hair/Face_Hair", "Hair/Head_Hair", "Hair/Left_Ear_Hair",
                             "Hair/LeftBack_Leg_Hair", "Hair/LeftFront_Leg_Hair", "Hair/Right_Ear_Hair",
                             "Hair/RightBack_Leg_Hair", "Hair/RightFront_Leg_Hair"})
        slots.push_back({hair, 10});
    for (int n = 1; n <= 8; ++n) {
        slots.push_back({bw::formatString("googles/0%d", n), 10});
        slots.push_back({bw::formatString("belt/%d", n), 10});
        slots.push_back({bw::formatString("cap/%d", n), 10});
        slots.push_back({bw::formatString("Dressup/Dress_0%d/Cloth_0%d", n, n), 10});
        // Each dress has six pieces: the one without a suffix and those numbered 2 to 6, so dress
        // 1 gives Cloth_01, then Cloth_01_2 up to Cloth_01_6.
        for (int part = 2; part <= 6; ++part)
            slots.push_back({bw::formatString("Dressup/Dress_0%d/Cloth_0%d_%d", n, n, part), 10});
    }
    bwtest::writeRig("Dog",
                     {{"EBrow_R", -30, 250},
                      {"New folder/leg_1", -60, 40},
                      {"New folder/leg_2", 60, 40},
                      {"New folder/chest_2", 0, 120},
                      {"nose", 0, 220}},
                     slots,
                     {{"Idle", 1.0f},
                      {"Sleepy1", 0.5f},
                      {"Sleepy2", 0.5f},
                      {"Tounge", 0.5f},
                      {"Lookaround", 0.5f},
                      {"Move_Normal", 0.5f},
                      {"Tap", 0.5f},
                      {"Happy", 0.8f},
                      {"Happy_FInal", 0.8f},
                      {"Happy_EB", 0.8f},
                      {"Lookaround_Happy", 0.8f},
                      {"Move_Happy", 0.8f},
                      {"Drink", kDrinkSeconds},
                      {"Eat", kEatSeconds}});
}

}  // namespace

void DogCareTest::SetUp() {
    ChoreTest::SetUp();
    bwtest::writePng("DC_BG.png", 1024, 768, bw::Color4B(220, 200, 160, 255));
    // The hair view's background holds every germ's loop, so a tap on a germ is not a tap outside.
    bwtest::writePng("DC_hair_zoom_BG.png", 1000, 740, bw::Color4B(120, 90, 60, 255));
    bwtest::writePng("DC_dust.png", 200, 60, bw::Color4B(90, 70, 50, 255));
    writeDog();
    for (int k = 1; k <= 5; ++k)
        bwtest::writeSkeleton("germ" + std::to_string(k), 80, {"body"}, {{"Idle", 1.0f}});
}

DogCareView* DogCareTest::enter() {
    h.runScene(LevelScreen::createScene());
    h.advance(0.5);
    // The clock is read before the scene is built, so times measured from `t0` start at the view's
    // initialiser and not at the end of the fade.
    t0 = now();
    bw::Scene* scene = DogCareView::createScene();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, scene));
    d = dynamic_cast<DogCareView*>(scene->getChildren().front());
    return d;
}

DogCareView* DogCareTest::run() {
    t0 = now();
    bw::Scene* scene = DogCareView::createScene();
    h.runScene(scene);
    d = dynamic_cast<DogCareView*>(scene->getChildren().front());
    return d;
}

// `rfind(prefix, 0) == 0` matches at the very start of the name only. The small tolerance keeps a
// sound that falls exactly on `from` from being lost to rounding.
size_t DogCareTest::soundsLike(const std::string& prefix, double from) const {
    size_t n = 0;
    for (const auto& e : h.trace().find("sound"))
        if (e["t"].get<double>() >= from - 1e-5 && e["file"].get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}

bw::Vec2 DogCareTest::onScreen(const bw::Vec2& p) const {
    return d->convertToWorldSpace(p);
}

bw::Vec2 DogCareTest::inLayer(const bw::Node* node) const {
    return d->convertToNodeSpace(world(node));
}

// Time is rounded to whole frames at 60 per second: 0.25 s is 15 frames, 10.3 s is 618.
void DogCareTest::wait(double seconds) {
    const int n = static_cast<int>(std::lround(seconds * 60));
    if (recorder) pendingFrames += n;
    h.frames(n);
}

void DogCareTest::frames(int n) {
    if (recorder) pendingFrames += n;
    h.frames(n);
}

// Joins all frames since the last touch into one line, so 33 frames become "wait 0.5500". It has
// to run before a touch line is added, or the script would have the two in the wrong order.
void DogCareTest::flushWait() {
    if (!recorder || pendingFrames == 0) return;
    recorder->push_back(bw::formatString("wait %.4f", pendingFrames / 60.0));
    pendingFrames = 0;
}

void DogCareTest::down(const bw::Vec2& p, int finger) {
    const bw::Vec2 w = onScreen(p);
    flushWait();
    if (recorder) recorder->push_back(bw::formatString("down %.2f %.2f", w.x, w.y));
    h.down(w.x, w.y, finger);
}

void DogCareTest::move(const bw::Vec2& p, int finger) {
    const bw::Vec2 w = onScreen(p);
    flushWait();
    if (recorder) recorder->push_back(bw::formatString("move %.2f %.2f", w.x, w.y));
    h.move(w.x, w.y, finger);
}

void DogCareTest::up(const bw::Vec2& p, int finger) {
    const bw::Vec2 w = onScreen(p);
    flushWait();
    if (recorder) recorder->push_back(bw::formatString("up %.2f %.2f", w.x, w.y));
    h.up(w.x, w.y, finger);
}

// Returns two frames after the down, one with the finger on the screen and one after it lifts.
// Tests that date an event from the down subtract 2/60 s.
void DogCareTest::tapAt(const bw::Vec2& p, int finger) {
    down(p, finger);
    frames(1);
    up(p, finger);
    frames(1);
}

// Polls one frame at a time, up to 600 frames or 10 s. The assertion ends only this helper, so a
// caller such as `pick` still runs on after a failure.
void DogCareTest::waitForTool(int k) {
    bw::Sprite* tool = d->getTool(k);
    const bw::Vec2 home(185.54f, 156.46f);
    // All three conditions are needed: a tool can stand at its home under an input lock, or pass
    // close to it while an action still moves it.
    auto ready = [&] {
        return h.inputEnabled() && tool->getNumberOfRunningActions() == 0 &&
               tool->getPosition().distance(home) < 0.5f;
    };
    for (int i = 0; i < 600 && !ready(); ++i) frames(1);
    ASSERT_TRUE(ready()) << "tool " << k << " never came in";
}

// Leaves finger 0 down, so the caller has to send the matching `up` after its moves.
void DogCareTest::pick(int k) {
    waitForTool(k);
    down(d->getTool(k)->getPosition());
    frames(1);
    ASSERT_TRUE(d->isHoldingTool());
    ASSERT_EQ(d->getSelectedTool(), k);
}

void DogCareTest::toGermView() {
    pick(DogCareView::kGermComb);
    // The comb hangs left of the finger: the finger beside the head brings the comb onto it.
    move(bw::Vec2(600, 380));
    frames(1);
    up(bw::Vec2(600, 380));
    wait(1.6);
    ASSERT_TRUE(d->isGermViewShown());
}

void DogCareTest::killGerms() {
    wait(1.0);  // the view has grown and the germs crawl
    for (int n = 0; n < 5; ++n) {
        bw::SkeletonAnimation* germ = d->getZoomGerm(n);
        // The germs crawl, so the place is read afresh for each tap, 20 units above the node's own
        // position.
        tapAt(inLayer(germ) + bw::Vec2(0, 20));
        ASSERT_EQ(germ->getScaleX(), 0) << "germ " << n;
    }
    waitForTool(DogCareView::kComb);
}

// At most 8 x 10 = 80 moves, one per frame. Both loops also stop once the comb is let go, which
// the last combing does by itself while the finger is still down.
void DogCareTest::combAll() {
    pick(DogCareView::kComb);
    for (int i = 0; i < 8 && d->isHoldingTool(); ++i)
        for (int k = 0; k < 10 && d->isHoldingTool(); ++k) {
            move(d->getHairPoint(i) + bw::Vec2(k % 2 ? 1.0f : -1.0f, 0));
            frames(1);
        }
    EXPECT_FALSE(d->isHoldingTool());
    up(d->getHairPoint(7));
    waitForTool(DogCareView::kNailCutter);
}

void DogCareTest::cutNails() {
    pick(DogCareView::kNailCutter);
    wait(0.3);  // the zoom
    // The cutter works at a point one tool width to the right of the finger, so each target below
    // has the width taken off its x.
    const float w = d->getTool(DogCareView::kNailCutter)->getContentSize().width;
    for (int paw = 0; paw < 2; ++paw) {
        bw::Vec2 marker = inLayer(d->getSmallNail(paw));
        move(marker - bw::Vec2(w, 0));
        frames(1);
        ASSERT_EQ(d->getPawIndex(), paw);
        wait(0.3);
        for (int l = 0; l < 3; ++l) {
            move(inLayer(d->getMagnifyNail(l)) - bw::Vec2(w, 0));
            frames(1);
            ASSERT_EQ(d->getMagnifyNail(l)->getTag(), 10) << "paw " << paw << " nail " << l;
            // No other nail can be cut while this animation runs, so without the pause the next
            // assertion would fail.
            wait(0.25);  // the cut animation
        }
        wait(2.4);  // the view closes
    }
    up(bw::Vec2(300, 300));
    waitForTool(DogCareView::kSponge);
}

void DogCareTest::cleanFloor() {
    pick(DogCareView::kSponge);
    const bw::Vec2 dust = inLayer(d->getFloorDust());
    // The steps test needs 222 rubs to clear the dust, so 400 leaves room to spare; the sponge
    // leaving the hand ends the loop earlier.
    for (int i = 0; i < 400 && d->isHoldingTool(); ++i) {
        move(dust + bw::Vec2(i % 2 ? 10.0f : -10.0f, 0));
        frames(1);
    }
    EXPECT_EQ(d->getFloorDust()->getOpacity(), 0);
    up(dust);
    waitForTool(DogCareView::kBag1);
}

void DogCareTest::bag(int k, int potty) {
    pick(k);
    move(inLayer(d->getPotty(potty)));
    frames(1);
    ASSERT_EQ(d->getTool(k)->getTag(), 10);
    // The bin needs this time to open before the full bag is carried to it.
    wait(1.2);
    const bw::Vec2 bin = inLayer(d->getDustbin());
    // The bag is accepted above the bin's y and refused below it, hence the 20 units upwards.
    move(bin + bw::Vec2(0, 20));
    frames(1);
    ASSERT_FALSE(d->isHoldingTool());
    up(bin + bw::Vec2(0, 20));
}

void DogCareTest::bags() {
    bag(DogCareView::kBag1, 0);
    bag(DogCareView::kBag2, 1);
    waitForTool(DogCareView::kWaterJug);
}

void DogCareTest::pour(int k) {
    pick(k);
    // Any tool but the jug is taken to the food bowl. The call returns with the pouring still
    // running.
    bw::Sprite* bowl = k == DogCareView::kWaterJug ? d->getWaterBowl() : d->getFoodBowl();
    move(inLayer(bowl));
    frames(1);
    ASSERT_FALSE(d->isHoldingTool());
    up(inLayer(bowl));
}

void DogCareTest::upTo(int tool) {
    run();
    wait(10.3);
    stepsUpTo(tool);
}

// Relies on the tool constants rising in the order of play: each check stops once the wanted tool
// is next. For the sponge, the germs, the combing and the nails are played and the floor is left.
void DogCareTest::stepsUpTo(int tool) {
    if (tool <= DogCareView::kGermComb) return;
    toGermView();
    killGerms();
    if (tool <= DogCareView::kComb) return;
    combAll();
    if (tool <= DogCareView::kNailCutter) return;
    cutNails();
    if (tool <= DogCareView::kSponge) return;
    cleanFloor();
    if (tool <= DogCareView::kBag2) return;
    bags();
    if (tool <= DogCareView::kWaterJug) return;
    pour(DogCareView::kWaterJug);
    waitForTool(DogCareView::kFoodBox);
}

void DogCareTest::toDressUp() {
    stepsUpTo(DogCareView::kFoodBox);
    pour(DogCareView::kFoodBox);
    // With the 2.0 s meal this is 6.2 s: about 2.5 s of pouring, the eating, then 1.5 s for the
    // dress-up view to slide in.
    wait(2.6 + kEatSeconds + 1.6);
    ASSERT_TRUE(d->isDressingUp());
    ASSERT_EQ(d->getDressUpView()->getPosition(), bw::Vec2(0, 0));
    while (!h.inputEnabled()) frames(1);
}

// Categories count from 1 but their icons from 0. Items 0 to 3 are on the first page and 4 to 7 on
// the second; an arrow at full opacity means that its page can still be turned to.
void DogCareTest::tapItem(int c, int j) {
    if (d->getDressCategory() != c) {
        tap(d->getCategoryIcon(c - 1));
        wait(0.55);
    }
    if (j >= 4 && d->getPanelDown()->getOpacity() == 255) {
        tap(d->getPanelDown());
        wait(0.55);
    }
    if (j < 4 && d->getPanelUp()->getOpacity() == 255) {
        tap(d->getPanelUp());
        wait(0.55);
    }
    tap(d->getDressItem(c, j));
}

}  // namespace dogcare_test
