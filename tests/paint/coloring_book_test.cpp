// The coloring-book picker over the level screen: which pages unlock and which one sparkles, the
// first second, a locked page, an unlocked page's coloring screen (also one tapped while the book
// closes), the back key while coloring, and a whole visit from the level screen and back.
#include <algorithm>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "coloring_fixture.h"
#include "engine/director.h"
#include "paint/MainPaintView.h"
#include "paint/PaintView_selection.h"
#include "paint/SpriteFloodFill.h"
#include "screens/LevelScreen.h"

namespace coloring {
namespace {

// Each test sets `level` before it opens a book, either itself or through openWithPageOne, because
// the book is opened on that level screen.
class ColoringBookTest : public ColoringTest {
  protected:
    /// Resets of the picker's own sparkle (the level screen has one of the same file).
    size_t sparkles(double from) const {
        size_t n = 0;
        // The small tolerance keeps an event stamped at `from` itself in the count despite
        // rounding. Earlier resets, such as the level screen's before the book opened, are left
        // out.
        for (const auto& e : h.trace().find("particle", {{"file", "smallSparkles.plist"}, {"what", "reset"}}))
            n += e["t"].get<double>() >= from - 1e-9;
        return n;
    }
    // This tint marks a locked page, but unlocked pages wear it too until the book's first second
    // is over.
    static bool grey(const bw::Node* page) { return page->getColor() == bw::Color3B(180, 180, 180); }
    /// The book over a fresh level screen with page 1 unlocked, its first second waited out.
    PaintView_selection* openWithPageOne() {
        level = levelScreen();
        // Marked before the book opens, because the pages already carry their locked or unlocked
        // tags one frame later.
        CompletePhase[0] = 1;
        PaintView_selection* book = openBook(level);
        h.advance(1.1);
        return book;
    }
    LevelScreen* level = nullptr;
};

struct UnlockCase {
    const char* name;
    std::vector<int> finished;  // chores marked in CompletePhase
    int recent;                 // RecentlyOpenPhase when the book opens
    int sparklePage;            // 0: no sparkle
    int recentAfter;
};

// Two globals work separately here. CompletePhase decides which pages unlock, RecentlyOpenPhase
// which one sparkles. In "reopened" page 1 is open but nothing sparkles, and the out-of-range 9
// gives no sparkle yet is still set back to 0.
TEST_F(ColoringBookTest, FinishedChoresUnlockTheirPagesAndTheLastOneSparklesOnce) {
    const UnlockCase cases[] = {
        {"none finished", {}, 0, 0, 0},
        {"dinner just finished", {1}, 1, 1, 0},
        {"reopened", {1}, 0, 0, 0},
        {"outside 1..8", {3, 5}, 9, 0, 0},
        {"two finished, the later last", {2, 7}, 7, 7, 0},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        level = levelScreen();
        // Chores count from 1 and slots from 0, so chore 7 stores the value 7 in slot 6.
        for (int n : c.finished) CompletePhase[n - 1] = n;
        RecentlyOpenPhase = c.recent;
        PaintView_selection* book = openBook(level);
        ASSERT_NE(book, nullptr);
        const double t0 = now();
        h.frames(1);
        for (int n = 1; n <= 8; ++n) {
            const bool open = std::find(c.finished.begin(), c.finished.end(), n) != c.finished.end();
            // The tag is right from the first frame, 2 for open and 1 for locked, while the tint
            // catches up only after a second.
            EXPECT_EQ(book->getPage(n)->getTag(), open ? 2 : 1) << n;
            EXPECT_TRUE(grey(book->getPage(n))) << n;
        }
        // The looks at 0.9 s and 1.1 s bracket the one-second mark where the tint lifts and the
        // sparkle fires.
        advanceTo(t0, 0.9);
        EXPECT_EQ(sparkles(t0), 0u);
        advanceTo(t0, 1.1);
        for (int n = 1; n <= 8; ++n) {
            const bool open = std::find(c.finished.begin(), c.finished.end(), n) != c.finished.end();
            EXPECT_EQ(grey(book->getPage(n)), !open) << n;
        }
        EXPECT_EQ(sparkles(t0), c.sparklePage ? 1u : 0u);
        if (c.sparklePage) {
            EXPECT_EQ(book->getSparkle()->getPosition(), book->getPage(c.sparklePage)->getPosition());
        }
        EXPECT_EQ(RecentlyOpenPhase, c.recentAfter);
        // The cases share one fixture, so the chores are cleared by hand. The case after
        // "reopened" leaves out chore 1 and expects its page locked.
        for (int n = 0; n < 8; ++n) CompletePhase[n] = 0;
        h.trace().clear();
    }
}

TEST_F(ColoringBookTest, TheFirstSecondTakesNoTapAndThenTheBookSpeaks) {
    level = levelScreen();
    CompletePhase[0] = 1;
    PaintView_selection* book = openBook(level);
    const double t0 = now();
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : PaintView_selection"}}), 1u);
    EXPECT_GE(hostCalls("mainScreenFalse"), 1u);
    advanceTo(t0, 0.6);
    EXPECT_NEAR(timeOf("sound", {{"file", "pop up Window open.mp3"}}, t0) - t0, 0, 2 * kSlack)
        << "the book's pop-in";
    // The book is at full size by now, so the tap below lands on the page and is refused by the
    // lock, not missed because of the pop-in.
    EXPECT_FLOAT_EQ(book->getContentLayer()->getScaleX(), 1.0f);
    tapNode(book->getPage(1));
    // Key 6 is the back key; during the lock it must not start closing the book either.
    h.key(6);
    EXPECT_EQ(book->getColoringScreen(), nullptr);
    EXPECT_FALSE(book->isClosing());
    advanceTo(t0, 1.05);
    EXPECT_TRUE(h.inputEnabled()) << "the book lifts the level screen's lock too";
    EXPECT_NEAR(timeOf("sound", {{"file", "Select the picture you want to paint.mp3"}}) - t0, 1.0, kSlack);
    // The same tap as before, now past the first second, shows that the lock alone held it back.
    tapNode(book->getPage(1));
    EXPECT_NE(book->getColoringScreen(), nullptr);
}

TEST_F(ColoringBookTest, ALockedPageClosesTheBookAndPointsTheHintAtItsChore) {
    level = levelScreen();
    PaintView_selection* book = openBook(level);
    h.advance(1.1);
    // Taken before the tap, because opening the screens may already have made such calls.
    const size_t showMore = hostCalls("showMore");
    bw::Sprite* hand = level->getHintHand();
    tapNode(book->getPage(6));
    const double t0 = now();
    h.frames(1);
    // The page number is stored even though the page is locked.
    EXPECT_EQ(SelectedPaint, 6);
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    EXPECT_EQ(sounds("pop up Window close.mp3"), 1u);
    EXPECT_EQ(hostCalls("showMore"), showMore) << "a locked page does not ask for the promotion button";
    // A second tap while the book shrinks runs the same steps again.
    advanceTo(t0, 0.1);
    tapNode(book->getPage(6));
    EXPECT_EQ(sounds("Other button.mp3"), 2u);
    advanceTo(t0, 0.65);
    EXPECT_EQ(level->getChildByTag(POPUP_TAG), book);
    // Measured from the first tap. If the second tap at 0.1 s restarted the 0.7 s wait, the book
    // would stay until 0.8 s and still be found here.
    advanceTo(t0, 0.75);
    EXPECT_EQ(level->getChildByTag(POPUP_TAG), nullptr) << "removed as the 0.7 s close sound ends";

    // The hand glides from the book's icon to the toilet's, twice.
    const bw::Vec2 toilet = level->getIcon(6)->getPosition();
    int arrivals = 0;
    bool wasThere = false;
    for (int f = 0; f < 240; ++f) {
        h.frames(1);
        const bool there = hand->isVisible() && hand->getPosition().distance(toilet) < 30;
        // Counts arrivals, not frames: a hand resting within 30 units of the icon counts once, and
        // has to leave or hide before it can count again.
        arrivals += there && !wasThere;
        wasThere = there;
    }
    EXPECT_EQ(arrivals, 2);
    EXPECT_FALSE(hand->isVisible());
    tapNode(level->getIcon(1));
    EXPECT_EQ(Runningview, 1) << "the level screen takes taps again";
}

TEST_F(ColoringBookTest, AnUnlockedPagePopsTheColoringScreenIn) {
    PaintView_selection* book = openWithPageOne();
    // Empties the trace so that the sound counts below start from zero and leave out the book's
    // own opening sounds.
    h.trace().clear();
    tapNode(book->getPage(1));
    const double t0 = now();
    EXPECT_EQ(SelectedPaint, 1);
    EXPECT_EQ(sounds("Tap Button.mp3"), 1u);
    EXPECT_EQ(sparkles(t0), 1u);
    EXPECT_EQ(book->getSparkle()->getPosition(), book->getPage(1)->getPosition());
    MainPaintView* screen = book->getColoringScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLocalZOrder(), 30);
    // The screen exists at once but has no width. Its pop-in waits half a second, which is why the
    // opening sound must still be absent at 0.45 s.
    EXPECT_EQ(screen->getScaleX(), 0.0f);
    h.frames(1);
    EXPECT_EQ(sounds("PARTICLE.mp3"), 1u);
    advanceTo(t0, 0.2);
    EXPECT_GT(book->getPage(1)->getScaleX(), 1.05f) << "the page pulses";
    advanceTo(t0, 0.45);
    EXPECT_EQ(sounds("pop up Window open.mp3"), 0u);
    advanceTo(t0, 0.65);
    EXPECT_NEAR(timeOf("sound", {{"file", "pop up Window open.mp3"}}) - t0, 0.5, kSlack);
    // The width is raised to undo the 0.8 above it: 0.8 * 1.25 = 1. The height needs no such
    // correction.
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    // Under the level screen's 0.8 the screen shows at its design size.
    EXPECT_NEAR(
        screen->getExitButton()->getParent()->convertToWorldSpace(screen->getExitButton()->getPosition()).x,
        970, 0.5);
    // While it is open the book's pages take no taps.
    advanceTo(t0, 3.1);
    // By 3.1 s the coloring screen's own input lock has ended, so the open screen must be what
    // stops this tap. Page 2 is locked, and a locked page that took the tap would have stored 2 in
    // SelectedPaint.
    tapNode(book->getPage(2));
    EXPECT_EQ(SelectedPaint, 1);
}

TEST_F(ColoringBookTest, APageTappedWhileTheBookClosesOpensNothing) {
    PaintView_selection* book = openWithPageOne();
    const size_t showMore = hostCalls("showMore");
    tapNode(book->getCloseButton());
    EXPECT_EQ(hostCalls("showMore"), showMore + 1);
    h.advance(0.1);
    tapNode(book->getPage(1));
    EXPECT_EQ(book->getColoringScreen(), nullptr);
    h.advance(0.7);
    EXPECT_EQ(level->getChildByTag(POPUP_TAG), nullptr);
    // A coloring screen started during the closing would have locked input, so this also shows
    // that none began.
    EXPECT_TRUE(h.inputEnabled());
    tapNode(level->getIcon(2));
    EXPECT_EQ(Runningview, 2);
}

TEST_F(ColoringBookTest, TheBackKeyWhileColoringClosesTheWholeBook) {
    PaintView_selection* book = openWithPageOne();
    tapNode(book->getPage(1));
    MainPaintView* screen = book->getColoringScreen();
    h.advance(3.1);
    const size_t showMore = hostCalls("showMore");
    h.key(6);
    EXPECT_EQ(hostCalls("showMore"), showMore + 1);
    EXPECT_TRUE(screen->isLeaving());
    // The closing screen is still attached and can be tapped. A lock started now could outlive the
    // book and leave the level screen without input.
    tapNode(screen->getPanel().getItem(1, 3));
    EXPECT_TRUE(h.inputEnabled()) << "a closing book's screen starts no lock";
    // Past the 0.7 s closing time. The book takes its coloring screen with it, so neither `book`
    // nor `screen` may be used below.
    h.advance(0.75);
    EXPECT_EQ(level->getChildByTag(POPUP_TAG), nullptr);
    EXPECT_EQ(h.scene()->getChildren().front(), level);
    EXPECT_TRUE(h.inputEnabled());
}

// Both screens switch input off on opening and schedule the unlock on themselves. Removing one
// early cancels that schedule, so the removal has to switch input back on.
TEST_F(ColoringBookTest, ABookOrScreenRemovedDuringItsLockSwitchesInputOn) {
    level = levelScreen();
    CompletePhase[0] = 1;
    PaintView_selection* book = openBook(level);
    h.advance(0.5);
    // Confirms the lock is still running; without it the check after the removal would pass for no
    // reason.
    ASSERT_FALSE(h.inputEnabled());
    level->removeChild(book, true);
    EXPECT_TRUE(h.inputEnabled()) << "its pending unlock died with it";

    // The chore is still marked from above, so page 1 is unlocked in the second book too.
    book = openBook(level);
    h.advance(1.1);
    tapNode(book->getPage(1));
    h.advance(1.0);
    ASSERT_FALSE(h.inputEnabled());
    // One second in, the coloring screen's lock is still on, so this removal meets the same case
    // as the book's.
    book->getColoringScreen()->RemovePhase();
    EXPECT_TRUE(h.inputEnabled());
}

TEST_F(ColoringBookTest, AVisitPaintsDecoratesPhotographsAndReturnsToTheLevelScreen) {
    PaintView_selection* book = openWithPageOne();
    tapNode(book->getPage(1));
    h.advance(3.1);
    MainPaintView* screen = book->getColoringScreen();
    ASSERT_NE(screen, nullptr);
    PaintPanel& panel = screen->getPanel();
    SpriteFloodFill* canvas = screen->getCanvas();
    const bw::Color4B white(255, 255, 255, 255);

    // A rainbow brush stroke across area B.
    h.drag(420, 30, 470, 30, 0.3);
    EXPECT_NE(shown(canvas, 445, 30), white);
    // The bucket with palette item 3 on area A.
    tapNode(panel.getSectionIcon(2));
    tapNode(panel.getItem(2, 3));
    h.advance(0.3);
    h.tap(kAreaA, kRow);
    EXPECT_EQ(shown(canvas, kAreaA, kRow), bw::Color4B(136, 98, 0, 255));
    // A sticker, moved aside.
    tapNode(panel.getSectionIcon(3));
    tapNode(panel.getItem(3, 1));
    h.advance(0.3);
    // The drag starts on the new sticker at (512, 384), and the sticker must end exactly where the
    // drag does.
    h.drag(512, 384, 600, 420, 0.5);
    ASSERT_NE(panel.getSticker(0), nullptr);
    EXPECT_EQ(panel.getSticker(0)->getPosition(), bw::Vec2(600, 420));
    // The photo.
    tapNode(panel.getSectionIcon(4));
    EXPECT_EQ(h.trace().count("file", {{"path", "CaptureImg.png"}}), 1u);
    EXPECT_EQ(hostCalls("SaveImageToGallery"), 1u);
    // Out of the coloring screen, then out of the book.
    h.advance(0.5);
    tapNode(screen->getExitButton());
    // Each wait outlasts the closing it follows: 0.6 s here for the coloring screen, and 0.8 s
    // below for the book, which takes 0.7 s.
    h.advance(0.6);
    EXPECT_EQ(book->getColoringScreen(), nullptr);
    tapNode(book->getCloseButton());
    h.advance(0.8);
    EXPECT_EQ(level->getChildByTag(POPUP_TAG), nullptr);
    EXPECT_TRUE(h.inputEnabled());
    tapNode(level->getIcon(3));
    EXPECT_EQ(Runningview, 3) << "the level screen takes taps again";
}

}  // namespace
}  // namespace coloring
