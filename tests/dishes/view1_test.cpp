// Dish washing view 1, played as a child plays it: the opening, the plug, the soap and the taps,
// the dishes into the sink, scrubbing, rinsing and handing over, and the way to view 2.
#include <algorithm>
#include <ostream>

#include "app/HintAnimation.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "dishes_fixture.h"
#include "engine/random.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace dishes_test {
namespace {

// Allows 0.01 either way, since positions reached by running actions can carry float rounding.
void expectAt(const bw::Node* n, const bw::Vec2& p) {
    EXPECT_NEAR(n->getPositionX(), p.x, 0.01);
    EXPECT_NEAR(n->getPositionY(), p.y, 0.01);
}

// Follows the opening by the clock, checking the state at chosen moments, then reads the trace
// backwards in time to compare the sounds with their expected starts.
TEST_F(DishesTest, TheOpeningGreetsSendsTheDishesOffAndBringsThePlug) {
    enter();
    EXPECT_EQ(Runningview, 2);
    EXPECT_FLOAT_EQ(v1->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(v1->getBackground()->getScaleX(), 1.3f);
    // The washing order itself is not fixed here; once sorted it must hold each dish number
    // exactly once.
    std::vector<int> order;
    for (int k = 1; k <= 4; ++k) order.push_back(v1->getDishOrder(k));
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(v1->getDish(k)->getLocalZOrder(), k) << "dish 4 in front";
    EXPECT_EQ(v1->getSoapCream()->getPercentage(), 0);
    EXPECT_EQ(v1->getSoapCream()->getScaleX(), -1);

    // The fade has switched input on, but no touch listener exists before 7.5 s.
    ASSERT_TRUE(h.inputEnabled());
    // Just before the dishes slide away at 7.0 s, so dish 4 is still at home and the tap really
    // lands on it.
    advanceTo(6.9);
    expectAt(v1->getDish(1), P(157, 204));
    const bw::Vec2 dish4 = world(v1->getDish(4));
    h.tap(dish4.x, dish4.y);
    EXPECT_EQ(v1->getTouchPoint(), bw::Vec2()) << "nothing heard the touch";
    advanceTo(8.1);
    h.tap(600, 700);
    EXPECT_NE(v1->getTouchPoint(), bw::Vec2());
    expectAt(v1->getPlug(), P(138, 250));
    EXPECT_LT(world(v1->getDish(1)).x, 0) << "the dishes left the screen";
    EXPECT_EQ(v1->getHintLayer()->getHand()->getOpacity(), 255) << "the plug hint runs";

    struct Cue {
        const char* file;
        double at;
    } cues[] = {
        {"Time to clean the plates.mp3", 1.0}, {"character entry.mp3", 1.0}, {"Boy_1_Happy.mp3", 1.4},
        {"Boy_1_Sad_Step_1.mp3", 3.46},        {"character entry.mp3", 6.4}, {"Tool Entry & Exit 3.mp3", 7.0},
        {"Close the plug hole.mp3", 7.5}};
    // Each search starts at the time of the cue before it. That is how the second "character
    // entry.mp3" is matched at 6.4 s and not at 1.0 s again. A cue that is not found leaves the
    // start as it was, so the remaining cues are still checked.
    double from = t0;
    for (const Cue& c : cues) {
        const double t = soundAt(c.file, from);
        EXPECT_NEAR(t - t0, c.at, kSlack) << c.file;
        if (t >= 0) from = t;
    }
    // The four dishes leave together with one slide sound each, the plug comes with a fifth.
    EXPECT_EQ(sounds("Tool Entry & Exit 3.mp3"), 5u);
    // Searching from 7.2 s skips the four slides at 7.0 s and finds the plug's own.
    EXPECT_NEAR(timeOf("sound", {{"file", "Tool Entry & Exit 3.mp3"}}, t0 + 7.2) - t0, 7.5, kSlack);
}

// One moment for pressing the back key: how view 1 is entered, the seconds after t0 at which the
// key is pressed, and whether the view should then be left.
struct BackCase {
    const char* name;
    bool throughFade;
    double at;
    bool leaves;
};

// GoogleTest finds this by its name and argument types and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKeyTest : public DishesTest, public ::testing::WithParamInterface<BackCase> {};

// Presses the key once at the given moment, then checks twice: one frame later for a new
// transition, and after the fade for the level screen.
TEST_P(BackKeyTest, TheBackKeyAnswersOnceListenedForAndUnlocked) {
    const BackCase& c = GetParam();
    // The voice starts at 1.0 s, so at 20 s long it is still playing at the latest press, 7.6 s,
    // and there is something to stop.
    writeWav("Time to clean the plates.mp3", 20.0);
    if (c.throughFade)
        startFade();
    else
        run();
    advanceTo(c.at);
    h.key(6);
    h.frames(1);

    // The name alone is not enough: at 0.8 s the entering fade is itself still running under that
    // name. A case that came through the fade therefore needs a second transition in the trace,
    // and a first-scene case needs one.
    EXPECT_EQ(runningName() == "TransitionRoundFade" &&
                  h.trace().count("scene", {{"name", "TransitionRoundFade"}}) > (c.throughFade ? 1u : 0u),
              c.leaves);
    h.advance(1.2);
    EXPECT_EQ(runningName() == "LevelScreen", c.leaves);
    // Before 1.0 s the voice has not started, so a case leaving that early would have no stop to
    // find. Both leaving cases listed below, at 1.2 s and 7.6 s, are checked.
    if (c.leaves && c.at > 1.0) {
        EXPECT_GE(timeOf("sound_stop", {{"file", "Time to clean the plates.mp3"}, {"reason", "all"}}, t0), 0)
            << "all effects stopped";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, BackKeyTest,
                         ::testing::Values(BackCase{"UnderTheFadeNoListenerYet", true, 0.8, false},
                                           BackCase{"AfterTheFadeFromOneSecond", true, 1.2, true},
                                           BackCase{"FirstSceneLockedUntil7_5", false, 5.0, false},
                                           BackCase{"FirstSceneAfterTheLock", false, 7.6, true}),
                         [](const ::testing::TestParamInfo<BackCase>& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names, hence 7_5 for 7.5 s. The names must also be unique.
                             return std::string(info.param.name);
                         });

// Takes the steps in the order the view unlocks them. Each block keeps the time of its own drop or
// press, and the sound times are measured from there.
TEST_F(DishesTest, PlugSoapAndTapsInTurnTheFirstPressStartsTheWater) {
    enter();
    toPlug();
    // A plug let go beside the drain goes home, with input off for 0.5 s.
    drag(v1->getPlug(), v1, bw::Vec2(300, 600));
    EXPECT_FALSE(h.inputEnabled());
    // Counted straight after the release: five slides from the opening and one for the plug going
    // home make the 6 expected below.
    const size_t slides = sounds("Tool Entry & Exit 3.mp3");
    h.advance(0.55);
    EXPECT_TRUE(h.inputEnabled());
    expectAt(v1->getPlug(), P(138, 250));
    EXPECT_EQ(slides, 6u);

    // The drop is decided while the finger is down, at the drain.
    hold(v1->getPlug(), v1, kDrain);
    EXPECT_EQ(v1->getPlug()->getOpacity(), kItemUsed);
    EXPECT_FALSE(v1->isHolding());
    const double drop = now();
    const bw::Vec2 d = screen(v1, kDrain);
    h.up(d.x, d.y);
    h.advance(1.6);
    expectAt(v1->getPlug(), P(629, 272));
    expectAt(v1->getSoapBottle(), P(158, 175));
    EXPECT_NEAR(soundAt("Plug hole Cover.mp3", drop) - drop, 0.5, kSlack);
    EXPECT_NEAR(soundAt("PARTICLE 1.mp3", drop) - drop, 0.5, kSlack);
    EXPECT_NEAR(soundAt("Pore some liquid soap.mp3", drop) - drop, 1.0, kSlack);

    drag(v1->getSoapBottle(), v1, kSoapTarget);
    const double pour = now();
    // At 4.0 s the cream is already full but the bottle does not yet have tag 2, so the tap must
    // stay silent. By 4.6 s the tag is set and the same tap works.
    advanceTo(pour - t0 + 4.0);
    tapNode(v1->getTap(1));
    EXPECT_EQ(sounds("Tap Push OFF.mp3"), 0u) << "the taps wait for the bottle's tag";
    EXPECT_EQ(v1->getSoapCream()->getPercentage(), 100);
    EXPECT_GE(soundAt("Press the Tap.mp3", pour), 0);
    advanceTo(pour - t0 + 4.6);
    ASSERT_EQ(v1->getSoapBottle()->getTag(), 2);
    h.advance(1.5);
    EXPECT_TRUE(v1->getHintHand(1)->isVisible()) << "the hands bob over the taps";

    const double press = now();
    tapNode(v1->getTap(1));
    EXPECT_EQ(sounds("Tap Push OFF.mp3"), 1u);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Water pour in sink.mp3"}, {"loop", true}}), 1u);
    EXPECT_EQ(v1->getTap(1)->getOpacity(), kItemUsed);
    EXPECT_FALSE(v1->getHintHand(1)->isVisible());
    EXPECT_EQ(v1->getHintHand(1)->getNumberOfRunningActions(), 0u);
    h.advance(1.7);
    expectAt(v1->getDish(1), P(157, 204));
    expectAt(v1->getDish(4), P(125, 228));
    EXPECT_FLOAT_EQ(v1->getSinkWater()->getScale(), 1.0f);
    EXPECT_NEAR(soundAt("Put the dishes into the sink.mp3", press) - press, 1.6, kSlack);
    EXPECT_EQ(h.trace().count("particle", {{"file", "waterWave.plist"}, {"what", "reset"}}), 1u);

    // The first tap is used; the other only clicks and turns.
    tapNode(v1->getTap(1));
    EXPECT_EQ(sounds("Tap Push OFF.mp3"), 1u);
    // Two presses on tap 2 raise the click count from 1 to 3, while the voice and the water loop
    // stay at one: starting the water belongs to the first press alone.
    tapNode(v1->getTap(2));
    tapNode(v1->getTap(2));
    EXPECT_EQ(sounds("Tap Push OFF.mp3"), 3u);
    EXPECT_EQ(v1->getTap(2)->getOpacity(), kItemAvailable);
    EXPECT_EQ(sounds("Put the dishes into the sink.mp3"), 1u);
    EXPECT_EQ(sounds("Water pour in sink.mp3"), 1u);
    h.advance(0.2);
    // Read after 0.2 s to let the tap finish turning. The picture is searched for within the file
    // name, which may carry a folder in front.
    const std::string on = v1->getTap(2)->getFileName();
    EXPECT_NE(on.find("ph2_Subtap2_2.png"), std::string::npos) << on;
}

TEST_F(DishesTest, BubblesRiseFromTheRunningWaterAndATouchBurstsTheNewestOnly) {
    enter();
    toPlug();
    for (const char* file : {"waterFlow.plist", "waterWave.plist", "waterSplash1.plist", "plateFoam.plist"})
        EXPECT_GE(h.trace().count("particle", {{"file", file}, {"what", "stop"}}), 1u)
            << file << " made stopped";
    plugIn();
    soapIn();
    const double press = now();
    tapNode(v1->getTap(1));
    // Bubbles come every 2 s after the press. At 1.95 s the tag counter still has its starting
    // value of 100, and the first bubble takes 101.
    advanceTo(press - t0 + 1.95);
    EXPECT_EQ(v1->getBubbleTag(), 100);
    // The draws of the first bubble, in their order: its x, its picture, its rise.
    bw::Random::seed(5);
    // Drawing three values and then seeding again with the same number lets the test know in
    // advance what the view will draw. This holds as long as nothing else draws between the second
    // seeding and the bubble, so that gap is kept very short.
    const uint32_t vx = bw::Random::next(), vi = bw::Random::next(), vd = bw::Random::next();
    bw::Random::seed(5);
    // The extra sixtieth of a second makes sure that the timer due at 2.0 s has fired.
    advanceTo(press - t0 + 2.0 + 1.0 / 60);
    ASSERT_EQ(v1->getBubbleTag(), 101);
    auto* bubble = dynamic_cast<bw::Sprite*>(v1->getChildByTag(101));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getLocalZOrder(), 10);
    // The remainder runs from 0 to 430, so x lies between 370 and 800.
    const float x = static_cast<float>(vx % 431 + 370);
    EXPECT_EQ(bubble->getPositionX(), x);
    EXPECT_NE(
        bubble->getFileName().find(getFormatedString("ph2_bubbles%d.png", static_cast<int>(vi % 3) + 1)),
        std::string::npos);
    // The two low bits give 0 to 3, so the rise takes 5 to 8 s.
    const float rise = static_cast<float>((vd & 3) + 5);
    h.advance(1.0);
    // The bubble climbs 800 from y 200 over the whole rise: after one second a 5 s rise is at 360
    // and an 8 s rise at 300. The tolerance of 4 covers about a frame of movement.
    EXPECT_NEAR(bubble->getPositionY(), 200 + 800 * 1.0 / rise, 4.0) << "a rise of " << rise << " s";
    h.advance(1.0);
    EXPECT_EQ(v1->getBubbleTag(), 102) << "one every 2 s";

    // A touch on the first bubble bursts it and nothing else; it rises on with an empty box.
    tapNode(bubble);
    EXPECT_EQ(bubble->getScale(), 0);
    EXPECT_EQ(sounds("Bubble Burst.mp3"), 1u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "bubbleExplode.plist"}, {"what", "create"}}), 1u);
    tapNode(bubble);
    EXPECT_EQ(sounds("Bubble Burst.mp3"), 1u);
}

