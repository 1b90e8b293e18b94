// The coloring screen on a small page of two areas split by one outline: its opening, bucket fills
// on a drag, at a release over the panel and under the finger while the banner squeezes the scene,
// the photo, a photo that cannot be written, cheers, a tap during the exit, and a page or section
// turned while a chosen item still pulses.
#include <filesystem>

#include "app/Globals.h"
#include "coloring_fixture.h"
#include "engine/image.h"
#include "paint/MainPaintView.h"
#include "paint/SpriteFloodFill.h"

namespace coloring {
namespace {

// Adds shortcuts that choose a bucket colour or place a sticker by tapping the real panel. They
// need a screen whose opening lock is over, since a locked screen takes no taps.
class ColoringScreenTest : public ColoringTest {
  protected:
    /// The bucket section, with palette item k (1: the rainbow).
    void bucket(MainPaintView* screen, int k) {
        PaintPanel& panel = screen->getPanel();
        // The section is opened before its item is tapped. The 0.3 s wait afterwards outlasts the
        // 0.2 s item lock, so the next touch is accepted.
        tapNode(panel.getSectionIcon(2));
        tapNode(panel.getItem(2, k));
        h.advance(0.3);
    }
    void placeSticker(MainPaintView* screen) {
        PaintPanel& panel = screen->getPanel();
        // The section icon is tapped only when stickers are not open yet, so repeated calls place
        // stickers 0.3 s apart.
        if (MainTag != 3) tapNode(panel.getSectionIcon(3));
        tapNode(panel.getItem(3, 1));
        h.advance(0.3);
    }
    // Sums over six clips, so the count holds whichever of them was played.
    size_t cheers() const {
        size_t n = 0;
        for (const char* v :
             {"Stylish.mp3", "Good Job.mp3", "Cool.mp3", "Nice Work.mp3", "Perfect.mp3", "Very good.mp3"})
            n += sounds(v);
        return n;
    }
    const bw::Color4B white{255, 255, 255, 255};
    const bw::Color4B brown{136, 98, 0, 255};  // palette item 3
};

TEST_F(ColoringScreenTest, OpeningLocksForThreeSecondsSpeaksAtOneAndIgnoresTheBackKey) {
    // Unsettled, so t0 is the moment the screen opens and the lock is still on.
    MainPaintView* screen = coloringScreen(false);
    const double t0 = now();
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : MainPaintView"}}), 1u);
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1u);
    EXPECT_EQ(hostCalls("hideMore"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(Selected_Section, 2);
    EXPECT_TRUE(isMultiColorOn);
    EXPECT_TRUE(screen->getCanvas()->isDrawingEnabled());
    EXPECT_EQ(screen->getFlashSprite()->getOpacity(), 255);
    h.frames(1);
    EXPECT_EQ(screen->getFlashSprite()->getOpacity(), 0);
    // Book mode: the outline hardened to black, the areas as drawn.
    EXPECT_EQ(shown(screen->getCanvas(), kOutline, kRow), bw::Color4B(0, 0, 0, 255));
    EXPECT_EQ(shown(screen->getCanvas(), kAreaB, kRow), white);

    advanceTo(t0, 1.1);
    EXPECT_NEAR(timeOf("sound", {{"file", "Hey kids it's painitng time.mp3"}}) - t0, 1.0, kSlack);
    // The checks at 2.95 and 3.05 s bracket the end of the 3.0 s lock.
    advanceTo(t0, 2.95);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 3.05);
    EXPECT_TRUE(h.inputEnabled());
    h.key(6);
    h.frames(2);
    EXPECT_EQ(screen->getParent(), h.scene()) << "the back key does nothing here";
}

TEST_F(ColoringScreenTest, ARainbowBucketDragFillsEveryAreaItCrossesWithOneColour) {
    MainPaintView* screen = coloringScreen();
    bucket(screen, 1);
    // The panel covers columns 0 to 290, so the drag starts beside it in area A, crosses the
    // outline at 398 to 401 and ends in area B.
    h.drag(320, kRow, kAreaB, kRow, 0.3);
    const bw::Color4B a = shown(screen->getCanvas(), kAreaA, kRow);
    const bw::Color4B b = shown(screen->getCanvas(), kAreaB, kRow);
    EXPECT_NE(a, white);
    EXPECT_EQ(a, b) << "one colour for the gesture";
    // Palette item 1 is the rainbow itself, so the colour drawn for the gesture comes from items 2
    // to 13.
    const int r = screen->getRainbowBucketIndex();
    EXPECT_GE(r, 2);
    EXPECT_LE(r, 13);
    EXPECT_EQ(a, screen->getPanel().paletteColour(r));
    EXPECT_EQ(shown(screen->getCanvas(), kOutline, kRow), bw::Color4B(0, 0, 0, 255));
}

TEST_F(ColoringScreenTest, AReleaseOverThePanelStillFillsThere) {
    MainPaintView* screen = coloringScreen();
    bucket(screen, 3);
    // A drag that stays over the panel fills only when it ends.
    h.down(100, kRow);
    // Columns 100 and 120 both lie under the panel, yet they belong to area A of the page.
    h.move(120, kRow);
    EXPECT_EQ(shown(screen->getCanvas(), kAreaA, kRow), white);
    h.up(120, kRow);
    // The fill starts at column 120 and spreads through area A as far as column 350; the outline
    // keeps it out of area B.
    EXPECT_EQ(shown(screen->getCanvas(), kAreaA, kRow), brown);
    EXPECT_EQ(shown(screen->getCanvas(), kAreaB, kRow), white);
}

TEST_F(ColoringScreenTest, TheFillLandsUnderTheFingerWhileTheBannerSqueezesTheScene) {
    MainPaintView* screen = coloringScreen();
    bucket(screen, 3);
    // Only the height shrinks, so column 450 still falls in area B while the rows shift.
    h.scene()->setScaleY(0.92f);
    // At the top-anchored squeeze, window row 100 shows canvas row 768 - 668 / 0.92, about 42.
    h.tap(kAreaB, 100);
    EXPECT_EQ(shown(screen->getCanvas(), kAreaB, 42), brown);
    EXPECT_EQ(shown(screen->getCanvas(), kAreaA, 42), white);
}

TEST_F(ColoringScreenTest, ThePhotoHoldsThePageAndTheStickersAndIsWrittenBeforeTheHostHearsOfIt) {
    MainPaintView* screen = coloringScreen();
    PaintPanel& panel = screen->getPanel();
    bucket(screen, 3);
    h.tap(kAreaB, kRow);
    placeSticker(screen);
    // Brings the close buttons to full scale, so that the photo has something to hide; the
    // assertion makes sure of it before the photo is taken.
    tapNode(panel.getDeleteButton());
    ASSERT_FLOAT_EQ(PaintPanel::closeButtonOf(panel.getSticker(0))->getScaleX(), 1.0f);
    // From here the counts cover the photo alone, without the sounds and calls of the setup.
    h.trace().clear();

    tapNode(panel.getSectionIcon(4));
    const auto files = h.trace().find("file", {{"path", "CaptureImg.png"}});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["width"].get<int>(), 1024);
    EXPECT_EQ(files[0]["height"].get<int>(), 768);
    EXPECT_EQ(hostCalls("SaveImageToGallery"), 1u);
    EXPECT_EQ(h.trace().count("host", {{"method", "SaveImageToGallery"}, {"arg", "CaptureImg.png"}}), 1u);
    EXPECT_EQ(logs("=>" + h.writableDir() + "CaptureImg.png"), 1u);
    EXPECT_EQ(sounds("CAMERA CLICK.mp3"), 0u) << "the click comes after the flash's first 0.05 s";
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    EXPECT_EQ(cheers(), 0u) << "the sticker's cheer is still latched";
    // The close button is hidden by a scale of 0 and keeps its visible flag.
    EXPECT_FLOAT_EQ(PaintPanel::closeButtonOf(panel.getSticker(0))->getScaleX(), 0.0f);
    EXPECT_TRUE(PaintPanel::closeButtonOf(panel.getSticker(0))->isVisible());

