#pragma once
// What the ironing tests share: the globals as launch leaves them, small fixtures in the writable
// folder (a 20 x 20 "fire.png", so the iron's sole is 120 x 120 and the fold zones 170 wide; a long
// ironing sound; the character's skeleton), a test board in place of decoration board 1, and a
// player that touches the views' nodes where they stand on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"

namespace ironing_test {

using bwtest::kSlack;
/// Stands in for decoration board 1: when closed it writes a solid picture as "CaptureImg.png",
/// hands it back to its parent and removes itself 0.5 s later.
class TestBoard : public bw::Layer {
  public:
    static TestBoard* create();
    std::string getClassName() const override { return "TestBoard"; }
    /// The board's done button.
    void close();
    /// Hands back a second time, as a faulty board would.
    void handBackAgain();

    std::string path;
};

class IroningTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// From a level screen through the round fade into view 1 (input on after the fade's 1.0 s).
    Phase5_Ironview_1* enterView1();
    /// View 1 as the first scene, 8.1 s on: its touch listener registered, input on.
    Phase5_Ironview_1* readyView1();
    /// View 2 as the first scene, 2.6 s on: input on, the first shirt in the middle.
    Phase5_Ironview_2* readyView2();
    /// View 3 as the first scene, 3.7 s on: input on, the first pair waiting.
    Phase5_Ironview_3* readyView3();

    /// Where the reward layer's bursts stand, in the order they came.
    static std::vector<bw::Vec2> bursts(const bw::Node* rewardLayer);

    // ---- view 1 ----
    /// Picks cloth i from the basket and moves it into the board's square, where it lands.
    void landCloth(int i);
    /// Down on the iron at its rest.
    void grabIron(int finger = 0);
    /// `n` moves of the held iron over the board, one a frame, each of them a stroke once the sole
    /// has come along (the first move after a grab only brings it).
    void ironMoves(int n, int finger = 0);
    /// Grab, `n` moves, release.
    void iron(int n);
    /// A cloth landed and ironed to the end, with the waits a child needs.
    void ironCloth(int i);

    // ---- view 2 ----
    /// Taps fold zone k at its centre.
    void tapZone(int k);
    /// The four zones in turn and the shirt, each after the last tap's lock.
    void foldShirt();

    // ---- view 3 ----
    /// The shelf's drop point for a pair: the lower shelf for 1 to 4, the upper for 5 and 6.
    static bw::Vec2 shelfPoint(bool lower);
    /// Waits for the current pair, drags it onto its shelf and lets go.
    void putPair();
    TestBoard* board() const;

    Phase5_Ironview_1* v1 = nullptr;
    Phase5_Ironview_2* v2 = nullptr;
    Phase5_Ironview_3* v3 = nullptr;
};

}  // namespace ironing_test