TEST_F(DishesTest, DishesLandOnTheSinkPlacesInTurnAndTheFourthLocksForTwoSeconds) {
    enter();
    toPlug();
    plugIn();
    soapIn();
    waterOn();
    // Dish 4 lands first, dish 3 0.2 s later: one splash, due for the first, at the second's place.
    drag(v1->getDish(4), v1, kSink);
    const double first = now();
    h.advance(0.2);
    drag(v1->getDish(3), v1, kSink);
    // This ends 0.8 s after the first drop and 0.6 s after the second, late enough for a separate
    // splash for dish 3 to have shown itself.
    h.advance(0.6);
    EXPECT_EQ(sounds("Dish Put in Water.mp3"), 1u);
    EXPECT_NEAR(soundAt("Dish Put in Water.mp3") - first, 0.4, kSlack);
    expectAt(v1->getWaterSplash(), P(711, 235));
    expectAt(v1->getDish(4), P(807, 383));
    expectAt(v1->getDish(3), P(711, 235));
    EXPECT_EQ(v1->getDishesInSink(), 2);

    // A dish let go outside the sink goes home without a hint, once one is in.
    drag(v1->getDish(1), v1, bw::Vec2(300, 650));
    h.advance(0.55);
    expectAt(v1->getDish(1), P(157, 204));
    EXPECT_EQ(v1->getDish(1)->getLocalZOrder(), 1);

    drag(v1->getDish(2), v1, kSink);
    h.advance(0.5);
    drag(v1->getDish(1), v1, kSink);
    const double fourth = now();
    // The fourth drop starts the scrubbing at once: the step becomes 1 and the first dish of the
    // order gets tag 1, although it does not reach the scrub place until about 2.5 s later.
    EXPECT_EQ(v1->getCurrentStep(), 1);
    EXPECT_FALSE(h.inputEnabled());
    bw::Sprite* firstDish = v1->getCurrentDish();
    EXPECT_EQ(firstDish, v1->getDish(v1->getDishOrder(1)));
    EXPECT_EQ(firstDish->getTag(), 1);
    // 1.95 s and 2.05 s stand on either side of the 2 s lock.
    advanceTo(fourth - t0 + 1.95);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(fourth - t0 + 2.05);
    EXPECT_TRUE(h.inputEnabled());
    expectAt(v1->getSponge(), P(155, 509));
    advanceTo(fourth - t0 + 2.55);
    expectAt(firstDish, P(157, 220));
    EXPECT_EQ(firstDish->getLocalZOrder(), 2);
    EXPECT_NEAR(soundAt("Scrub the plates.mp3", fourth) - fourth, 1.6, kSlack);
    EXPECT_NEAR(soundAt("plate entry.mp3", fourth) - fourth, 2.0, kSlack);
    // Three sounds for four dishes: one shared by dishes 4 and 3, then one for dish 2 and one for
    // dish 1.
    EXPECT_EQ(sounds("Dish Put in Water.mp3"), 3u);
}

