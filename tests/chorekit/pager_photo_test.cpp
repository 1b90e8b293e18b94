// The paged item panel and the photo capture that the decorating chores share.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ChoreKit.h"
#include "app/ItemPager.h"
#include "app/PhotoButton.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "fixtures.h"
#include "harness.h"

namespace {

/// A running empty scene, with the items' picture written.
bw::Scene* runEmptyScene(bwtest::Harness& h) {
    // Written before any sprite is created, so that item.png loads as a 20 x 20 red square; the
    // photo test below reads that red back from the saved picture.
    bwtest::writePng("item.png", 20, 20, bw::Color4B(255, 0, 0, 255));
    bw::Scene* scene = bw::Scene::create();
    h.runScene(scene);
    return scene;
}

/// The item picture at `at` on `parent`.
bw::Sprite* itemAt(bw::Node* parent, const bw::Vec2& at) {
    bw::Sprite* s = bw::Sprite::create("item.png");
    s->setPosition(at);
    parent->addChild(s);
    return s;
}

// Returns the items in the order they were made, while the pager numbers them from 1: item k is
// items[k - 1], and 0 stands for no item.
std::vector<bw::Node*> makeItems(bw::Node* parent, int n) {
    std::vector<bw::Node*> items;
    for (int i = 0; i < n; ++i) {
        bw::Sprite* s = bw::Sprite::create("item.png");
        s->setPosition(bw::Vec2(100, 100));  // every item on the same place, as pages share places
        // Scale 0 is the pager's hidden state, so nothing can be hit until showPage brings a range
        // of items up.
        s->setScale(0);
        parent->addChild(s);
        items.push_back(s);
    }
    return items;
}

TEST(ItemPagerTest, OnlyTheShownPageIsHitAndTheChoiceRocks) {
    bwtest::Harness h;
    bw::Scene* scene = runEmptyScene(h);
    std::vector<bw::Node*> items = makeItems(scene, 6);
    EXPECT_EQ(ItemPager::hitItem(items, bw::Vec2(100, 100)), 0) << "no page shown: an exact tap hits nothing";
    // Shows items 4 to 6, both ends included. All three lie on the tapped point, and the lowest
    // number wins, so the hit is 4.
    ItemPager::showPage(items, 4, 6);
    EXPECT_EQ(ItemPager::hitItem(items, bw::Vec2(100, 100)), 4);
    // Clears items 4 and 5 from the shared place, so that the tap can reach item 6.
    ItemPager::hideAll(items);
    ItemPager::showPage(items, 6, 6);
    EXPECT_EQ(ItemPager::hitItem(items, bw::Vec2(100, 100)), 6);

    // Item 2 gets a leftover tilt and a running rock, as if it had been the earlier choice.
    // Choosing item 6 has to stop that motion and also straighten the item, since stopping an
    // action alone would leave it tilted.
    items[1]->setRotation(3);
    ItemPager::rock(items[1]);
    ItemPager::choose(items, 6);
    EXPECT_EQ(items[1]->getRotation(), 0);
    EXPECT_EQ(items[1]->getNumberOfRunningActions(), 0u);
    EXPECT_GE(items[5]->getNumberOfRunningActions(), 2u) << "pulse and rocking";
    h.advance(0.9);
    EXPECT_GT(items[5]->getRotation(), 0.1f) << "rocks after its pause";
}

TEST(ItemPagerTest, ArrowsDimAtTheEndsAndRefuseWhilePulsing) {
    bwtest::Harness h;
    bw::Scene* scene = runEmptyScene(h);
    std::vector<bw::Node*> arrows = makeItems(scene, 2);
    // makeItems leaves the arrows at scale 0, so they are shown as items 1 and 2 before they can
    // take a tap.
    ItemPager::showPage(arrows, 1, 2);
    struct Case {
        int page, last;
        uint8_t up, down;
    };
    // Pages count from 0 and `last` is the index of the last page, not the number of pages. The up
    // arrow dims to 150 on page 0 and the down arrow on page `last`; with a single page, {0, 0},
    // both rules apply and both arrows dim.
    for (const Case& c :
         {Case{0, 4, 150, 255}, Case{2, 4, 255, 255}, Case{4, 4, 255, 150}, Case{0, 0, 150, 150}}) {
        ItemPager::setArrows(arrows[0], arrows[1], c.page, c.last);
        EXPECT_EQ(arrows[0]->getOpacity(), c.up) << c.page;
        EXPECT_EQ(arrows[1]->getOpacity(), c.down) << c.page;
    }
    // A middle page leaves both arrows at 255, so the refusal that follows can't come from
    // dimming.
    ItemPager::setArrows(arrows[0], arrows[1], 2, 4);
    EXPECT_TRUE(ItemPager::arrowTakes(arrows[1], bw::Vec2(100, 100)));
    // The rocking gives the arrow a running action while its opacity and place stay as they were;
    // that action is what makes arrowTakes refuse.
    ItemPager::rock(arrows[1]);
    EXPECT_FALSE(ItemPager::arrowTakes(arrows[1], bw::Vec2(100, 100)));
    // arrows[0] has never been rocked, so here the dimming alone refuses the tap.
    ItemPager::setArrows(arrows[0], arrows[1], 0, 4);
    EXPECT_FALSE(ItemPager::arrowTakes(arrows[0], bw::Vec2(100, 100))) << "dimmed";
    // Starts from the last page, where the dimming is the other way round, so resetArrows has to
    // change both arrows.
    ItemPager::setArrows(arrows[0], arrows[1], 4, 4);
    ItemPager::resetArrows(arrows[0], arrows[1]);
    EXPECT_EQ(arrows[0]->getOpacity(), ItemPager::kArrowDimmed) << "back on the first page";
    EXPECT_EQ(arrows[1]->getOpacity(), ItemPager::kArrowActive);

    int chosen = 0;
    // toggle replaces one choice by another and returns true (0 to 3, then 3 to 5). Asking for the
    // item already chosen clears the choice to 0 and returns false.
    EXPECT_TRUE(ItemPager::toggle(chosen, 3));
    EXPECT_TRUE(ItemPager::toggle(chosen, 5));
    EXPECT_EQ(chosen, 5);
    EXPECT_FALSE(ItemPager::toggle(chosen, 5));
    EXPECT_EQ(chosen, 0);
}

TEST(ItemPagerTest, TurningToAPageShowsOnlyItAndDimsTheArrowAtEachEnd) {
    bwtest::Harness h;
    // Neither a scene nor a picture is needed here: the test looks only at scale, opacity and
    // position, which the nodes hold themselves.
    std::vector<bw::Node*> items;
    for (int i = 0; i < 8; ++i) items.push_back(bw::Sprite::create("missing.png"));
    auto* back = bw::Sprite::create("missing.png");
    auto* on = bw::Sprite::create("missing.png");
    // With 4 items a page, eight items make pages 0 and 1. Page 1 covers indexes 4 to 7 and is the
    // last one, so the onward arrow dims.
    ItemPager::turnTo(items, 1, 4, back, on);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->getScale(), i >= 4 ? 1 : 0) << i;
    EXPECT_EQ(back->getOpacity(), ItemPager::kArrowActive);
    EXPECT_EQ(on->getOpacity(), ItemPager::kArrowDimmed);
    // Both arrows still stand at their default position, so the two answers differ only through
    // the dimming.
    EXPECT_FALSE(ItemPager::arrowTakes(on, on->getPosition()));
    EXPECT_TRUE(ItemPager::arrowTakes(back, back->getPosition()));
    ItemPager::turnTo(items, 2, 4, back, on);  // no such page: nothing changes
    EXPECT_EQ(items[4]->getScale(), 1);
    EXPECT_EQ(back->getOpacity(), ItemPager::kArrowActive);
    ItemPager::turnTo(items, 0, 4, back, on);
    EXPECT_EQ(items[0]->getScale(), 1);
    EXPECT_EQ(items[4]->getScale(), 0);
    EXPECT_EQ(back->getOpacity(), ItemPager::kArrowDimmed);
    EXPECT_EQ(on->getOpacity(), ItemPager::kArrowActive);
}

