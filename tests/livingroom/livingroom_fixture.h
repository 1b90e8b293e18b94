#pragma once
// What the living-room tests share: the globals as launch leaves them, the character as a small
// skeleton, a vacuum panel picture large enough to put the panel's items on screen, a test board
// in place of decoration board 1, and a player that does each step of the chore the way a child
// would (taps and drags at the nodes' places, in the room's own design points).
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"

namespace livingroom_test {

using bwtest::kSlack;
using bwtest::writePng;
using bwtest::writeSkeleton;
using bwtest::writeWav;

/// Stands in for decoration board 1: when closed, writes a solid picture of its colour as
/// "CaptureImg.png", hands it back to its parent and removes itself 0.5 s later.
class TestBoard : public bw::Layer {
  public:
    static TestBoard* create();
    std::string getClassName() const override { return "TestBoard"; }
    /// The board's done button; `write` false hands back a path to a file it never wrote.
    void close(const bw::Color4B& colour, bool write = true);
};

/// The node stands at the room point (within the rounding of a touch carried through the squeeze).
inline void expectAt(const bw::Node* node, const bw::Vec2& p) {
    EXPECT_NEAR(node->getPositionX(), p.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), p.y, 1e-3);
}

class LivingroomTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// From a level screen through the round fade into the room (the initialiser runs now);
    /// returns the layer. A seed other than 0 seeds the random source just before the room.
    Phase8_Livingroom* enter(uint32_t seed = 0);
    /// enter(), then waits until the room answers touches and the bag stands (8.1 s).
    Phase8_Livingroom* ready(uint32_t seed = 0);

    // Touches at the room's design points.
    bw::Vec2 screen(const bw::Vec2& roomPoint) const { return PlayTest::screen(r, roomPoint); }
    void down(const bw::Vec2& p, int finger = 0) { PlayTest::down(r, p, finger); }
    void move(const bw::Vec2& p, int finger = 0) { PlayTest::move(r, p, finger); }
    void up(const bw::Vec2& p, int finger = 0) { PlayTest::up(r, p, finger); }
    void tap(const bw::Vec2& p, int finger = 0) { PlayTest::tap(r, p, finger); }
    /// Down at `from`, one move to `to`, up there.
    void drag(const bw::Vec2& from, const bw::Vec2& to);
    /// A point of the vacuum panel (its own space) in the room's points.
    bw::Vec2 panelPoint(const bw::Vec2& local) const;
    /// Waits until input is on again (at most 15 s).
    void waitInput();

    // The steps, each from where the previous one left the room, with the waits a child needs.
    /// ready(), then the trash, the bag and the table onto the sofa: the vacuum comes in.
    void toTheVacuum();
    void binAll();
    void bagIn();
    void tableToSofa();
    void openVacuum();
    void closeVacuum();
    /// The mop taken and `wipes` moves over each puddle whose number is in `which` (1..3), then
    /// let go (unless the pass ends first).
    void mop(int wipes, std::initializer_list<int> which = {1, 2, 3});
    void clothToWater();
    void clothToMop();
    void squeezeTwice();
    void mopping();
    void tableBack();

    /// Where the test mop head, which hangs to the right of the finger, wipes puddle i from.
    bw::Vec2 mopPointFor(int i, int k = 0) const;

    Phase8_Livingroom* r = nullptr;
};

}  // namespace livingroom_test