TEST_F(DishesTest, TwentyThreeRubsCleanADishTheFoamStartsAtTheFifteenth) {
    // At 3 s the sound begun by the 11th rub is still playing at the 23rd, so the view has
    // something to stop there.
    writeWav("Dish Clean Sponge.mp3", 3.0);
    toScrubbing();
    bw::Sprite* dish = v1->getCurrentDish();
    const int n = v1->getDishOrder(1);
    // The rubs are split as 10, 4, 1, 7 and 1, so that the checks fall right before and after the
    // 15th and the 23rd. The later calls pass false because the finger already holds the sponge.
    rub(10);
    EXPECT_FLOAT_EQ(v1->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(v1->getScaleY(), 1.1f);
    EXPECT_EQ(sounds("Dish Clean Sponge.mp3"), 1u) << "ten rubs within 1.55 s, one sound";
    EXPECT_TRUE(v1->isScrubSoundLatched());
    // Waits out the 1.55 s latch, so the next rub may play the sound again.
    h.advance(1.6);
    EXPECT_FALSE(v1->isScrubSoundLatched());
    rub(4, false);
    EXPECT_EQ(sounds("Dish Clean Sponge.mp3"), 2u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "plateFoam.plist"}, {"what", "reset"}}), 0u);
    rub(1, false);
    EXPECT_EQ(h.trace().count("particle", {{"file", "plateFoam.plist"}, {"what", "reset"}}), 1u)
        << "the 15th";
    // Each rub takes 10 off the dirt's opacity: 255 - 15 * 10 = 105.
    EXPECT_EQ(v1->getDirt(n)->getOpacity(), 105);
    rub(7, false);
    EXPECT_EQ(dish->getTag(), 1);
    EXPECT_TRUE(v1->isHolding());
    rub(1, false);  // the 23rd
    EXPECT_EQ(dish->getTag(), 3);
    EXPECT_EQ(v1->getDirt(n)->getOpacity(), 0);
    EXPECT_FALSE(v1->isHolding()) << "the sponge went home by itself";
    EXPECT_FALSE(h.inputEnabled());
    // A rub logs the opacity it finds before lowering it, so the first logs 255 and the 23rd logs
    // 35. The last rub then sets the opacity to 0 instead of leaving 25.
    for (int o = 255; o >= 35; o -= 10) EXPECT_EQ(logs(getFormatedString("aaaaaaaaaaaa=%d", o)), 1u) << o;
    EXPECT_EQ(h.trace().count("sound_stop", {{"file", "Dish Clean Sponge.mp3"}, {"reason", "game"}}), 1u);
    EXPECT_EQ(v1->getCleanCount(), 1);
    rub(1, false);  // a 24th move: the sponge is no longer held
    h.up(600, 400);
    h.advance(0.6);
    EXPECT_FLOAT_EQ(v1->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(v1->getScaleY(), 1.0f);
    expectAt(v1->getSponge(), P(155, 509));
    expectAt(v1->getReceivingHand(), bw::Vec2(936 + 110, 481));
    EXPECT_EQ(sounds("PARTICLE 1.mp3"), 3u) << "plug, soap and the scrub place";
    // Together with the 0.6 s above this is 1.1 s after the dish came clean, just past the hint's
    // delay.
    h.advance(0.5);
    EXPECT_TRUE(v1->getHintHand(3)->isVisible()) << "the path hint runs after 1 s";

    // The clean dish rubbed again: nothing, not a sound.
    rub(5);
    EXPECT_EQ(sounds("Dish Clean Sponge.mp3"), 2u);
    size_t rubLines = 0;
    for (const auto& e : h.trace().find("log"))
        if (e["text"].get<std::string>().rfind("aaaaaaaaaaaa=", 0) == 0) ++rubLines;
    // The loop further up found each expected value once; this total shows that neither the 24th
    // move nor the rubs on the clean dish logged anything more.
    EXPECT_EQ(rubLines, 23u);
}

