// Picture loading in the mode of Runningview, the brush sampling, the rainbow table, clearing and
// the cheer latch.
#include <vector>

#include "app/Globals.h"
#include "canvas_fixture.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "paint/MutableTexture.h"

namespace painttest {
namespace {

using bw::Color4B;

const Color4B B(0, 0, 0, 255), W(255, 255, 255, 255), CLEAR(0, 0, 0, 0);

// One pixel of each kind the modes tell apart, on a 4 x 2 picture (x, y from the bottom left).
const Color4B kModePixels[8] = {
    {9, 9, 9, 255}, {10, 0, 0, 255},      {200, 9, 9, 255},  {9, 9, 9, 0},     // row 0
    {0, 0, 0, 255}, {255, 255, 255, 255}, {50, 60, 70, 255}, {16, 0, 0, 255},  // row 1
};
// What the read-back gives for each: a fully transparent pixel loses its colour.
const Color4B kReadBack[8] = {
    {9, 9, 9, 255}, {10, 0, 0, 255},      {200, 9, 9, 255},  {0, 0, 0, 0},
    {0, 0, 0, 255}, {255, 255, 255, 255}, {50, 60, 70, 255}, {16, 0, 0, 255},
};

// Adds modes.png to the fixture's files, so one small picture covers the cases the loading modes
// treat differently.
class CanvasLoad : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // The tables list the bottom row first, so entry 6 = 1 * 4 + 2 is the pixel at column 2,
        // row 1.
        picture("modes.png", 4, 2, [](int x, int y) { return kModePixels[y * 4 + x]; });
    }
};

// Mode 9 turns (9, 9, 9) and the transparent pixel into opaque black but keeps (10, 0, 0). Modes 1
// and 7 keep the read-back as it is, and mode 5 gives white throughout. Modes 2, 4 and 8 reduce
// the picture to black and white, with the same split: (10, 0, 0) and (200, 9, 9) already count as
// white.
TEST_F(CanvasLoad, PictureModesByRunningview) {
    struct Mode {
        int runningview;
        Color4B work[8];
        bool canvasClear;  // else the canvas shows the work map
    };
    const Mode modes[] = {
        {9, {B, kReadBack[1], kReadBack[2], B, B, W, kReadBack[6], kReadBack[7]}, false},
        {1,
         {kReadBack[0], kReadBack[1], kReadBack[2], kReadBack[3], kReadBack[4], kReadBack[5], kReadBack[6],
          kReadBack[7]},
         false},
        {7,
         {kReadBack[0], kReadBack[1], kReadBack[2], kReadBack[3], kReadBack[4], kReadBack[5], kReadBack[6],
          kReadBack[7]},
         true},
        {5, {W, W, W, W, W, W, W, W}, false},
        {2, {B, W, W, B, B, W, W, W}, false},
        {4, {B, W, W, B, B, W, W, W}, false},
        {8, {B, W, W, B, B, W, W, W}, false},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.runningview);
        SpriteFloodFill* canvas = makeCanvas("modes.png", m.runningview);
        ASSERT_EQ(canvas->getPictureWidth(), 4);
        ASSERT_EQ(canvas->getPictureHeight(), 2);
        for (int i = 0; i < 8; ++i) {
            int x = i % 4, y = i / 4;
            EXPECT_EQ(canvas->getWorkColor(x, y), m.work[i]) << x << "," << y;
            // The reset map must equal the work map right after loading, since clearing goes back
            // to it.
            EXPECT_EQ(canvas->getResetColor(x, y), m.work[i]) << x << "," << y;
            // Mode 7 has the same maps as mode 1 and differs here alone: its canvas starts
            // transparent although the maps hold the picture.
            EXPECT_EQ(shown(canvas, x, y), m.canvasClear ? CLEAR : m.work[i]) << x << "," << y;
        }
        // Beyond the picture the maps stay empty.
        EXPECT_EQ(canvas->getWorkColor(4, 0), CLEAR);
        EXPECT_EQ(canvas->getWorkColor(0, 2), CLEAR);
    }
}

