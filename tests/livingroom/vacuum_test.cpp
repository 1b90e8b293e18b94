// The vacuum decoration layer (pages, choices, praise, photo, closing) and the vacuum's run.
#include <sys/stat.h>

#include "engine/image.h"
#include "engine/texture.h"
#include "livingroom_fixture.h"
#include "screens/SettingPanel.h"

namespace livingroom_test {
namespace {

const char* const kPraise[] = {"Stylish.mp3", "Good Job.mp3",  "Cool.mp3",     "Nice Work.mp3",
                               "Perfect.mp3", "Very good.mp3", "Fantastic.mp3"};

class VacuumTest : public LivingroomTest {
  protected:
    size_t praises() const {
        size_t n = 0;
        for (const char* v : kPraise) n += sounds(v);
        return n;
    }
    void tapPanel(const bw::Node* child) {
        waitInput();
        tap(panelPoint(child->getPosition()));
    }
    int shownThumbs(int c) const {
        int mask = 0;
        for (int i = 1; i <= 8; ++i)
            if (r->getThumbnail(c, i)->getScale() == 1) mask |= 1 << i;
        return mask;
    }
};

TEST_F(VacuumTest, PagesChoicesAndPraise) {
    toTheVacuum();
    MainTag = 4;  // what a decoration board leaves behind
    h.advance(1.6);
    const double t0 = now();
    tap(bw::Vec2(183, 171));
    ASSERT_TRUE(r->isVacuumLayerOpen());
    EXPECT_EQ(r->getVacuum()->getOpacity(), 254);
    EXPECT_FALSE(r->getSettingPanel()->isVisible());
    h.advance(1.1);
    EXPECT_FLOAT_EQ(r->getVacuumLayer()->getScale(), 1);
    EXPECT_EQ(MainTag, 1);
    EXPECT_EQ(r->getPanelPage(), 0);
    EXPECT_EQ(shownThumbs(1), 0x1e);
    EXPECT_EQ(r->getPageUpButton()->getOpacity(), 150);
    EXPECT_GT(r->getCategoryIcon(1)->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(soundAt("Choose your favorite object.mp3") - t0, 1.0, kSlack);
    EXPECT_EQ(sounds("Select your Favorite Nose.mp3"), 0u);

    // The dimmed up arrow ignores taps; the down arrow turns to items 5 to 8.
    tapPanel(r->getPageUpButton());
    EXPECT_EQ(r->getPanelPage(), 0);
    tapPanel(r->getPageDownButton());
    EXPECT_EQ(r->getPanelPage(), 1);
    EXPECT_EQ(shownThumbs(1), 0x1e0);
    EXPECT_EQ(r->getPageUpButton()->getOpacity(), 255);
    EXPECT_EQ(r->getPageDownButton()->getOpacity(), 150);
    h.advance(0.5);
    tapPanel(r->getPageDownButton());
    EXPECT_EQ(r->getPanelPage(), 1);

    // A nose: the flying copy, the part after 0.4 s, one praise.
    tapPanel(r->getThumbnail(1, 5));
    EXPECT_EQ(r->getChosenPart(1), 5);
    h.advance(0.45);
    EXPECT_EQ(r->getDressupPart(1, 5)->getScale(), 1);
    EXPECT_EQ(praises(), 1u);
    // Another nose replaces it; the praise is latched for 2.5 s.
    h.advance(0.1);
    tapPanel(r->getThumbnail(1, 6));
    h.advance(0.45);
    EXPECT_EQ(r->getDressupPart(1, 5)->getScale(), 0);
    EXPECT_EQ(r->getDressupPart(1, 6)->getScale(), 1);
    EXPECT_EQ(praises(), 1u);
    // The chosen one again takes it off at once, with no praise and no particle.
    h.advance(0.1);
    const size_t bursts = sounds("Sparkle For All Robot Onject Put.mp3");
    tapPanel(r->getThumbnail(1, 6));
    EXPECT_EQ(r->getChosenPart(1), 0);
    EXPECT_EQ(r->getDressupPart(1, 6)->getScale(), 0);
    EXPECT_EQ(r->getThumbnail(1, 6)->getNumberOfRunningActions(), 0u);
    h.advance(2.5);
    EXPECT_EQ(praises(), 1u);
    EXPECT_EQ(sounds("Sparkle For All Robot Onject Put.mp3"), bursts);

    // Eyes: the voice once, page 0 again; a choice after the latch praises again.
    tapPanel(r->getCategoryIcon(2));
    EXPECT_EQ(MainTag, 2);
    EXPECT_EQ(r->getPanelPage(), 0);
    EXPECT_EQ(shownThumbs(2), 0x1e);
    EXPECT_EQ(shownThumbs(1), 0);
    tapPanel(r->getCategoryIcon(2));
    EXPECT_EQ(sounds("Choose your favorite Eyes.mp3"), 1u);
    tapPanel(r->getThumbnail(2, 3));
    h.advance(0.45);
    EXPECT_EQ(praises(), 2u);
    EXPECT_EQ(r->getChosenPart(2), 3);
    // Switching categories keeps the part on and its thumbnail rocking.
    tapPanel(r->getCategoryIcon(3));
    EXPECT_EQ(r->getDressupPart(2, 3)->getScale(), 1);
    EXPECT_GT(r->getThumbnail(2, 3)->getNumberOfRunningActions(), 0u);

    // The back key closes the layer as the done button does, without the button's click.
    const size_t clicks = sounds("Other button.mp3");
    waitInput();
    h.key(6);
    EXPECT_FALSE(r->isVacuumLayerOpen());
    EXPECT_TRUE(r->getSettingPanel()->isVisible());
    EXPECT_EQ(sounds("Other button.mp3"), clicks);
    EXPECT_EQ(h.scene(), r->getParent());
    h.advance(1.1);
    EXPECT_EQ(r->getVacuumLayer()->getScale(), 0);
    // The vacuum never opens the layer again.
    h.advance(10);
    tap(r->getVacuum()->getPosition());
    EXPECT_FALSE(r->isVacuumLayerOpen());
}

TEST_F(VacuumTest, ThePhotoHoldsTheBoardAndTheParts150Lower) {
    writePng("ph8_vacum_bg.png", 300, 300, bw::Color4B(255, 0, 0, 255));
    toTheVacuum();
    openVacuum();
    waitInput();
    tap(r->getSaveButton()->getPosition());
    const std::string path = h.writableDir() + "CaptureImg.png";
    bw::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(path));
    EXPECT_EQ(photo.getWidth(), 1024);
    EXPECT_EQ(photo.getHeight(), 768);
    // The board spans y 242 to 542 on screen and 92 to 392 in the photo (rows count from the top).
    EXPECT_EQ(photo.getPixel(520, 768 - 300), bw::Color4B(255, 0, 0, 255));
    EXPECT_EQ(photo.getPixel(520, 768 - 480).r, 0);
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}, {"arg", "CaptureImg.png"}}), 1u);
    EXPECT_EQ(h.trace().count("log", {{"text", "=>" + path}}), 1u);
    EXPECT_EQ(r->getDressupVacuum()->getPositionY(), 366) << "back in place";
    h.advance(0.06);
    EXPECT_EQ(sounds("CAMERA CLICK.mp3"), 1u);
}