// Follows the dish's tag: 3 when scrubbed, 5 once it has been in the rinse area, 6 when handed
// over.
TEST_F(DishesTest, ARinsedDishShinesOnceKeepsItsTagWhenLetGoAndIsHandedOver) {
    toScrubbing();
    scrubClean();
    bw::Sprite* dish = v1->getCurrentDish();
    // Into the rinse area twice, out, and let go beside it.
    hold(dish, v1, kRinse);
    EXPECT_EQ(dish->getTag(), 5);
    EXPECT_FALSE(v1->getHintHand(3)->isVisible()) << "the path hint is hidden while the dish is held";
    h.frames(1);
    bw::Vec2 p = screen(v1, bw::Vec2(300, 600));
    h.move(p.x, p.y);
    h.frames(1);
    p = screen(v1, kRinse);
    h.move(p.x, p.y);
    h.frames(1);
    p = screen(v1, bw::Vec2(300, 600));
    h.move(p.x, p.y);
    h.up(p.x, p.y);
    // The dish entered the rinse area twice, so a count of one shows that the second entry did not
    // shine again.
    EXPECT_EQ(h.trace().count("particle", {{"file", "popUpShine.plist"}, {"what", "create"}}), 1u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "shine.plist"}, {"what", "reset"}}), 1u);
    h.advance(0.6);
    expectAt(dish, P(157, 220));
    EXPECT_EQ(dish->getTag(), 5);
    waitInput();

    const double handed = now();
    // Goes straight from the scrub place to the hand without a second rinse, which works because
    // the dish kept tag 5.
    drag(dish, v1, kHandOver);
    EXPECT_EQ(dish->getTag(), 6);
    EXPECT_EQ(v1->getCurrentStep(), 2);
    bw::Sprite* next = v1->getCurrentDish();
    EXPECT_EQ(next->getTag(), 1);
    advanceTo(handed - t0 + 1.2);
    EXPECT_GT(world(dish).x, 1024) << "the dish left with the hand";
    EXPECT_GT(world(v1->getReceivingHand()).x, 1024);
    advanceTo(handed - t0 + 2.6);
    expectAt(next, P(157, 220));
    EXPECT_NEAR(soundAt("plate entry.mp3", handed) - handed, 2.0, kSlack);

    // From the second dish on, a dirty dish at the water makes the hand at the sponge bob.
    hold(next, v1, kRinse);
    // A dish that still has tag 1 is not rinsed by the water; holding it there brings the hint
    // instead, and letting go both hides the hand and stops its actions.
    EXPECT_EQ(next->getTag(), 1);
    h.advance(1.1);
    EXPECT_TRUE(v1->getHintHand(4)->isVisible());
    p = screen(v1, kRinse);
    h.up(p.x, p.y);
    EXPECT_FALSE(v1->getHintHand(4)->isVisible());
    EXPECT_EQ(v1->getHintHand(4)->getNumberOfRunningActions(), 0u);
}