TEST(PhotoButtonTest, WrittenPhotoGoesToTheGalleryAFailedOneIsLogged) {
    bwtest::Harness h;
    bw::Scene* scene = runEmptyScene(h);
    bw::Sprite* s = itemAt(scene, bw::Vec2(200, 100));
    // The second list names the nodes moved by the offset while the picture is drawn. The move
    // must not outlast the call, hence the check for 200 instead of 50.
    ASSERT_TRUE(PhotoButton::capture(scene, {s}, {s}, bw::Vec2(-150, 0)));
    EXPECT_EQ(s->getPositionX(), 200) << "put back";
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}, {"arg", "CaptureImg.png"}}), 1u);
    EXPECT_EQ(h.trace().count("log", {{"text", "=>" + h.writableDir() + "CaptureImg.png"}}), 1u);
    EXPECT_EQ(scene->getChildren().size(), 1u) << "the render texture is removed";

    std::filesystem::remove(h.writableDir() + "CaptureImg.png");
    // A directory under the photo's name makes the write fail, and the entry inside keeps it from
    // being deleted like an empty one.
    std::filesystem::create_directories(h.writableDir() + "CaptureImg.png/inside");
    EXPECT_FALSE(PhotoButton::capture(scene, {s}));
    // The trace still holds the first capture's call, so a count of 1 means that the failed
    // capture added none.
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}}), 1u);
    EXPECT_EQ(h.trace().count("log", {{"text", "photo not saved: gallery skipped"}}), 1u);
}