// Calls createTexture without Change_Picture, so it sees the state between the two steps that
// makeCanvas runs together.
TEST_F(CanvasLoad, SetUpLeavesATransparentCanvasOverTheBackground) {
    Runningview = 9;
    SpriteFloodFill* canvas = SpriteFloodFill::create();
    bw::Sprite* pictureSprite = bw::Sprite::create("modes.png");
    canvas->createTexture(pictureSprite, "bg.png", "modes.png");
    EXPECT_FALSE(pictureSprite->isVisible());
    EXPECT_TRUE(pictureSprite->isFlippedY());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(shown(canvas, x, y).a, 0);
    EXPECT_EQ(canvas->getCurrentColor(), Color4B(255, 50, 50, 255));
    // The area has the size of the 8 x 8 background, not of the 4 x 2 picture.
    EXPECT_EQ(canvas->getDrawArea(), bw::Rect(0, 0, 8, 8));
    EXPECT_FALSE(canvas->isDrawingEnabled());
    EXPECT_EQ(h_.trace().count("log", {{"text", "BGName===bg.png"}}), 1u);
    EXPECT_EQ(h_.trace().count("log", {{"text", "Texture_Content_X : 4"}}), 1u);
    EXPECT_EQ(h_.trace().count("log", {{"text", "Texture_Content_Y : 2"}}), 1u);
    canvas->Change_Picture("modes.png", "item.png", B);
    EXPECT_EQ(h_.trace().count("log", {{"text", "Texture=====modes.png"}}), 1u);
    EXPECT_EQ(h_.trace().count("log", {{"text", "TextureItem=====item.png"}}), 1u);
}

// Loading renders the picture, so the scene's scale has to be changed before makeCanvas. The
// drawer records the scale in force during that render, and the check after it shows the 0.8 came
// back.
TEST_F(CanvasLoad, RendersWithTheScenesVerticalScaleAtOneAndRestoresIt) {
    std::vector<float> scales;
    int drawer = bw::registerNodeDrawer([&](bw::Node*, bw::DrawContext&) {
        scales.push_back(bw::Director::getInstance()->getRunningScene()->getScaleY());
        return false;
    });
    scene_->setScaleY(0.8f);
    SpriteFloodFill* canvas = makeCanvas("modes.png", 1);
    // The drawer holds a reference to the local vector, so it is unregistered before an ASSERT can
    // leave the test and destroy that vector.
    bw::unregisterNodeDrawer(drawer);
    EXPECT_FLOAT_EQ(scene_->getScaleY(), 0.8f);
    // Without this check, a drawer that was never called would let the loop below pass with
    // nothing compared.
    ASSERT_FALSE(scales.empty());
    for (float s : scales) EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_EQ(canvas->getWorkColor(2, 1), kReadBack[6]);
}

TEST_F(CanvasLoad, ASecondPictureReusesTheTargetAndReplacesTheMaps) {
    // The transparent pixel sits at (1, 1), where modes.png is white. If the reused target were
    // not cleared before the second render, the white would show through.
    picture("second.png", 4, 2,
            [](int x, int y) { return x == 1 && y == 1 ? CLEAR : Color4B(30, 40, 50, 255); });
    SpriteFloodFill* canvas = makeCanvas("modes.png", 1);
    // Counts the render targets below the canvas, so a second load that added one instead of
    // reusing the first would raise the number.
    auto targets = [&] {
        return h_.findAll([](bw::Node* n) { return dynamic_cast<bw::RenderTexture*>(n) != nullptr; }, canvas)
            .size();
    };
    const size_t before = targets();
    // Paints (2, 1) first, so the reload has to overwrite a painted pixel as well as loaded ones.
    canvas->fillFromPoint(bw::Vec2(2.5f, 1.5f), Color4B(1, 200, 1, 255));
    canvas->Change_Picture("second.png", "item.png", B);
    EXPECT_EQ(targets(), before);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            Color4B want = x == 1 && y == 1 ? CLEAR : Color4B(30, 40, 50, 255);
            EXPECT_EQ(canvas->getWorkColor(x, y), want) << x << "," << y;
            EXPECT_EQ(canvas->getResetColor(x, y), want) << x << "," << y;
        }
}

// Mode 7 starts with a transparent canvas and mode 9 with the picture on show, yet after clearing
// both must show the reset map.
TEST_F(CanvasLoad, ClearRestoresTheLoadedPicture) {
    picture("cake.png", 6, 4, [](int x, int) { return x == 0 ? B : Color4B(240, 200, 120, 255); });
    for (int mode : {7, 9}) {
        SCOPED_TRACE(mode);
        SpriteFloodFill* canvas = makeCanvas("cake.png", mode);
        canvas->fillFromPoint(bw::Vec2(4.5f, 1.5f), Color4B(0, 250, 0, 255));
        // Makes sure the fill changed the work map; otherwise the comparison after clearing would
        // prove nothing.
        ASSERT_NE(canvas->getWorkColor(4, 1), canvas->getResetColor(4, 1));
        const unsigned before = uploads(canvas);
        canvas->clearTexture();
        EXPECT_EQ(uploads(canvas), before + 1);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(canvas->getWorkColor(x, y), canvas->getResetColor(x, y));
                // A cleared cake shows the cake picture's own pixels.
                EXPECT_EQ(shown(canvas, x, y), canvas->getResetColor(x, y));
            }
        canvas->removeFromParent();
    }
}