TEST_F(DishesTest, AfterTheFourthDishTheVoiceAndViewTwoWithTheOneWaterLoopStopped) {
    wholeView1();
    // washAll() does not wait after the last dish, so this is the moment of the fourth hand-over
    // and the times below count from it.
    const double last = now();
    EXPECT_EQ(logs("completed"), 1u);
    EXPECT_EQ(v1->getCleanCount(), 4);
    // The step goes up after the earlier dishes but stays at 4 here, as there is no fifth dish to
    // bring.
    EXPECT_EQ(v1->getCurrentStep(), 4);
    EXPECT_TRUE(h.inputEnabled()) << "no lock until view 2";
    h.advance(3.6);
    EXPECT_NEAR(soundAt("All the plates are clean now,Great job.mp3", last) - last, 0.1, kSlack);
    EXPECT_NEAR(timeOf("scene", {{"name", "Phase2_DishCleaning_2"}}) - last, 3.5, kSlack);
    // The one transition counted is the fade that enter() came through, so view 2 replaced view 1
    // directly.
    EXPECT_EQ(h.trace().count("scene", {{"name", "TransitionRoundFade"}}), 1u) << "no transition";
    // Four clean dishes started the water again and again: one loop played, and view 2 stopped it.
    EXPECT_EQ(h.trace().count("sound", {{"file", "Water pour in sink.mp3"}}), 1u);
    // The stop falls at the same 3.5 s as the change of scene, which ties it to view 2's arrival.
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "Water pour in sink.mp3"}, {"reason", "all"}}) - last, 3.5,
                kSlack);
}

}  // namespace
}  // namespace dishes_test