TEST(PhotoButtonTest, ShiftedNodesAreDrawnMovedAndPutBackUnderTheNameAsked) {
    bwtest::Harness h;
    bw::Scene* scene = runEmptyScene(h);
    bw::Sprite* moved = itemAt(scene, bw::Vec2(200, 300));
    bw::Sprite* kept = itemAt(scene, bw::Vec2(600, 300));
    ASSERT_TRUE(PhotoButton::capture(scene, {moved, kept}, {moved}, bw::Vec2(0, -150), "Other.png"));
    EXPECT_EQ(moved->getPosition(), bw::Vec2(200, 300)) << "put back";
    bw::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(h.writableDir() + "Other.png"));
    const int top = photo.getHeight();  // rows count from the top
    // The sprite at y 300 is drawn at 300 - 150 = 150, which is row top - 150. The picture is 20
    // pixels high, so its old centre at row top - 300 must be fully transparent.
    EXPECT_EQ(photo.getPixel(200, top - 150).r, 255) << "drawn 150 lower";
    EXPECT_EQ(photo.getPixel(200, top - 300).a, 0);
    EXPECT_EQ(photo.getPixel(600, top - 300).r, 255) << "not shifted";
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}, {"arg", "Other.png"}}), 1u);
}

}  // namespace

namespace {

TEST(LoopHintTest, StrokesInTurnVanishingOnArrivalThenTheWaitAfter) {
    bwtest::Harness h;
    bw::Scene* scene = runEmptyScene(h);
    bw::Sprite* hand = bw::Sprite::create("item.png");
    scene->addChild(hand);
    ChoreKit::HintStroke a{bw::Vec2(10, 10), bw::Vec2(50, 50)};
    ChoreKit::HintStroke b{bw::Vec2(100, 10), bw::Vec2(50, 50)};
    // Both strokes end at (50, 50), so only the scale can tell a stroke that stays from one that
    // vanishes.
    b.vanishOnArrival = true;
    ChoreKit::loopHint(hand, {a, b}, 1.0f, 2.0f);  // a cycle of 1 + 1.4 + 1.4 + 2 = 5.8 s
    // At 2.3 s stroke a has arrived, and its slot, from 1.0 to 2.4 s, has not yet ended.
    h.advance(1.0 + 1.3);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(50, 50));
    EXPECT_EQ(hand->getScale(), 1.0f) << "a stays at its end";
    // At 3.6 s stroke b has arrived within its own slot, from 2.4 to 3.8 s.
    h.advance(1.3);
    EXPECT_EQ(hand->getPosition(), bw::Vec2(50, 50));
    EXPECT_EQ(hand->getScale(), 0.0f) << "b vanished on arrival";
    // This reaches 6.95 s. The second cycle starts at 5.8 s and its first stroke at 6.8 s, so the
    // hand must have its scale back 0.15 s into that stroke.
    h.advance(0.1 + 2.0 + 1.0 + 0.25);  // the wait before comes back every cycle
    EXPECT_EQ(hand->getScale(), 1.0f) << "the next cycle's first stroke";
}

}  // namespace
