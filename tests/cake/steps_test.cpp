// The cake played step by step as a child plays it: the opening, the batter in both orders, a
// release short of the bowl, the scoops, the four shapes, the oven, one cake decorated, the hints
// and the fourth cake's way back to the level screen.
#include <cmath>

#include "app/ChoreKit.h"
#include "cake_fixture.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "paint/MutableTexture.h"
#include "paint/SpriteFloodFill.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace cake_test {
namespace {

TEST_F(CakeTest, TheOpeningLocksASecondGreetsAndBringsTheFirstTwoTools) {
    enter();
    EXPECT_EQ(Runningview, 7);
    EXPECT_FLOAT_EQ(c->getScaleX(), 0.85f);
    EXPECT_EQ(c->getKitchenLayer()->getPosition(), bw::Vec2(-110, 0));
    EXPECT_FALSE(h.inputEnabled());
    // This key comes under the lock and must be dropped: the checks that follow still find the
    // cake running. The same key at the end of the test, with input on, leads to the level screen.
    h.key(6);
    // The checks at 0.9 s and 1.05 s close in on the end of the lock, which lasts 1.0 s.
    advanceTo(t0, 0.9);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 1.05);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_NEAR(soundAt("Time to make a Lovely Cake.mp3") - t0, 1.0, kSlack);
    // The character is a child of the kitchen, which stands at x = -110, so 1410 in the kitchen is
    // 1300 in the cake layer.
    EXPECT_NEAR(c->getCharacter()->getPositionX(), 1300 + 110, 1e-3) << "waits off screen";
    advanceTo(t0, 2.45);
    EXPECT_NEAR(soundAt("Boy_1_Happy.mp3") - t0, 2.4, kSlack);
    EXPECT_NEAR(c->getCharacter()->getPositionX(), 757, 1e-3);
    EXPECT_TRUE(h.inputEnabled()) << "the greeting locks nothing";

    // The flour bag slides in from 8.0 s and cannot be taken while it moves.
    advanceTo(t0, 8.1);
    // At 8.1 s the bag is 0.1 s into its slide. A refused tap leaves both signs of a pick-up out:
    // nothing is held and the tap sound is silent.
    tap(c->getFlourBag());
    EXPECT_EQ(c->getHeldItem(), 0);
    EXPECT_EQ(sounds("Tap Button.mp3"), 0u);
    advanceTo(t0, 8.7);
    EXPECT_EQ(c->getFlourBag()->getPosition(), bw::Vec2(189, 201));
    EXPECT_EQ(c->getWaterJug()->getPosition(), bw::Vec2(990, 345));

    // 9.6 s: twice from the flour to the bowl, twice from the jug.
    advanceTo(t0, 9.6 + 0.1 + 1.0 + kSlack);
    // The hand waits 0.1 s and travels for 1.0 s, so it stands at the bowl 10.7 s after the start.
    EXPECT_EQ(c->getHintHand()->getPosition(), bw::Vec2(645, 405));
    // A pass takes 1.4 s, so the two from the flour end at 12.4 s. The hand is looked at 0.05 s
    // later, when it may have left the jug a little, hence the tolerance of 40.
    advanceTo(t0, 9.6 + 2 * 1.4 + 0.05);
    EXPECT_NEAR(c->getHintHand()->getPositionX(), 933, 40) << "the water's pass starts at the jug";
    h.key(6);
    h.advance(1.2);
    EXPECT_EQ(h.trace().find("scene").back()["name"].get<std::string>(), "LevelScreen");
}

