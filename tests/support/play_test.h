#pragma once
// The fixture of a test that plays a screen through the harness: the clock, the trace read back
// (a time, a count), and touches where a node or a point of a layer shows on screen. ChoreTest
// adds the start every chore's tests make: the globals as launch leaves them on the wide layout,
// the first character as a small skeleton.
//
//     class DinnerTest : public bwtest::ChoreTest {
//         void SetUp() override {
//             ChoreTest::SetUp();
//             openBoardsAs<bwtest::TestBoard>();
//         }
//     };
//     TEST_F(DinnerTest, TheGreetingComesAfterOneSecond) {
//         const double t0 = now();
//         h.advance(1.1);
//         EXPECT_NEAR(soundAt("Hello.mp3") - t0, 1.0, bwtest::kSlack);
//     }
#include <gtest/gtest.h>

#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "harness.h"
#include "paint/BoardOpener.h"

namespace bwtest {

/// One frame and a half: the slack of a time read from the trace.
constexpr double kSlack = 1.5 / 60;

class PlayTest : public ::testing::Test {
  protected:
    /// The globals as launch leaves them, with the wide layout (I5_Width 110) and the first
    /// character; scenes replaced as the game replaces them.
    static void startAsLaunched();

    /// The test clock's time.
    double now() const;
    /// Advances to `t` seconds after `origin`.
    void advanceTo(double origin, double t) { h.advance(origin + t - now()); }
    /// Time of the first event of the kind at or after `from` whose fields include `match`; -1
    /// when there is none.
    double timeOf(const std::string& ev, const bw::TraceFields& match, double from = 0) const;
    double soundAt(const std::string& file, double from = 0) const {
        return timeOf("sound", {{"file", file}}, from);
    }
    size_t sounds(const std::string& file) const { return h.trace().count("sound", {{"file", file}}); }
    size_t logs(const std::string& text) const { return h.trace().count("log", {{"text", text}}); }

    /// Where a node stands on screen (design units); a node without a parent, at its position.
    static bw::Vec2 world(const bw::Node* node);
    /// A tap where the node stands.
    void tapNode(const bw::Node* node, int finger = 0);
    /// A point of `layer` (its children's space) on screen.
    static bw::Vec2 screen(const bw::Node* layer, const bw::Vec2& p) { return layer->convertToWorldSpace(p); }
    /// Touches at a point of `layer`, where it shows on screen.
    void down(const bw::Node* layer, const bw::Vec2& p, int finger = 0) {
        touch(&Harness::down, layer, p, finger);
    }
    void move(const bw::Node* layer, const bw::Vec2& p, int finger = 0) {
        touch(&Harness::move, layer, p, finger);
    }
    void up(const bw::Node* layer, const bw::Vec2& p, int finger = 0) {
        touch(&Harness::up, layer, p, finger);
    }
    void tap(const bw::Node* layer, const bw::Vec2& p, int finger = 0) {
        touch(&Harness::tap, layer, p, finger);
    }

    Harness h;

  private:
    using Touch = void (bwhost::Player::*)(float x, float y, int id);
    void touch(Touch what, const bw::Node* layer, const bw::Vec2& p, int finger);
};

class ChoreTest : public PlayTest {
  protected:
    /// startAsLaunched(), and the character "Boy_1" as a skeleton of 100 with the animations the
    /// chores play (0.5 s each).
    void SetUp() override;
    /// The decoration boards are the game's own again.
    void TearDown() override;
    /// Until the test ends, the chores open `Board::create()` in place of a decoration board.
    template <class Board>
    static void openBoardsAs() {
        BoardOpener::setFactory([](BoardOpener::Board) -> bw::Node* { return Board::create(); });
    }
};

}  // namespace bwtest
