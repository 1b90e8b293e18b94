// Fills over pictures the brush and earlier fills have changed, and fills held to a canvas box
// narrower or lower than the picture: each checked pixel by pixel against a plain 4-neighbour
// flood fill of the work map as it stood before the fill, and the canvas showing the same.
#include <queue>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "canvas_fixture.h"
#include "engine/sprite.h"

namespace painttest {
namespace {

using bw::Color4B;
using bw::Vec2;

const Color4B kWhite(255, 255, 255, 255), kGrey(128, 128, 128, 255), kBlack(0, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255), kGreen(0, 200, 0, 255), kRed(220, 30, 30, 255);

class CanvasFillAfterBrush : public CanvasTest {
  protected:
    // The work map of the canvas's picture, row 0 at the bottom.
    std::vector<Color4B> workMap(SpriteFloodFill* canvas) {
        std::vector<Color4B> m;
        for (int y = 0; y < canvas->getPictureHeight(); ++y)
            for (int x = 0; x < canvas->getPictureWidth(); ++x) m.push_back(canvas->getWorkColor(x, y));
        return m;
    }

    // Fills at (x, y) with `paint` and checks the work map and the canvas against a 4-neighbour
    // fill of the work map before it, within columns [0, columns) and rows [0, rows).
    void fillAndCheck(SpriteFloodFill* canvas, int x, int y, const Color4B& paint, int columns, int rows) {
        SCOPED_TRACE(testing::Message() << "fill at " << x << "," << y);
        const int w = canvas->getPictureWidth();
        std::vector<Color4B> want = workMap(canvas);
        const Color4B seed = want[static_cast<size_t>(y) * w + x];
        auto same = [](const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        if (!same(seed, paint) && (seed.r > 9 || seed.g > 9 || seed.b > 9)) {
            std::vector<bool> seen(want.size(), false);
            std::queue<std::pair<int, int>> todo;
            todo.push({x, y});
            seen[static_cast<size_t>(y) * w + x] = true;
            while (!todo.empty()) {
                auto [cx, cy] = todo.front();
                todo.pop();
                want[static_cast<size_t>(cy) * w + cx] = paint;
                const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& s : d) {
                    const int nx = cx + s[0], ny = cy + s[1];
                    if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
                    const size_t i = static_cast<size_t>(ny) * w + nx;
                    if (seen[i] || !same(want[i], seed)) continue;
                    seen[i] = true;
                    todo.push({nx, ny});
                }
            }
        }
        canvas->fillFromPoint(Vec2(x + 0.5f, y + 0.5f), paint);
        for (int py = 0; py < canvas->getPictureHeight(); ++py)
            for (int px = 0; px < w; ++px) {
                const Color4B& c = want[static_cast<size_t>(py) * w + px];
                ASSERT_EQ(canvas->getWorkColor(px, py), c) << px << "," << py;
                ASSERT_EQ(shown(canvas, px, py), c) << px << "," << py;
            }
        EXPECT_TRUE(canvas->blockSummariesHold());
    }

