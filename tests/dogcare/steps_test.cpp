// The dog care played step by step as a child plays it: the opening, the germ comb and the germ
// view, combing, nails, the floor, the bags, water and food, the dress-up and the popup.
#include "app/SceneProtocol.h"
#include "app/SkeletonSprite.h"
#include "app/Toolkit.h"
#include "dogcare_fixture.h"
#include "engine/audio_engine.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace dogcare_test {
namespace {

// Reads the name of the latest scene entry in the trace, so at least one scene must have started.
std::string runningName(const bwtest::Harness& h) {
    return h.trace().find("scene").back()["name"].get<std::string>();
}

// A missing slot gives -1, so a wrong name cannot pass for a hidden slot with alpha 0.
float slotAlpha(DogCareView* d, const std::string& slot) {
    bw::Slot* s = d->getDog()->findSlot(slot);
    return s ? s->color.a : -1;
}

// ---- opening ------------------------------------------------------------------------------------

TEST_F(DogCareTest, OpeningVoiceLockBackKeyAndTheFirstTool) {
    run();
    EXPECT_EQ(Runningview, 3);
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : DogCareView"}}), 1u);
    // The two scales cancel out: 0.8 x 1.25 = 1.
    EXPECT_FLOAT_EQ(d->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(d->getRoomBg()->getScaleX(), 1.25f);
    EXPECT_EQ(d->getRoomBase()->getOpacity(), 0);
    EXPECT_EQ(d->getTool(DogCareView::kGermComb)->getLocalZOrder(), 15);
    EXPECT_EQ(d->getCharacter()->getFile().find("Boy_1.json") != std::string::npos, true);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(d->getGermHolder(k)->getOpacity(), 0) << k;
    // The fixture's rig has to contain every bone the germs are tied to; a missing one would leave
    // this line in the log.
    EXPECT_EQ(logs("Argument must be non-NULL, Can not find Bone"), 0u) << "every germ rides on its bone";

    // The checks come in pairs just before and just after a change: 1.9 s and 2.1 s enclose the
    // start of the lock at 2.0 s, and 10.1 s and 10.3 s its end at 10.2 s.
    advanceTo(t0, 1.9);
    EXPECT_NEAR(soundAt("The Puppy needs your Help.mp3", t0) - t0, 1.0, kSlack);
    EXPECT_TRUE(h.inputEnabled());
    advanceTo(t0, 2.1);
    EXPECT_FALSE(h.inputEnabled()) << "the greeting's lock from 2.0 s";
    advanceTo(t0, 5.0);
    h.key(6);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "the lock blocks the back key";
    advanceTo(t0, 10.1);
    EXPECT_FALSE(h.inputEnabled()) << "the germ comb's slide keeps it to 10.2 s";
    EXPECT_EQ(soundsLike("Tool Entry & Exit"), 1u);
    advanceTo(t0, 10.3);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_LT(d->getTool(DogCareView::kGermComb)->getPosition().distance(bw::Vec2(185.54f, 156.46f)), 0.01f);
    // Hidden hands and arrows are parked at (100000, 100000), so any other position means that the
    // hint is showing.
    EXPECT_NE(d->getHintHand(0)->getPosition(), bw::Vec2(100000, 100000)) << "hint 1 from 10.0 s";
    h.key(6);
    // The key only queues the new scene; the transition is visible as the next scene before
    // another frame runs.
    EXPECT_EQ(bw::Director::getInstance()->getNextScene()->getClassName(), "TransitionRoundFade");
    h.advance(1.2);
    EXPECT_EQ(runningName(h), "LevelScreen");
}

TEST_F(DogCareTest, TheCharacterFollowsRandCharAndAnUnsetOneCountsAsTheFirst) {
    struct Case {
        int randChar;
        const char* skeleton;
    };
    for (const Case& c :
         {Case{3, "Girl_1.json"}, Case{4, "Girl_2.json"}, Case{0, "Boy_1.json"}, Case{9, "Boy_1.json"}}) {
        // Has to be set before `run`, because the view picks its character while it is built. 0
        // and 9 are both outside the known characters and fall back to Boy_1.
        Rand_char = c.randChar;
        run();
        EXPECT_NE(d->getCharacter()->getFile().find(c.skeleton), std::string::npos) << c.randChar;
        d->CreateGreatJobPopup();
        EXPECT_NE(d->getPopup().character->getFile().find(c.skeleton), std::string::npos) << c.randChar;
    }
}

TEST_F(DogCareTest, SceneryReactsAtTheTouchEndOncePerReaction) {
    run();
    wait(1.2);  // settled: the tree and the pillow take tag 1 at 1.0 s
    auto made = [&](const char* file) {
        return h.trace().count("particle", {{"file", file}, {"what", "create"}});
    };
    tapAt(bw::Vec2(157, 220));
    EXPECT_EQ(d->getPillow()->getTag(), 10);
    EXPECT_EQ(made("PillowFeather.plist"), 1u);
    EXPECT_EQ(made("leavesFalling.plist"), 0u) << "the pillow and the tree never react together";
    EXPECT_EQ(sounds("Tap Button.mp3"), 1u);
    tapAt(bw::Vec2(157, 220));
    EXPECT_EQ(made("PillowFeather.plist"), 1u) << "not while its reaction runs";
    // Pressed near the tree, dragged far into the room and lifted over the tree again. The leaves
    // must fall once, for the lift, and not for the press or the way between.
    down(bw::Vec2(86.7f, 250));
    frames(1);
    move(bw::Vec2(400, 500));
    frames(1);
    up(bw::Vec2(86.7f, 240));
    frames(1);
    EXPECT_EQ(made("leavesFalling.plist"), 1u) << "the reaction depends on where the touch ends";
    tapAt(bw::Vec2(268.4f, 690));
    EXPECT_EQ(d->getPhotoFrame()->getTag(), 10);
    wait(0.3);
    EXPECT_LT(d->getPhotoFrame()->getRotation(), 0);
    wait(0.5);
    // From the lift of the first pillow tap, 8 frames of touches and 48 frames of waiting have
    // passed: 56 / 60 = 0.93 s, just over the 0.9 s the pillow needs.
    EXPECT_EQ(d->getPillow()->getTag(), 1) << "0.9 s after the tap it reacts again";
    // The same place was tapped twice, and the number in front keeps the two lines apart.
    EXPECT_EQ(logs("[0] Vec2(POSX*157.00,POSY*220.00)"), 1u) << "the numbered touch-end line";
}

// ---- germ comb and germ view --------------------------------------------------------------------

TEST_F(DogCareTest, TheGermCombReachesTheHeadByItsBoxNotTheFinger) {
    run();
    wait(10.3);
    pick(DogCareView::kGermComb);
    EXPECT_EQ(sounds("Yuk.mp3"), 1u);
    move(bw::Vec2(700, 380));
    frames(1);
    EXPECT_TRUE(d->isHoldingTool()) << "the comb, left of the finger, is still beside the head";
    EXPECT_EQ(d->getSettingPanel()->isVisible(), false);
    move(bw::Vec2(600, 380));  // the finger beside the head rectangle (538..578), the comb on it
    frames(1);
    // The comb leaves the hand on reaching the head, with the finger still down. The `up` below
    // only ends the touch.
    EXPECT_FALSE(d->isHoldingTool());
    EXPECT_TRUE(d->getSettingPanel()->isVisible());
    up(bw::Vec2(600, 380));
    wait(0.6);
    EXPECT_FALSE(d->getTool(DogCareView::kGermComb)->isVisible()) << "hidden in the head";
    EXPECT_EQ(soundsLike("Comb "), 1u);
    wait(0.5);
    EXPECT_TRUE(d->isGermViewShown());
    EXPECT_EQ(sounds("Ohhh Jerms.mp3"), 1u);
    // In all 2.2 s after the comb touched the head: hidden by 0.6 s, the view open by 1.1 s, the
    // comb back at its home by now.
    wait(1.1);
    EXPECT_TRUE(d->getTool(DogCareView::kGermComb)->isVisible());
    EXPECT_LT(d->getTool(DogCareView::kGermComb)->getPosition().distance(bw::Vec2(185.54f, 156.46f)), 0.01f);
}

TEST_F(DogCareTest, TheGermViewClosesByTheBackKeyOpensAgainAndFiveTapsClearIt) {
    run();
    wait(10.3);
    toGermView();
    // The voice marks the opening of the view, and the times below count from it because
    // `toGermView` returns somewhat later.
    const double opened = soundAt("Ohhh Jerms.mp3");
    advanceTo(opened, 4.9);
    EXPECT_EQ(soundsLike("Germ kill"), 0u) << "no germ sound in the first 5 s";
    advanceTo(opened, 5.1);
    EXPECT_EQ(soundsLike("Germ kill"), 1u);
    h.key(6);
    EXPECT_FALSE(d->isGermViewShown());
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "only the view closes";
    wait(0.6);
    EXPECT_NE(d->getHintHand(0)->getPosition(), bw::Vec2(100000, 100000)) << "the comb hint again";
    // Longer than the 5 s after which the first germ sound came, so a timer still running after
    // the close would show up as a second sound.
    wait(6.0);
    EXPECT_EQ(soundsLike("Germ kill"), 1u) << "the germ sound lives while the view is open";

    // The chore can be entered a second time because the comb is back at its home, where `pick`
    // waits for it.
    toGermView();
    EXPECT_EQ(sounds("Ohhh Jerms.mp3"), 2u);
    EXPECT_TRUE(d->getGermViewHand()->isVisible());
    wait(1.0);
    for (int n = 0; n < 5; ++n) {
        EXPECT_FLOAT_EQ(d->getZoomGerm(n)->getScaleX(), 0.7f) << "every germ crawls again";
        tapAt(inLayer(d->getZoomGerm(n)) + bw::Vec2(0, 20));
        EXPECT_EQ(d->getZoomGerm(n)->getScaleX(), 0) << n;
        // The voice comes with the second and the fifth germ: the count is 0 after the first, 1
        // after the second to fourth, 2 after the fifth.
        EXPECT_EQ(sounds("Kill Them.mp3"), n >= 4 ? 2u : n >= 1 ? 1u : 0u) << n;
    }
    EXPECT_FALSE(d->getGermViewHand()->isVisible());
    EXPECT_TRUE(d->areGermsCleared());
    EXPECT_EQ(d->getGerm(0)->getScaleX(), 0) << "the germs on the puppy go too";
    // `tapAt` returns two frames after its down, and the checks since then take no game time.
    const double cleared = now() - 2.0 / 60;  // the fifth tap's down
    wait(1.9);
    EXPECT_TRUE(d->isGermViewShown());
    wait(0.2);
    EXPECT_FALSE(d->isGermViewShown()) << "closed 2.0 s after the fifth";
    EXPECT_NEAR(timeOf("sound", {{"file", "pop up Window close.mp3"}}, cleared) - cleared, 2.0, 3.0 / 60);
    // After the back key the comb hint was there within 0.6 s. By now about 1.0 s has passed since
    // this close, so a hint that was still scheduled would have shown.
    wait(0.9);
    EXPECT_EQ(d->getHintHand(0)->getPosition(), bw::Vec2(100000, 100000))
        << "the close's comb hint never came";
    waitForTool(DogCareView::kComb);
}

// ---- combing ------------------------------------------------------------------------------------

TEST_F(DogCareTest, TenCombingsTakeAHairAwayAndTheRubSoundComesOncePerHalfSecond) {
    upTo(DogCareView::kComb);
    pick(DogCareView::kComb);
    EXPECT_EQ(sounds("Brush it's hair.mp3"), 1u);
    const double from = now();
    // The combings are 8 frames or 0.133 s apart. With half a second between sounds, the first,
    // fifth and ninth are heard, at 0, 32 and 64 frames.
    for (int k = 0; k < 10; ++k) {
        move(d->getHairPoint(0) + bw::Vec2(k % 2 ? 2.0f : -2.0f, 0));
        frames(8);
        if (k == 8) {
            // After nine combings the hair is still faintly there, and the dog's slot carries the
            // same alpha as the view's own value.
            EXPECT_GT(d->getHairAlpha(0), 0.05f);
            EXPECT_FLOAT_EQ(slotAlpha(d, "Hair/Face_Hair"), d->getHairAlpha(0));
        }
    }
    EXPECT_EQ(d->getHairAlpha(0), 0) << "the tenth combing";
    EXPECT_EQ(slotAlpha(d, "Hair/Face_Hair"), 0);
    EXPECT_EQ(soundsLike("Comb ", from), 3u) << "nine sounding combings over 1.2 s: at 0, 0.53 and 1.07 s";
    // 40 frames are 0.67 s, more than the sound's spacing, so the silence comes from the bare
    // point and not from the limit.
    for (int k = 0; k < 5; ++k) {
        move(d->getHairPoint(0));
        frames(40);
    }
    EXPECT_EQ(soundsLike("Comb ", from), 3u) << "a bare point is combed silently";

    // The other seven points are combed one frame apart: the limit on the sound does not slow the
    // combing itself. The last of these moves makes the view drop the comb.
    for (int i = 1; i < 8; ++i)
        for (int k = 0; k < 10; ++k) {
            move(d->getHairPoint(i));
            frames(1);
        }
    EXPECT_FALSE(d->isHoldingTool());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(slotAlpha(d, d->getHairSlot(i)), 0) << i;
    EXPECT_TRUE(d->isHappyPlaying());
    EXPECT_FALSE(h.inputEnabled());
    const double done = now();
    waitForTool(DogCareView::kNailCutter);
    // `waitForTool` checks after each frame, so the clock now shows when the cutter became ready:
    // 2.15 s after the last combing, give or take three frames.
    EXPECT_NEAR(now() - done, 1.45 + 0.7, 3.0 / 60);
}

// ---- nails --------------------------------------------------------------------------------------

TEST_F(DogCareTest, NailsAreCutOnlyBetweenCutAnimationsAndAPawSwitchesDuringOne) {
    upTo(DogCareView::kNailCutter);
    pick(DogCareView::kNailCutter);
    EXPECT_EQ(sounds("Cut the Nails.mp3"), 1u);
    wait(0.3);
    EXPECT_FLOAT_EQ(d->getRoomBase()->getScaleX(), 1.2f);
    const float w = d->getTool(DogCareView::kNailCutter)->getContentSize().width;
    // Puts the cutter's working point on `p` by holding the finger one tool width to its left.
    auto tipOn = [&](const bw::Vec2& p) {
        move(p - bw::Vec2(w, 0));
        frames(1);
    };
    tipOn(inLayer(d->getSmallNail(0)));
    // Tag 10 marks the nail view as open and a nail as cut; 1 means closed and uncut.
    EXPECT_EQ(d->getNailView()->getTag(), 10);
    wait(0.3);
    EXPECT_EQ(d->getNailView()->getPosition(), bw::Vec2(0, 0));

    tipOn(inLayer(d->getMagnifyNail(0)));
    EXPECT_EQ(d->getMagnifyNail(0)->getTag(), 10);
    EXPECT_EQ(sounds("Nail Cutter.mp3"), 1u);
    // Only one frame after the first cut, so the animation is still running and this nail must
    // stay uncut.
    tipOn(inLayer(d->getMagnifyNail(1)));
    EXPECT_EQ(d->getMagnifyNail(1)->getTag(), 1) << "the cutter's cut animation runs";
    tipOn(inLayer(d->getSmallNail(1)));
    EXPECT_EQ(d->getPawIndex(), 1) << "a paw marker during the animation switches the paw";
    // Both paws are shown by the same three nail nodes. Switching the paw rewrites their tags from
    // what has been cut on that paw, which the switch back below checks again.
    EXPECT_EQ(d->getMagnifyNail(0)->getTag(), 1) << "paw 1 has its own nails";
    wait(0.25);
    tipOn(inLayer(d->getMagnifyNail(0)));
    EXPECT_EQ(d->getMagnifyNail(0)->getTag(), 10);
    tipOn(inLayer(d->getSmallNail(0)));
    EXPECT_EQ(d->getPawIndex(), 0);
    EXPECT_EQ(d->getMagnifyNail(0)->getTag(), 10) << "paw 0's nail 0 stays cut";
    EXPECT_EQ(d->getMagnifyNail(1)->getTag(), 1);
    // Starts at nail 1, since paw 0's nail 0 is already cut. Each pass waits first, to let the cut
    // before it finish.
    for (int l = 1; l < 3; ++l) {
        wait(0.25);
        tipOn(inLayer(d->getMagnifyNail(l)));
    }
    EXPECT_EQ(sounds("There was nice.mp3"), 1u);
    EXPECT_EQ(d->getSmallNail(0)->getOpacity(), 0);
    wait(2.4);
    EXPECT_EQ(d->getNailView()->getTag(), 1);
    EXPECT_EQ(d->getNailView()->getPositionX(), 1500);
    tipOn(inLayer(d->getSmallNail(0)));
    EXPECT_EQ(d->getNailView()->getTag(), 1) << "a finished paw opens nothing";
    tipOn(inLayer(d->getSmallNail(1)));
    wait(0.3);
    // Paw 1 had its nail 0 cut before the switch, so two more cuts finish it.
    for (int l = 1; l < 3; ++l) {
        tipOn(inLayer(d->getMagnifyNail(l)));
        wait(0.25);
    }
    EXPECT_EQ(sounds("There was nice.mp3"), 2u);
    EXPECT_TRUE(d->isHoldingTool()) << "the cutter stays in the hand until the release 1.0 s later";
    // With the 0.25 s after the last cut this makes about 1.07 s, just past the release at 1.0 s.
    // The finger has not lifted, so the chore itself lets the cutter go.
    wait(0.8);
    EXPECT_FALSE(d->isHoldingTool());
    waitForTool(DogCareView::kSponge);
}

// ---- floor --------------------------------------------------------------------------------------

TEST_F(DogCareTest, TheFloorSaysSmellsBadOnceAndIsCleanBelowThirty) {
    upTo(DogCareView::kSponge);
    pick(DogCareView::kSponge);
    EXPECT_EQ(sounds("Clean that floor.mp3"), 1u);
    EXPECT_LT(d->getHintArrow(0)->getPosition().distance(d->getFloorDust()->getPosition()), 1.0f) << "hint 4";
    EXPECT_FLOAT_EQ(d->getHintArrow(0)->getRotation(), 45);
    const bw::Vec2 dust = inLayer(d->getFloorDust());
    // One rub is one move and one frame. The 5 units to either side keep the sponge on the dust.
    auto rub = [&](int n) {
        for (int i = 0; i < n; ++i) {
            move(dust + bw::Vec2(i % 2 ? 5.0f : -5.0f, 0));
            frames(1);
        }
    };
    // Each rub takes 1 off the opacity: 255 - 125 = 130.
    rub(125);
    EXPECT_EQ(d->getFloorDust()->getOpacity(), 130);
    EXPECT_EQ(sounds("Smells Bad.mp3"), 0u);
    // This rub drops the opacity from 130 to 125 in one go and brings the voice with it.
    rub(1);
    EXPECT_EQ(d->getFloorDust()->getOpacity(), 125);
    EXPECT_EQ(sounds("Smells Bad.mp3"), 1u);
    // 125 - 95 = 30, and at exactly 30 the floor does not count as clean yet.
    rub(95);
    EXPECT_EQ(d->getFloorDust()->getOpacity(), 30);
    EXPECT_TRUE(d->isHoldingTool());
    // The next rub goes below 30: the dust vanishes at once and the sponge is released.
    rub(1);
    EXPECT_EQ(d->getFloorDust()->getOpacity(), 0);
    EXPECT_FALSE(d->isHoldingTool());
    EXPECT_EQ(sounds("Smells Bad.mp3"), 1u);
    const double done = now();
    wait(0.75);
    EXPECT_FALSE(h.inputEnabled());
    waitForTool(DogCareView::kBag1);
    EXPECT_EQ(soundsLike("Tool Entry & Exit", done), 1u) << "the bin and bag 1 slide in with one sound";
    // 0.7 s until the bin and the bag set off and 0.7 s for their slide.
    EXPECT_NEAR(now() - done, 0.7 + 0.7, 3.0 / 60);
}

// ---- bags ---------------------------------------------------------------------------------------

TEST_F(DogCareTest, AFullBagBelowTheBinsMiddleIsRefusedAboveItGoesIn) {
    upTo(DogCareView::kBag1);
    pick(DogCareView::kBag1);
    EXPECT_EQ(sounds("Aww Trash that Poo.mp3"), 1u);
    EXPECT_NE(d->getHintArrow(1)->getPosition(), bw::Vec2(100000, 100000)) << "an arrow over each potty";
    // The first bag is not tied to the first potty; the shared `bag` steps use potty 0 for it.
    move(inLayer(d->getPotty(1)));  // either potty
    frames(1);
    EXPECT_EQ(d->getTool(DogCareView::kBag1)->getTag(), 10);
    EXPECT_EQ(d->getPotty(1)->getTag(), 10);
    wait(1.2);
    EXPECT_FLOAT_EQ(d->getDustbinLid()->getRotation(), 70);
    const bw::Vec2 bin = inLayer(d->getDustbin());
    // Same x as the bin and 20 units too low, so the height alone decides that the bag is refused.
    move(bin - bw::Vec2(0, 20));
    frames(1);
    EXPECT_TRUE(d->isHoldingTool()) << "below the bin's y";
    move(bin + bw::Vec2(0, 20));
    frames(1);
    EXPECT_FALSE(d->isHoldingTool());
    // The bag becomes a child of the bin, so from here on its position is in the bin's space.
    EXPECT_EQ(d->getTool(DogCareView::kBag1)->getParent(), d->getDustbin());
    EXPECT_EQ(sounds("Bag Put in Dust Bin.mp3"), 1u);
    up(bin);
    pick(DogCareView::kBag2);
    EXPECT_EQ(sounds("Aww Trash that Poo.mp3"), 2u);
    EXPECT_EQ(d->getHintArrow(1)->getPosition(), bw::Vec2(100000, 100000))
        << "no arrow over the bagged potty";
    // Let go while still empty: the lid, closed again since the first bag, must not open.
    up(inLayer(d->getTool(DogCareView::kBag2)));
    EXPECT_FLOAT_EQ(d->getDustbinLid()->getRotation(), 0) << "an empty bag leaves the bin alone";
}

// ---- water and food -----------------------------------------------------------------------------

TEST_F(DogCareTest, WaterAndFoodPourTheJugLeavesAndTheDressUpComes) {
    // The file is 3.0 s long, so the stop expected at 1.6 s cuts it while it is still playing. It
    // has to be written before the chore plays it.
    bwtest::writeWav("Water pour in bowl.mp3", 3.0);
    upTo(DogCareView::kWaterJug);
    pour(DogCareView::kWaterJug);
    const double poured = now();
    EXPECT_FALSE(h.inputEnabled()) << "the pour's 50 s lock";
    // Long enough to take in the sound's start at 0.2 s, its stop at 1.6 s and the release that
    // ends the lock well before its 50 s.
    wait(3.2);
    EXPECT_NEAR(soundAt("Water pour in bowl.mp3", poured) - poured, 0.2, kSlack);
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "Water pour in bowl.mp3"}}, poured) - poured, 1.6, kSlack);
    EXPECT_FLOAT_EQ(d->getWater()->getScaleY(), 0) << "the puppy drinks from its own bowl";
    EXPECT_TRUE(h.inputEnabled()) << "the release ended the lock";
    EXPECT_LT(d->getTool(DogCareView::kWaterJug)->getPositionX(), 0) << "the moves add up: the jug is away";
    EXPECT_EQ(d->getWaterJugShadow()->getOpacity(), 255);
    wait(kDrinkSeconds + 0.2);
    EXPECT_TRUE(d->getWaterBowl()->isVisible());
    waitForTool(DogCareView::kFoodBox);
    EXPECT_GT(d->getWaterBowl()->getPositionX(), 1024) << "the water bowl left to the right";
    pour(DogCareView::kFoodBox);
    const double fed = now();
    // 4.7 s with the 2.0 s meal: past the food voice at 4.0 s and the thanks at 4.5 s, both
    // checked below.
    wait(2.6 + kEatSeconds + 0.1);
    EXPECT_NEAR(soundAt("Yummy food, Would you,like that.mp3", fed) - fed, 2.5 + kEatSeconds - 0.5, 3.0 / 60);
    const double thanks = soundAt("Thanks for your help.mp3", fed);
    EXPECT_NEAR(thanks - fed, 2.5 + kEatSeconds, 3.0 / 60);
    EXPECT_TRUE(d->isDressingUp());
    // The view needs 1.5 s to slide in after the thanks, and the panel's sound and voice follow at
    // 2.0 s.
    advanceTo(thanks, 1.55);
    EXPECT_EQ(d->getDressUpView()->getPosition(), bw::Vec2(0, 0));
    advanceTo(thanks, 2.05);
    EXPECT_NEAR(soundAt("Panel Entry.mp3", fed) - thanks, 2.0, kSlack);
    EXPECT_NEAR(soundAt("Help the puppy to dress up.mp3", fed) - thanks, 2.0, kSlack);
}