// One order of the first two ingredients. The name becomes the end of the test's name, so it holds
// letters only.
struct Order {
    const char* name;
    bool waterFirst;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Order. Without it a failure would print the struct's raw bytes.
void PrintTo(const Order& o, std::ostream* os) {
    *os << o.name;
}
class BatterOrder : public CakeTest, public ::testing::WithParamInterface<Order> {};

TEST_P(BatterOrder, SecondSetComesOnceAndTheHintAfterTheSecondDrop) {
    enter();
    flourAndWater(GetParam().waterFirst);
    // The voice of whichever ingredient comes last marks the second drop, and the times below
    // count from it. With the water first, that is the flour's voice.
    const double second = soundAt(GetParam().waterFirst ? "Add some floor.mp3" : "Add Some Water.mp3");
    h.advance(0.3);
    // Measured from the flour's own voice and not from the second drop, so the same 0.2 s holds in
    // both orders.
    EXPECT_NEAR(soundAt("Flour Pour in Bowl.mp3") - soundAt("Add some floor.mp3"), 0.2, kSlack);
    EXPECT_EQ(h.trace().count("particle", {{"file", "flourParticles.plist"}, {"what", "reset"}}), 1u);
    // The four ingredient hands start 2.8 s after the second drop. They are checked by their
    // running actions, since a hand that waits for its turn has no size yet.
    advanceTo(second, 2.8 + 0.05);
    EXPECT_EQ(h.trace().count("sound", {{"file", "Tool Entry & Exit 1.mp3"}}) > 0, true);
    for (int i = 1; i <= 4; ++i) EXPECT_GT(c->getHintHand(i)->getNumberOfRunningActions(), 0u) << i;
    advanceTo(second, 3.8);
    EXPECT_EQ(c->getEgg()->getPosition(), bw::Vec2(302, 205));
    EXPECT_EQ(c->getSugarSpoon()->getPosition(), bw::Vec2(764, 573));
    // Each tool left: the flour bag to its parking, hidden.
    EXPECT_EQ(c->getFlourBag()->getPosition(), bw::Vec2(-189, 201));
    EXPECT_EQ(c->getFlourBag()->getScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, BatterOrder,
                         ::testing::Values(Order{"FlourFirst", false}, Order{"WaterFirst", true}),
                         [](const ::testing::TestParamInfo<Order>& i) { return std::string(i.param.name); });

TEST_F(CakeTest, AToolLetGoShortFliesHomeAndTheHintFollows) {
    enter();
    advanceTo(t0, 8.7);
    // The slide sound has already played while the tools came in, so the flight home is checked as
    // one more than this count.
    const size_t slides = sounds("Tool Entry & Exit 1.mp3");
    hold(c->getFlourBag(), bw::Vec2(300, 400));
    EXPECT_EQ(c->getHeldItem(), CookingView::kFlour);
    EXPECT_FALSE(c->getSettingPanel()->isVisible());
    EXPECT_EQ(c->getHintHand()->getScale(), 0);
    h.frames(1);
    const bw::Vec2 b = screenOfKitchen(bw::Vec2(300, 400));
    h.up(b.x, b.y);
    const double up = now();
    EXPECT_EQ(c->getHeldItem(), 0);
    EXPECT_TRUE(c->getSettingPanel()->isVisible());
    h.frames(1);
    // The touch point is logged in whole numbers, so the test rounds both coordinates the same way
    // to build the text it looks for.
    EXPECT_EQ(logs("Vec2(" + std::to_string(static_cast<int>(std::lround(c->getTouchPoint().x))) + "," +
                   std::to_string(static_cast<int>(std::lround(c->getTouchPoint().y))) + ")"),
              1u);
    EXPECT_EQ(sounds("Tool Entry & Exit 1.mp3"), slides + 1);
    h.advance(0.35);
    EXPECT_EQ(c->getFlourBag()->getPosition(), bw::Vec2(189, 201));
    EXPECT_EQ(c->getFlourBag()->getLocalZOrder(), 3);
    // The hint starts again 1.0 s after the release. The hand's own wait of 0.1 s and a margin of
    // 0.05 s come on top.
    advanceTo(up, 1.0 + 0.1 + 0.05);
    EXPECT_GT(c->getHintHand()->getScale(), 0) << "the hint is back a second after the release";
}

TEST_F(CakeTest, SpoonsScoopThenPourAndTheLastIngredientBringsTheBlender) {
    enter();
    flourAndWater();
    waitReady(c->getCocoaSpoon());
    // Over the bowl before the scoop: nothing; the lid came off and goes back at the release.
    carry(c->getCocoaSpoon(), under(bw::Vec2(591, 366)));
    // The tests read opacity as a mark of progress: 255 is untouched and 254 is done, a difference
    // the eye does not see. A spoon brought to the bowl without a scoop must leave the 255.
    EXPECT_EQ(c->getCocoaJarCap()->getOpacity(), 255);
    h.advance(0.4);
    EXPECT_EQ(c->getCocoaJarCap()->getPosition(), bw::Vec2(187, 646));
    scoopAndPour(CookingView::kCocoa);
    EXPECT_EQ(c->getCocoaJarCap()->getOpacity(), 254);
    EXPECT_EQ(sounds("Scoop in Sugar & Coco.mp3"), 1u);
    EXPECT_EQ(sounds("Add Little Coko.mp3"), 1u);
    scoopAndPour(CookingView::kSugar);
    EXPECT_EQ(c->getSugarBowlBack()->getOpacity(), 254);
    EXPECT_EQ(sounds("Sugar & Coco Drop in Bowl.mp3") >= 1, true);
    waitReady(c->getEgg());
    carry(c->getEgg(), under(bw::Vec2(591, 366)));
    waitReady(c->getChipsBox());
    carry(c->getChipsBox(), under(bw::Vec2(591, 366)));
    // The time is read straight after the last drop, because the blender's entry is counted from
    // it.
    const double last = now();
    EXPECT_EQ(sounds("Sugar & Coco Drop in Bowl.mp3"), 2u);
    advanceTo(last, 2.9);
    EXPECT_EQ(c->getHandBlender()->getPosition(), bw::Vec2(930, 220));
    // The blender is tested with the finger: its picture over the bowl is not enough.
    waitReady(c->getHandBlender());
    carry(c->getHandBlender(), bw::Vec2(500, 380));
    EXPECT_FALSE(c->getBowlMix());
    // The blender has to be home and at rest again before blender() can take it, since a moving
    // tool is not picked up.
    waitReady(c->getHandBlender());
    blender();
    const double mix = now();
    ASSERT_TRUE(c->getBowlMix());
    EXPECT_EQ(sounds("Let's bit it well.mp3"), 1u);
    // The blender is gone 4.8 s after it meets the batter. By 5.45 s the bowl has moved aside, the
    // shape bowls have come in and the voice has asked for a shape at 5.4 s.
    advanceTo(mix, 4.8);
    EXPECT_EQ(c->getHandBlender()->getScale(), 0);
    advanceTo(mix, 5.45);
    EXPECT_EQ(c->getBowlBack()->getPosition(), bw::Vec2(196, 188));
    EXPECT_EQ(c->getShapeBowl(4)->getPosition(), bw::Vec2(692, 602));
    EXPECT_NEAR(soundAt("Choose Your Favorite Shape.mp3") - mix, 5.4, kSlack);
}

// One shape with the two things that differ between shapes: how long a fill grows and which pour
// brings the voice.
struct Shape {
    const char* name;
    int shape;
    // Seconds that a fill needs to reach full size, counted from 0.42 s after its pour.
    float growth;
    int voiceAtPour;  // 1-based
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}
class Shapes : public CakeTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(Shapes, FillGrowthAndTheOneEvenPourVoice) {
    const Shape s = GetParam();
    enter();
    flourAndWater();
    secondSet();
    blender();
    bw::Node* bowl = c->getShapeBowl(s.shape);
    waitReady(bowl);
    // During the 0.2 s growth an overlap does nothing; the next move after it chooses.
    hold(bowl, under(bw::Vec2(687, 257)));
    // The held code carries the shape as an offset, so the star bowl, shape 2, is held as
    // kShapeBowl + 2.
    EXPECT_EQ(c->getHeldItem(), CookingView::kShapeBowl + s.shape);
    EXPECT_EQ(c->getCakeShape(), s.shape);
    // The overlap is tested on a move, not as time passes. After 0.25 s the growth is over, but
    // the choice still needs the one-pixel move below.
    h.advance(0.25);
    const bw::Vec2 b = screenOfKitchen(under(bw::Vec2(687, 257)));
    h.move(b.x + 1, b.y);
    // The move itself makes the choice and lets the bowl go, so the up that follows has nothing
    // left to release.
    EXPECT_EQ(c->getHeldItem(), 0);
    h.up(b.x + 1, b.y);
    EXPECT_EQ(sounds("Good Choice.mp3"), 1u);
    h.advance(0.45);
    for (int m = 1; m <= 4; ++m) {
        // An x of 100000 is where nodes out of use are parked. The four moulds of the chosen shape
        // have to leave it, while the twelve others stay there.
        EXPECT_NE(c->getMould(s.shape, m)->getPositionX(), 100000) << m;
        for (int other = 1; other <= 4; ++other)
            if (other != s.shape) {
                EXPECT_EQ(c->getMould(other, m)->getPositionX(), 100000);
            }
    }
    for (int m = 1; m <= 4; ++m) {
        waitReady(c->getBowlBack());
        carry(c->getBowlBack(), c->getMould(s.shape, m)->getPosition());
        const double pour = now();
        EXPECT_EQ(c->getMould(s.shape, m)->getOpacity(), 254);
        // The voice speaks once in the whole round of pours. For the star the counts after each
        // pour are 0, 1, 1, 1; for the round shape they are 1 throughout.
        EXPECT_EQ(sounds("Por the door equaly.mp3"), m >= s.voiceAtPour ? 1u : 0u) << m;
        bw::Sprite* fill = c->getMouldFill(s.shape, m);
        ASSERT_TRUE(fill);
        // The fill is checked just before and just after its end. For the star, 0.42 + 2.0 gives
        // 2.42 s, so it is still short of full size at 2.32 s and full at 2.47 s.
        advanceTo(pour, 0.42 + s.growth - 0.1);
        EXPECT_LT(fill->getScale(), 1.0f);
        advanceTo(pour, 0.42 + s.growth + 0.05);
        EXPECT_EQ(fill->getScale(), 1.0f);
    }
    // The counter reads 5 after four pours: it holds the number of the next pour, not of those
    // made. getMouldsInOven() counts the same way.
    EXPECT_EQ(c->getPourCount(), 5);
    h.advance(3.1);
    // Each pour shrinks the batter to three quarters, so four leave 0.75 x 0.75 x 0.75 x 0.75,
    // about 0.316. The wait before lets the last shrinking end.
    EXPECT_NEAR(c->getBowlMix()->getScale(), std::pow(0.75f, 4), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Four, Shapes,
                         ::testing::Values(Shape{"Round", 1, 1.0f, 1}, Shape{"Star", 2, 2.0f, 2},
                                           Shape{"Heart", 3, 2.0f, 2}, Shape{"Flower", 4, 2.0f, 2}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

TEST_F(CakeTest, TheOvenScrollsOpensLoadsInOrderAndBakesBehindItsLock) {
    enter();
    flourAndWater();
    secondSet();
    blender();
    shapeAndPours(2);
    const double pour4 = now();
    h.advance(4.1);
    const double entry = soundAt("Time to Microwave.mp3");
    EXPECT_NEAR(entry - pour4, 4.0, 2 * kSlack) << "4.0 s after the fourth pour";
    advanceTo(entry, 1.05);
    // The kitchen scrolls left by one screen width of 1024 from its usual -110, which gives -1134.
    EXPECT_EQ(c->getKitchenLayer()->getPositionX(), -110 - 1024);
    EXPECT_EQ(c->getFilledMould(1), c->getMould(2, 1));
    loadOven();
    EXPECT_EQ(c->getOvenDoor()->getOpacity(), 254);
    EXPECT_EQ(c->getMouldsInOven(), 5);
    // The opacity mark goes one step down at each stage: 254 once poured, 253 in the oven and 252
    // on the decoration table.
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(c->getFilledMould(m)->getOpacity(), 253) << m;
    EXPECT_EQ(sounds("Put it in the Microwave.mp3"), 1u);
    h.advance(1.5);
    EXPECT_EQ(sounds("Switch it on.mp3"), 1u);
    waitInput();
    tap(c->getOvenSwitch());
    const double on = now();
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(c->getOvenSwitch()->getRotation(), 20);
    EXPECT_EQ(c->getOvenLamp()->getFileName().find("Cooking_View_on.png") != std::string::npos, true);
    // The baked picture is already in place at 0.6 s, long before the lock ends, so the wait that
    // follows is for the oven and not for the cakes.
    advanceTo(on, 0.6);
    EXPECT_NE(c->getMouldFill(2, 3)->getFileName().find("StarCake_baked_part"), std::string::npos);
    // The two checks close in on the end of the lock, 6.5 s after the switch.
    advanceTo(on, 6.45);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(on, 6.55);
    EXPECT_TRUE(h.inputEnabled());
    tap(c->getOvenSwitch());
    EXPECT_EQ(sounds("Oven on-off.mp3"), 1u) << "the switch answers once";
    // Cakes go in any order: the third first.
    toTable(3);
    EXPECT_EQ(c->getCurrentCake(), 3);
    EXPECT_TRUE(c->isDecoratingCake());
    EXPECT_EQ(c->getFilledMould(3)->getOpacity(), 252);
    ASSERT_TRUE(c->getCanvas(3));
}

TEST_F(CakeTest, OneCakeDecoratedPaintPagesClearToppingsPhotosPraiseAndDone) {
    toDecorating();
    SpriteFloodFill* canvas = c->getCanvas(1);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->getScale(), 1.0f);
    // The canvas is as wide as the picture and its scale is 1, so the canvas points used below are
    // picture pixels.
    EXPECT_EQ(canvas->getPictureWidth(), kCakeW);
    EXPECT_EQ(sounds("Choose Your favorite Colors.mp3"), 0u);

    // A stroke across the cake: paint inside the outline, none on it.
    auto canvasScreen = [&](float x, float y) { return canvas->convertToWorldSpace(bw::Vec2(x, y)); };
    // With a border of 10 in a picture 120 wide, the light part runs from x = 10 to 110. The
    // stroke from 20 to 100 stays inside it, and x = 3, checked later, lies on the outline.
    const bw::Vec2 a = canvasScreen(20, 50), b = canvasScreen(100, 50);
    h.down(a.x, a.y);
    h.move((a.x + b.x) / 2, a.y);
    h.move(b.x, b.y);
    h.up(b.x, b.y);
    EXPECT_GT(canvas->getCanvasTexture()->pixelAt(bw::Vec2(60, 50)).a, 0) << "painted inside";
    EXPECT_EQ(canvas->getCanvasTexture()->pixelAt(bw::Vec2(3, 50)).a, 0) << "the outline stays clean";

    // Pages: down to the last page and back; the arrows dim at the ends.
    for (int p = 1; p <= 4; ++p) {
        tap(c->getPageDownButton());
        EXPECT_EQ(c->getPanelPage(), p);
        // An arrow takes no new tap while it pulses, so each turn of the page waits 0.45 s.
        h.advance(0.45);
    }
    EXPECT_EQ(c->getPageDownButton()->getOpacity(), 150);
    // Items on the open page stand at full scale and the others are shrunk to 0 in place. Item 18
    // is on the last page, item 5 on an earlier one.
    EXPECT_EQ(c->getPanelItem(1, 18)->getScale(), 1.0f);
    EXPECT_EQ(c->getPanelItem(1, 5)->getScale(), 0.0f);
    tap(c->getPageDownButton());
    EXPECT_EQ(c->getPanelPage(), 4) << "a dimmed arrow ignores taps";
    tap(c->getPageUpButton());
    EXPECT_EQ(c->getPanelPage(), 3);
    EXPECT_EQ(c->getPageDownButton()->getOpacity(), 255);
    // This tap follows the last one with no wait between them, so it must not turn a second page.
    tap(c->getPageUpButton());
    EXPECT_EQ(c->getPanelPage(), 3) << "still pulsing";
    // A colour: every canvas takes it, and the rainbow is off.
    waitInput();
    tap(c->getPanelItem(1, 15));
    EXPECT_FALSE(isMultiColorOn);
    EXPECT_EQ(canvas->getCurrentColor(), bw::Color4B(157, 60, 253, 255));

    // Clear: the paint is gone.
    h.advance(0.6);
    tap(c->getTabIcon(4));
    // Clearing brings back the cake's own light colour, opaque, and does not leave the pixel
    // transparent.
    EXPECT_EQ(canvas->getCanvasTexture()->pixelAt(bw::Vec2(60, 50)), bw::Color4B(230, 230, 230, 255))
        << "the unpainted cake";
    EXPECT_EQ(sounds("delete tap.mp3"), 1u);

    // Toppings: on, replaced, off.
    tap(c->getTabIcon(2));
    EXPECT_EQ(sounds("Select your favorite Toping.mp3"), 1u);
    h.advance(0.6);
    tap(c->getPanelItem(2, 3));
    EXPECT_TRUE(c->getTopping(1)->isVisible());
    EXPECT_EQ(c->getChosenTopping(), 3);
    EXPECT_EQ(sounds("Sparkle for toppings.mp3"), 1u);
    h.advance(0.6);
    tap(c->getPanelItem(2, 4));
    EXPECT_EQ(c->getChosenTopping(), 4);
    EXPECT_NE(c->getTopping(1)->getFileName().find("CookPaint_Decoration_4.png"), std::string::npos);
    h.advance(0.6);
    // The same topping tapped again takes it off, whereas another one replaces it: the choice goes
    // from 3 to 4 and then to 0.
    tap(c->getPanelItem(2, 4));
    EXPECT_EQ(c->getChosenTopping(), 0);
    EXPECT_FALSE(c->getTopping(1)->isVisible());
    EXPECT_EQ(sounds("Sparkle for toppings.mp3"), 2u) << "taking it off has no sparkle";

    // Two photos within 1.5 s: two files, one praise.
    h.advance(1.6);
    // The number of sounds so far serves as an index into the trace, so that only voices after the
    // first photo are counted.
    const size_t praiseBefore = h.trace().find("sound").size();
    tap(c->getTabIcon(3));
    // The second photo comes 0.3 s after the first, well inside the 1.5 s in which no new praise
    // is given. Both files still go out.
    h.advance(0.3);
    tap(c->getTabIcon(3));
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}, {"arg", "CaptureImg.png"}}), 2u);
    size_t praises = 0;
    const auto all = h.trace().find("sound");
    // The praise may be any of six voices, so the test counts them all and asks for one in total.
    for (size_t i = praiseBefore; i < all.size(); ++i)
        for (const char* v :
             {"Stylish.mp3", "Good Job.mp3", "Cool.mp3", "Nice Work.mp3", "Perfect.mp3", "Very good.mp3"})
            if (all[i]["file"].get<std::string>() == v) ++praises;
    EXPECT_EQ(praises, 1u);

