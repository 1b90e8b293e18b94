// The paint panel on a bare screen: brush sizes, item pages, item choice, stickers (tags, delete,
// pinch, grab, drag clamp) and a held sticker deleted by other fingers.
#include <cmath>

#include "app/Globals.h"
#include "coloring_fixture.h"
#include "engine/director.h"
#include "paint/SpriteFloodFill.h"

namespace coloring {
namespace {

// Builds a PaintPanel inside a PanelHost, feeds it synthetic taps, drags and clock steps, then
// compares the panel's getters, the global selection state and the recorded sounds, logs and host
// calls with expected values. Time matters throughout: taps made while input is locked or an arrow
// is pulsing are lost, so tests advance the clock between taps that must count. The sticker tests
// share placeSticker, which leaves a new sticker at (512, 384), and the finger coordinates further
// down rely on that point. Table-driven tests build a new host for each case.
class PanelTest : public ColoringTest {
  protected:
    PanelHost* mainHost() { return host(PaintPanel::table(PaintScreen::MainPaintView)); }
    /// Chooses the sticker section and places sticker 1 (waits out the item lock).
    void placeSticker(PaintPanel& panel) {
        // MainTag lives outside the panel, so a value of 3 does not prove that this panel shows
        // its stickers. An item scale of 0 means it is hidden, and then the section icon has to be
        // tapped first.
        if (MainTag != 3 || panel.getItem(3, 1)->getScaleX() == 0) {
            tapNode(panel.getSectionIcon(3));
            h.advance(0.7);  // the second board locks input after a section choice
        }
        tapNode(panel.getItem(3, 1));
        // Waits out the item lock so that the caller's next touch is accepted.
        h.advance(0.7);
    }
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
};

struct SizeCase {
    PaintScreen screen;
    float sizes[4];  // after 1, 2, 3 and 4 taps on the brush icon
    const char* voice;
};

TEST_F(PanelTest, BrushIconStepsTheSizeAndItsPictureAndSpeaksOnce) {
    const SizeCase cases[] = {
        {PaintScreen::MainPaintView, {1.5f, 0.5f, 1.0f, 1.5f}, "Use your imagination to paint.mp3"},
        {PaintScreen::PaintView_1, {1.5f, 0.5f, 1.0f, 1.5f}, "Use your imagination to paint.mp3"},
        {PaintScreen::PaintView_2, {2.0f, 1.0f, 1.5f, 2.0f}, "Use your imagination to paint.mp3"},
    };
    // Both arrays are indexed by tap. The state starts at 2 and cycles 3, 1, 2, 3, so the fourth
    // tap repeats the first and proves the wrap.
    const char* pictures[4] = {"paint_view_MainIcon_1_3.png", "paint_view_MainIcon_1_2.png",
                               "paint_view_MainIcon_1.png", "paint_view_MainIcon_1_3.png"};
    const int states[4] = {3, 1, 2, 3};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        // The voice count below covers one screen only because the trace is emptied here; the
        // three screens share the same voice file.
        h.trace().clear();
        Runningview = 5;
        PanelHost* screen = host(PaintPanel::table(c.screen));
        PaintPanel& panel = screen->panel;
        EXPECT_EQ(panel.getBrushSizeState(), 2);
        for (int i = 0; i < 4; ++i) {
            tapNode(panel.getSectionIcon(1));
            h.advance(0.7);
            EXPECT_EQ(panel.getBrushSizeState(), states[i]);
            EXPECT_TRUE(endsWith(panel.getSectionIcon(1)->getFileName(), pictures[i]))
                << panel.getSectionIcon(1)->getFileName();
            // The 10-pixel brush samples one column per pixel of its scaled width.
            EXPECT_EQ(screen->canvas->getLastBrushColumn(), static_cast<int>(10 * c.sizes[i]) - 1);
        }
        // Four taps were made, yet the voice plays only for one of them.
        EXPECT_EQ(sounds(c.voice), 1u);
        EXPECT_EQ(Selected_Section, 2);
        EXPECT_TRUE(isMultiColorOn);
    }
}

TEST_F(PanelTest, ArrowsPageTheBrushSectionAndRestWhenDimmedOrPulsing) {
    PaintPanel& panel = mainHost()->panel;
    bw::Sprite* up = panel.getUpArrow();
    bw::Sprite* down = panel.getDownArrow();
    EXPECT_EQ(up->getOpacity(), PaintPanel::kArrowDimmed);
    EXPECT_EQ(down->getOpacity(), PaintPanel::kArrowActive);
    tapNode(up);
    EXPECT_EQ(panel.getPanelPage(), 0) << "a dimmed arrow takes no taps";

    tapNode(down);
    tapNode(down);
    EXPECT_EQ(panel.getPanelPage(), 1) << "the second tap came during the pulse";
    // Half a second lets the pulse end before each tap, so these three taps move from page 1 to
    // page 4.
    for (int i = 0; i < 3; ++i) {
        h.advance(0.5);
        tapNode(down);
    }
    EXPECT_EQ(panel.getPanelPage(), 4);
    EXPECT_EQ(down->getOpacity(), PaintPanel::kArrowDimmed);
    EXPECT_EQ(up->getOpacity(), PaintPanel::kArrowActive);
    // A hidden item has scale 0. The last page shows items 18 to 21, and all the others must be
    // hidden.
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(panel.getItem(1, k)->getScaleX() != 0, k >= 18) << k;
    // With the pulse over, only the dimming can be why the next tap is ignored.
    h.advance(0.5);
    tapNode(down);
    EXPECT_EQ(panel.getPanelPage(), 4);

    tapNode(up);
    h.advance(0.5);
    tapNode(up);
    EXPECT_EQ(panel.getPanelPage(), 2);
    EXPECT_EQ(up->getOpacity(), PaintPanel::kArrowActive);
    EXPECT_EQ(down->getOpacity(), PaintPanel::kArrowActive);
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(panel.getItem(1, k)->getScaleX() != 0, k >= 10 && k <= 13) << k;
    // Page 2's slots are the later pages' four.
    EXPECT_EQ(panel.getItem(1, 10)->getPosition(), bw::Vec2(221, 590));
    EXPECT_EQ(panel.getItem(1, 13)->getPosition(), bw::Vec2(221, 180));
}

TEST_F(PanelTest, ItemChoiceLocksInputAndSetsTheToolAndTheHostMultiTouch) {
    PanelHost* screen = mainHost();
    PaintPanel& panel = screen->panel;
    tapNode(panel.getSectionIcon(2));
    EXPECT_EQ(Selected_Section, 1);
    EXPECT_FALSE(screen->canvas->isDrawingEnabled());
    tapNode(panel.getItem(2, 3));
    EXPECT_EQ(SubTag, 3);
    EXPECT_FALSE(isMultiColorOn);
    // Item 3 is a plain colour, so bucketColour returns this same value; with the rainbow item
    // chosen below, it returns a colour of its own instead.
    EXPECT_EQ(screen->canvas->getCurrentColor(), bw::Color4B(136, 98, 0, 255));
    EXPECT_EQ(panel.bucketColour(7), bw::Color4B(136, 98, 0, 255));
    EXPECT_EQ(hostCalls("multitouchoff"), 1u);
    EXPECT_FALSE(h.inputEnabled());
    // The two steps bracket the 0.2 s lock: still locked at 0.15 s, open at 0.25 s.
    h.advance(0.15);
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.1);
    EXPECT_TRUE(h.inputEnabled()) << "the coloring screen's item lock is 0.2 s";
    EXPECT_FALSE(bw::Director::getInstance()->isMultiTouchEnabled());