TEST_F(VacuumTest, TheRunDressesOnlyTheChosenPartsAndCleansTheFloor) {
    toTheVacuum();
    openVacuum();
    tapPanel(r->getThumbnail(1, 2));  // nose 2 chosen...
    h.advance(0.5);
    tapPanel(r->getThumbnail(1, 2));  // ...and taken off again
    EXPECT_EQ(r->getChosenPart(1), 0);
    tapPanel(r->getCategoryIcon(2));
    tapPanel(r->getThumbnail(2, 3));
    EXPECT_EQ(r->getChosenPart(2), 3);
    closeVacuum();
    h.advance(0.5);
    const double t0 = now();
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.1);
    EXPECT_EQ(r->getVacuumPart(1)->getScale(), 0);
    EXPECT_FLOAT_EQ(r->getVacuumPart(2)->getScale(), 0.35f);
    EXPECT_NE(r->getVacuumPart(2)->getTexture(), nullptr);
    EXPECT_EQ(r->getVacuumPart(3)->getScale(), 0);
    EXPECT_EQ(r->getVacuumPart(4)->getScale(), 0);
    h.key(6);  // locked: nothing
    advanceTo(t0, 1.35);
    expectAt(r->getVacuum(), bw::Vec2(111, 214));
    advanceTo(t0, 9.5);
    EXPECT_GT(r->getDirt(5)->getOpacity(), 0);
    EXPECT_EQ(r->getDirt(2)->getOpacity(), 0);
    advanceTo(t0, 9.85);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(r->getDirt(i)->getOpacity(), 0) << i;
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 10.05);
    EXPECT_TRUE(h.inputEnabled());
    advanceTo(t0, 10.45);
    EXPECT_NEAR(r->getVacuum()->getPositionX(), 1300, 1e-3);
    // The motor: two plays back to back, each cut at its end.
    const auto motor = h.trace().find("sound", {{"file", "vaccume cleaner.mp3"}});
    ASSERT_EQ(motor.size(), 2u);
    EXPECT_NEAR(motor[0]["t"].get<double>() - t0, 1.0, kSlack);
    EXPECT_NEAR(motor[1]["t"].get<double>() - t0, 6.97, kSlack);
    advanceTo(t0, 11.55);
    EXPECT_EQ(r->getBucketBack()->getPosition(), bw::Vec2(86, 184));
    EXPECT_EQ(r->getCloth()->getPosition(), bw::Vec2(89, 354));
    EXPECT_EQ(r->getMopStick()->getPosition(), bw::Vec2(449, 455));
    EXPECT_NEAR(soundAt("Let's clean the floor.mp3") - t0, 11.0, kSlack);
    EXPECT_TRUE(r->getClothHand()->isVisible() || r->getClothHand()->getNumberOfRunningActions() > 0);
    EXPECT_EQ(h.scene(), r->getParent());
}

}  // namespace
}  // namespace livingroom_test