    done();
    EXPECT_FALSE(c->isDecoratingCake());
    EXPECT_EQ(CompletePhasecook[1], 1);
    EXPECT_EQ(canvas->getParent(), c->getKitchenLayer());
    EXPECT_FLOAT_EQ(canvas->getScale(), 0.35f);
    // Back in the kitchen the canvas must not take strokes, or a touch there would go on painting
    // the finished cake.
    EXPECT_FALSE(canvas->isDrawingEnabled());
    EXPECT_EQ(c->getDecorationLayer()->getScale(), 0);
    EXPECT_EQ(sounds("The Cake look so Yummy.mp3"), 1u);
}

TEST_F(CakeTest, TheIngredientHandsTakeTurnsInASeventeenPointEightSecondCycle) {
    enter();
    flourAndWater();
    const double second = soundAt("Add Some Water.mp3");
    const double start = second + 2.8;
    // Each hand arrives at the bowl 1.1 s after its turn starts and vanishes there.
    const double turns[5] = {0, 0, 5, 10, 15};
    for (int cycle = 0; cycle < 2; ++cycle)
        for (int i = 1; i <= 4; ++i) {
            // Each hand is looked at 0.6 s into its turn, while it is still on its way. Hand 3 in
            // the second cycle is checked at 17.8 + 10 + 0.6 = 28.4 s.
            advanceTo(start, cycle * 17.8 + turns[i] + 0.6);
            EXPECT_GT(c->getHintHand(i)->getScale(), 0) << i << " cycle " << cycle;
            for (int j = 1; j <= 4; ++j)
                if (j != i) {
                    // The turns never overlap: while one hand shows, the other three have no size.
                    EXPECT_EQ(c->getHintHand(j)->getScale(), 0) << j << " during " << i;
                }
        }
    // Picking the egg stops all four.
    waitReady(c->getEgg());
    hold(c->getEgg(), bw::Vec2(400, 300));
    // A stopped hand is moved to the parking place, so that it cannot stay in the picture halfway
    // along its path.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c->getHintHand(i)->getPositionX(), 100000);
}