    tapNode(panel.getItem(2, 1));
    h.advance(0.3);
    EXPECT_TRUE(isMultiColorOn);
    EXPECT_EQ(panel.bucketColour(7), bw::Color4B(255, 0, 0, 255)) << "the rainbow draws the colour";

    // There is no wait between these two taps, because on this screen choosing a section does not
    // lock input as it does on the second board.
    tapNode(panel.getSectionIcon(3));
    tapNode(panel.getItem(3, 2));
    EXPECT_EQ(hostCalls("multitouchon"), 1u);
    EXPECT_TRUE(bw::Director::getInstance()->isMultiTouchEnabled());
    EXPECT_EQ(Selected_Section, 0);
    EXPECT_TRUE(screen->canvas->isDrawingEnabled() == false) << "drawing stays as the bucket left it";
}

TEST_F(PanelTest, StickerTagsGrowUntilTheClearIcon) {
    PanelHost* screen = mainHost();
    PaintPanel& panel = screen->panel;
    // The three stickers land on the same spot with tags 0, 1 and 2, so their close buttons
    // overlap and only the topmost can be tapped.
    for (int i = 0; i < 3; ++i) placeSticker(panel);
    for (int t = 0; t < 3; ++t) {
        ASSERT_NE(panel.getSticker(t), nullptr) << t;
        EXPECT_FLOAT_EQ(panel.getSticker(t)->getScaleX(), 0.7f);
        EXPECT_EQ(panel.getSticker(t)->getLocalZOrder(), 6);
    }
    EXPECT_EQ(sounds("Sparkle For Sticker.mp3"), 3u);
    EXPECT_TRUE(panel.getDeleteButton()->isVisible());

    // The delete button shows the close buttons; the most recent sticker's is on top.
    tapNode(panel.getDeleteButton());
    for (int t = 0; t < 3; ++t)
        EXPECT_FLOAT_EQ(PaintPanel::closeButtonOf(panel.getSticker(t))->getScaleX(), 1.0f);
    tapNode(PaintPanel::closeButtonOf(panel.getSticker(2)));
    EXPECT_EQ(panel.getSticker(2), nullptr);
    EXPECT_NE(panel.getSticker(1), nullptr);
    EXPECT_EQ(panel.getStickersOnBoard(), 2);
    placeSticker(panel);
    // Two stickers were left, but the next tag was already 3. The number on the board is therefore
    // no upper limit for tags, and a loop over stickers has to run to the next tag.
    EXPECT_NE(panel.getSticker(3), nullptr) << "tags are not reused";
    EXPECT_EQ(panel.getSticker(2), nullptr);

    tapNode(panel.getSectionIcon(5));
    EXPECT_EQ(sounds("delete tap.mp3"), 1u);
    for (int t = 0; t <= 3; ++t) EXPECT_EQ(panel.getSticker(t), nullptr);
    EXPECT_FALSE(panel.getDeleteButton()->isVisible());
    // Only clearing the whole picture restarts the tags; deleting a single sticker does not.
    EXPECT_EQ(panel.getStickerNextTag(), 0);
    placeSticker(panel);
    EXPECT_NE(panel.getSticker(0), nullptr);
}

