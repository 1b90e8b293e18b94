// The props that answer taps, the picture frame and its board, and the end of the chore.
#include "engine/image.h"
#include "engine/texture.h"
#include "livingroom_fixture.h"
#include "screens/LevelScreen.h"
#include "screens/SettingPanel.h"

namespace livingroom_test {
namespace {

// One row of the table of props: the name ends up in the test's name and in its failure texts, the
// getter is called on the room, and the sound is the file that a tap must play. Some props share
// "common tap.mp3", so a count proves something only while each test taps a single prop.
struct PropCase {
    const char* name;
    bw::Sprite* (Phase8_Livingroom::*node)() const;
    const char* sound;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PropCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PropCase& c, std::ostream* os) {
    *os << c.name;
}

class PropTest : public LivingroomTest, public ::testing::WithParamInterface<PropCase> {
  protected:
    /// The middle of the node's box, where a child taps it.
    bw::Vec2 middle(const bw::Node* n) const {
        const bw::Rect b = n->getBoundingBox();
        return bw::Vec2(b.getMidX(), b.getMidY());
    }
};

TEST_P(PropTest, AnswersATapButNotWhileItsAnimationRuns) {
    const PropCase& c = GetParam();
    ready(2);
    // The outer parentheses are needed, since a call binds tighter than the ->* operator.
    bw::Sprite* prop = (r->*c.node)();
    tap(middle(prop));
    EXPECT_EQ(sounds(c.sound), 1u) << c.name;
    h.advance(0.1);
    // The middle is worked out again for each tap, so a box that the animation has moved or scaled
    // is hit where it is at that moment.
    tap(middle(prop));
    EXPECT_EQ(sounds(c.sound), 1u) << c.name << ": busy";
    h.advance(2.5);
    tap(middle(prop));
    EXPECT_EQ(sounds(c.sound), 2u) << c.name;
}

// The generator's result becomes the suffix of the test's name, so each name must be unique and
// hold only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Props, PropTest,
    ::testing::Values(PropCase{"toy", &Phase8_Livingroom::getToy, "common tap.mp3"},
                      PropCase{"sofaCloth", &Phase8_Livingroom::getSofaCloth, "sofa cloth tap.mp3"},
                      PropCase{"lamp", &Phase8_Livingroom::getLamp, "common tap.mp3"},
                      PropCase{"frame2", &Phase8_Livingroom::getFrame2, "common tap.mp3"},
                      PropCase{"treeLights", &Phase8_Livingroom::getTreeLights, "tree tap.mp3"}),
    [](const ::testing::TestParamInfo<PropCase>& info) { return std::string(info.param.name); });

TEST_F(LivingroomTest, CushionsThrowFeathersAndTheGiftAlwaysFliesHome) {
    ready(2);
    for (int k = 1; k <= 2; ++k) {
        tap(r->getCushion(k)->getPosition());
        // Both cushions play the same file, so the total equals k. No time is given between the
        // taps: one cushion's animation must not block the other.
        EXPECT_EQ(sounds("common tap.mp3"), static_cast<size_t>(k));
    }
    const auto resets = h.trace().find("particle", {{"what", "reset"}});
    size_t feathers = 0;
    // A find result of 0 means that the file name begins with the text. The comparison adds 1 or
    // 0, so resets of other particles are left out of the sum.
    for (const auto& e : resets) feathers += e["file"].get<std::string>().find("feathersPillow") == 0;
    EXPECT_EQ(feathers, 2u);
    drag(bw::Vec2(27, 703), bw::Vec2(700, 200));
    EXPECT_EQ(sounds("purse tap.mp3"), 1u);
    h.advance(0.6);
    EXPECT_EQ(r->getGift()->getPosition(), bw::Vec2(27, 703));
    EXPECT_EQ(r->getGift()->getLocalZOrder(), 3);
    // The background answers nothing.
    const size_t before = h.trace().find("sound").size();
    tap(bw::Vec2(800, 600));
    // The total over all sound files is compared, so a new sound of whatever name would fail the
    // test.
    EXPECT_EQ(h.trace().find("sound").size(), before);
}

class FrameTest : public LivingroomTest {
  protected:
    // Null means that no child has the tag 999 or that it is not a TestBoard, as the cast passes a
    // null pointer through.
    TestBoard* board() const { return dynamic_cast<TestBoard*>(r->getChildByTag(999)); }
    // Reads only the first pixel of what was uploaded to the texture, so two pictures can be told
    // apart only if they differ there.
    bw::Color4B framePixel() const {
        bw::Texture2D* t = r->getFramePicture()->getTexture();
        const std::vector<uint8_t> rgba = t->uploadedAsRGBA8888();
        return bw::Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
};

TEST_F(FrameTest, PaintedTwiceShowsTheNewestFile) {
    ready();
    tap(bw::Vec2(519, 637));
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->getLocalZOrder(), 1000);
    EXPECT_FALSE(r->getSettingPanel()->isVisible());
    EXPECT_FALSE(r->getFrameHand()->isVisible());
    // The room is deaf while the board is open: a trash pick, the back key.
    h.advance(0.6);
    tap(r->getTrashHome(1));
    h.key(6);
    EXPECT_EQ(sounds("Trash the unwanted items.mp3"), 0u);
    EXPECT_EQ(h.scene(), r->getParent());
    // The tap came 0.6 s earlier, so a sound 0.1 s in the past started about 0.5 s after the board
    // was opened.
    EXPECT_NEAR(soundAt("pop up Window open.mp3") - now(), -0.1, 0.05);
    board()->close(bw::Color4B(255, 0, 0, 255));
    EXPECT_TRUE(r->getSettingPanel()->isVisible());
    EXPECT_EQ(r->getFrameBlank()->getOpacity(), 0);
    EXPECT_EQ(r->getFramePicture()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(r->getFramePicture()->getScaleX(), 0.46f);
    EXPECT_FLOAT_EQ(r->getFramePicture()->getScaleY(), 0.42f);
    EXPECT_EQ(r->getFramePicture()->getPosition(), bw::Vec2(120, 130));
    EXPECT_EQ(framePixel(), bw::Color4B(255, 0, 0, 255));
    h.advance(0.6);
    // The old board must be gone before the second tap, or the lookup by tag could find it in
    // place of the new one.
    ASSERT_EQ(board(), nullptr);
    tap(bw::Vec2(519, 637));
    ASSERT_NE(board(), nullptr);
    h.advance(0.6);
    board()->close(bw::Color4B(0, 0, 255, 255));
    EXPECT_EQ(framePixel(), bw::Color4B(0, 0, 255, 255)) << "never the picture cached under the name";
    h.advance(0.6);
    // And the room goes on.
    drag(r->getTrashHome(1), bw::Vec2(120, 380));
    EXPECT_EQ(r->getTrashCount(), 1);
}

// The mirror of the painted case: blank stays at 255 and the picture at 0, yet the setting panel
// still comes back.
TEST_F(FrameTest, AnUnreadablePictureLeavesTheFrameAsItWas) {
    ready();
    tap(bw::Vec2(519, 637));
    h.advance(0.6);
    board()->close(bw::Color4B(255, 0, 0, 255), false);
    EXPECT_EQ(r->getFrameBlank()->getOpacity(), 255);
    EXPECT_EQ(r->getFramePicture()->getOpacity(), 0);
    EXPECT_TRUE(r->getSettingPanel()->isVisible());
}

TEST_F(FrameTest, NotWhileTheVacuumLayerIsOpen) {
    toTheVacuum();
    openVacuum();
    tap(bw::Vec2(519, 637));
    EXPECT_EQ(board(), nullptr);
    closeVacuum();
    // The vacuum's run in vacuum_test.cpp has input back by 10.05 s after a mark set 0.5 s after
    // closing, 10.55 s in all. Waiting 10.6 s is just enough, and a longer run needs a longer wait
    // here.
    h.advance(10.6);
    tap(bw::Vec2(519, 637));
    EXPECT_NE(board(), nullptr);
}

TEST_F(LivingroomTest, TheTableBackOpensThePopupAndTheLevelScreenMarksTheRoom) {
    toTheVacuum();
    openVacuum();
    closeVacuum();
    mopping();
    h.advance(1.1);
    waitInput();
    drag(bw::Vec2(345, 405), bw::Vec2(600, 200));  // outside the floor's rectangle: back onto the sofa
    h.advance(0.6);
    expectAt(r->getTable(), bw::Vec2(345, 405));
    EXPECT_EQ(sounds("Put the table back.mp3"), 1u);
    tableBack();
    // Still 1: the voice belonged to the failed drop, and the successful one adds none.
    EXPECT_EQ(sounds("Put the table back.mp3"), 1u);
    const double t0 = now();
    EXPECT_EQ(r->getStepNumber(), 0);
    EXPECT_FALSE(h.inputEnabled());
    advanceTo(t0, 0.95);
    // The pair of checks at 0.95 s and 1.05 s pins the change to about one second after the
    // table's return.
    EXPECT_EQ(RecentlyOpenPhase, -1);
    advanceTo(t0, 1.05);
    EXPECT_EQ(RecentlyOpenPhase, 8);
    ASSERT_NE(r->getPopup().layer, nullptr);
    EXPECT_FALSE(r->getSettingPanel()->isVisible());
    advanceTo(t0, 7.0);
    EXPECT_NEAR(r->getPopup().layer->getScale(), 1, 1e-4);
    // The back key must do nothing under the popup: the room is still the running scene at 11.9 s,
    // and the level screen comes by 13.2 s on the popup's own timetable.
    h.key(6);
    advanceTo(t0, 11.9);
    EXPECT_EQ(h.scene(), r->getParent());
    advanceTo(t0, 13.2);
    bw::Scene* scene = h.scene();
    ASSERT_TRUE(scene && !scene->getChildren().empty());
    auto* level = dynamic_cast<LevelScreen*>(scene->getChildren().front());
    ASSERT_NE(level, nullptr);
    // The array counts from 0, so slot 7 belongs to room 8. Leaving by the back key keeps this
    // slot at 0, as trash_test.cpp checks.
    EXPECT_EQ(CompletePhase[7], 8);
}

}  // namespace
}  // namespace livingroom_test
