// The great-job popup on the chores: its timeline from the call to the level screen,
// input locked throughout, each chore's own values, and every chore's way in and out.
#include <functional>
#include <ostream>

#include "app/TransitionRoundFade.h"
#include "chores/cake/CookingView.h"
#include "chores/dinner/DinnerView.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "chores/dogcare/DogCareView.h"
#include "chores/fridge/Phase4_FridgeView.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "protocol_fixture.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace protocol_test {
namespace {

// Enters a chore from a level screen through the round fade, then calls CreateGreatJobPopup on its
// layer or taps the home button, and checks the running scene, the input switch and the recorded
// trace at fixed times. PopupTest supplies the entry and small queries; ChoreTest derives from it
// and runs two tests over a table of ChoreCase values, which hide the concrete view types behind
// functions. Popup times count from t0, read just before the call. The entry leaves its own level
// screen and fade in the trace, so searches for the way out start at t0.
class PopupTest : public ProtocolTest {
  protected:
    /// From a level screen, through the round fade, into the chore; returns its layer once the
    /// fade has ended.
    bw::Node* enterChore(bw::Scene* chore) {
        h.runScene(LevelScreen::createScene());
        bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, chore));
        // The fade lasts 1.0 s; the extra 0.1 s lets the chore take over from the transition
        // before its layer is handed out.
        h.advance(1.1);
        EXPECT_EQ(h.scene(), chore);
        return chore->getChildren().front();
    }
    bw::Vec2 homeButtonPoint(SettingPanel* panel) const {
        // The button's position is relative to its parent, while a tap takes window coordinates,
        // so the parent does the conversion.
        bw::Node* home = panel->getHomeButton();
        return home->getParent()->convertToWorldSpace(home->getPosition());
    }
    const std::string& runningName() const {
        // Static so that a reference can be returned; the next call overwrites it. While a fade
        // runs, the latest scene event is TransitionRoundFade.
        static std::string name;
        name = h.trace().find("scene").back()["name"].get<std::string>();
        return name;
    }
};

