#pragma once
// What the cake tests share: the globals as launch leaves them, small fixtures in the writable
// folder (the character, a decoration panel and a cake picture with a dark outline, silent sounds
// of known lengths), and a player that does each step of the chore the way a child would: taps and
// drags at the nodes' places on screen, with the waits a child needs.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "chores/cake/CookingView.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"

namespace cake_test {

using bwtest::kSlack;
using bwtest::writePng;
using bwtest::writeWav;

/// The cake picture: kCakeW x kCakeH, light inside a dark border of kBorder pixels.
constexpr int kCakeW = 120, kCakeH = 100, kBorder = 10;

class CakeTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// From a level screen through the round fade into the cake; returns the layer.
    CookingView* enter();

    /// Where a point of the kitchen, or the centre of a node's box, stands on screen.
    bw::Vec2 screenOfKitchen(const bw::Vec2& k) const;
    static bw::Vec2 screenOf(const bw::Node* node);
    void tap(const bw::Node* node, int finger = 0);
    void tapKitchen(const bw::Vec2& k);
    /// Down on `item`, one move that puts the finger at kitchen point `finger`, up there.
    void carry(const bw::Node* item, const bw::Vec2& finger);
    /// The same for an item that grows for 0.2 s when taken: the drop waits for the growth, so the
    /// finger stays 0.25 s, moves once more and lifts.
    void carryAfterGrowth(const bw::Node* item, const bw::Vec2& finger);
    /// The same without the up.
    void hold(const bw::Node* item, const bw::Vec2& finger, int id = 0);
    /// The finger for a tool (drawn 50 above it) to land on the point.
    static bw::Vec2 under(const bw::Vec2& k) { return k - bw::Vec2(0, 50); }
    /// Waits (at most 10 s) until the node runs no action and input is on.
    void waitReady(const bw::Node* node);
    /// Waits for input to come back.
    void waitInput();

    // The steps, each from where the previous one left the chore.
    void flourAndWater(bool waterFirst = false);
    void scoopAndPour(int code);
    void secondSet();
    void blender();
    /// Chooses the shape and pours all four moulds.
    void shapeAndPours(int shape);
    void loadOven();
    void bake();
    /// Carries cake k to the decoration table and waits for the layer to open.
    void toTable(int k);
    void done();
    /// Everything up to the decoration table with cake 1 open.
    void toDecorating(int shape = 1);

    CookingView* c = nullptr;
    /// When the cake scene started running (enter()).
    double t0 = 0;
};

}  // namespace cake_test
