// The faults the cake mends: a canvas that cannot be made, a photo that cannot be written,
// overlapping baked cakes, a second finger and a cancel mid-drag, an exact tap on an off-page
// colour, a character number out of range, and the place of the popup's small character.
#include <filesystem>

#include "app/ChoreKit.h"
#include "app/GreatJobPopup.h"
#include "app/Toolkit.h"
#include "cake_fixture.h"
#include "paint/SpriteFloodFill.h"
#include "screens/SettingPanel.h"

namespace cake_test {
namespace {

// The factory is set before toDecorating(), which plays the chore from its start. A null canvas
// leaves getCanvas(1) empty, while getCakeNode(1) still gives a node that stands on the table and
// travels back to the kitchen.
TEST_F(CakeTest, WithoutACanvasTheCakeShowsPlainAndIsStillPlacedAndMarked) {
    CookingView::setCanvasFactory([]() -> SpriteFloodFill* { return nullptr; });
    toDecorating();
    EXPECT_EQ(c->getCanvas(1), nullptr);
    bw::Node* cake = c->getCakeNode(1);
    ASSERT_NE(cake, nullptr);
    EXPECT_EQ(cake->getParent(), c);
    EXPECT_EQ(cake->getPosition(), bw::Vec2(407, 200));
    EXPECT_EQ(cake->getScale(), 1.0f);
    ASSERT_EQ(cake->getChildren().size(), 1u);
    EXPECT_NE(static_cast<bw::Sprite*>(cake->getChildren().front())
                  ->getFileName()
                  .find("Cooking_View_Cake_Round.png"),
              std::string::npos);
    // The paint steps pass it over: a colour, the clear, a topping, a photo.
    tap(c->getPanelItem(1, 3));
    h.advance(0.6);
    tap(c->getTabIcon(4));
    tap(c->getTabIcon(2));
    h.advance(0.6);
    tap(c->getPanelItem(2, 1));
    EXPECT_EQ(c->getChosenTopping(), 1);
    h.advance(0.6);
    tap(c->getTabIcon(3));
    // The photo is the one decoration step that still has an effect without a canvas: it goes to
    // the gallery once.
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}}), 1u);
    done();
    EXPECT_EQ(cake->getParent(), c->getKitchenLayer());
    EXPECT_FLOAT_EQ(cake->getScale(), 0.35f);
    EXPECT_EQ(CompletePhasecook[1], 1);
}

TEST_F(CakeTest, APhotoThatCannotBeWrittenIsNotSentToTheGallery) {
    toDecorating();
    // A folder that bears the photo's name stops the file from being opened for writing, and the
    // folder inside keeps it from being removed as an empty one.
    std::filesystem::create_directories(h.writableDir() + "CaptureImg.png/inside");
    tap(c->getTabIcon(3));
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}}), 0u);
    EXPECT_EQ(logs("photo not saved: gallery skipped"), 1u);
    h.advance(0.1);
    EXPECT_EQ(sounds("CAMERA CLICK.mp3") +
                  h.trace().count("log", {{"text", "=>" + h.writableDir() + "CaptureImg.png"}}),
              2u)
        << "the flash still clicks and the path is still logged";
}

TEST_F(CakeTest, OverlappingBakedCakesGiveOneCakeTheOtherStaysPut) {
    enter();
    flourAndWater();
    secondSet();
    blender();
    shapeAndPours(1);
    loadOven();
    bake();
    bw::Sprite* first = c->getFilledMould(1);
    bw::Sprite* second = c->getFilledMould(2);
    // The second cake's centre is now 4 to the right of the first's, and the touch lands 2 from
    // either, so both pictures hold the point.
    second->setPosition(first->getPosition() + bw::Vec2(4, 0));
    const bw::Vec2 at = first->getParent()->convertToWorldSpace(first->getPosition() + bw::Vec2(2, 0));
    h.down(at.x, at.y);
    EXPECT_EQ(c->getHeldItem(), CookingView::kCake);
    EXPECT_EQ(c->getCurrentCake(), 2) << "the last hit";
    // No action, the kitchen scale of 0.35 and the old z-order together show that the first cake
    // was never picked up.
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(first->getScale(), 0.35f);
    EXPECT_EQ(first->getLocalZOrder(), 2);
    h.up(at.x, at.y);
    h.advance(0.4);
    // The release sends the held cake to its own place at (1592, 325), not back to (1503, 335),
    // where the test had put it.
    EXPECT_EQ(second->getPosition(), bw::Vec2(1592, 325));
    EXPECT_EQ(first->getPosition(), bw::Vec2(1499, 335));
}

