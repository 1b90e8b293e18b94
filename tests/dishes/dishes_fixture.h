#pragma once
// What the dish washing tests share: the globals as launch leaves them, small fixtures (the
// character as a skeleton, a rub area large enough to cover a dish), a test board in place of
// decoration board 2, and a player that does each step of the two views as a child would: drags
// and taps at the nodes' places on screen, the finger where the drop is decided.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"
#include "test_board.h"

namespace dishes_test {

using bwtest::kSlack;
using bwtest::TestBoard;
using bwtest::writePng;
using bwtest::writeSkeleton;
using bwtest::writeWav;

// Finger points, in the view layer's space, inside the drop rectangles.
const bw::Vec2 kDrain(635, 255);
const bw::Vec2 kSoapTarget(635, 273);
const bw::Vec2 kSink(624, 319);
const bw::Vec2 kRinse(645, 281);
const bw::Vec2 kHandOver(942, 478);  // the area shifted by I5_Width
const bw::Vec2 kRack(421, 384);
const bw::Vec2 kGlassTable(789, 465);
const bw::Vec2 kWall(409, 656);

class DishesTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// From a level screen through the round fade into view 1; t0 is its initialiser's time.
    Phase2_DishCleaning_1* enter();
    /// The same, returning as the fade begins (v1 unset).
    void startFade();
    /// View 1 as the first scene, without a transition.
    Phase2_DishCleaning_1* run();
    /// View 2, as the first scene or in place of the running one.
    Phase2_DishCleaning_2* runView2();
    /// The running scene's layer as view 2 (null when it is not).
    Phase2_DishCleaning_2* view2() const;

    void advanceTo(double t) { h.advance(t0 + t - now()); }
    const std::string& runningName() const;

    /// Down on the node, one move to the layer point `to` (the finger point decides the drop).
    void hold(const bw::Node* node, const bw::Node* layer, const bw::Vec2& to, int finger = 0);
    /// The same, and up there.
    void drag(const bw::Node* node, const bw::Node* layer, const bw::Vec2& to, int finger = 0);
    /// Waits until input is on.
    void waitInput();

    // View 1's steps, each from where the previous one left it, with the waits a child needs.
    void toPlug();    // 8.1 s into the view
    void plugIn();    // and the bottle has come in
    void soapIn();    // and the taps answer
    void waterOn();   // tap 1; the dishes are back home
    void dishesIn();  // all four, 0.5 s apart; the first dish of the order waits at the scrub place
    /// The sponge taken up (the zoom over; unless `takeSponge` is false, when the finger holds it
    /// already) and `rubs` moves over the current dish's dirt, one a frame; the finger stays down.
    void rub(int rubs, bool takeSponge = true);
    /// 23 rubs and the finger up; the sponge home.
    void scrubClean();
    /// The clean dish under the water and into the hand.
    void rinseAndHandOver();
    /// Scrub, rinse and hand over every dish; ends at the fourth hand-over.
    void washAll();
    /// From the start to the first dish waiting at the scrub place.
    void toScrubbing();
    /// From the start to the fourth hand-over.
    void wholeView1();

    // View 2's steps.
    /// Waits until input is on and the item in play has come in.
    void waitItem();
    /// The item in play onto its own place (or the other one), finger up.
    void place(bool rightPlace = true);
    void placeAll();
    /// The paper onto the wall and the board grown open.
    void hangPaper();

    Phase2_DishCleaning_1* v1 = nullptr;
    double t0 = 0;
};

}  // namespace dishes_test