TEST_F(PopupTest, TimelineFromTheCallToTheLevelScreen) {
    // Both files outlast their place in the popup: the voice started at 2.4 s would end by itself
    // at 6.4 s and the one at 6.0 s at 8.0 s, so the stops expected at 5.48 and 7.2 s are cuts.
    writeWav("good work.mp3", 2.0);
    writeWav("Boy_1_Right_Happy.mp3", 4.0);
    auto* chore = static_cast<Phase6_ToiletView*>(enterChore(Phase6_ToiletView::createScene()));
    h.advance(8.5);  // the greeting is over
    ASSERT_TRUE(h.inputEnabled());
    const bw::Vec2 home = homeButtonPoint(chore->getSettingPanel());
    bw::SkeletonAnimation* character = chore->getCharacter();

    const double t0 = now();
    chore->CreateGreatJobPopup();
    const GreatJobPopup::Nodes& popup = chore->getPopup();
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(RecentlyOpenPhase, 6);
    EXPECT_FALSE(chore->getSettingPanel()->isVisible());
    EXPECT_EQ(character->getLocalZOrder(), 10);
    EXPECT_EQ(popup.layer->getParent(), chore);
    EXPECT_EQ(popup.layer->getLocalZOrder(), GreatJobPopup::kPopupLayerZ);
    EXPECT_EQ(popup.layer->getScale(), 0);
    EXPECT_EQ(popup.backdrop->getScaleX(), 10);
    EXPECT_EQ(popup.backdrop->getScaleY(), 10);
    EXPECT_EQ(popup.backdrop->getLocalZOrder(), 1);
    EXPECT_EQ(popup.banner->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(popup.character->getScale(), 0.35f);
    EXPECT_EQ(popup.caption->getParent(), popup.banner);
    EXPECT_EQ(popup.caption->getTag(), 1);
    EXPECT_EQ(popup.caption->getString(), "Good Work...");
    EXPECT_EQ(popup.caption->getDimensions(), bw::Size(400, 300));

    // By 2.42 s the character stands at its entry point and by 5.22 s it is back at x = 1300 + 110
    // = 1410, each time 0.42 s after an entry sound.
    advanceTo(t0, 2.42);
    EXPECT_NEAR(character->getPositionX(), 757, 1e-3);
    advanceTo(t0, 3.0);
    // The tap and the back key fall inside the lock and must both be dropped; the log and the
    // number of fades are checked for them further down.
    h.tap(home.x, home.y);
    advanceTo(t0, 4.0);
    h.key(6);
    advanceTo(t0, 5.22);
    EXPECT_NEAR(character->getPositionX(), 1300 + 110, 1e-3);
    advanceTo(t0, 6.02);
    EXPECT_NEAR(popup.layer->getScale(), 1.0f, 1e-4);
    advanceTo(t0, 6.62);
    EXPECT_EQ(popup.caption->getScaleX(), 1.0f);
    EXPECT_EQ(popup.caption->getScaleY(), 1.0f);
    advanceTo(t0, 10.8);
    EXPECT_EQ(popup.layer->getScale(), 0);
    advanceTo(t0, 10.95);
    EXPECT_EQ(runningName(), "Phase6_ToiletView");
    EXPECT_EQ(h.trace().count("log", {{"text", "Tag 8988"}}), 0u) << "the home tap did nothing";
    EXPECT_FALSE(h.inputEnabled());

    advanceTo(t0, 12.2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_EQ(RecentlyOpenPhase, 6);

    struct Cue {
        const char* file;
        double at;
    } cues[] = {{"character entry.mp3", 2.0}, {"Boy_1_Right_Happy.mp3", 2.4},
                {"character entry.mp3", 4.8}, {"pop up Window open.mp3", 5.5},
                {"good work.mp3", 6.0},       {"cheer sound.mp3", 7.2},
                {"PARTICLE.mp3", 9.5},        {"pop up Window close.mp3", 10.2}};
    double from = t0;
    for (const Cue& c : cues) {
        // Each search starts just after the cue found before it, which checks the order too and
        // finds the second entry sound at 4.8 s, not the first again. A missing cue leaves the
        // start unchanged, so the later ones are still looked up.
        const double t = soundAt(c.file, from);
        EXPECT_NEAR(t - t0, c.at, kSlack) << c.file;
        if (t >= 0) from = t + 0.01;
    }
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "Boy_1_Right_Happy.mp3"}}, t0) - t0, 5.48, kSlack);
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "good work.mp3"}}, t0) - t0, 7.2, kSlack);
    EXPECT_NEAR(timeOf("skeleton", {{"what", "set"}, {"name", "Right_Happy"}}, t0) - t0, 2.4, kSlack);
    EXPECT_NEAR(timeOf("skeleton", {{"what", "set"}, {"name", "Happy_EB"}}, t0) - t0, 5.5, kSlack);
    EXPECT_NEAR(timeOf("scene", {{"name", "TransitionRoundFade"}}, t0) - t0, 11.0, kSlack);
    // The back key pressed during the popup left nothing behind: one way out, at 11.0 s.
    EXPECT_EQ(h.trace().count("scene", {{"name", "TransitionRoundFade"}}), 2u);
}

TEST_F(PopupTest, AnEarlierPendingUnlockFreesTheDinnerPopupForTheBackKey) {
    // The dinner locks with SetTouchWithDuration: the unlock of its last pour, still pending,
    // stands, and from then on the back key leaves before the popup ends.
    auto* dinner = static_cast<DinnerView*>(enterChore(DinnerView::createScene()));
    h.advance(9.5);
    // This 3.0 s lock begins 0.1 s before t0, so its unlock falls at t0 + 2.9 s, between the
    // checks at 2.85 and 3.0 s.
    dinner->SetTouchWithDuration(3.0f);
    h.advance(0.1);
    const double t0 = now();
    dinner->CreateGreatJobPopup();
    advanceTo(t0, 2.85);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 3.0);
    EXPECT_TRUE(h.inputEnabled());
    advanceTo(t0, 4.0);
    h.key(6);
    h.frames(1);
    EXPECT_EQ(runningName(), "TransitionRoundFade");
    h.advance(1.2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_EQ(RecentlyOpenPhase, 1);
    EXPECT_EQ(h.trace().count("scene", {{"name", "TransitionRoundFade"}}), 2u)
        << "the popup's own exit never came";
}