TEST_F(CakeTest, TheFourthCakeDoneLeadsThroughThePopupToTheLevelScreenMarked) {
    toDecorating();
    done();
    for (int k = 2; k <= 4; ++k) {
        toTable(k);
        EXPECT_TRUE(c->isDecoratingCake()) << k;
        done();
        EXPECT_EQ(CompletePhasecook[k], 1) << k;
    }
    // The same voice has played for the three cakes before, so the search starts one second back
    // and finds the fourth.
    const double tap4 = soundAt("The Cake look so Yummy.mp3", now() - 1.0);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(tap4, 2.2);
    EXPECT_NEAR(soundAt("You become a nice Chef.mp3", tap4) - tap4, 2.1, kSlack);
    advanceTo(tap4, 2.55);
    EXPECT_EQ(RecentlyOpenPhase, 7);
    // The sound lasts 30 s, while the scene is left about 11 s after it starts. It cannot end by
    // itself before that, so its stop must come from the leaving.
    writeWav("long.mp3", 30);
    const unsigned id = bw::AudioEngine::getInstance().playEffect("long.mp3");
    // The popup opens 2.5 s after the fourth tap and leads out 11.0 s later, at 13.5 s. The last
    // 0.1 s is a margin.
    advanceTo(tap4, 2.5 + 11.0 + 0.1);
    EXPECT_EQ(h.trace().count("sound_stop", {{"id", static_cast<int>(id)}, {"reason", "all"}}), 1u)
        << "leaving stops every effect";
    EXPECT_EQ(h.trace().find("scene").back()["name"].get<std::string>(), "LevelScreen");
    EXPECT_TRUE(h.inputEnabled());
}

}  // namespace
}  // namespace cake_test