struct PinchCase {
    const char* name;
    float before, after;  // distance between the fingers
    bool coincident;      // the previous points coincide
    float expected;
};

TEST_F(PanelTest, PinchScalesOnlyStrictlyInsideTheBounds) {
    // The new scale is 0.7 * after / before, kept only if strictly between the bounds. 120 / 100
    // gives 0.84. 120 / 70 gives 1.2 and 50 / 70 gives 0.5, which lie on the bounds, so the scale
    // stays 0.7.
    const PinchCase cases[] = {
        {"inside", 100, 120, false, 0.84f},        {"at the top", 70, 120, false, 0.7f},
        {"past the top", 70, 140, false, 0.7f},    {"at the bottom", 70, 50, false, 0.7f},
        {"past the bottom", 100, 40, false, 0.7f}, {"coincident", 0, 100, true, 0.7f},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaintPanel& panel = mainHost()->panel;
        placeSticker(panel);
        bw::Sprite* sticker = panel.getSticker(0);
        // Finger 0 grabs the sticker, finger 1 goes down level with it, then both move.
        h.down(512, 384, 0);
        ASSERT_EQ(panel.getHeldSticker(), sticker);
        h.down(512 + c.before, 384, 1);
        // Here before is 0, so finger 1 is already on finger 0's point, and these events keep it
        // there. The ratio would divide by a zero distance, and the scale must stay as it was.
        if (c.coincident) {
            h.move(512, 384, 1);
            h.up(512, 384, 1);
            h.down(512, 384, 1);
        }
        moveTwo({512, 384}, {512 + c.after, 384});
        EXPECT_NEAR(sticker->getScaleX(), c.expected, 1e-4);
        EXPECT_EQ(logs("Touchcounter=2"), 1u);
        h.up(512 + c.after, 384, 1);
        h.up(512, 384, 0);
        // Each case expects exactly one "Touchcounter=2" line, so lines from earlier cases must
        // go.
        h.trace().clear();
    }
}

