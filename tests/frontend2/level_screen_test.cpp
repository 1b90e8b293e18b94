// The level screen: its entry timeline, completion marks and the one sparkle, icon taps (two in a
// row, two overlapping), the coloring-book picker over the screen, the hint, and the back key with
// the language popup open.
#include <algorithm>
#include <ostream>
#include <vector>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "engine/director.h"
#include "frontend2_support.h"
#include "paint/PaintView_selection.h"
#include "screens/LanguageSelection.h"
#include "screens/LevelScreen.h"

namespace fe2 {
namespace {

class LevelScreenTest : public ScreenTest {
  protected:
    /// A level screen whose icons have all popped in.
    LevelScreen* enter() {
        auto* screen = run<LevelScreen>(LevelScreen::createScene());
        t0 = now();
        // Icon 9 starts at 0.3 * 9 = 2.7 s and takes 0.5 s, so it is in place by 3.2 s; 3.3 s
        // leaves a small margin.
        h.advance(3.3);
        return screen;
    }
    // Compares only the tail of the file name, so a folder in front of it does not matter. The
    // size test has to come first: with a name shorter than the suffix the subtraction would wrap
    // round and compare would throw.
    static bool showsDone(LevelScreen* screen, int n) {
        const std::string done = getFormatedString("LevelScreen_View_%d_1.png", n);
        const std::string file = screen->getIcon(n)->getFileName();
        return file.size() >= done.size() && file.compare(file.size() - done.size(), done.size(), done) == 0;
    }
    size_t sparkles() const {
        return h.trace().count("particle", {{"file", "smallSparkles.plist"}, {"what", "reset"}});
    }
    double t0 = 0;
};

TEST_F(LevelScreenTest, EntryTimeline) {
    auto* screen = run<LevelScreen>(LevelScreen::createScene());
    const double start = now();
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : levelscreen"}}), 1u);
    EXPECT_EQ(h.trace().count("music", {{"file", "LEVEL SCREEN.mp3"}, {"loop", true}}), 1u);
    EXPECT_FALSE(isMainScreen);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 0.8f);
    EXPECT_EQ(screen->getSanta()->getScaleY(), 0.0f);

    // Santa springs up in 0.3 s and starts his idle loop on the first frame; icon n pops in from
    // 0.3 * n s, over 0.5 s (until the pulses take over the scale at 1.5 s).
    h.frames(1);
    EXPECT_EQ(h.trace().count("skeleton",
                              {{"file", "santa.json"}, {"what", "add"}, {"track", 1}, {"name", "Idle"}}),
              1u);
    // Santa is still springing up here, and icon 1 has not begun because its start is at 0.3 s.
    advanceTo(start, 0.25);
    EXPECT_EQ(screen->getIcon(1)->getScaleX(), 0.0f);
    advanceTo(start, 0.35);
    EXPECT_FLOAT_EQ(screen->getSanta()->getScaleY(), 0.75f);
    // Icon 1 runs from 0.3 s to 0.8 s and is full size by now, while icon 3 waits until 0.9 s. At
    // 1.45 s icon 3 has finished (0.9 + 0.5 = 1.4) and the pulses have not yet begun to change the
    // scale.
    advanceTo(start, 0.85);
    EXPECT_NEAR(screen->getIcon(1)->getScaleX(), 1.0f, 0.01);
    EXPECT_EQ(screen->getIcon(3)->getScaleX(), 0.0f);
    advanceTo(start, 1.45);
    EXPECT_NEAR(screen->getIcon(3)->getScaleX(), 1.0f, 0.01);
    for (int n = 1; n <= LevelScreen::kIcons; ++n)
        EXPECT_EQ(screen->getIcon(n)->getPosition(), LevelScreen::iconPosition(n));

