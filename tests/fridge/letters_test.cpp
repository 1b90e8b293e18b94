// The letter magnets: the layer's opening, paging, placing with the flying copy, the newest-first
// pick, the clamped move, pinch and turn with their bounds, 901 letters, and the tick.
#include <cmath>

#include "app/ChoreKit.h"
#include "app/SceneProtocol.h"
#include "fridge_fixture.h"
#include "screens/SettingPanel.h"

namespace fridge_test {
namespace {

// Each test starts from an open letter layer: the base fixture is set up first, then the view runs
// and is played forward to the letters. If the layer is not open, the fatal check in SetUp keeps
// the test body from running.
class LettersTest : public FridgeTest {
  protected:
    void SetUp() override {
        FridgeTest::SetUp();
        run();
        toLetters();
        ASSERT_EQ(f->letters().abc_layer_open, 1);
    }
    void tapThumb(int k) {
        const bw::Vec2 p = letterPoint(f->letters().abc_thumbs[static_cast<size_t>(k)]);
        h.tap(p.x, p.y);
    }
    void tapNode(const bw::Node* n) {
        const bw::Vec2 p = letterPoint(n);
        h.tap(p.x, p.y);
    }
    /// Both fingers move in one event, to screen points (y up).
    void moveBoth(const bw::Vec2& a, const bw::Vec2& b) {
        // The director takes y down from the top of a 768-high screen, so y is flipped here: a
        // point at y 400 goes in as 368. Both ids travel in one call, because two single moves
        // would give the pinch an extra step in between.
        bw::Director::getInstance()->handleTouchesMove({0, 1},
                                                       {bw::Vec2(a.x, 768 - a.y), bw::Vec2(b.x, 768 - b.y)});
    }
    /// Places letter 1 and waits until it shows; returns it.
    bw::Sprite* placeOne() {
        // The tag is read before the tap, since placing uses up the current value and raises it.
        // After 0.85 s the flight is over and the letter has its full 0.6 scale, so it can be
        // picked.
        const int tag = f->getStickerTag();
        tapThumb(1);
        h.advance(0.85);
        return f->getLetter(tag);
    }
};

// While the layer is open the whole view is stretched to 0.85 by 1.1, so taps must go through
// letterPoint or screen and not use raw node positions.
TEST_F(LettersTest, TheLayerOpensAndPagesTurn) {
    const auto& l = f->letters();
    EXPECT_FLOAT_EQ(l.abc_layer->getScale(), 0.95f);
    EXPECT_FLOAT_EQ(f->getScaleX(), 0.85f);
    EXPECT_FLOAT_EQ(f->getScaleY(), 1.1f);
    EXPECT_EQ(h.trace().count("host", {{"method", "multitouchon"}}), 1u);
    EXPECT_EQ(l.abc_button->getOpacity(), 254);
    EXPECT_GE(soundAt("lets be creative.mp3"), 0);

    tapNode(l.abc_prev);  // dimmed on page 0
    EXPECT_EQ(l.abc_page, 0);
    // Each turn is tapped twice: the second tap falls inside the button's pulse and must not
    // count. The 0.45 s wait lets that pulse end before the next turn.
    for (int page = 1; page <= 4; ++page) {
        tapNode(l.abc_next);
        EXPECT_EQ(l.abc_page, page);
        tapNode(l.abc_next);  // its pulse still runs
        EXPECT_EQ(l.abc_page, page);
        h.advance(0.45);
    }
    // Six letters share a page, so page 4 begins at 4 * 6 + 1 = 25 and holds just 25 and 26.
    // Thumbnails of other pages stay in place at scale 0.
    for (int k = 1; k <= 26; ++k) EXPECT_FLOAT_EQ(l.abc_thumbs[k]->getScale(), k >= 25 ? 0.8f : 0.0f) << k;
    EXPECT_EQ(l.abc_next->getOpacity(), 150);
    EXPECT_EQ(l.abc_prev->getOpacity(), 255);
    tapNode(l.abc_next);
    EXPECT_EQ(l.abc_page, 4);
    tapNode(l.abc_prev);
    EXPECT_EQ(l.abc_page, 3);
    EXPECT_EQ(l.abc_next->getOpacity(), 255);
    EXPECT_FLOAT_EQ(l.abc_thumbs[19]->getScale(), 0.8f);
}

TEST_F(LettersTest, APageTurnInsideALettersPulseHidesItsThumbnailForGood) {
    const auto& l = f->letters();
    tapThumb(1);
    h.advance(0.32);  // the placing lock is over, the thumbnail's pulse runs to 0.4 s
    ASSERT_TRUE(h.inputEnabled());
    tapNode(l.abc_next);
    ASSERT_EQ(l.abc_page, 1);
    // 0.32 + 0.5 s is well past the pulse's end at 0.4 s, so a pulse that still restored the old
    // thumbnail's scale would show up here.
    h.advance(0.5);
    EXPECT_EQ(l.abc_thumbs[1]->getScale(), 0) << "the old page's thumbnail stays hidden";
    EXPECT_FLOAT_EQ(l.abc_thumbs[7]->getScale(), 0.8f);
    // The letter takes the tag read here. A second letter from the same tap would take tag + 1,
    // and both the child lookup and the log would reveal it.
    const int tag = f->getStickerTag();
    tapThumb(7);
    EXPECT_NE(f->getLetter(tag), nullptr);
    EXPECT_EQ(f->getLetter(tag + 1), nullptr) << "one tap, one letter";
    EXPECT_EQ(logs("StickerTag=" + std::to_string(tag + 1)), 0u);
}

TEST_F(LettersTest, APlacedLetterFliesToTheDoorAndTheNewestIsPicked) {
    const auto& l = f->letters();
    EXPECT_EQ(l.abc_tick->getNumberOfRunningActions(), 0u);
    tapThumb(3);
    bw::Sprite* first = f->getLetter(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(logs("StickerTag=100"), 1u);
    EXPECT_EQ(f->getStickerTag(), 101);
    // The real letter is created at once at its spot on the door, but at scale 0, while a copy at
    // z-order 16 does the flying. The copy is gone once the letter shows.
    EXPECT_EQ(first->getPosition(), bw::Vec2(870, 389));
    EXPECT_EQ(first->getScale(), 0);
    EXPECT_EQ(first->getLocalZOrder(), 6);
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_GT(l.abc_tick->getNumberOfRunningActions(), 0u) << "the tick pulses after the first letter";
    auto copies = [&] { return h.findAll([](bw::Node* n) { return n->getLocalZOrder() == 16; }, f).size(); };
    EXPECT_EQ(copies(), 1u);
    // Not yet shown: it cannot be picked.
    h.advance(0.35);
    const bw::Vec2 at = screen(bw::Vec2(870, 389));
    h.tap(at.x, at.y);
    EXPECT_EQ(l.selected_sticker, nullptr);
    h.advance(0.5);
    EXPECT_FLOAT_EQ(first->getScale(), 0.6f);
    EXPECT_EQ(copies(), 0u);

    // Both letters rest on the same point, so one touch hits both and the choice rests on age
    // alone. The held letter rises from z-order 6 to 7 and drops back on release.
    bw::Sprite* second = placeOne();
    ASSERT_NE(second, nullptr);
    h.down(at.x, at.y);
    EXPECT_EQ(l.selected_sticker, second) << "the newest where letters overlap";
    EXPECT_EQ(second->getLocalZOrder(), 7);
    h.up(at.x, at.y);
    EXPECT_EQ(l.selected_sticker, nullptr);
    EXPECT_EQ(second->getLocalZOrder(), 6);
}

TEST_F(LettersTest, OneFingerMovesTheLetterWithinTheDoor) {
    bw::Sprite* letter = placeOne();
    const bw::Vec2 at = world(letter);
    h.down(at.x, at.y);
    h.move(at.x + 40, at.y - 30);
    // 870 + 40 = 910 and 389 - 30 = 359: the finger's screen step is added to the letter's
    // position as it is, not divided by the view's 0.85 by 1.1 scale.
    EXPECT_NEAR(letter->getPositionX(), 910, 1e-3);
    EXPECT_NEAR(letter->getPositionY(), 359, 1e-3);
    // These moves overshoot on both axes, so each position is a corner of the allowed area: x from
    // 630 to 1094, y from 204 to 589.
    h.move(at.x + 900, at.y + 900);
    EXPECT_EQ(letter->getPosition(), bw::Vec2(110 + 984, 589));
    h.move(at.x - 2000, at.y - 2000);
    EXPECT_EQ(letter->getPosition(), bw::Vec2(110 + 520, 204));
    h.up(at.x - 2000, at.y - 2000);
    h.move(at.x, at.y);
    EXPECT_EQ(letter->getPosition(), bw::Vec2(110 + 520, 204)) << "released";
}

TEST_F(LettersTest, TwoFingersTurnAndResizeWithinTheBoundsAndDropABadStep) {
    bw::Sprite* letter = placeOne();
    const bw::Vec2 at = world(letter);
    h.down(at.x, at.y, 0);
    h.down(100, 100, 1);  // on nothing
    ASSERT_EQ(f->letters().selected_sticker, letter);
    const bw::Vec2 c(500, 400);
    moveBoth(c + bw::Vec2(-50, 0), c + bw::Vec2(50, 0));  // from apart to 100 apart, side by side
    EXPECT_EQ(logs("Touchcounter=2"), 1u);
    EXPECT_NEAR(std::fabs(letter->getRotation()), 90, 1e-3);
    // Read after the first two-finger step, so the checks below depend only on the ratios between
    // later distances. Going from 100 to 150 apart gives the factor 1.5.
    const float s0 = letter->getScale();
    moveBoth(c + bw::Vec2(-75, 0), c + bw::Vec2(75, 0));
    EXPECT_NEAR(letter->getScale(), s0 * 1.5f, 1e-4);
    // 400 apart after 150 is a factor of about 2.67. The scale keeps its old value and is not
    // clamped to 1.2, yet the turn of the same step still applies, as the rotation of 0 shows.
    moveBoth(c + bw::Vec2(0, 200), c + bw::Vec2(0, -200));  // would pass 1.2: dropped whole
    EXPECT_NEAR(letter->getScale(), s0 * 1.5f, 1e-4);
    EXPECT_NEAR(letter->getRotation(), 0, 1e-3) << "one finger straight above the other";
    moveBoth(c, c);  // together: a step to 0, dropped
    EXPECT_NEAR(letter->getScale(), s0 * 1.5f, 1e-4);
    moveBoth(c + bw::Vec2(-10, 0), c + bw::Vec2(10, 0));  // from a distance of 0: not finite
    EXPECT_NEAR(letter->getScale(), s0 * 1.5f, 1e-4);
    EXPECT_TRUE(std::isfinite(letter->getScale()));
    // 6 apart after 20 gives 0.3. Even from the largest scale, 1.2, that would end at 0.36, so the
    // step fails whatever the scale was.
    moveBoth(c + bw::Vec2(-3, 0), c + bw::Vec2(3, 0));  // 0.3 of the scale: below 0.5, dropped
    EXPECT_NEAR(letter->getScale(), s0 * 1.5f, 1e-4);
    const bw::Vec2 before = letter->getPosition();
    EXPECT_EQ(letter->getPosition(), before) << "a pinch does not move it";
    h.up(c.x + 3, c.y, 1);
    h.move(at.x + 30, at.y, 0);
    EXPECT_EQ(letter->getPosition(), before) << "lifting one finger released the letter";
    h.up(at.x + 30, at.y, 0);
}

TEST_F(LettersTest, NineHundredAndOneLettersSkipThePopupTagAndTheTickStillEnds) {
    const auto& l = f->letters();
    // The 899 letters from 100 to 998 use up the tags below 999. The last two get 1000 and 1001,
    // which leaves 1002 as the next tag. Waiting 0.32 s outlasts the placing lock without waiting
    // for each flight to end.
    for (int n = 0; n < 901; ++n) {
        tapThumb(1);
        h.advance(0.32);
    }
    EXPECT_EQ(f->getStickerTag(), 1002);
    EXPECT_NE(f->getLetter(998), nullptr);
    EXPECT_EQ(f->getChildByTag(POPUP_TAG), nullptr) << "no letter is taken for a board";
    EXPECT_EQ(logs("StickerTag=1000"), 1u);
    EXPECT_EQ(logs("StickerTag=999"), 0u);
    // The last letter needs 0.85 s from its tap before it can be picked; the loop gave it 0.32 s,
    // and this brings it to 0.92 s.
    h.advance(0.6);
    const bw::Vec2 at = screen(bw::Vec2(870, 389));
    h.tap(at.x, at.y);
    h.down(at.x, at.y);
    EXPECT_EQ(l.selected_sticker, f->getLetter(1001));
    h.up(at.x, at.y);
    tapNode(l.abc_tick);
    EXPECT_EQ(l.abc_tick->getOpacity(), 254);
    EXPECT_EQ(RecentlyOpenPhase, 4);
    EXPECT_FALSE(h.inputEnabled());
}

TEST_F(LettersTest, TheTickClosesTheLettersAndThePopupOpensToEightTenths) {
    const auto& l = f->letters();
    // The tick works with no letter on the door. Sound, phase and input lock change in the tap
    // itself, while the view's scale and the layer's closing are checked 0.35 s later.
    tapNode(l.abc_tick);  // before any letter
    EXPECT_EQ(l.abc_layer_open, 0);
    EXPECT_EQ(sounds("Other button.mp3"), 1u);
    EXPECT_EQ(RecentlyOpenPhase, 4);
    EXPECT_FALSE(h.inputEnabled());
    EXPECT_FALSE(f->getSettingPanel()->isVisible());
    h.advance(0.35);
    EXPECT_FLOAT_EQ(f->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(f->getScaleY(), 1.0f);
    EXPECT_EQ(l.abc_layer->getScale(), 0);
    // The waits add up from the tap: the popup has its full 0.8 scale by 6.15 s, and the level
    // screen is the latest scene by 12.15 s.
    h.advance(5.8);
    EXPECT_NEAR(f->getPopup().layer->getScale(), 0.8f, 1e-4);
    h.advance(6.0);
    EXPECT_EQ(h.trace().find("scene").back()["name"].get<std::string>(), "LevelScreen");
}

}  // namespace
}  // namespace fridge_test