    // The file came before the host call, within the same frame.
    bool fileFirst = false;
    // The loop stops at the gallery call, so a file event recorded later cannot set the flag.
    for (const auto& e : h.trace().events()) {
        if (e["ev"] == "file") fileFirst = true;
        if (e["ev"] == "host" && e["method"] == "SaveImageToGallery") break;
    }
    EXPECT_TRUE(fileFirst);

    bw::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(h.writableDir() + "CaptureImg.png"));
    // Image rows count from the top and canvas rows from the bottom: canvas row 60 is image row
    // 707.
    auto at = [&photo](int x, int y) { return photo.getPixel(x, 767 - y); };  // upright rows
    EXPECT_EQ(at(kAreaA, kRow), white);
    EXPECT_EQ(at(kAreaB, kRow), brown);
    EXPECT_EQ(at(kOutline, kRow), bw::Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(512, 384), bw::Color4B(255, 0, 0, 255)) << "the sticker, 14 x 14 at the centre";
    // Nothing else: no panel, background, flash or close button.
    size_t stray = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool page = x < 480 && y < 120;
            // A 14 x 14 sticker at (512, 384) spans 505 to 519 and 377 to 391; the box leaves one
            // pixel around it for soft edges.
            const bool sticker = x >= 504 && x <= 520 && y >= 376 && y <= 392;
            if (!page && !sticker && at(x, y).a != 0) ++stray;
        }
    EXPECT_EQ(stray, 0u);
    EXPECT_EQ(at(100, 500).a, 0) << "transparent where the panel is";

    // Passes the 0.05 s mark at which the click is due.
    h.advance(0.06);
    EXPECT_EQ(sounds("CAMERA CLICK.mp3"), 1u);
}