    // The back key counts from 1.0 s, with the promotion button.
    h.runScene(LevelScreen::createScene());
    h.frames(1);
    screen = running<LevelScreen>();
    const double again = now();
    advanceTo(again, 0.9);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    advanceTo(again, 1.05);
    // Searching from `again` skips the showMore that the first screen sent during its own 1.45 s.
    EXPECT_NEAR(timeOf("host", {{"method", "showMore"}}, again) - again, 1.0, kSlack);
    h.key(6);
    h.frames(2);
    EXPECT_EQ(sceneNames().back(), "TransitionRoundFade");
    h.advance(1.1);
    EXPECT_EQ(sceneNames().back(), "CharacterSelection");
}

// One visit to the level screen: the globals it finds on entry and the marks it should then show.
// A recentlyOpen of -1 or 0 adds no mark; a value such as 6 adds that icon to those already
// marked.
struct MarkCase {
    const char* name;
    int recentlyOpen;
    std::vector<int> marked;    // CompletePhase entries set by earlier entries of the run
    std::vector<int> expected;  // icons that show their done picture
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the struct would be shown as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkTest : public LevelScreenTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkTest, MarksFromTheLastPopupAndOneSparkle) {
    const MarkCase& c = GetParam();
    // Both globals are set after SetUp has reset them and before createScene, so the screen meets
    // them as it would on coming back from a chore.
    RecentlyOpenPhase = c.recentlyOpen;
    // An entry holds its icon's own number, not a flag: icon 3 is marked by CompletePhase[2] = 3,
    // and 0 means unmarked.
    for (int n : c.marked) CompletePhase[n - 1] = n;
    auto* screen = run<LevelScreen>(LevelScreen::createScene());
    const double start = now();
    h.frames(2);
    for (int n = 1; n <= LevelScreen::kIcons; ++n) {
        const bool done = std::find(c.expected.begin(), c.expected.end(), n) != c.expected.end();
        EXPECT_EQ(showsDone(screen, n), done) << "icon " << n;
        EXPECT_EQ(CompletePhase[n - 1], done ? n : 0) << "entry " << n - 1;
    }
    EXPECT_EQ(RecentlyOpenPhase, c.recentlyOpen) << "read, not written";
    // The checks at 2.45 s and 4.0 s bracket the sparkle expected at 2.5 s, and the later one also
    // shows that three marks still give a single sparkle.
    advanceTo(start, 2.45);
    EXPECT_EQ(sparkles(), 0u);
    advanceTo(start, 4.0);
    ASSERT_EQ(sparkles(), c.expected.empty() ? 0u : 1u);
    // With no marks there is no sparkle event, so the lookups below would have nothing to read.
    if (c.expected.empty()) return;
    EXPECT_NEAR(timeOf("particle", {{"file", "smallSparkles.plist"}, {"what", "reset"}}) - start, 2.5,
                kSlack);
    auto sparkle = h.trace().find("particle", {{"file", "smallSparkles.plist"}, {"what", "reset"}}).front();
    // The sparkle is expected on the coloring book, icon 9, whichever icons are marked.
    const bw::Vec2 book = world(screen->getIcon(9));
    EXPECT_NEAR(sparkle["x"].get<double>(), book.x, 0.01);
    EXPECT_NEAR(sparkle["y"].get<double>(), book.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Entries, MarkTest,
                         ::testing::Values(MarkCase{"FirstOfTheRun", -1, {}, {}},
                                           MarkCase{"AfterTheDinnerPopup", 1, {}, {1}},
                                           MarkCase{"ThreeMarks", 6, {1, 3}, {1, 3, 6}},
                                           MarkCase{"AfterThePickerOpened", 0, {2}, {2}}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                             // GoogleTest builds the test's name from this, so the case names must
                             // be unique and use only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(LevelScreenTest, TwoQuickIconTapsTheSecondIsDropped) {
    auto* screen = enter();
    tapNode(screen->getIcon(2));
    EXPECT_EQ(Runningview, 2);
    // The first tap locks input until the fade starts, which is why the tap on icon 5 at 0.1 s
    // neither changes Runningview nor plays a second sound.
    EXPECT_FALSE(h.inputEnabled());
    h.advance(0.1);
    tapNode(screen->getIcon(5));
    EXPECT_EQ(Runningview, 2);
    EXPECT_EQ(soundCount("PARTICLE 1.mp3"), 1u);
    h.advance(0.4);
    EXPECT_EQ(sceneNames().back(), "TransitionRoundFade");
    h.advance(1.1);
    EXPECT_EQ(sceneNames().back(), "Phase2_DishCleaning_1");
    EXPECT_TRUE(h.inputEnabled()) << "the fade switched input on";
}

TEST_F(LevelScreenTest, OverlappingIconsRunBothTapsAndLeaveOnce) {
    // A living-room icon large enough to cover the fridge icon.
    writePng("LevelScreen_View_8.png", 500, 500);
    // The large picture must be on disk before the screen is built, because the icons' sizes come
    // from their files.
    auto* screen = enter();
    tapNode(screen->getIcon(4));
    // The tap lands inside both icons and both handlers run, as the two sounds and two particles
    // show. Runningview keeps the value written last, so 8 decides which scene opens.
    EXPECT_EQ(Runningview, 8);
    EXPECT_EQ(soundCount("PARTICLE 1.mp3"), 2u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "ToolCompleteParticle.plist"}, {"what", "create"}}), 2u);
    const double tap = now();
    advanceTo(tap, 0.4);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    advanceTo(tap, 2.0);
    EXPECT_EQ(sceneNames().back(), "Phase8_Livingroom");
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : Phase8_Livingroom"}}), 1u)
        << "one Navigation";
}