// ---- dress-up and popup -------------------------------------------------------------------------

TEST_F(DogCareTest, DressUpPutsOnTakesOffAndPraisesOncePerFourSeconds) {
    run();
    wait(10.3);
    toDressUp();
    EXPECT_EQ(soundsLike("Cool Glasses") + soundsLike("Choose Funky"), 0u) << "building speaks no prompt";
    // Adds up all the praise voices, since the test cannot know which one is picked.
    auto praises = [&] {
        size_t n = sounds("Smart Hat.mp3");
        for (const char* p : {"Unique.mp3", "Awesome.mp3", "Fantastic.mp3", "Perfect.mp3", "Nice.mp3",
                              "Stylish.mp3", "Cool.mp3", "Marvellous.mp3", "Good Job.mp3", "Very Good.mp3",
                              "That's Impressive.mp3", "Puppy Looks Awesome.mp3", "That's Fantastic.mp3"})
            n += sounds(p);
        return n;
    };
    // Two prompts are possible for the caps, so their counts are added and must make exactly one.
    tapItem(3, 5);  // the cap icon, the next page, the sixth cap
    EXPECT_EQ(soundsLike("Pick a lovely hat") + soundsLike("Choose a nice hat"), 1u);
    wait(0.25);
    EXPECT_EQ(slotAlpha(d, "cap/6"), 1.0f);
    EXPECT_FALSE(ChoreKit::isIdle(d->getDressItem(3, 5))) << "the cap on the dog wobbles";
    EXPECT_EQ(praises(), 1u);
    const size_t sparkles = soundsLike("Sparkle");
    EXPECT_EQ(sparkles, 1u);
    // Less than two seconds after the cap, so well inside the 4 s in which no second praise is
    // spoken. The sparkle has no such limit.
    tapItem(1, 0);
    wait(0.25);
    EXPECT_EQ(slotAlpha(d, "googles/01"), 1.0f);
    EXPECT_EQ(praises(), 1u) << "a second item within 4 s: no second praise";
    EXPECT_EQ(soundsLike("Sparkle"), 2u);
    tapItem(1, 0);  // the worn glasses again
    // Checked on both sides of the 0.2 s delay: the glasses are still on after 0.1 s and gone
    // after 0.25 s.
    wait(0.1);
    EXPECT_EQ(slotAlpha(d, "googles/01"), 1.0f);
    wait(0.15);
    EXPECT_EQ(slotAlpha(d, "googles/01"), 0) << "taken off 0.2 s later";
    EXPECT_EQ(slotAlpha(d, "cap/6"), 1.0f);
    tapItem(4, 0);
    wait(0.25);
    EXPECT_EQ(slotAlpha(d, "New folder/chest_1"), 0) << "a top hides the bare chest";
    EXPECT_EQ(slotAlpha(d, "Dressup/Dress_01/Cloth_01_6"), 1.0f);
    // Taking the top off has to bring the bare chest back, or the dog would be left with a hole.
    tapItem(4, 0);
    wait(0.25);
    EXPECT_EQ(slotAlpha(d, "New folder/chest_1"), 1.0f);
    EXPECT_TRUE(ChoreKit::isIdle(d->getDoneButton())) << "no pulse before all four";
    // The fourth category. The glasses and the top are off again by now, so the pulse depends on
    // each kind having been worn once, not on what the dog wears at the moment.
    tapItem(2, 2);
    wait(0.25);
    EXPECT_FALSE(ChoreKit::isIdle(d->getDoneButton())) << "all four worn once: the done button pulses";
}

