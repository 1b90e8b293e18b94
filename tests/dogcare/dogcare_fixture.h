#pragma once
// What the dog care tests share: the globals as launch leaves them, fixtures in the writable
// folder (a 1024 x 768 room, a dog skeleton with the named bones, hair, dress-up, bowl and food
// slots and known animation lengths, five germ skeletons, the character, a hair view that holds
// its germs), and a player that does each step of the chore as a child would, at the nodes'
// places on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "chores/dogcare/DogCareView.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"

namespace dogcare_test {

using bwtest::kSlack;

/// Lengths of the dog's one-shots in the fixture.
constexpr float kDrinkSeconds = 2.0f;
constexpr float kEatSeconds = 2.0f;

class DogCareTest : public bwtest::ChoreTest {
  protected:
    void SetUp() override;

    /// From a level screen through the round fade into the chore; returns the layer (t0 = the
    /// initialiser's time).
    DogCareView* enter();
    /// The chore as the first scene, without a transition.
    DogCareView* run();

    /// Sounds whose file starts with `prefix` from `from` on.
    size_t soundsLike(const std::string& prefix, double from = 0) const;

    /// A point of the chore layer on screen (design units).
    bw::Vec2 onScreen(const bw::Vec2& layerPoint) const;
    /// A node's position in the chore layer's space.
    bw::Vec2 inLayer(const bw::Node* node) const;
    void down(const bw::Vec2& layerPoint, int finger = 0);
    void move(const bw::Vec2& layerPoint, int finger = 0);
    void up(const bw::Vec2& layerPoint, int finger = 0);
    void tapAt(const bw::Vec2& layerPoint, int finger = 0);
    void tap(const bw::Node* node) { tapAt(inLayer(node)); }
    /// Waits (at most 10 s) until input is on and the tool stands at its home, still.
    void waitForTool(int k);
    /// Takes tool k at its home (the finger stays down).
    void pick(int k);

    // The steps, each from where the previous one left the chore, with the waits a child needs.
    /// From the start to the germ view open (the germ comb carried to the head).
    void toGermView();
    /// The five germs tapped; waits for the comb to come in.
    void killGerms();
    /// The eight hair points combed ten times each.
    void combAll();
    /// Both paws' three nails; waits for the sponge.
    void cutNails();
    /// The floor rubbed clean; waits for bag 1.
    void cleanFloor();
    /// One bag: a potty into it, then into the bin.
    void bag(int k, int potty);
    /// Both bags; waits for the jug.
    void bags();
    /// The jug or the food box poured; `finishTo` waits until the puppy is done.
    void pour(int k);
    /// The chore from its start (run) to where `tool` is the next to take, waiting for it.
    void upTo(int tool);
    /// The same from the first tool in place.
    void stepsUpTo(int tool);
    /// Everything up to the dress-up panel in place.
    void toDressUp();
    /// Taps item j (0..7) of category c (1..4), switching to the category first.
    void tapItem(int c, int j);

    /// Waits as a child does; with a recorder on, the waits and touches are written down as
    /// script commands (how the walk-through script was made).
    void wait(double seconds);
    void frames(int n);
    void flushWait();

    DogCareView* d = nullptr;
    double t0 = 0;
    std::vector<std::string>* recorder = nullptr;
    int pendingFrames = 0;
};

}  // namespace dogcare_test
