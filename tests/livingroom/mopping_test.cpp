// Mopping: the cloth's and the stick's states, the exact wipe counts, the sweep's latch, and the
// two passes to the table's return.
#include "livingroom_fixture.h"

namespace livingroom_test {
namespace {

class MoppingTest : public LivingroomTest {
  protected:
    /// To the moment the mop stick stands (the vacuum goes out undressed).
    void toMopping() {
        toTheVacuum();
        openVacuum();
        closeVacuum();
        h.advance(12.2);
    }
    /// The mop taken, one move to each point in turn, kept in the hand.
    void mopMoves(const std::vector<bw::Vec2>& points) {
        waitInput();
        down(bw::Vec2(440, 440));
        h.frames(1);
        for (const bw::Vec2& p : points) move(p);
    }
    std::vector<bw::Vec2> wipes(int i, int n) const {
        std::vector<bw::Vec2> v;
        for (int k = 0; k < n; ++k) v.push_back(mopPointFor(i, k));
        return v;
    }
};

TEST_F(MoppingTest, TheClothGoesOnlyWhereItsStateAllows) {
    toMopping();
    struct Step {
        const char* what;
        bw::Vec2 finger;  // where the cloth is dropped
        int clothTag, stickTag;
    };
    const Step steps[] = {
        {"dry cloth on the mop head", {347, 160}, 1, 1},
        {"dry cloth into the water", {84, 311}, 2, 1},
        {"wet cloth into the water", {84, 311}, 2, 1},
        {"wet cloth on the mop head", {347, 160}, 3, 1},
    };
    for (const Step& s : steps) {
        waitInput();
        h.advance(0.1);
        drag(r->getCloth()->getPosition(), s.finger);
        EXPECT_EQ(r->getCloth()->getTag(), s.clothTag) << s.what;
        EXPECT_EQ(r->getMopStick()->getTag(), s.stickTag) << s.what;
        h.advance(0.6);
    }
    EXPECT_FLOAT_EQ(r->getMopHead()->getScale(), 1);
    EXPECT_EQ(r->getCloth()->getScale(), 0);
    EXPECT_EQ(sounds("Mop dip in water.mp3"), 1u);
    // A mop taken before the cloth is on it would not have moved; now it takes the finger.
    mopMoves({bw::Vec2(600, 300)});
    expectAt(r->getMopStick(), bw::Vec2(600, 300));
}

TEST_F(MoppingTest, ExactlyTwentyFiveWipesThenTwelve) {
    toMopping();
    clothToWater();
    h.advance(2.6);
    clothToMop();
    mopMoves(wipes(1, 24));
    EXPECT_EQ(r->getPuddle(1)->getOpacity(), 240);
    EXPECT_EQ(r->getPuddleCount(), 0);
    move(mopPointFor(1, 24));
    EXPECT_EQ(r->getPuddle(1)->getOpacity(), 255);
    EXPECT_EQ(r->getPuddleCount(), 1);
    move(mopPointFor(1, 25));  // a finished puddle is no longer touched
    EXPECT_EQ(r->getPuddle(1)->getOpacity(), 255);
    EXPECT_EQ(r->getTrashArrow(1)->getScale(), 0);
    // The sweep starts at most once per 0.63 s; the voice comes 1.2 s after the first wipe.
    EXPECT_EQ(sounds("Mop sweep.mp3"), 1u);
    EXPECT_TRUE(r->isSweepLatched());
    // Let go mid-pass: the last sweep is cut by its id; no ghost mop (a puddle is done).
    up(mopPointFor(1));
    const auto stops = h.trace().find("sound_stop", {{"file", "Mop sweep.mp3"}, {"reason", "game"}});
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_FALSE(r->getGhostStick()->isVisible());
    EXPECT_EQ(r->getGhostStick()->getNumberOfRunningActions(), 0u);
    h.advance(1.3);
    EXPECT_FALSE(r->isSweepLatched());
    EXPECT_EQ(sounds("Clean it well.mp3"), 1u);
    std::vector<bw::Vec2> rest = wipes(2, 25);
    for (const bw::Vec2& p : wipes(3, 25)) rest.push_back(p);
    mopMoves(rest);
    EXPECT_EQ(sounds("Mop sweep.mp3"), 2u);
    EXPECT_EQ(r->getMopStick()->getTag(), 2);
    EXPECT_EQ(r->getCloth()->getTag(), 4);
    EXPECT_EQ(r->getPuddleCount(), 0);
    up(mopPointFor(3));

    h.advance(1.1);
    squeezeTwice();
    EXPECT_EQ(r->getCloth()->getTag(), 5);
    EXPECT_EQ(r->getCloth()->getOpacity(), 253);
    EXPECT_EQ(sounds("Mop Squeeze.mp3"), 2u);
    h.advance(0.6);
    clothToMop();
    EXPECT_EQ(r->getMopStick()->getTag(), 3);
    mopMoves(wipes(2, 11));
    EXPECT_NEAR(r->getPuddle(2)->getScale(), 0.23f, 1e-5);
    move(mopPointFor(2, 11));
    EXPECT_EQ(r->getPuddle(2)->getScale(), 0);
    EXPECT_EQ(r->getPuddleCount(), 1);
    std::vector<bw::Vec2> last = wipes(1, 12);
    for (const bw::Vec2& p : wipes(3, 12)) last.push_back(p);
    for (const bw::Vec2& p : last) move(p);
    EXPECT_EQ(r->getStepNumber(), 4);
    EXPECT_EQ(sounds("Clean it well.mp3"), 1u) << "the second pass has no such voice";
    EXPECT_EQ(sounds("You did it,The floor look so Good.mp3"), 1u);
    up(mopPointFor(3));
    h.advance(1.1);
    EXPECT_GT(r->getMopStick()->getPositionX(), 1024 + 110) << "out to the right";
    EXPECT_NEAR(r->getBucketBack()->getPositionX(), 86 - 300, 1e-3);
}

TEST_F(MoppingTest, OneMoveWorksOnTwoPuddles) {
    writePng("ph8_Broom.png", 700, 300,
             bw::Color4B(120, 120, 120, 255));  // a mop head as wide as two puddles
    toMopping();
    clothToWater();
    h.advance(2.6);
    clothToMop();
    mopMoves({bw::Vec2(500, 150)});
    EXPECT_EQ(r->getPuddle(1)->getOpacity(), 10);
    EXPECT_EQ(r->getPuddle(2)->getOpacity(), 10);
    EXPECT_EQ(r->getPuddle(3)->getOpacity(), 0);
}

TEST_F(MoppingTest, LettingGoBeforeAnyPuddleIsDoneBringsTheGhostMopBack) {
    toMopping();
    clothToWater();
    h.advance(2.6);
    clothToMop();
    mopMoves(wipes(1, 3));
    EXPECT_FALSE(r->getGhostStick()->isVisible());
    up(mopPointFor(1));
    EXPECT_GT(r->getGhostStick()->getNumberOfRunningActions(), 0u);
    h.advance(0.6);
    expectAt(r->getMopStick(), bw::Vec2(449, 455));
    EXPECT_EQ(r->getPuddle(1)->getOpacity(), 30) << "the progress stays";
    EXPECT_GT(r->getMopStick()->getNumberOfRunningActions(), 0u) << "it wiggles again";
}

}  // namespace
}  // namespace livingroom_test
