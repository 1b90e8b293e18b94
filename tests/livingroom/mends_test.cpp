// The mends: a falling item taken again, an exact tap on the sunk bag or a binned item, a second
// finger and a cancel mid-drag, a photo that cannot be written, a character number out of range.
#include <sys/stat.h>

#include "livingroom_fixture.h"

namespace livingroom_test {
namespace {

TEST_F(LivingroomTest, AnItemInTheBagIsOutOfPlayWhileItFalls) {
    ready();
    drag(r->getTrashHome(1), bw::Vec2(120, 380));
    h.advance(0.55);  // the 0.5 s lock is over, the 0.8 s fall is not
    ASSERT_TRUE(h.inputEnabled());
    ASSERT_GT(r->getTrash(1)->getScale(), 0);
    drag(r->getTrash(1)->getPosition(), bw::Vec2(120, 380));
    EXPECT_EQ(r->getTrashCount(), 1);
    EXPECT_EQ(sounds("Objects Put in Bage.mp3"), 1u);
}

TEST_F(LivingroomTest, AnExactTapOnTheSunkBagOrABinnedItemTakesNothing) {
    ready();
    binAll();
    // Exactly where binned item 9 lies at scale 0.
    h.advance(1.0);
    tap(r->getTrash(9)->getPosition());
    EXPECT_EQ(r->getSelectedTrash(), 0);
    bagIn();
    h.advance(1.6);
    ASSERT_TRUE(h.inputEnabled());
    ASSERT_EQ(r->getBagFront()->getScale(), 0);
    ASSERT_EQ(r->getBagFront()->getPosition(), bw::Vec2(878, 270));
    down(bw::Vec2(878, 270));
    EXPECT_EQ(r->getStepNumber(), 2);
    up(bw::Vec2(878, 270));
    EXPECT_EQ(r->getStepNumber(), 2);
    EXPECT_EQ(sounds("dust bin open.mp3"), 1u);
    tableToSofa();
}

TEST_F(LivingroomTest, ASecondFingerIsIgnoredAndACancelIsARelease) {
    ready();
    down(r->getTrashHome(1), 0);
    h.frames(1);
    down(r->getTrashHome(2), 1);
    move(bw::Vec2(120, 380), 1);  // the second finger over the bag drops nothing
    EXPECT_EQ(r->getSelectedTrash(), 1);
    EXPECT_EQ(r->getTrashCount(), 0);
    up(bw::Vec2(120, 380), 1);
    EXPECT_EQ(r->getSelectedTrash(), 1);
    move(bw::Vec2(400, 500), 0);
    const bw::Vec2 s = screen(bw::Vec2(400, 500));
    h.cancel(s.x, s.y, 0);  // the application left mid-drag
    EXPECT_EQ(r->getSelectedTrash(), 0);
    h.advance(0.6);
    EXPECT_EQ(r->getTrash(1)->getPosition(), r->getTrashHome(1));
    drag(r->getTrashHome(2), bw::Vec2(120, 380));
    EXPECT_EQ(r->getTrashCount(), 1);
}

TEST_F(LivingroomTest, APhotoThatCannotBeWrittenIsNotHandedToTheGallery) {
    toTheVacuum();
    openVacuum();
    // A folder in the way of the picture file.
    ASSERT_EQ(mkdir((h.writableDir() + "CaptureImg.png").c_str(), 0755), 0);
    waitInput();
    tap(r->getSaveButton()->getPosition());
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}}), 0u);
    EXPECT_EQ(r->getChildByTag(999), nullptr);
    EXPECT_EQ(r->getDressupVacuum()->getPositionY(), 366);
    closeVacuum();
    EXPECT_FALSE(r->isVacuumLayerOpen());
}

TEST_F(LivingroomTest, ACharacterNumberOutOfRangeCountsAsTheFirst) {
    Rand_char = 7;
    enter();
    h.advance(3.0);
    EXPECT_EQ(sounds("Boy_1_Happy.mp3"), 1u);
}

}  // namespace
}  // namespace livingroom_test
