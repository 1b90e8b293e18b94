#pragma once
// What the fridge tests share: the globals as launch leaves them, small fixtures in the writable
// folder (a 20 x 20 "fire.png", the character as a skeleton), a test board in place of decoration
// board 2, and a player that does each step of the chore the way a child would, with touches at
// the nodes' places on screen.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "chores/fridge/Phase4_FridgeView.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"
#include "test_board.h"

namespace fridge_test {

using bwtest::kSlack;
using bwtest::writePng;
using bwtest::writeSkeleton;
using bwtest::writeWav;

/// Stands in for decoration board 2: a layer that, when closed, writes a solid card of its colour
/// as "TovrinCardIMG.png", hands it back to its parent and removes itself 0.5 s later.
using bwtest::TestBoard;

class FridgeTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// The fridge as the first scene, the back key registered (1.1 s).
    Phase4_FridgeView* run();
    /// A seed whose first draw picks the food layout `layout` (1..3), set on the source.
    static void seedForLayout(int layout);

    /// A point of the fridge layer on screen.
    bw::Vec2 screen(const bw::Vec2& layerPoint) const { return PlayTest::screen(f, layerPoint); }
    void downAt(const bw::Vec2& layerPoint, int finger = 0) { down(f, layerPoint, finger); }
    void moveTo(const bw::Vec2& layerPoint, int finger = 0) { move(f, layerPoint, finger); }
    void upAt(const bw::Vec2& layerPoint, int finger = 0) { up(f, layerPoint, finger); }
    void tapAt(const bw::Vec2& layerPoint, int finger = 0) { tap(f, layerPoint, finger); }
    /// Down on the node where it stands.
    void downOn(const bw::Node* node, int finger = 0);
    /// Waits until input is on again.
    void waitInput();

    // The steps, each from where the previous one left the chore.
    void openDoor();  // the handle tapped, the greeting waited out
    /// Food i carried into its bin in one move (finger in the bin's rectangle), then lifted.
    void sortFood(int i);
    void sortAll();
    void sprayAll();
    void wipeAll();
    void restockAll();
    void closeDoor();
    void hangPaper();  // up to the open board
    void finishBoard(const bw::Color4B& colour);
    void openLetters();
    /// The chore up to the door closed again, the paper to hang next.
    void toClosedDoor();
    /// Everything up to the open letter layer.
    void toLetters();
    TestBoard* board() const;
    /// The letter layer's point (its children's space, the layer's scale not applied) on screen.
    bw::Vec2 letterPoint(const bw::Node* node) const { return screen(node->getPosition()); }

    Phase4_FridgeView* f = nullptr;
};

}  // namespace fridge_test
