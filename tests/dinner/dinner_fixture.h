#pragma once
// What the dinner tests share: the globals as launch leaves them, small fixtures in the writable
// folder (the dog and the character as skeletons with known animation lengths, silent sounds of
// known lengths), a test board in place of decoration board 1, and a player that does each step
// of the chore the way a child would (taps and drags at the nodes' places on screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "chores/dinner/DinnerView.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"
#include "test_board.h"

namespace dinner_test {

using bwtest::kSlack;
using bwtest::writePng;
using bwtest::writeSkeleton;
using bwtest::writeWav;

/// Stands in for decoration board 1.
using bwtest::TestBoard;

/// The four colours the test board paints, plate by plate.
extern const bw::Color4B kPlateColours[4];

class DinnerTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// From a level screen through the round fade into the dinner; returns the layer.
    DinnerView* enter();
    /// The dinner as the first scene, without a transition (the 7.0 s lock holds).
    DinnerView* run();

    /// Down on `item`, one move that brings the held item (drawn 50 above the finger) onto
    /// `target`, up there.
    void carry(const bw::Node* item, const bw::Node* target, int finger = 0);
    /// The same without the up: the finger stays down over the target.
    void hold(const bw::Node* item, const bw::Node* target, int finger = 0);
    /// Waits (at most 5 s) until the node runs no action and stands on screen, as a child waits
    /// for an item to come in.
    void waitReady(const bw::Node* node);
    /// A step's placement: waits for the item, carries it onto the target, and expects it placed.
    void put(const bw::Node* item, const bw::Node* target);

    // The steps, each from where the previous one left the chore, with the waits a child needs.
    void chairs();
    void cloth(int design = 0);  // 0: closed with the arrow without choosing
    void candles();
    void bowls();
    /// Plate n (the n-th placed) of design `design` on place `place`, decorated in kPlateColours[n-1].
    void plate(int design, int place, int n);
    void plates();
    void spoons();
    void glasses();
    /// Pours 1 to 3; the fourth is left to the test.
    void threePours();
    /// Everything up to the plate step, the plate panel in.
    void toPlates();
    /// Everything up to the juice step.
    void toJuice();
    TestBoard* board() const;

    DinnerView* d = nullptr;
};

}  // namespace dinner_test
