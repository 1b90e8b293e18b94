// Spraying and wiping: several spots in one move, a release in between, 24 rubs a spot, a patch
// shared by two spots, the rub sound's interval and its cut, and both finishing timelines.
#include "fridge_fixture.h"

namespace fridge_test {
namespace {

TEST_F(FridgeTest, OneMoveSpraysEverySpotUnderTheAreaAndAReleaseKeepsTheCount) {
    // Written before run(), over the 20 x 20 picture from SetUp. The wider area reaches 64 each
    // way from its centre, enough to cover spots 9 and 10, which lie 32 across and 14 up or down
    // from the point aimed at.
    writePng("fire.png", 64, 64, bw::Color4B(255, 120, 0, 255));  // an area of 128 x 128
    run();
    openDoor();
    sortAll();
    h.advance(2.0);
    const auto& c = f->cleaning();
    downOn(c.spray_bottle);
    h.frames(1);
    EXPECT_EQ(c.spray_grabbed, 1);
    EXPECT_FLOAT_EQ(c.spray_bottle->getRotation(), 30);
    EXPECT_TRUE(c.stain_arrows[1]->isVisible()) << "the arrows bob";
    // Between spots 9 and 10, (836, 327) and (772, 299).
    moveTo(bw::Vec2(804 - 80, 313 - 100));
    // Tag 2 marks a sprayed spot. The total is read from the tags instead of being fixed at 2,
    // since the area may take in neighbours of spots 9 and 10 too; the counter and the number of
    // sounds must then agree with it.
    int sprayed = 0;
    for (int i = 1; i <= 12; ++i) sprayed += c.spray_stains[i]->getTag() == 2;
    EXPECT_GE(sprayed, 2);
    EXPECT_EQ(c.spray_count, sprayed);
    EXPECT_EQ(sounds("Spray.mp3"), static_cast<size_t>(sprayed));
    EXPECT_EQ(c.spray_stains[9]->getTag(), 2);
    EXPECT_EQ(c.spray_stains[10]->getTag(), 2);
    EXPECT_EQ(c.stain_arrows[9]->getScale(), 0);
    // One unit to the right gives a fresh move with the same spots still under the area.
    moveTo(bw::Vec2(804 - 80 + 1, 313 - 100));
    EXPECT_EQ(c.spray_count, sprayed) << "a sprayed spot is never sprayed again";
    h.advance(0.2);
    EXPECT_EQ(c.spray_stains[9]->getOpacity(), 255);

    upAt(bw::Vec2(100, 100));
    EXPECT_EQ(c.spray_grabbed, 0);
    EXPECT_EQ(c.spray_bottle->getRotation(), 0);
    EXPECT_FALSE(c.stain_arrows[1]->isVisible());
    // The bobbing has moved the arrow, so the release must put it back at its resting place, 40
    // above the spot while spraying. In the wiping stage that place is 20 above.
    EXPECT_EQ(c.stain_arrows[1]->getPosition(), c.spray_stains[1]->getPosition() + bw::Vec2(0, 40));
    h.advance(0.5);
    EXPECT_EQ(c.spray_bottle->getPosition(), bw::Vec2(324, 265));
    EXPECT_EQ(c.spray_count, sprayed);
}

TEST_F(FridgeTest, TheBottleCannotBeTakenAgainOnceItHasSprayedTwelveTimes) {
    run();
    openDoor();
    sortAll();
    sprayAll();
    const auto& c = f->cleaning();
    // The bottle waits 0.5 s under the finger before it leaves: the child takes it and lets go.
    downOn(c.spray_bottle);
    h.frames(1);
    moveTo(bw::Vec2(500, 400));
    upAt(bw::Vec2(500, 400));
    // An ordinary release sends the bottle back to (324, 265). After the twelfth spray it must end
    // at x -300 instead, so this release may not cancel or replace its departure.
    h.advance(1.5);
    EXPECT_EQ(c.spray_bottle->getPosition(), bw::Vec2(-300, 265)) << "the bottle has left";
    // The sponge on the rack takes the finger and the wiping starts.
    bw::Sprite* spot1 = c.spray_stains[1];
    downOn(c.sponge);
    h.frames(1);
    moveTo(spot1->getPosition() - bw::Vec2(0, 60));
    EXPECT_EQ(c.sponge->getPosition(), spot1->getPosition());
    // One rub takes 10 from the opacity: 255 becomes 245.
    EXPECT_EQ(spot1->getOpacity(), 245);
    upAt(bw::Vec2(300, 300));
}

TEST_F(FridgeTest, TwentyFourRubsCleanASpotAndAPatchOfTwoSpotsFadesForBoth) {
    // Three seconds is long enough for the rub sound to be still playing when the release at the
    // end has to cut it.
    writeWav("Sponge rub.mp3", 3.0);
    run();
    openDoor();
    sortAll();
    sprayAll();
    const auto& c = f->cleaning();
    h.advance(1.5);
    downOn(c.sponge);
    h.frames(1);
    ASSERT_EQ(c.sponge_grabbed, 1);

    // Spot 1 fades patch 2 alone; 23 rubs leave 25.
    bw::Sprite* spot1 = c.spray_stains[1];
    const bw::Vec2 at1 = spot1->getPosition() - bw::Vec2(0, 60);
    for (int n = 0; n < 23; ++n) moveTo(at1 + bw::Vec2(static_cast<float>(n % 2), 0));
    // 255 - 23 x 10 = 25. The next rub would leave 15, but the spot is finished there: it goes
    // straight to 0 and is counted.
    EXPECT_EQ(spot1->getOpacity(), 25);
    EXPECT_EQ(c.dirt_patches[2]->getOpacity(), 25);
    EXPECT_EQ(c.dirt_count, 0);
    EXPECT_EQ(sounds("Sponge rub.mp3"), 1u) << "once per 0.85 s however fast the rubs come";
    moveTo(at1);
    EXPECT_EQ(spot1->getOpacity(), 0);
    EXPECT_EQ(c.dirt_count, 1);
    EXPECT_EQ(logs("dirt_count=1"), 1u);
    EXPECT_FALSE(c.dirt_patches[2]->isVisible());
    EXPECT_EQ(c.stain_arrows[1]->getScale(), 0);
    moveTo(at1 + bw::Vec2(1, 0));
    EXPECT_EQ(c.dirt_count, 1) << "a clean spot is not rubbed";

    // Spots 7 and 8 lie within one rub and share patch 7.
    h.advance(0.9);
    bw::Sprite* spot7 = c.spray_stains[7];
    bw::Sprite* spot8 = c.spray_stains[8];
    const bw::Vec2 at7 = spot7->getPosition() - bw::Vec2(0, 60);
    for (int n = 0; n < 12; ++n) moveTo(at7 + bw::Vec2(static_cast<float>(n % 2), 0));
    // The 0.9 s pause outlasts the 0.85 s interval, so the first of these rubs starts the sound a
    // second time and the other eleven stay silent.
    EXPECT_EQ(sounds("Sponge rub.mp3"), 2u);
    EXPECT_EQ(spot7->getOpacity(), 135);
    EXPECT_EQ(spot8->getOpacity(), 135);
    // Each rub fades the patch once for each of the two spots: 255 - 12 x 2 x 10 = 15, while the
    // spots themselves stand at 255 - 120 = 135. The thirteenth rub would take it to -5, hence the
    // check for a floor at 0.
    EXPECT_EQ(c.dirt_patches[7]->getOpacity(), 15);
    moveTo(at7);
    EXPECT_EQ(c.dirt_patches[7]->getOpacity(), 0) << "never below 0";
    EXPECT_TRUE(c.dirt_patches[7]->isVisible());
    // With the 12 and the 1 before, these 11 make 24 rubs, which finish both spots in the same
    // move. The patch has been at opacity 0 since the thirteenth, but it is hidden only now that
    // its spots are clean.
    for (int n = 0; n < 11; ++n) moveTo(at7 + bw::Vec2(static_cast<float>(n % 2), 0));
    EXPECT_EQ(c.dirt_count, 3) << "one rub cleaned both";
    EXPECT_FALSE(c.dirt_patches[7]->isVisible());

    // The release cuts the rub sound at once and sends the sponge to its rack.
    const unsigned id = h.trace().find("sound", {{"file", "Sponge rub.mp3"}}).back()["id"].get<unsigned>();
    upAt(bw::Vec2(100, 100));
    // The id comes from the latest start of the rub sound, so the stop has to name that very
    // playback.
    EXPECT_EQ(h.trace().count("sound_stop", {{"id", id}}), 1u);
    EXPECT_EQ(c.sponge_grabbed, 0);
    EXPECT_EQ(c.stain_arrows[2]->getPosition(), c.spray_stains[2]->getPosition() + bw::Vec2(0, 20));
}

TEST_F(FridgeTest, TheEndsOfSprayingAndWipingAndTheStartOfRestocking) {
    run();
    openDoor();
    sortAll();
    sprayAll();
    const auto& c = f->cleaning();
    const double t0 = soundAt("Great Job.mp3");
    ASSERT_GT(t0, 0);
    EXPECT_EQ(c.spray_count, 12);
    EXPECT_TRUE(h.inputEnabled()) << "spraying ends without a lock";
    // sprayAll() has already used up some time since t0, so the wait is worked out from the clock
    // to end at t0 + 1.2. The later waits measured from t1 work the same way.
    h.advance(t0 + 1.2 - now());
    EXPECT_NEAR(soundAt("Let's Scrub it well.mp3") - t0, 1.0, kSlack);
    EXPECT_NEAR(soundAt("PARTICLE 1.mp3", t0) - t0, 0.5, kSlack);
    EXPECT_EQ(c.spray_bottle->getPosition(), bw::Vec2(-300, 265));
    EXPECT_EQ(c.sponge->getPosition(), bw::Vec2(324, 265));
    EXPECT_FLOAT_EQ(c.stain_arrows[5]->getScale(), 0.65f) << "ready for the sponge";

    wipeAll();
    const double t1 = soundAt("Wow the fridge look so clean.mp3");
    ASSERT_GT(t1, 0);
    // This wait and the 0.1 s after it bracket the end of the lock at t1 + 1.0. wipeAll() has
    // already lifted the finger, yet the sponge still counts as held until the lock ends.
    h.advance(t1 + 0.95 - now());
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(c.sponge_grabbed, 1);
    h.advance(0.1);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_EQ(c.sponge_grabbed, 0);
    const auto& r = f->restocking();
    EXPECT_EQ(r.fresh_silhouettes[4]->getOpacity(), 255);
    h.advance(t1 + 2.05 - now());
    EXPECT_EQ(h.trace().count("sound", {{"file", "PARTICLE 1.mp3"}}), 2u) << "one burst for each end";
    EXPECT_NEAR(soundAt("pop up sound.mp3") - t1, 2.0, kSlack);
    EXPECT_EQ(r.bag_back->getPosition(), bw::Vec2(350, 215));
    EXPECT_FLOAT_EQ(r.fresh_foods[3]->getScale(), 1.0f);
    h.advance(0.5);
    EXPECT_NEAR(soundAt("Let's arrange the items back.mp3") - t1, 2.5, kSlack);
}

}  // namespace
}  // namespace fridge_test