    // A brush move along a row from x0 to x1 (a stamp every 6 units) and its end stamp.
    void stroke(float x0, float x1, float y) {
        h_.down(x0, y);
        h_.move(x1, y);
        h_.up(x1, y);
    }
};

TEST_F(CanvasFillAfterBrush, FillsFindTheBrushsDotsInAreasAnEarlierFillPaintedWhole) {
    // White over two blocks and a bit, a grey band over the whole second block in the upper half.
    picture("page.png", 150, 40, [](int x, int y) { return x >= 64 && x < 128 && y >= 20 ? kGrey : kWhite; });
    SpriteFloodFill* canvas = makeCanvas("page.png", 1);
    const int w = 150, h = 40;
    fillAndCheck(canvas, 0, 0, kBlue, w, h);  // the white area, blocks painted whole
    EXPECT_NE(canvas->getBlockSummary(0, 5), SpriteFloodFill::kMixedBlock);
    Selected_Section = 2;
    isMultiColorOn = false;
    canvas->setEnabledDrawing(true);
    canvas->change_color(kGreen);
    stroke(3.5f, 140.5f, 10.5f);  // dots through blue blocks and the grey band's column
    stroke(60.5f, 70.5f, 30.5f);  // dots across the edge of the grey band
    canvas->setEnabledDrawing(false);
    EXPECT_TRUE(canvas->blockSummariesHold());
    ASSERT_EQ(canvas->getWorkColor(63, 10), kGreen);  // a dot at a block's last column
    fillAndCheck(canvas, 0, 0, kRed, w, h);           // around every dot
    fillAndCheck(canvas, 63, 10, kBlue, w, h);        // one dot alone
    fillAndCheck(canvas, 100, 30, kBlue, w, h);       // the grey band with its dots left out
    fillAndCheck(canvas, 100, 30, kRed, w, h);        // and again, over the whole block now blue
    canvas->clearTexture();
    EXPECT_TRUE(canvas->blockSummariesHold());
    fillAndCheck(canvas, 149, 39, kGreen, w, h);  // the picture as loaded again
}

TEST_F(CanvasFillAfterBrush, FillsStayInACanvasBoxSmallerThanThePicture) {
    // White with a black line, so the box's edge and a block edge meet an outline too.
    picture("wide.png", 200, 30, [](int x, int) { return x == 150 ? kBlack : kWhite; });
    const struct { float width, height; } boxes[] = {{100, 30}, {128, 20}, {64, 30}, {129, 30}, {200, 30}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(testing::Message() << "box " << box.width << " x " << box.height);
        SpriteFloodFill* canvas = makeCanvas("wide.png", 1);
        canvas->setContentSize(bw::Size(box.width, box.height));
        const int columns = static_cast<int>(box.width), rows = static_cast<int>(box.height);
        fillAndCheck(canvas, 0, 0, kBlue, columns, rows);
        fillAndCheck(canvas, 10, 5, kGreen, columns, rows);
        canvas->setContentSize(bw::Size(200, 30));
        fillAndCheck(canvas, 60, 2, kRed, 200, 30);  // the rest joins the part filled before
        canvas->removeFromParent();
    }
}

TEST_F(CanvasFillAfterBrush, FillsInANarrowerBoxReadBlocksAWiderFillPaintedWhole) {
    // A line at column 100 and, above row 10, a bar over the rest of the second block: the area
    // right of them holds the third block (128..191) whole, in every row.
    picture("bar.png", 200, 30,
            [](int x, int y) { return x == 100 || (x > 100 && x < 128 && y >= 10) ? kBlack : kWhite; });
    SpriteFloodFill* canvas = makeCanvas("bar.png", 1);
    fillAndCheck(canvas, 140, 5, kBlue, 200, 30);
    // The box ends inside the third block: below row 10 the spans run into it from the second
    // block, above it they start there, found only by looking at its pixels from the row below.
    canvas->setContentSize(bw::Size(150, 30));
    fillAndCheck(canvas, 110, 5, kGreen, 150, 30);
    canvas->setContentSize(bw::Size(200, 30));
    fillAndCheck(canvas, 199, 29, kRed, 200, 30);
}

TEST_F(CanvasFillAfterBrush, ANewPageOverAFilledOneIsReadTruly) {
    picture("plain.png", 200, 20, [](int, int) { return kWhite; });
    picture("stripes.png", 200, 20, [](int x, int y) { return (x + y) % 9 == 0 ? kGrey : kWhite; });
    SpriteFloodFill* canvas = makeCanvas("plain.png", 1);
    fillAndCheck(canvas, 0, 0, kBlue, 200, 20);
    canvas->Change_Picture("stripes.png", "item.png", kRed);
    EXPECT_TRUE(canvas->blockSummariesHold());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(canvas->getWorkColor(x, y), (x + y) % 9 == 0 ? kGrey : kWhite) << x << "," << y;
    fillAndCheck(canvas, 1, 0, kGreen, 200, 20);
}

TEST_F(CanvasFillAfterBrush, ASmallerPictureSetUpOverAPaintedOneClearsAndFillsTruly) {
    picture("big.png", 200, 20, [](int, int) { return kWhite; });
    picture("small.png", 100, 20, [](int x, int) { return x == 70 ? kBlack : kWhite; });
    SpriteFloodFill* canvas = makeCanvas("big.png", 1);
    fillAndCheck(canvas, 0, 0, kBlue, 200, 20);
    // The maps' columns beyond the new picture keep the paint; the block across its edge mixes.
    canvas->createTexture(bw::Sprite::create("small.png"), "bg.png", "small.png");
    canvas->Change_Picture("small.png", "item.png", kRed);
    EXPECT_TRUE(canvas->blockSummariesHold());
    fillAndCheck(canvas, 0, 0, kGreen, 100, 20);
    canvas->clearTexture();
    EXPECT_TRUE(canvas->blockSummariesHold());
    EXPECT_EQ(canvas->getWorkColor(120, 3), kBlue);
    fillAndCheck(canvas, 99, 19, kRed, 100, 20);
}

TEST_F(CanvasFillAfterBrush, AClearAfterAFillAsWideAsTheMapsRestoresTheLastColumns) {
    // As wide as the maps, whose last block is narrower; the cake keeps the picture's alpha in its
    // maps, which a fill's paint does not have.
    const int w = SpriteFloodFill::kMapColumns;
    const Color4B glaze(255, 255, 255, 128);
    picture("wide.png", w, 3, [&](int, int) { return glaze; });
    SpriteFloodFill* canvas = makeCanvas("wide.png", 7);
    canvas->setContentSize(bw::Size(static_cast<float>(w), 3));
    fillAndCheck(canvas, 0, 0, kBlue, w, 3);
    canvas->clearTexture();
    EXPECT_TRUE(canvas->blockSummariesHold());
    for (int y = 0; y < 3; ++y)
        for (int x : {0, w - 40, w - 1}) EXPECT_EQ(canvas->getWorkColor(x, y), glaze) << x << "," << y;
}

TEST_F(CanvasFillAfterBrush, ALoadedPictureIsSummarisedTrulyInEveryMode) {
    // Grey over a whole block and across block edges, on white, dark dots in the third block.
    picture("load.png", 200, 10, [](int x, int y) {
        if (x >= 64 && x < 128) return kGrey;
        if (x >= 130 && x < 140 && y % 3 == 0) return Color4B(5, 5, 5, 255);
        return kWhite;
    });
    for (int mode : {1, 5, 7, 9, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        SpriteFloodFill* canvas = makeCanvas("load.png", mode);
        EXPECT_TRUE(canvas->blockSummariesHold());
        // The block beyond the picture's right edge holds the picture's last pixels and the
        // zeros beyond: mixed.
        EXPECT_EQ(canvas->getBlockSummary(199, 0), SpriteFloodFill::kMixedBlock);
        canvas->removeFromParent();
    }
}

}  // namespace
}  // namespace painttest
