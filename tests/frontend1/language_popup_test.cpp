/*
 * Opens the main screen's language popup with real taps and checks what each way out of it leaves
 * behind: a pick, the close button, a key, or a tap that lands on the play button. Each Game is
 * brought to the same start by openPopup. Results are read from globals such as LanguageID and
 * isMultiLanguagePopupOpen, and from the trace of host calls, stored values, sounds and scene
 * names. A pick shows its new scene only on a following frame, so the tests step 1/60 s before
 * looking at it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "frontend_support.h"
#include "screens/LanguageSelection.h"
#include "screens/MainScreen.h"

using fe1::Game;

namespace {

// The main screen, one second in, with the language popup opened by its button.
void openPopup(Game& g) {
    g.launchToMainScreen();
    // The key tests depend on this second: the main screen has no keyboard listener before 1.0 s.
    g.advance(1.0);
    const size_t hides = g.hostCount("hideMore");
    g.tapNode(g.mainScreen()->getLanguageButton());
    // ASSERT_NE returns without a value, so this helper has to stay void; the tests fetch the
    // popup themselves through g.popup().
    ASSERT_NE(g.popup(), nullptr);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    // The button and the popup both hide the promotion button.
    EXPECT_EQ(g.hostCount("hideMore"), hides + 2);
    EXPECT_EQ(g.soundCount("Other button.mp3"), 1u);
}

TEST(LanguagePopupTest, APickStoresTheLanguageTellsTheHostAndRebuildsTheMainScreen) {
    Game g;
    openPopup(g);
    // Kept only to compare addresses after the rebuild; nothing is read through it.
    MainScreen* old = g.mainScreen();
    LanguageSelection* popup = g.popup();
    EXPECT_EQ(popup->getLocalZOrder(), 10000000);
    // Has to exist before the pick, because the rebuilt main screen looks for the picture of
    // language 19 and without it shows the English letters.
    fe1::writePng(g.writableDir(), "UI_Title_19.png", 40, 20, bw::Color4B(0, 0, 255, 255));

    // The argument is the item's index, not a language id: item 1 sets LanguageID 19, item 10 sets
    // 13.
    g.tapNode(popup->getLanguageItem(1));
    EXPECT_EQ(LanguageID, 19);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(g.popup(), nullptr);
    EXPECT_EQ(g.trace().count("store", {{"key", "IsLocalAppLanguage"}, {"value", true}}), 1u);
    EXPECT_EQ(g.trace().count("store", {{"key", "MyMultiLanguageID"}, {"value", 19}}), 1u);
    EXPECT_EQ(g.trace().count("host", {{"method", "call_multilang"}, {"arg", "19"}}), 1u);
    EXPECT_EQ(g.soundCount("Other button.mp3"), 2u);

    g.advance(1.0 / 60);
    EXPECT_EQ(g.sceneNames(), (std::vector<std::string>{"SplashActivity", "MainScreen", "MainScreen"}));
    ASSERT_NE(g.mainScreen(), nullptr);
    EXPECT_NE(g.mainScreen(), old);
    EXPECT_NE(g.mainScreen()->getLocalizedTitle(), nullptr);

    // The next launch starts in the picked language.
    g.relaunch();
    EXPECT_EQ(LanguageID, 19);
}

TEST(LanguagePopupTest, PickingTheCurrentLanguageStillWritesTellsAndRebuilds) {
    Game g;
    openPopup(g);
    ASSERT_EQ(LanguageID, 13);
    g.tapNode(g.popup()->getLanguageItem(10));
    EXPECT_EQ(g.trace().count("store", {{"key", "MyMultiLanguageID"}, {"value", 13}}), 1u);
    // Two calls, since the launch already reports 13 to the host once and the pick reports it
    // again.
    EXPECT_EQ(g.trace().count("host", {{"method", "call_multilang"}, {"arg", "13"}}), 2u);
    g.advance(1.0 / 60);
    EXPECT_EQ(g.sceneNames().size(), 3u);
}

TEST(LanguagePopupTest, BackgroundDoesNothingCloseOnlyRemovesThePopup) {
    Game g;
    openPopup(g);
    LanguageSelection* popup = g.popup();
    g.tapNode(popup->getBackgroundItem());
    EXPECT_EQ(g.popup(), popup);
    EXPECT_TRUE(isMultiLanguagePopupOpen);

    const size_t shows = g.hostCount("showMore");
    const size_t homes = g.hostCount("mainScreenTrue");
    g.tapNode(popup->getCloseItem());
    EXPECT_EQ(g.popup(), nullptr);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_EQ(g.hostCount("showMore"), shows + 1);
    EXPECT_EQ(g.hostCount("mainScreenTrue"), homes + 1);
    // Matched on the key alone, so a write of any value would be counted.
    EXPECT_EQ(g.trace().count("store", {{"key", "MyMultiLanguageID"}}), 0u);

    // With the popup gone, the back key is the plain one again.
    g.key(6);
    // getInstance is what the main screen's own back key asks of the host, so one call shows that
    // the key was no longer spent on the popup.
    EXPECT_EQ(g.hostCount("getInstance"), 1u);
    g.advance(1.0);
    EXPECT_EQ(g.sceneNames().size(), 2u);
}

// Over the main screen any key release closes the popup and locks input for 1.0 s.
TEST(LanguagePopupTest, AnyKeyClosesThePopupAndLocksInputForOneSecond) {
    for (int code : {6, 59}) {
        SCOPED_TRACE(testing::Message() << "key " << code);
        Game g;
        openPopup(g);
        const size_t shows = g.hostCount("showMore");
        g.key(code);
        EXPECT_EQ(g.logCount("onKeyReleased"), 1u);
        EXPECT_EQ(g.popup(), nullptr);
        EXPECT_FALSE(isMultiLanguagePopupOpen);
        EXPECT_EQ(g.hostCount("showMore"), shows + 1);
        EXPECT_EQ(g.hostCount("getInstance"), 0u);
        EXPECT_FALSE(g.inputEnabled());
        g.advance(1.0);
        EXPECT_TRUE(g.inputEnabled());
        EXPECT_EQ(g.sceneNames().size(), 2u);
    }
}

TEST(LanguagePopupTest, ATapFallingThroughToThePlayButtonLeavesNoPopupBelievedOpen) {
    Game g;
    openPopup(g);
    // The popup's pictures are missing here, so its background does not cover the play button.
    g.tapNode(g.mainScreen()->getPlayButton());
    // The fade starts about 1.0 s after the tap and runs for another 1.0 s, so 2.1 s is just past
    // its end.
    g.advance(2.1);
    EXPECT_EQ(g.sceneNames().back(), "CharacterSelection");
    EXPECT_FALSE(isMultiLanguagePopupOpen);
}

TEST(LanguagePopupTest, TheLanguageButtonOpensOnePopupAtATime) {
    Game g;
    openPopup(g);
    LanguageSelection* popup = g.popup();
    g.tapNode(g.mainScreen()->getLanguageButton());
    EXPECT_EQ(g.popup(), popup);
    // The children are counted because an unchanged g.popup() alone would not reveal a second
    // popup beside the first.
    size_t popups = 0;
    for (bw::Node* child : g.mainScreen()->getChildren())
        if (dynamic_cast<LanguageSelection*>(child)) ++popups;
    EXPECT_EQ(popups, 1u);
}

}  // namespace