// ---- every chore ----------------------------------------------------------------------------------

struct ChoreCase {
    const char* name;
    // A function and not a scene, because the table is built before any test's SetUp runs.
    std::function<bw::Scene*()> scene;
    std::function<void(bw::Node*)> endChore;
    // Expected in Runningview once the chore is entered and in RecentlyOpenPhase from the popup
    // call on.
    int number;
    double leaveAt;  // the popup's navigation
    // Added to leaveAt for the arrival of the level screen: the dog care's 7.0 + 1.5 gives 8.5 s,
    // the cooking's 11.0 + 0 gives 11.0 s.
    double fade;     // 0: no transition
    float openScale;
    std::function<void(bw::Node* chore, PopupTest& test, double t0)> extra;  // at 6.1 s; may be empty
    bool greets = true;  // ironing's last view, which ends the chore, has no greeting
};

/// A chore view that starts without the greeting (it came later in its chore).
ChoreCase withoutGreeting(ChoreCase c) {
    c.greets = false;
    return c;
}

// GoogleTest finds this by argument-dependent lookup and prints the case by name, so it has to
// stay in the namespace of ChoreCase.
void PrintTo(const ChoreCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
ChoreCase chore(const char* name, int n, double leaveAt, double fade, float openScale,
                std::function<void(bw::Node*, PopupTest&, double)> extra = {}, bool greets = true) {
    // The values go in by position and must follow the member order of ChoreCase. The cast in
    // endChore holds only for the layer of a scene made by the same T.
    return ChoreCase{name,
                     [] { return T::createScene(); },
                     [](bw::Node* l) { static_cast<T*>(l)->CreateGreatJobPopup(); },
                     n,
                     leaveAt,
                     fade,
                     openScale,
                     std::move(extra),
                     greets};
}

class ChoreTest : public PopupTest, public ::testing::WithParamInterface<ChoreCase> {
  public:
    // The lambdas of the case table are not members of the fixture and reach the trace query
    // through this public function.
    double soundTime(const std::string& file, double from) const { return soundAt(file, from); }
};

TEST_P(ChoreTest, OpensGreetsEndsWithThePopupAndReturnsToTheLevelScreen) {
    const ChoreCase& c = GetParam();
    bw::Node* layer = enterChore(c.scene());
    EXPECT_EQ(runningName(), c.name);
    EXPECT_EQ(Runningview, c.number);
    EXPECT_EQ(h.trace().count("analytics", {{"screen", std::string("brindlewick : ") + c.name}}), 1u);
    h.advance(9.5);
    if (c.greets) {
        EXPECT_GE(soundAt("Boy_1_Happy.mp3"), 0) << "the greeting played";
    }
    ASSERT_TRUE(h.inputEnabled());

    const double t0 = now();
    c.endChore(layer);
    EXPECT_EQ(RecentlyOpenPhase, c.number);
    // A moment when both timelines should have the popup open: the dog care opens at 3.5 s and
    // leaves at 7.0 s, the toilet opens at 5.5 s and leaves at 11.0 s.
    advanceTo(t0, 6.1);
    bw::Node* popup = nullptr;
    // The layer's concrete type is unknown here, so the popup is found by its z-order among the
    // children.
    for (bw::Node* n : layer->getChildren())
        if (n->getLocalZOrder() == GreatJobPopup::kPopupLayerZ) popup = n;
    ASSERT_NE(popup, nullptr);
    EXPECT_NEAR(popup->getScaleX(), c.openScale, 1e-4);
    if (c.extra) c.extra(layer, *this, t0);

    advanceTo(t0, c.leaveAt - 0.05);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    EXPECT_EQ(runningName(), c.name);
    advanceTo(t0, c.leaveAt + c.fade + 0.2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(h.inputEnabled());
    EXPECT_EQ(RecentlyOpenPhase, c.number);
    // Starting at t0 skips the level screen that enterChore ran first.
    const double levelAt = timeOf("scene", {{"name", "LevelScreen"}}, t0);
    EXPECT_NEAR(levelAt - t0, c.leaveAt + c.fade, 3.0 / 60);
}

TEST_P(ChoreTest, HomeButtonLeavesForTheLevelScreen) {
    const ChoreCase& c = GetParam();
    bw::Node* layer = enterChore(c.scene());
    h.advance(9.5);
    ASSERT_TRUE(h.inputEnabled());
    SettingPanel* panel = nullptr;
    for (bw::Node* n : layer->getChildren())
        if (auto* p = dynamic_cast<SettingPanel*>(n)) panel = p;
    ASSERT_NE(panel, nullptr);
    const bw::Vec2 home = homeButtonPoint(panel);
    EXPECT_GT(home.x, 0) << "the button lies on screen";
    h.tap(home.x, home.y);
    EXPECT_EQ(h.trace().count("log", {{"text", "Tag 8988"}}), 1u);
    // The button acts about 0.3 s after the tap: nothing is pending at 0.25 s and the fade is
    // running at 0.35 s. The cooking fades here as well, though its popup leaves without a
    // transition.
    h.advance(0.25);
    EXPECT_EQ(bw::Director::getInstance()->getNextScene(), nullptr);
    h.advance(0.1);
    EXPECT_EQ(runningName(), "TransitionRoundFade");
    h.advance(1.2);
    EXPECT_EQ(runningName(), "LevelScreen");
}

INSTANTIATE_TEST_SUITE_P(
    All, ChoreTest,
    ::testing::Values(chore<DinnerView>("DinnerView", 1, 11.0, 1.0, 1.0f,
                                        [](bw::Node* l, PopupTest&, double) {
                                            const auto& p = static_cast<DinnerView*>(l)->getPopup();
                                            EXPECT_EQ(p.backdrop->getLocalZOrder(), 20);
                                            EXPECT_EQ(
                                                static_cast<DinnerView*>(l)->getSettingPanel()->getPosition(),
                                                bw::Vec2(100000, 100000));
                                        }),
                      withoutGreeting(chore<Phase2_DishCleaning_2>("Phase2_DishCleaning_2", 2, 11.0, 1.0, 1.0f)),
                      chore<DogCareView>("DogCareView", 3, 7.0, 1.5, 1.0f,
                                         [](bw::Node*, PopupTest& t, double t0) {
                                             // Only ChoreTest passes itself to extra, so the
                                             // downcast holds; at the time of the call, 6.1 s,
                                             // both sounds should already be in the trace.
                                             auto& c = static_cast<ChoreTest&>(t);
                                             EXPECT_NEAR(c.soundTime("PARTICLE.mp3", t0) - t0, 2.0, kSlack);
                                             EXPECT_NEAR(c.soundTime("pop up Window open.mp3", t0) - t0, 3.5,
                                                         kSlack);
                                         }),
                      chore<Phase4_FridgeView>("Phase4_FridgeView", 4, 11.0, 1.0, 0.8f),
                      chore<Phase5_Ironview_3>(
                          "Phase5_Ironview_3", 5, 11.0, 1.0, 1.0f,
                          [](bw::Node*, PopupTest& t, double t0) {
                              auto& c = static_cast<ChoreTest&>(t);
                              EXPECT_NEAR(c.soundTime("PARTICLE 1.mp3", t0) - t0, 1.0, kSlack);
                          },
                          false),
                      chore<Phase6_ToiletView>("Phase6_ToiletView", 6, 11.0, 1.0, 1.0f),
                      chore<CookingView>("CookingView", 7, 11.0, 0.0, 1.0f),
                      chore<Phase8_Livingroom>("Phase8_Livingroom", 8, 11.0, 1.0, 1.0f)),
    [](const ::testing::TestParamInfo<ChoreCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace protocol_test