TEST_F(LevelScreenTest, ShowIndicationRunsTheHandTwiceFromTheBookToTheIcon) {
    auto* screen = enter();
    bw::Sprite* hand = screen->getHintHand();
    const double start = now();
    screen->Show_indication(4);
    for (int round = 0; round < 2; ++round) {
        // Each round takes 1.5 s: hidden for the first 0.5 s, then a 1.0 s move, then hidden
        // again. The second round therefore shows the hand from 2.0 s to 3.0 s.
        const double r = 1.5 * round;
        advanceTo(start, r + 0.45);
        EXPECT_FALSE(hand->isVisible()) << round;
        advanceTo(start, r + 0.55);
        EXPECT_TRUE(hand->isVisible()) << round;
        // Samples are taken 0.05 s after the move starts and 0.05 s before it ends, hence the
        // tolerance of 10; once the hand is hidden, its position must match the icon exactly.
        EXPECT_NEAR(hand->getPositionX(), LevelScreen::iconPosition(9).x, 10) << round;
        advanceTo(start, r + 1.45);
        EXPECT_TRUE(hand->isVisible()) << round;
        EXPECT_NEAR(hand->getPositionX(), LevelScreen::iconPosition(4).x, 10) << round;
        advanceTo(start, r + 1.55);
        EXPECT_FALSE(hand->isVisible()) << round;
        EXPECT_EQ(hand->getPosition(), LevelScreen::iconPosition(4)) << round;
    }
    advanceTo(start, 3.6);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);

    // A tap on an icon hides and stops the hand.
    screen->Show_indication(6);
    // 0.7 s falls inside the first move (0.5 s to 1.5 s), so the tap catches the hand visible and
    // running.
    h.advance(0.7);
    ASSERT_TRUE(hand->isVisible());
    tapNode(screen->getIcon(1));
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(LevelScreenTest, ColoringBookOpensThePickerOverTheScreen) {
    auto* screen = enter();
    tapNode(screen->getIcon(9));
    EXPECT_EQ(Runningview, 9);
    const double tap = now();
    advanceTo(tap, 0.5);
    auto* picker = dynamic_cast<PaintView_selection*>(screen->getChildByTag(POPUP_TAG));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getLocalZOrder(), POPUP_Z);
    // The picker opened at 0.45 s and has had only 0.05 s to grow, so it must still be small.
    EXPECT_LT(picker->getScaleX(), 0.2f);
    EXPECT_GE(h.trace().count("sound_stop", {{"file", "PARTICLE 1.mp3"}}), 1u) << "effects stopped at 0.45 s";
    advanceTo(tap, 1.0);
    EXPECT_FLOAT_EQ(picker->getScaleX(), 1.0f);
    // The book's own pop-in sounds as it is made, the level screen's 0.1 s later.
    EXPECT_NEAR(soundAt("pop up Window open.mp3") - tap, 0.45, kSlack);
    // Starting the search at tap + 0.5 passes over the book's own sound at 0.45 s and finds the
    // second one.
    EXPECT_NEAR(soundAt("pop up Window open.mp3", tap + 0.5) - tap, 0.55, kSlack);
    EXPECT_FALSE(h.inputEnabled());
    // The lock ends at 0.45 + 1.0 = 1.45 s, just before this check.
    advanceTo(tap, 1.5);
    EXPECT_TRUE(h.inputEnabled()) << "the picker lifts the lock 1.0 s after it opens";

    // Under the picker the screen ignores touches and the back key.
    tapNode(screen->getIcon(1));
    EXPECT_EQ(Runningview, 9);
    h.key(6);
    h.advance(0.8);
    EXPECT_EQ(screen->getChildByTag(POPUP_TAG), nullptr) << "the picker took the key and closed";
    EXPECT_EQ(sceneNames().back(), "LevelScreen");
    tapNode(screen->getIcon(1));
    EXPECT_EQ(Runningview, 1);
}

TEST_F(LevelScreenTest, BackKeyWithTheLanguagePopupOpenClosesOnlyThePopup) {
    auto* screen = enter();
    tapNode(screen->getLanguageButton());
    ASSERT_NE(screen->getLanguagePopup(), nullptr);
    EXPECT_EQ(screen->getLanguagePopup()->getLocalZOrder(), LevelScreen::kLanguagePopupZ);
    EXPECT_EQ(screen->getLanguagePopup()->getTag(), LevelScreen::kLanguagePopupTag);
    ASSERT_TRUE(isMultiLanguagePopupOpen);

    // Entering the screen has already sent showMore, so the close is checked as one more than this
    // count.
    const size_t shows = hostCount("showMore");
    h.key(6);
    EXPECT_EQ(screen->getLanguagePopup(), nullptr);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(hostCount("showMore"), shows + 1);
    EXPECT_FALSE(h.inputEnabled());
    // Closing the popup starts a 1.0 s lock. The key at 0.5 s falls inside it and is lost; the one
    // after a further 0.6 s comes at about 1.1 s and leaves the screen.
    h.advance(0.5);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "lost under the 1.0 s lock";
    h.advance(0.6);
    h.key(6);
    h.frames(2);
    EXPECT_EQ(sceneNames().back(), "TransitionRoundFade");
    h.advance(1.1);
    EXPECT_EQ(sceneNames().back(), "CharacterSelection");
}

}  // namespace
}  // namespace fe2