TEST_F(DogCareTest, TheDoneButtonOpensThePopupThatLeavesForTheLevelScreenUntouchable) {
    enter();
    // The extra 1.1 s covers the 1.0 s round fade that `enter` starts, so the first tool is in
    // place as after `run`.
    wait(1.1 + 10.3);
    toDressUp();
    const double t = now();
    tap(d->getDoneButton());  // before anything is worn
    EXPECT_EQ(RecentlyOpenPhase, 3);
    EXPECT_EQ(d->getDoneButton()->getPosition(), bw::Vec2(100000, 100000));
    EXPECT_EQ(sounds("Puppy's Looking Good,you did a marvellous job.mp3"), 1u);
    EXPECT_EQ(sounds("Panel Exit.mp3"), 1u);
    EXPECT_FALSE(d->getSettingPanel()->isVisible());
    wait(1.0);
    // Sent during the popup's lock; leaving by the key as well would cut the popup short.
    h.key(6);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "the popup's lock holds the key";
    EXPECT_EQ(d->getDressUpView()->getPositionX(), -1500);
    advanceTo(t, 4.1);
    EXPECT_NEAR(soundAt("good work.mp3", t) - t, 4.0, kSlack);
    EXPECT_NEAR(soundAt("Boy_1_Right_Happy.mp3", t) - t, 0.4, kSlack);
    // Still the chore at 6.9 s and the level screen at 8.7 s, which encloses the change expected
    // at 8.5 s.
    advanceTo(t, 6.9);
    EXPECT_EQ(runningName(h), "DogCareView");
    advanceTo(t, 8.7);
    EXPECT_EQ(runningName(h), "LevelScreen");
    EXPECT_NEAR(timeOf("scene", {{"name", "LevelScreen"}}, t) - t, 8.5, 3.0 / 60);
    // The entry's index is the phase number less one, so phase 3 is marked in entry 2.
    EXPECT_EQ(CompletePhase[2], 3);
}