TEST_F(PanelTest, AGrabbedStickerTakesTheLastPinchAngle) {
    PaintPanel& panel = mainHost()->panel;
    placeSticker(panel);
    h.down(512, 384, 0);
    // Counted right after the grab: one sticker on the picture gives 1 + 1 = 2 clicks.
    const size_t clicks = sounds("Tap Button.mp3");
    EXPECT_EQ(clicks, 2u) << "one click per sticker on the picture and one more";
    h.frames(1);
    EXPECT_GT(PaintPanel::glowOf(panel.getSticker(0))->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(panel.getSticker(0)->getLocalZOrder(), 7);
    h.down(512, 300, 1);
    // The line between the fingers turns to 30 degrees.
    moveTwo({512, 384}, {512 - 50, 384 - 86.6025f});
    EXPECT_NEAR(panel.getLastPinchAngle(), 30.0f, 0.01);
    h.up(462, 297, 1);
    h.up(512, 384, 0);
    h.frames(1);
    EXPECT_EQ(panel.getHeldSticker(), nullptr);
    EXPECT_EQ(PaintPanel::glowOf(panel.getSticker(0))->getOpacity(), 0);
    EXPECT_EQ(panel.getSticker(0)->getLocalZOrder(), 6);

    // Drag the first one aside so the new one can be grabbed alone.
    h.drag(512, 384, 700, 384, 0.5);
    placeSticker(panel);
    bw::Sprite* second = panel.getSticker(1);
    EXPECT_FLOAT_EQ(second->getRotation(), 0.0f) << "a new sticker shows unturned";
    h.tap(512, 384);
    // The second sticker was never pinched. The angle belongs to the panel and outlives the hold,
    // so merely grabbing a sticker turns it to the last pinch angle.
    EXPECT_NEAR(second->getRotation(), 30.0f, 0.01);
}

struct ClampCase {
    PaintScreen screen;
    int runningview;
    bw::Vec2 corner;  // where a drag to the bottom left ends
};

TEST_F(PanelTest, ADraggedStickerStopsAtItsScreensBox) {
    // The box depends on the running view as well as the screen: PaintView_1 stops at (457, 357)
    // for view 1 but at (432, 256) for view 8.
    const ClampCase cases[] = {
        {PaintScreen::MainPaintView, 9, {290, 50}},
        {PaintScreen::PaintView_1, 1, {457, 357}},
        {PaintScreen::PaintView_1, 8, {432, 256}},
        {PaintScreen::PaintView_2, 2, {472, 283}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.runningview);
        PaintPanel& panel = host(PaintPanel::table(c.screen, c.runningview))->panel;
        placeSticker(panel);
        bw::Sprite* sticker = panel.getSticker(0);
        ASSERT_NE(sticker, nullptr);
        // Small steps, so the finger stays on the sticker until the box stops it.
        h.drag(512, 384, 100, 384, 1.0);
        // The first drag ends at x 100, beyond the box, so the finger has left the sticker. The
        // second starts from the sticker's clamped x to pick it up again.
        h.drag(sticker->getPositionX(), 384, sticker->getPositionX(), 0, 1.0);
        EXPECT_EQ(sticker->getPosition(), c.corner);
    }
    // On the coloring screen the finger must stay on the sticker: a drag that starts on it and
    // then leaves it moves it only while it is under the finger.
    PaintPanel& panel = mainHost()->panel;
    placeSticker(panel);
    bw::Sprite* sticker = panel.getSticker(0);
    h.down(512, 384);
    // One jump of 88 takes the finger off the sticker, so neither this move nor the next may shift
    // it.
    h.move(600, 384);
    h.move(610, 384);
    h.up(610, 384);
    EXPECT_EQ(sticker->getPosition(), bw::Vec2(512, 384));
}

TEST_F(PanelTest, DeletingAHeldStickerEndsTheHold) {
    PaintPanel& panel = mainHost()->panel;
    placeSticker(panel);
    h.down(512, 384, 0);
    ASSERT_NE(panel.getHeldSticker(), nullptr);
    // Finger 0 stays down while finger 1 does the deleting, so the sticker disappears in the
    // middle of a hold.
    tapNode(panel.getDeleteButton(), 1);
    h.tap(550, 420, 1);  // on the close button, by the sticker's top-right corner
    EXPECT_EQ(panel.getSticker(0), nullptr);
    EXPECT_EQ(panel.getHeldSticker(), nullptr);
    EXPECT_FALSE(panel.getDeleteButton()->isVisible());
    // Finger 0's remaining events arrive after its sticker is gone and must find nothing held, or
    // they would act on a removed node.
    h.move(530, 390, 0);
    h.up(530, 390, 0);
    EXPECT_EQ(panel.getStickersOnBoard(), 0);
}

}  // namespace
}  // namespace coloring