TEST_F(ColoringScreenTest, APhotoThatCannotBeWrittenIsNotSentToTheGallery) {
    MainPaintView* screen = coloringScreen();
    // A folder in the way of the file: the rename onto it fails.
    std::filesystem::create_directories(h.writableDir() + "CaptureImg.png/inside");
    tapNode(screen->getPanel().getSectionIcon(4));
    EXPECT_EQ(hostCalls("SaveImageToGallery"), 0u);
    EXPECT_EQ(logs("photo not saved: gallery skipped"), 1u);
    // The render texture is recognised by its class and its z-order of -1000; the failed save has
    // to remove it just as a good one would.
    EXPECT_TRUE(h.findAll([](bw::Node* n) {
                     return n->getClassName() == "RenderTexture" && n->getLocalZOrder() == -1000;
                 }).empty())
        << "the render texture is removed again";
}

TEST_F(ColoringScreenTest, OneCheerPerSecondAndTheClearCalmsThePanel) {
    MainPaintView* screen = coloringScreen();
    PaintPanel& panel = screen->getPanel();
    placeSticker(screen);
    placeSticker(screen);
    EXPECT_EQ(cheers(), 1u) << "0.3 s apart: the second is dropped";
    // Brings the next sticker to about 1.4 s after the first cheer, past the one-second limit.
    h.advance(0.8);
    placeSticker(screen);
    EXPECT_EQ(cheers(), 2u);

    tapNode(panel.getSectionIcon(5));
    // Sticker numbering starts again at 0 after a clear.
    EXPECT_EQ(panel.getStickerNextTag(), 0);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(panel.getSectionIcon(s)->getNumberOfRunningActions(), 0u) << s;
    EXPECT_GT(panel.getItem(1, 1)->getNumberOfRunningActions(), 0u)
        << "the rainbow brush rests, then wiggles";
    EXPECT_EQ(Selected_Section, 0) << "the sticker section stays open";
}

TEST_F(ColoringScreenTest, AnItemTappedDuringTheExitIsIgnoredAndInputStaysOn) {
    MainPaintView* screen = coloringScreen();
    PaintPanel& panel = screen->getPanel();
    bw::Node* parent = screen->getParent();
    // The exit takes the screen off its parent, which could free it; this reference keeps it alive
    // for the checks after that and is given back at the end.
    screen->retain();
    tapNode(screen->getExitButton());
    const double t0 = now();
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    tapNode(screen->getExitButton());
    EXPECT_EQ(sounds("Other button.mp3"), 1u) << "a second tap during the pulse does nothing";
    advanceTo(t0, 0.4);
    // An accepted item tap would change SubTag and lock input. Input still on and SubTag still 1
    // show that the tap was dropped.
    tapNode(panel.getItem(1, 3));
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_EQ(SubTag, 1);
    advanceTo(t0, 0.45);
    // At 0.45 s the screen is still attached but already shrinking; by 0.55 s it is gone.
    EXPECT_EQ(screen->getParent(), parent);
    EXPECT_LT(screen->getScaleX(), 1.0f);
    advanceTo(t0, 0.55);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_NEAR(timeOf("sound", {{"file", "pop up Window close.mp3"}}) - t0, 0.2, kSlack);
    screen->release();
}

// The item lock (0.2 s) ends before the item's tap pulse (0.4 s): the child may page or open
// another section while the pulse runs, and the items hidden then stay hidden.
TEST_F(ColoringScreenTest, AnItemHiddenWhileItsTapPulseRunsStaysHidden) {
    // Each case names a way to hide the chosen item, then the section and the range of items that
    // should be showing afterwards.
    struct Case {
        const char* name;
        bool page;  // the down arrow, else the bucket section
        int section;
        int firstShown, lastShown;
    };
    for (const Case c : {Case{"paging down", true, 1, 6, 9}, Case{"opening the bucket", false, 2, 1, 6}}) {
        SCOPED_TRACE(c.name);
        MainPaintView* screen = coloringScreen();
        PaintPanel& panel = screen->getPanel();
        bw::Sprite* chosen = panel.getItem(1, 2);
        tapNode(chosen);
        ASSERT_EQ(SubTag, 2);
        // 0.25 s falls between the end of the lock at 0.2 s and the end of the pulse at 0.4 s, so
        // the next tap is accepted while the pulse still runs.
        h.advance(0.25);
        ASSERT_TRUE(h.inputEnabled()) << "the item lock is over";
        tapNode(c.page ? static_cast<bw::Node*>(panel.getDownArrow()) : panel.getSectionIcon(2));
        EXPECT_EQ(MainTag, c.section);
        // Long enough for the rest of the pulse to play out; its last scaling must not bring the
        // item back.
        h.advance(1.0);
        EXPECT_FLOAT_EQ(chosen->getScaleX(), 0.0f);
        EXPECT_FLOAT_EQ(chosen->getScaleY(), 0.0f);
        for (int s = 1; s <= panel.sectionCount(); ++s)
            for (int k = 1; k <= panel.itemCount(s); ++k) {
                // Checks all items of all sections. When paging down, section 1 shows items 6 to
                // 9, so the chosen item 2 must have scale 0.
                const bool shown = s == c.section && k >= c.firstShown && k <= c.lastShown;
                EXPECT_FLOAT_EQ(panel.getItem(s, k)->getScaleX(), shown ? 1.0f : 0.0f) << s << "/" << k;
            }
    }
}

}  // namespace
}  // namespace coloring
