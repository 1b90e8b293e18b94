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
#include "test_board.h"

namespace fridge_test {

using bwtest::writePng;
using bwtest::writeSkeleton;
using bwtest::writeWav;

/// Stands in for decoration board 2: a layer that, when closed, writes a solid card of its colour
/// as "TovrinCardIMG.png", hands it back to its parent and removes itself 0.5 s later.
using bwtest::TestBoard;

/// One frame and a half: the slack of a time read from the trace.
constexpr double kSlack = 1.5 / 60;

class FridgeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The fridge as the first scene, the back key registered (1.1 s).
    Phase4_FridgeView* run();
    /// A seed whose first draw picks the food layout `layout` (1..3), set on the source.
    static void seedForLayout(int layout);

    double now() const;
    double timeOf(const std::string& ev, const bw::TraceFields& match, double from = 0) const;
    double soundAt(const std::string& file, double from = 0) const {
        return timeOf("sound", {{"file", file}}, from);
    }
    size_t sounds(const std::string& file) const { return h.trace().count("sound", {{"file", file}}); }
    size_t logs(const std::string& text) const { return h.trace().count("log", {{"text", text}}); }

    /// A point of the fridge layer on screen.
    bw::Vec2 screen(const bw::Vec2& layerPoint) const;
    /// Where a node stands on screen.
    static bw::Vec2 world(const bw::Node* node);
    void downAt(const bw::Vec2& layerPoint, int finger = 0);
    void moveTo(const bw::Vec2& layerPoint, int finger = 0);
    void upAt(const bw::Vec2& layerPoint, int finger = 0);
    void tapAt(const bw::Vec2& layerPoint, int finger = 0);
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
    /// Everything up to the open letter layer.
    void toLetters();
    TestBoard* board() const;
    /// The letter layer's point (its children's space, the layer's scale not applied) on screen.
    bw::Vec2 letterPoint(const bw::Node* node) const { return screen(node->getPosition()); }

    bwtest::Harness h;
    Phase4_FridgeView* f = nullptr;
};

}  // namespace fridge_test