// The picture is one white area, so no outline can stop the fill. It ends at the canvas box,
// columns 0..1023 and rows 0..767, while the maps go on to at least (1249, 769) and keep white
// there.
TEST_F(CanvasLoad, LargePicturesAreCroppedToTheMapsAndFillsStayInTheCanvasBox) {
    picture("huge.png", 1300, 800, [](int, int) { return W; });
    SpriteFloodFill* canvas = makeCanvas("huge.png", 1);
    EXPECT_EQ(canvas->getPictureWidth(), SpriteFloodFill::kMapColumns);
    EXPECT_EQ(canvas->getPictureHeight(), SpriteFloodFill::kMapRows);
    EXPECT_EQ(canvas->getCanvasTexture()->getPixelsWide(), SpriteFloodFill::kMapColumns);
    EXPECT_EQ(canvas->getWorkColor(1249, 769), W);

    const Color4B blue(0, 0, 255, 255);
    canvas->fillFromPoint(bw::Vec2(1000, 700), blue);
    EXPECT_EQ(canvas->getWorkColor(0, 0), blue);
    EXPECT_EQ(canvas->getWorkColor(1023, 767), blue);
    EXPECT_EQ(canvas->getWorkColor(1024, 767), W);
    EXPECT_EQ(canvas->getWorkColor(1023, 768), W);
    EXPECT_EQ(shown(canvas, 1023, 767), blue);
    // A tap beyond the canvas layer's box fills nothing.
    canvas->fillFromPoint(bw::Vec2(1100, 100), Color4B(0, 255, 0, 255));
    EXPECT_EQ(canvas->getWorkColor(1100, 100), W);

    // Brushes stamping at the far corner stay inside the maps.
    Selected_Section = 2;
    canvas->setEnabledDrawing(true);
    canvas->setBrushSize(2.0f);
    h_.drag(1240, 760, 1300, 800, 0.1);
}

// The expected count is one less than the number of ink rows. Column 1 has ink in rows 0, 1 and 2,
// which gives first 0 and count 2; column 2 has a single ink row, which gives first 1 and count 0.
// A column without ink has -1 for both, so a count of 0 still means ink.
TEST_F(CanvasLoad, BrushSamplingFindsTheInkOfEachColumn) {
    // Rows listed from the brush image's top: column 0 has no ink, (25, 25, 25) is not ink.
    const Color4B ink(26, 0, 0, 255), faint(25, 25, 25, 255);
    const Color4B top[3][4] = {
        {CLEAR, ink, faint, faint},
        {faint, ink, ink, ink},
        {CLEAR, ink, CLEAR, ink},
    };
    // picture() counts rows from the bottom and the table from the top, so y = 2 reads table row
    // 0.
    picture("Pencil_Brush.png", 4, 3, [&](int x, int y) { return top[2 - y][x]; });
    SpriteFloodFill* canvas = makeCanvas("modes.png", 1);  // samples at 1.0
    struct Column {
        int first, count;
    };
    const Column atOne[4] = {{-1, -1}, {0, 2}, {1, 0}, {1, 1}};
    EXPECT_EQ(canvas->getLastBrushColumn(), 3);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(canvas->getFirstInk(x), atOne[x].first) << x;
        EXPECT_EQ(canvas->getInkCount(x), atOne[x].count) << x;
    }
    canvas->setBrushSize(2.0f);
    // Doubling repeats columns and rows. Source column 3 has ink in rows 1 and 2; it becomes
    // columns 6 and 7 with ink in rows 2..5, so first 2 and count 5 - 2 = 3.
    const Column atTwo[8] = {{-1, -1}, {-1, -1}, {0, 5}, {0, 5}, {2, 1}, {2, 1}, {2, 3}, {2, 3}};
    EXPECT_EQ(canvas->getLastBrushColumn(), 7);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(canvas->getFirstInk(x), atTwo[x].first) << x;
        EXPECT_EQ(canvas->getInkCount(x), atTwo[x].count) << x;
    }
    // makeCanvas has already sampled the brush once, so a target left over from that size would
    // push the number above two.
    EXPECT_EQ(
        h_.findAll([](bw::Node* n) { return dynamic_cast<bw::RenderTexture*>(n) != nullptr; }, canvas).size(),
        2u);  // the picture's target and the latest brush target
}

