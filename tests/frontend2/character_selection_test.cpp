// The character screen: the pick and where it leads, overlapping characters, the animation queues,
// the back button, and the back key with and without the language popup.
#include <set>

#include "app/Globals.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "frontend2_support.h"
#include "screens/CharacterSelection.h"
#include "screens/LanguageSelection.h"
#include "screens/LevelScreen.h"
#include "screens/OverViewScreen.h"

namespace fe2 {
namespace {

// Plays the character screen with taps at world positions and follows a pick, the back button and
// the back key to the next scene. A pick shows in Rand_char, which is the entry plus one, so 0
// means that nobody was picked. The globals is_intro and isMultiLanguagePopupOpen outlive a
// screen, and several tests set or check them for that reason.
class CharacterSelectionTest : public ScreenTest {
  protected:
    /// A tap on character `entry`, a little above its feet (its box stands on its origin).
    void tapCharacter(CharacterSelection* screen, int entry) {
        const bw::Vec2 p = world(screen->getCharacter(entry));
        h.tap(p.x, p.y + 80);
    }
    // Looks through the children because getLanguagePopup gives a single pointer and could not
    // show a second popup. The comparison adds 1 for a child that is a LanguageSelection and 0 for
    // another.
    size_t popupsOn(bw::Node* screen) const {
        size_t n = 0;
        for (bw::Node* c : screen->getChildren()) n += dynamic_cast<LanguageSelection*>(c) != nullptr;
        return n;
    }
};

TEST_F(CharacterSelectionTest, FirstPickLeadsToTheIntroALaterOneToTheLevelScreen) {
    auto* screen = run<CharacterSelection>(CharacterSelection::createScene());
    h.advance(0.5);
    // advanceTo counts from this moment, so the 0.4 and 0.5 below are both times since the tap and
    // do not add up.
    const double t0 = now();
    // Girl_1 stands second from the left but is entry 2: Rand_char 3.
    tapCharacter(screen, 2);
    EXPECT_EQ(Rand_char, 3);
    EXPECT_EQ(soundCount("Other button.mp3"), 1u);
    EXPECT_EQ(soundCount("PARTICLE 1.mp3"), 1u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "ToolCompleteParticle.plist"}, {"what", "create"}}), 1u);
    bw::Node* burst = nullptr;
    for (bw::Node* c : screen->getChildren())
        if (dynamic_cast<bw::ParticleSystem*>(c)) burst = c;
    ASSERT_NE(burst, nullptr);
    // The burst is a child of the screen like the character, so the two positions compare
    // directly, without conversion to world units.
    EXPECT_EQ(burst->getPosition(), screen->getCharacter(2)->getPosition() + bw::Vec2(0, 180));
    EXPECT_EQ(burst->getLocalZOrder(), 10);

    tapCharacter(screen, 0);
    EXPECT_EQ(Rand_char, 3) << "the pick removed the listeners";
    h.key(6);

    // Together with the next step this places the departure between 0.4 and 0.5 s after the pick;
    // the tap and the key in between must neither hasten nor redirect it.
    advanceTo(t0, 0.4);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    advanceTo(t0, 0.5);
    EXPECT_EQ(sceneNames(), (std::vector<std::string>{"CharacterSelection", "OverViewScreen"}));
    // Set by the trip to the intro, and the reason why the next pick goes to the level screen.
    // Tests that want the level screen at once set it to 1 themselves.
    EXPECT_EQ(is_intro, 1);

    // Back on the character screen later in the run: straight to the level screen.
    h.runScene(CharacterSelection::createScene());
    h.frames(1);
    screen = running<CharacterSelection>();
    ASSERT_NE(screen, nullptr);
    tapCharacter(screen, 1);
    EXPECT_EQ(Rand_char, 2);
    h.advance(0.5);
    EXPECT_EQ(sceneNames().back(), "LevelScreen");
    // The four are CharacterSelection, OverViewScreen, CharacterSelection and LevelScreen; a fade
    // would have added a name of its own.
    EXPECT_EQ(sceneNames().size(), 4u) << "no transition";
}

TEST_F(CharacterSelectionTest, OverlappingBoxesPickBothAndLeaveOnce) {
    // Boxes 280 wide at x 130 (Boy_1) and 380 (Girl_1) overlap between 240 and 270.
    writeSkeleton("Boy_1", 400, characterAnims(0.5f));
    // Both skeletons have to be written before the screen is created, which is when it loads its
    // characters.
    writeSkeleton("Girl_1", 400, characterAnims(0.5f));
    is_intro = 1;
    auto* screen = run<CharacterSelection>(CharacterSelection::createScene());
    h.advance(0.5);
    // Each box reaches 140 to either side of its x: Boy_1 from -10 to 270, Girl_1 from 240 to 520.
    // The tap at 255 is the middle of the shared strip.
    const bw::Vec2 p = screen->convertToWorldSpace(bw::Vec2(255, 0));
    h.tap(p.x, p.y);
    EXPECT_EQ(Rand_char, 3) << "the later entry wins";
    EXPECT_EQ(soundCount("PARTICLE 1.mp3"), 2u);
    EXPECT_EQ(h.trace().count("particle", {{"file", "ToolCompleteParticle.plist"}, {"what", "create"}}), 2u);
    h.advance(0.5);
    // Each level screen reports itself once, so a second departure caused by the double pick would
    // show as a count of 2.
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : levelscreen"}}), 1u)
        << "one Navigation, one level screen";
}

