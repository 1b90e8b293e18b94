// The frame and the door: the layout and bounds of the initialiser, the handle and its conditions,
// the greeting under its 7.5 s lock with the flies and the bins, and the back key in each state.
#include <algorithm>

#include "app/SceneProtocol.h"
#include "app/TransitionRoundFade.h"
#include "fridge_fixture.h"

namespace fridge_test {
namespace {

TEST_F(FridgeTest, TheHandleOpensTheDoorAndTheGreetingLocksInputForSevenAndAHalfSeconds) {
    run();
    EXPECT_EQ(Runningview, 4);
    EXPECT_EQ(f->getStickerTag(), 100);
    EXPECT_FLOAT_EQ(f->getStickerMinScale(), 0.5f);
    EXPECT_FLOAT_EQ(f->getStickerMaxScale(), 1.2f);
    EXPECT_FLOAT_EQ(f->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(f->getBackground()->getScaleX(), 1.3f);
    EXPECT_EQ(h.trace().count("analytics", {{"screen", "brindlewick : Phase4_FridgeView"}}), 1u);
    // The flies and these three patches stay hidden behind the closed door; the same nodes are
    // checked again once it is open.
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(f->flies().flies[k]->isVisible()) << k;
    for (int p : {2, 8, 9}) EXPECT_FALSE(f->cleaning().dirt_patches[p]->isVisible()) << p;

    // On the closed door but beside the handle: nothing, and nothing else under the door.
    tapAt(bw::Vec2(1000, 290));
    h.frames(1);
    EXPECT_EQ(sounds("Fridge Open.mp3"), 0u);
    EXPECT_TRUE(h.inputEnabled());

    // The handle, before the hint hand first shows.
    const double t0 = now();
    tapAt(bw::Vec2(1050, 290));
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_EQ(sounds("Tap Button.mp3"), 1u);
    EXPECT_EQ(sounds("Fridge Open.mp3"), 1u);
    // Stops just past 0.2 s, when the spoken line is due. By then the closed door has been
    // squeezed to zero width and the open one stands at full width.
    h.advance(0.25);
    EXPECT_NEAR(soundAt("The Fridge looks so messy,Let's Clean it up.mp3") - t0, 0.2, kSlack);
    EXPECT_EQ(f->door().door_closed->getScaleX(), 0);
    EXPECT_FLOAT_EQ(f->door().door_open->getScaleX(), 1);
    EXPECT_FLOAT_EQ(f->door().door_clamp->getScale(), 1);
    for (int p : {2, 8, 9}) EXPECT_TRUE(f->cleaning().dirt_patches[p]->isVisible()) << p;
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(f->flies().flies[k]->isVisible()) << k;
        EXPECT_NE(f->flies().flies[k]->getPosition(), bw::Vec2(693, 471)) << "on its loop";
    }
    EXPECT_EQ(f->flies().fly_paths[1].size(), 25u);
    EXPECT_EQ(f->flies().fly_paths[3].size(), 23u);

    h.advance(t0 + 1.45 - now());
    EXPECT_NEAR(f->getCharacter()->getPositionX(), 757, 1e-3);
    EXPECT_NEAR(soundAt("Boy_1_Happy.mp3") - t0, 1.4, kSlack);
    // Looks 0.05 s before the lock ends; the 0.1 s step below looks 0.05 s after it. Together they
    // pin the 7.5 s from both sides.
    h.advance(t0 + 7.45 - now());
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_NEAR(f->getCharacter()->getPositionX(), 1410, 1e-3);
    EXPECT_NEAR(f->sorting().bin_right_back->getPositionX(), 423, 1e-3);
    h.advance(0.1);
    EXPECT_TRUE(h.inputEnabled());
    h.advance(1.05);
    EXPECT_NEAR(f->sorting().bin_left_front->getPositionX(), 250, 1e-3);
    EXPECT_TRUE(f->sorting().hint_ghost_left->isVisible()) << "the sorting hint";

    // A fly's lap takes its loop time: back at its first point after whole laps.
    const bw::Vec2 first = f->flies().fly_paths[3].front();
    bw::Sprite* fly3 = f->flies().flies[3];
    bool atStart = false;
    // Steps single frames until the fly is within 0.01 of its first point, since where it stands
    // in its lap at this moment is not known beforehand. The limit of 40 frames makes a fly that
    // never gets there fail the test instead of hanging it.
    for (int i = 0; i < 40 && !atStart; ++i) {
        h.frames(1);
        atStart = fly3->getPosition().distance(first) < 1e-2f;
    }
    EXPECT_TRUE(atStart);
    h.advance(0.55);
    // The wider tolerance of 3 allows for a wait that does not end exactly on the first point.
    EXPECT_LT(fly3->getPosition().distance(first), 3.0f);
}

TEST_F(FridgeTest, TheTapThatOpensTheDoorTakesNothingElse) {
    // Without the art the door is a small picture: food 8 of layout 1 reaches into the handle.
    seedForLayout(1);
    run();
    bw::Sprite* food = f->sorting().foods[8];
    const bw::Vec2 home = food->getPosition();
    const bw::Rect box = food->getBoundingBox();
    // The point lies at the food's middle height, at x 1010 or just inside the food's left edge if
    // that is further right, so that one touch falls on both the food and the handle.
    const bw::Vec2 handle(std::max(1010.0f, box.getMinX() + 1), home.y);
    ASSERT_TRUE(box.containsPoint(handle));
    // Together with the line above this guards the set-up: the touch must hit the food but miss
    // the door's small picture. The door opening all the same shows that the handle does not
    // depend on that picture's box.
    ASSERT_FALSE(f->door().door_closed->getBoundingBox().containsPoint(handle));
    downAt(handle);
    EXPECT_EQ(sounds("Fridge Open.mp3"), 1u);
    upAt(handle);  // under the greeting's lock
    h.advance(7.6);
    EXPECT_EQ(food->getPosition(), home) << "not lifted";
    EXPECT_TRUE(SceneProtocol::layersHolding().empty()) << "nothing held with no finger on it";
    // The food must still be free to be sorted in the normal way after the greeting, so the
    // opening tap may not leave it marked as taken.
    sortFood(8);
    EXPECT_EQ(food->getOpacity(), 254);
}

// The moments at which the back key is pressed. The test brings the scene to each of them before
// sending the key.
enum class When { FirstSecond, ClosedFridge, Greeting, Sorting, LettersOpen };

struct BackKeyCase {
    const char* name;
    When when;
    bool leavesAtOnce;  // the round fade starts with the key
    int phase;          // RecentlyOpenPhase 12.5 s later
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BackKeyCase. Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const BackKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKeyTest : public FridgeTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, TheBackKeyInEachState) {
    const BackKeyCase& c = GetParam();
    // Built by hand because run() waits 1.1 s, by which time the back key is registered. Here the
    // key comes after 0.5 s and must do nothing.
    if (c.when == When::FirstSecond) {
        bw::Scene* scene = Phase4_FridgeView::createScene();
        h.runScene(scene);
        f = dynamic_cast<Phase4_FridgeView*>(scene->getChildren().front());
        h.advance(0.5);
    } else {
        run();
    }
    if (c.when == When::Greeting) {
        tapAt(bw::Vec2(1050, 290));
        // Well inside the 7.5 s greeting, so input is still locked when the key comes.
        h.advance(3.0);
    }
    if (c.when == When::Sorting) {
        openDoor();
        sortFood(1);
        waitInput();
    }
    if (c.when == When::LettersOpen) {
        toLetters();
        ASSERT_EQ(f->letters().abc_layer_open, 1);
    }
    // Counted before the key, so that only a fade started by the key itself makes a difference.
    const size_t fades = h.trace().count("scene", {{"name", "TransitionRoundFade"}});
    h.key(6);
    h.frames(2);
    EXPECT_EQ(h.trace().count("scene", {{"name", "TransitionRoundFade"}}), fades + (c.leavesAtOnce ? 1 : 0));
    // Long enough for a slower way out to finish: with the letters open no fade starts at once,
    // yet the phase has become 4 by the end of this wait.
    h.advance(12.5);
    EXPECT_EQ(RecentlyOpenPhase, c.phase);
}

INSTANTIATE_TEST_SUITE_P(All, BackKeyTest,
                         ::testing::Values(BackKeyCase{"FirstSecond", When::FirstSecond, false, -1},
                                           BackKeyCase{"ClosedFridge", When::ClosedFridge, true, -1},
                                           BackKeyCase{"Greeting", When::Greeting, false, -1},
                                           BackKeyCase{"Sorting", When::Sorting, true, -1},
                                           BackKeyCase{"LettersOpen", When::LettersOpen, false, 4}),
                         [](const ::testing::TestParamInfo<BackKeyCase>& info) {
                             // Used as the last part of the test's name, so each case name must be
                             // unique and hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(FridgeTest, TheBackKeyDoesNothingUnderTheBoard) {
    run();
    toClosedDoor();
    hangPaper();
    ASSERT_NE(board(), nullptr);
    h.key(6);
    h.frames(2);
    EXPECT_EQ(h.trace().count("scene", {{"name", "TransitionRoundFade"}}), 0u);
    tapAt(bw::Vec2(1050, 290));  // nor a touch on the fridge
    // The one sound comes from openDoor() within toClosedDoor(); a tap that got through the board
    // would make it two.
    EXPECT_EQ(sounds("Fridge Open.mp3"), 1u);
}

TEST_F(FridgeTest, ACharacterNumberOutsideOneToFourGreetsAsTheFirst) {
    // Set before the scene is made, so that the whole run sees the number 9. The files of the
    // first character are expected in its place.
    Rand_char = 9;
    run();
    openDoor();
    EXPECT_EQ(sounds("Boy_1_Happy.mp3"), 1u);
    EXPECT_EQ(sounds("Boy_1_Sad_Step_1.mp3"), 1u);
    EXPECT_EQ(h.trace().count("skeleton", {{"file", "Boy_1.json"}, {"name", "Happy"}}), 1u);
}

}  // namespace
}  // namespace fridge_test