// At scale 2 the 120 columns become 240, more than the table holds, and the surplus on the right
// is dropped. Column 199 is still sampled in full: 2 rows doubled are 4 ink rows, so its count is
// 3.
TEST_F(CanvasLoad, ABrushWiderThanTheColumnsKeepsTheFirstOnes) {
    picture("Pencil_Brush.png", 120, 2, [](int, int) { return W; });
    SpriteFloodFill* canvas = makeCanvas("modes.png", 1);
    EXPECT_EQ(canvas->getLastBrushColumn(), 119);
    canvas->setBrushSize(2.0f);
    EXPECT_EQ(canvas->getLastBrushColumn(), SpriteFloodFill::kBrushColumns - 1);
    EXPECT_EQ(canvas->getInkCount(199), 3);
}

// Channels move between 25 and 225 in steps of 2. Entry 1 is 25 + 2 = 27 in red, entry 100 is 25 +
// 200 = 225, and entry 101 starts on green. Two channels can move at once: at 701 green has
// dropped to 223 while blue has risen to 27. Entries 0 and 1201, on either side of the ramps, are
// clear.
TEST_F(CanvasLoad, RainbowTable) {
    SpriteFloodFill* canvas = makeCanvas("modes.png", 9);
    const struct {
        int index;
        Color4B colour;
    } entries[] = {{0, CLEAR},
                   {1, {27, 25, 25, 255}},
                   {100, {225, 25, 25, 255}},
                   {101, {225, 27, 25, 255}},
                   {701, {225, 223, 27, 255}},
                   {900, {25, 225, 225, 255}},
                   {1101, {25, 223, 223, 255}},
                   {1200, {25, 25, 25, 255}},
                   {1201, CLEAR}};
    for (const auto& e : entries) EXPECT_EQ(canvas->getRainbowColor(e.index), e.colour) << e.index;
    // The index starts at 1 because entry 0 has no colour.
    EXPECT_EQ(canvas->getRainbowIndex(), 1);
}

// The wait runs from the voice that played. Refused requests must not restart it: the one at 1.4 s
// would otherwise hold the latch until 2.9 s, and the check at 1.4 + 0.15 = 1.55 s would fail.
TEST_F(CanvasLoad, CheerLatchLetsOneVoiceThroughPerOneAndAHalfSeconds) {
    SpriteFloodFill* canvas = makeCanvas("modes.png", 1);
    canvas->sound_vocal();
    canvas->sound_vocal();
    EXPECT_EQ(cheers(), 1u);
    EXPECT_FALSE(canvas->isCheerLatchSet());
    // The fill and the brush ask the same latch.
    canvas->fillFromPoint(bw::Vec2(1.5f, 1.5f), Color4B(0, 0, 200, 255));
    EXPECT_EQ(cheers(), 1u);
    h_.advance(1.4);
    canvas->sound_vocal();
    EXPECT_EQ(cheers(), 1u);
    h_.advance(0.15);
    EXPECT_TRUE(canvas->isCheerLatchSet());
    canvas->fillFromPoint(bw::Vec2(1.5f, 1.5f), Color4B(0, 200, 0, 255));
    EXPECT_EQ(cheers(), 2u);
}

TEST_F(CanvasLoad, TheCanvasDrawsItsPixelsUprightOverTheBackground) {
    // As a board's capture renders it: canvas row y is the picture's row y from the bottom. In the
    // cake mode the transparent canvas lets the background through.
    for (int mode : {9, 7}) {
        SCOPED_TRACE(mode);
        SpriteFloodFill* canvas = makeCanvas("modes.png", mode);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(bw::renderNode(canvas, 4, 2, rgba));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // The rendered buffer has its top row first, so canvas row 0 is read from buffer
                // row 1, starting at byte 16.
                const uint8_t* p = &rgba[((1 - y) * 4 + x) * 4];
                // (200, 100, 50) is the colour of the fixture's bg.png. In mode 9 the loaded
                // pixels are all opaque, so the work map is what shows.
                const Color4B want = mode == 7 ? Color4B(200, 100, 50, 255) : canvas->getWorkColor(x, y);
                EXPECT_EQ(Color4B(p[0], p[1], p[2], p[3]), want) << x << "," << y;
            }
        canvas->removeFromParent();
    }
}

}  // namespace
}  // namespace painttest