TEST_F(CharacterSelectionTest, EachCharacterRefillsItsQueueOfTenWithItsOwnLivelyPlaces) {
    const std::set<std::string> lively = {"Down", "Happy", "Happy_EB", "Left", "Right_Happy", "Laugh"};
    const std::set<std::string> idle = {"Idle", "Idle_EB"};
    // For each entry, the positions 0 to 9 of a batch that hold a lively animation; the rest are
    // idle. Entry 0, for example, is lively at 1, 3 and 5 and idle at the other seven. The order
    // has to match files below.
    const std::vector<std::set<int>> places = {{1, 3, 5}, {2, 3}, {6, 7, 8}, {1, 4, 6}};
    const char* files[] = {"Boy_1.json", "Boy_2.json", "Girl_1.json", "Girl_2.json"};
    run<CharacterSelection>(CharacterSelection::createScene());
    h.frames(1);
    for (int e = 0; e < 4; ++e) {
        auto added = h.trace().find("skeleton", {{"file", files[e]}, {"what", "add"}});
        ASSERT_EQ(added.size(), 10u) << files[e];
        for (int i = 0; i < 10; ++i) {
            const std::string name = added[static_cast<size_t>(i)]["name"].get<std::string>();
            EXPECT_EQ(added[static_cast<size_t>(i)]["track"], 0);
            // Only membership of the right set is checked, so the name at a position may differ
            // from run to run.
            EXPECT_EQ(places[static_cast<size_t>(e)].count(i) ? lively.count(name) : idle.count(name), 1u)
                << files[e] << " position " << i << " " << name;
        }
    }
    // "Idle" (0.5 s) then ten more of 0.5 s: the tenth starts at 5.0 s, and only then comes the
    // next batch.
    h.advance(4.9);
    // The first queued animation starts at 0.5 s and the tenth at 0.5 + 9 x 0.5 = 5.0 s. At about
    // 4.9 s there must still be ten, and 0.2 s later twenty.
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "Girl_2.json"}, {"what", "add"}}), 10u);
    h.advance(0.2);
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "Girl_2.json"}, {"what", "add"}}), 20u);
}

TEST_F(CharacterSelectionTest, BackButtonLeavesForTheMainScreenAfterItsPulse) {
    // Any value other than 0 would do; it makes the button's reset visible.
    Runningview = 5;
    auto* screen = run<CharacterSelection>(CharacterSelection::createScene());
    h.advance(0.5);
    const double t0 = now();
    tapNode(screen->getBackButton());
    EXPECT_EQ(Runningview, 0);
    EXPECT_EQ(soundCount("Other button.mp3"), 1u);
    tapCharacter(screen, 0);
    EXPECT_EQ(Rand_char, 0) << "no listener after the back button";
    // The departure falls between 0.25 and 0.35 s after the tap. The fade then takes 1.0 s, so by
    // 1.45 s the main screen is running.
    advanceTo(t0, 0.25);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    advanceTo(t0, 0.35);
    EXPECT_EQ(sceneNames().back(), "TransitionRoundFade");
    advanceTo(t0, 1.45);
    EXPECT_EQ(sceneNames().back(), "MainScreen");
}

TEST_F(CharacterSelectionTest, BackKeyClosesTheLanguagePopupFirstThenLeaves) {
    auto* screen = run<CharacterSelection>(CharacterSelection::createScene());
    h.advance(0.5);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "no key before 1.0 s";

    // With the 0.5 s and the one frame before it, this passes the 1.0 s from which the screen
    // listens to keys.
    h.advance(0.6);
    tapNode(screen->getLanguageButton());
    // A second tap on the button, past the popup, must not stack a second popup.
    tapNode(screen->getLanguageButton());
    EXPECT_EQ(popupsOn(screen), 1u);
    ASSERT_NE(screen->getLanguagePopup(), nullptr);
    EXPECT_EQ(screen->getLanguagePopup()->getTag(), CharacterSelection::kLanguagePopupTag);
    EXPECT_EQ(screen->getLanguagePopup()->getLocalZOrder(), CharacterSelection::kLanguagePopupZ);
    EXPECT_TRUE(isMultiLanguagePopupOpen);

    const size_t shows = hostCount("showMore");
    h.key(6);
    EXPECT_EQ(popupsOn(screen), 0u);
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(hostCount("showMore"), shows + 1);
    // Halfway through the lock. The key pressed here is lost for good and not kept for later: when
    // the lock ends, it takes another press to leave.
    h.advance(0.5);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr) << "lost under the 1.0 s lock";
    h.advance(0.6);
    EXPECT_TRUE(h.inputEnabled());
    h.key(6);
    h.frames(2);
    EXPECT_EQ(sceneNames().back(), "TransitionRoundFade");
    h.advance(1.1);
    EXPECT_EQ(sceneNames().back(), "MainScreen");
}

TEST_F(CharacterSelectionTest, APickPastAnOpenPopupLeavesNoPopupStateBehind) {
    is_intro = 1;
    auto* screen = run<CharacterSelection>(CharacterSelection::createScene());
    h.advance(1.1);
    tapNode(screen->getLanguageButton());
    ASSERT_TRUE(isMultiLanguagePopupOpen);
    // The popup covers only the middle of the window: a tap on Boy_1 falls through to the pick.
    tapCharacter(screen, 0);
    ASSERT_EQ(Rand_char, 1);
    h.advance(0.5);
    auto* level = running<LevelScreen>();
    ASSERT_NE(level, nullptr);
    // The flag is global and survives the change of screen. Left true, it would describe a popup
    // that went away with the character screen, and the back key below is there to show that the
    // level screen is not misled.
    EXPECT_FALSE(isMultiLanguagePopupOpen);
    h.advance(1.1);
    h.key(6);
    h.frames(2);
    EXPECT_EQ(sceneNames().back(), "TransitionRoundFade") << "the level screen's back key leaves";
}

}  // namespace
}  // namespace fe2
