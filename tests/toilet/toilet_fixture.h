#pragma once
// What the toilet tests share: the globals as launch leaves them (wide layout, I5_Width 110, the
// first character), small fixtures in the writable folder (a 20 x 20 "fire.png" for the tools'
// working area, germ skeletons of a known size, the character), and a player that does each step
// of the chore the way a child would, by touches at the nodes' places on screen.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"

namespace toilet_test {

using bwtest::kSlack;

class ToiletTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// From a level screen through the round fade into the toilet, input on once the fade ends.
    Phase6_ToiletView* enter();

    std::string runningName() const;

    /// Where a point of the chore layer, or a node, stands on screen (design units).
    bw::Vec2 screen(const bw::Vec2& layerPoint) const;
    void tap(const bw::Node* node, const bw::Vec2& offset = bw::Vec2(0, 0));
    /// Waits (at most 5 s) until input is on and the node stands on screen.
    void waitOnScreen(const bw::Node* node);
    /// Finger down on `node`, a move to the layer point `to`, and (with `lift`) up there.
    void dragTo(const bw::Node* node, const bw::Vec2& to, bool lift = true,
                const bw::Vec2& grabOffset = {0, 0});
    /// `n` move events around the layer point `at`, one frame apart, the finger already down.
    void rub(const bw::Vec2& at, int n);

    // The steps, each from where the previous one left the chore.
    void dropRoll();
    void chooseColourAndClose(int colour);  // 0: the close button without a colour
    void scrubWithBrush();
    void killFiveGerms();
    void wipeSpots();
    void plunge();
    void freshen(int scent);  // 0: done without a scent
    void mopFloor();
    void binBags();
    /// Every step up to the given one (1..10) done; the next step's tool is coming in.
    void playUpTo(int step);

    Phase6_ToiletView* t = nullptr;
};

}  // namespace toilet_test