TEST_F(CakeTest, OneFingerCarriesAndACancelIsARelease) {
    enter();
    advanceTo(t0, 8.7);
    hold(c->getFlourBag(), bw::Vec2(300, 400));
    ASSERT_EQ(c->getHeldItem(), CookingView::kFlour);
    // A second finger on the jug takes nothing and moves nothing.
    const bw::Vec2 jug = screenOf(c->getWaterJug());
    // The last argument is the finger's number: 1 here, while finger 0 still holds the bag.
    h.down(jug.x, jug.y, 1);
    EXPECT_EQ(c->getHeldItem(), CookingView::kFlour);
    h.move(jug.x + 80, jug.y + 80, 1);
    // The bag stays where finger 0 put it: a tool is drawn 50 above the finger, so 400 gives 450.
    EXPECT_NEAR(c->getFlourBag()->getPositionX(), 300, 0.01);
    EXPECT_NEAR(c->getFlourBag()->getPositionY(), 450, 0.01);
    EXPECT_EQ(c->getWaterJug()->getPosition(), bw::Vec2(990, 345));
    // Lifting the second finger must not count as a release of what the first one carries.
    h.up(jug.x + 80, jug.y + 80, 1);
    EXPECT_EQ(c->getHeldItem(), CookingView::kFlour);
    // The application leaves mid-drag: the bag goes home.
    const bw::Vec2 p = screenOfKitchen(bw::Vec2(300, 400));
    // The cancel takes the same path as an up short of the bowl: nothing is held, the setting
    // panel shows again and the bag flies home within 0.35 s.
    h.cancel(p.x, p.y);
    EXPECT_EQ(c->getHeldItem(), 0);
    EXPECT_TRUE(c->getSettingPanel()->isVisible());
    h.advance(0.35);
    EXPECT_EQ(c->getFlourBag()->getPosition(), bw::Vec2(189, 201));
}

TEST_F(CakeTest, AnExactTapOnAnOffPageColourChoosesNothingAndOnItsPageJustThatOne) {
    toDecorating();
    bw::Sprite* item6 = c->getPanelItem(1, 6);
    // The place comes from the item's position through its parent, so it is exact even while the
    // item itself is scaled away off its page.
    const bw::Vec2 place = item6->getParent()->convertToWorldSpace(item6->getPosition());
    const size_t clicks = sounds("Other button.mp3");
    h.tap(place.x, place.y);
    EXPECT_EQ(sounds("Other button.mp3"), clicks)
        << "items 6, 10, 14 and 18 share the place, all off the page";
    EXPECT_EQ(SubTag, 1);
    EXPECT_TRUE(isMultiColorOn);
    tap(c->getPageDownButton());
    h.advance(0.45);
    const size_t before = sounds("Other button.mp3");
    h.tap(place.x, place.y);
    // One click and not four: items 10, 14 and 18 stand at the same place, but only item 6 belongs
    // to the page now open.
    EXPECT_EQ(sounds("Other button.mp3"), before + 1);
    EXPECT_EQ(SubTag, 6);
    EXPECT_EQ(c->getCanvas(1)->getCurrentColor(), bw::Color4B(253, 80, 166, 255));
}

TEST_F(CakeTest, ACharacterNumberOutOfRangeCountsAsTheFirst) {
    // The number is set before enter(), so the whole scene runs with it. The greeting comes 2.4 s
    // after the start, inside the 2.5 s waited.
    Rand_char = 9;
    enter();
    h.advance(2.5);
    EXPECT_EQ(sounds("Boy_1_Happy.mp3"), 1u);
}

TEST_F(CakeTest, ThePopupsSmallCharacterStandsCentredOnTheScreen) {
    toDecorating();
    // toDecorating() leaves cake 1 already open on the table, so only cakes 2 to 4 have to be
    // carried there.
    for (int k = 1; k <= 4; ++k) {
        if (k > 1) toTable(k);
        done();
    }
    // Fully open: 2.5 s to the popup, 5.5 s to its opening, 0.5 s of growth.
    const double tap4 = soundAt("The Cake look so Yummy.mp3", now() - 1.0);
    // The steps above add up to 8.5 s, and 0.1 s more makes sure that the growth has ended before
    // the place is measured.
    advanceTo(tap4, 2.5 + 6.1);
    // The type alone could match another skeleton in the scene, so the parent's z-order picks the
    // one that stands on the popup's layer.
    bw::Node* dancer = h.find([](bw::Node* n) {
        return dynamic_cast<bw::SkeletonAnimation*>(n) && n->getParent() &&
               n->getParent()->getLocalZOrder() == GreatJobPopup::kPopupLayerZ;
    });
    ASSERT_NE(dancer, nullptr);
    const bw::Vec2 onScreen = dancer->getParent()->convertToWorldSpace(dancer->getPosition());
    EXPECT_FLOAT_EQ(onScreen.x, 512 * POSX);
    EXPECT_FLOAT_EQ(onScreen.y, 380 * POSY);
}

}  // namespace
}  // namespace cake_test