// ---- sound players ------------------------------------------------------------------------------

TEST_F(DogCareTest, AVoiceCutsTheVoiceBeforeOnlyAndRubsAreSpaced) {
    // Five seconds each, so the first sound of a pair is still playing when the second starts and
    // can be cut.
    for (const char* f : {"v1.mp3", "v2.mp3", "fx.mp3", "stop1.mp3", "stop2.mp3", "rub.mp3"})
        bwtest::writeWav(f, 5.0);
    run();
    auto& audio = bw::AudioEngine::getInstance();
    struct Case {
        const char* name;
        std::function<void(const std::string&)> play;
        const char* first;
        const char* second;
        bool cuts;
    };
    const Case cases[] = {
        {"voice", [this](const std::string& f) { d->playVocal(f); }, "v1.mp3", "v2.mp3", true},
        {"stop sfx", [this](const std::string& f) { d->playStopSFX(f); }, "stop1.mp3", "stop2.mp3", true},
        {"sfx", [this](const std::string& f) { d->playSFX(f); }, "fx.mp3", "fx.mp3", false},
    };
    for (const Case& c : cases) {
        // Counted before and after the pair and compared by difference. The reason "game" leaves
        // out stops recorded for any other reason.
        const size_t stops = h.trace().count("sound_stop", {{"file", c.first}, {"reason", "game"}});
        c.play(c.first);
        c.play(c.second);
        EXPECT_EQ(h.trace().count("sound_stop", {{"file", c.first}, {"reason", "game"}}) - stops,
                  c.cuts ? 1u : 0u)
            << c.name;
    }
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "fx.mp3"}}), 0u) << "no voice cuts an effect";
    d->playRubSFX("rub.mp3");
    // The second rub comes 0.3 s after the first and is dropped; the third comes at 0.6 s, past
    // the half second, and stops the first one before it plays.
    wait(0.3);
    d->playRubSFX("rub.mp3");
    EXPECT_EQ(sounds("rub.mp3"), 1u);
    wait(0.3);
    d->playRubSFX("rub.mp3");
    EXPECT_EQ(sounds("rub.mp3"), 2u);
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "rub.mp3"}, {"reason", "game"}}), 1u);
    (void)audio;
}

}  // namespace
}  // namespace dogcare_test
