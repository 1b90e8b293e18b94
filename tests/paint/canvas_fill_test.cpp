// The bucket fill: exact-colour areas over 4-neighbour spans, the dark and black rules, the fill
// sounds and the one upload per fill.
#include <limits>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "canvas_fixture.h"
#include "engine/node.h"
#include "paint/MutableTexture.h"

namespace painttest {
namespace {

using bw::Color4B;
using bw::Vec2;

const Color4B B(0, 0, 0, 255), W(255, 255, 255, 255);
const Color4B BLUE(0, 0, 255, 255), GREEN(0, 200, 0, 255);

// A 10 x 8 white picture with a black outline around x 2..7, y 2..5.
Color4B boxPicture(int x, int y) {
    bool onX = x == 2 || x == 7, onY = y == 2 || y == 5;
    bool within = x >= 2 && x <= 7 && y >= 2 && y <= 5;
    return within && (onX || onY) ? B : W;
}
bool inside(int x, int y) {
    return x >= 3 && x <= 6 && y >= 3 && y <= 4;
}
bool outline(int x, int y) {
    return boxPicture(x, y) == B;
}

class CanvasFill : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        picture("box.png", 10, 8, boxPicture);
    }
    // Every pixel of the work map and the canvas, against the expected colour.
    void expectPixels(SpriteFloodFill* canvas, int w, int h, const std::function<Color4B(int, int)>& want) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(canvas->getWorkColor(x, y), want(x, y)) << x << "," << y;
                ASSERT_EQ(shown(canvas, x, y), want(x, y)) << x << "," << y;
            }
    }
};

TEST_F(CanvasFill, FillsTheClosedAreaUpToItsOutlineAndThePictureEdges) {
    SpriteFloodFill* canvas = makeCanvas("box.png", 9);
    const unsigned before = uploads(canvas);
    canvas->fillFromPoint(Vec2(4.5f, 3.5f), BLUE);
    EXPECT_EQ(uploads(canvas), before + 1);
    expectPixels(canvas, 10, 8, [](int x, int y) { return inside(x, y) ? BLUE : boxPicture(x, y); });
    EXPECT_EQ(sounds("Color fill tap.mp3"), 1u);
    EXPECT_EQ(cheers(), 1u);

    // Outside: up to column 0, row 0 and the picture's last column and row.
    canvas->fillFromPoint(Vec2(0.2f, 7.9f), GREEN);
    expectPixels(canvas, 10, 8, [](int x, int y) { return inside(x, y) ? BLUE : outline(x, y) ? B : GREEN; });
    // The reset map is untouched.
    EXPECT_EQ(canvas->getResetColor(4, 3), W);
    EXPECT_EQ(canvas->getResetColor(0, 0), W);
}

TEST_F(CanvasFill, TapsThatPaintNothing) {
    // Black and near-black pixels, and an area that already has the colour.
    picture("dark.png", 6, 1, [](int x, int) {
        const Color4B row[6] = {{0, 0, 0, 255}, {0, 0, 0, 0}, {5, 5, 5, 255}, {9, 0, 9, 255}, W, W};
        return row[x];
    });
    struct Tap {
        float x;
        Color4B colour;
        bool starts;  // cheer voice and upload: the fill gets past the pure-black test
    };
    const Tap taps[] = {
        {0.5f, BLUE, false}, {1.5f, BLUE, false}, {2.5f, BLUE, true}, {3.5f, BLUE, true}, {4.5f, W, true}};
    SpriteFloodFill* canvas = makeCanvas("dark.png", 1);
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.x);
        h_.advance(2.0);  // the cheer latch is set again
        const size_t cheersBefore = cheers(), soundsBefore = h_.trace().count("sound");
        const unsigned uploadsBefore = uploads(canvas);
        canvas->fillFromPoint(Vec2(t.x, 0.5f), t.colour);
        EXPECT_EQ(cheers(), cheersBefore + (t.starts ? 1 : 0));
        EXPECT_EQ(h_.trace().count("sound"), soundsBefore + (t.starts ? 1 : 0));
        EXPECT_EQ(uploads(canvas), uploadsBefore + (t.starts ? 1 : 0));
        for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas->getWorkColor(x, 0), canvas->getResetColor(x, 0)) << x;
    }
}

TEST_F(CanvasFill, TapSoundByRunningview) {
    // On the ironing and living-room boards the tap sounds before the fill's own tests; in the
    // book only when a fill starts; on the other boards never.
    const struct {
        int mode;
        size_t whenFilling, whenSameColour;
    } modes[] = {{9, 1, 0}, {5, 1, 1}, {8, 1, 1}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        SpriteFloodFill* canvas = makeCanvas("box.png", m.mode);
        size_t before = sounds("Color fill tap.mp3");
        canvas->fillFromPoint(Vec2(0.5f, 0.5f), BLUE);
        EXPECT_EQ(canvas->getWorkColor(0, 0), BLUE);
        EXPECT_EQ(sounds("Color fill tap.mp3"), before + m.whenFilling);
        before = sounds("Color fill tap.mp3");
        canvas->fillFromPoint(Vec2(0.5f, 0.5f), BLUE);
        EXPECT_EQ(sounds("Color fill tap.mp3"), before + m.whenSameColour);
        canvas->removeFromParent();
    }
}

TEST_F(CanvasFill, AreasAreExactInRedGreenBlueAndIgnoreAlpha) {
    const Color4B grey(100, 100, 100, 255), greyHalf(100, 100, 100, 200), off(100, 100, 101, 255);
    picture("exact.png", 5, 1, [&](int x, int) {
        const Color4B row[5] = {grey, greyHalf, grey, off, grey};
        return row[x];
    });
    SpriteFloodFill* canvas = makeCanvas("exact.png", 1);
    ASSERT_EQ(canvas->getWorkColor(1, 0), greyHalf);
    canvas->fillFromPoint(Vec2(0.5f, 0.5f), BLUE);
    const Color4B want[5] = {BLUE, BLUE, BLUE, off, grey};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas->getWorkColor(x, 0), want[x]) << x;
}

TEST_F(CanvasFill, BucketColours) {
    // Near-black buckets paint red; the painted pixels are always opaque.
    const struct {
        Color4B bucket, painted;
    } cases[] = {{{10, 12, 15, 255}, {255, 0, 0, 255}},
                 {{16, 0, 0, 255}, {16, 0, 0, 255}},
                 {{0, 0, 0, 0}, {255, 0, 0, 255}},
                 {{30, 60, 90, 0}, {30, 60, 90, 255}}};
    SpriteFloodFill* canvas = makeCanvas("box.png", 9);
    for (const auto& c : cases) {
        canvas->clearTexture();
        canvas->fillFromPoint(Vec2(4.5f, 4.5f), c.bucket);
        EXPECT_EQ(canvas->getWorkColor(3, 3), c.painted);
        EXPECT_EQ(shown(canvas, 6, 4), c.painted);
    }
}

TEST_F(CanvasFill, DiagonalNeighboursAreSeparateAreas) {
    picture("diagonal.png", 2, 2, [](int x, int y) { return x == y ? W : B; });
    SpriteFloodFill* canvas = makeCanvas("diagonal.png", 1);
    canvas->fillFromPoint(Vec2(0.5f, 0.5f), BLUE);
    EXPECT_EQ(canvas->getWorkColor(0, 0), BLUE);
    EXPECT_EQ(canvas->getWorkColor(1, 1), W);
}

TEST_F(CanvasFill, TinyPicturesFillWhole) {
    // Pictures under 6 pixels have a span block too small for even one range.
    const int sizes[][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 1}, {5, 1}, {2, 2}, {3, 2}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1]);
        const std::string name = "tiny" + std::to_string(s[0]) + std::to_string(s[1]) + ".png";
        picture(name, s[0], s[1], [](int, int) { return W; });
        SpriteFloodFill* canvas = makeCanvas(name, 1);
        canvas->fillFromPoint(Vec2(0.5f, 0.5f), BLUE);
        expectPixels(canvas, s[0], s[1], [](int, int) { return BLUE; });
        canvas->fillFromPoint(Vec2(s[0] - 0.5f, s[1] - 0.5f), GREEN);
        expectPixels(canvas, s[0], s[1], [](int, int) { return GREEN; });
        canvas->removeFromParent();
    }
}

// The area a 4-neighbour fill must paint, found the plain way.
std::set<std::pair<int, int>> reachable(const std::vector<Color4B>& px, int w, int h, int x0, int y0) {
    auto same = [](const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    std::set<std::pair<int, int>> seen{{x0, y0}};
    std::queue<std::pair<int, int>> todo;
    todo.push({x0, y0});
    const Color4B seed = px[y0 * w + x0];
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : d) {
            int nx = x + s[0], ny = y + s[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen.count({nx, ny}) ||
                !same(px[ny * w + nx], seed))
                continue;
            seen.insert({nx, ny});
            todo.push({nx, ny});
        }
    }
    return seen;
}

TEST_F(CanvasFill, MazesOfOnePixelCorridorsFillExactlyTheirCorridors) {
    // A maze carved by a seeded depth-first walk, and a comb whose teeth make one span per
    // column, both with a few grey cells of another colour that must stay.
    const int w = 61, h = 41;
    std::vector<Color4B> maze(w * h, B), comb(w * h, B);
    std::mt19937 rng(5);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    maze[1 * w + 1] = W;
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        std::vector<std::pair<int, int>> next;
        const int d[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
        for (const auto& s : d) {
            int nx = cx + s[0], ny = cy + s[1];
            if (nx > 0 && ny > 0 && nx < w - 1 && ny < h - 1 && maze[ny * w + nx] == B)
                next.push_back({nx, ny});
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        auto [nx, ny] = next[rng() % next.size()];
        maze[((cy + ny) / 2) * w + (cx + nx) / 2] = W;
        maze[ny * w + nx] = W;
        stack.push_back({nx, ny});
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) comb[y * w + x] = (y == 0 || x % 2 == 0) ? W : B;
    const Color4B grey(128, 128, 128, 255);
    // Two dead ends of the maze turn grey, so the rest stays one corridor.
    for (int i = w * h - 1, marked = 0; i >= 0 && marked < 2; --i) {
        int x = i % w, y = i / w;
        if (maze[i] != W || x == 0 || y == 0 || x == w - 1 || y == h - 1) continue;
        int open = (maze[i - 1] == W) + (maze[i + 1] == W) + (maze[i - w] == W) + (maze[i + w] == W);
        if (open == 1) maze[i] = grey, ++marked;
    }
    comb[20 * w + 10] = comb[0 * w + (w - 1)] = grey;

    const struct {
        std::vector<Color4B>* px;
        int x, y;
    } pictures[] = {{&maze, 1, 1}, {&comb, 0, 5}};
    int n = 0;
    for (const auto& p : pictures) {
        SCOPED_TRACE(n);
        const std::vector<Color4B>* px = p.px;
        const std::string name = "maze" + std::to_string(n++) + ".png";
        picture(name, w, h, [&](int x, int y) { return (*px)[y * w + x]; });
        SpriteFloodFill* canvas = makeCanvas(name, 1);
        const auto area = reachable(*px, w, h, p.x, p.y);
        ASSERT_GT(area.size(), 900u);
        canvas->fillFromPoint(Vec2(p.x + 0.5f, p.y + 0.5f), BLUE);
        expectPixels(canvas, w, h, [&](int x, int y) {
            return area.count({x, y}) ? BLUE : (*px)[y * w + x];
        });
        EXPECT_EQ(canvas->getFillStackGrowths(), 0u);
        canvas->removeFromParent();
    }
}

TEST_F(CanvasFill, NonFinitePointsAndVanishedCanvasesFillNothing) {
    SpriteFloodFill* canvas = makeCanvas("box.png", 9);
    const unsigned before = uploads(canvas);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (Vec2 p : {Vec2(nan, 1), Vec2(1, nan), Vec2(inf, 1), Vec2(1, -inf), Vec2(3e9f, 1), Vec2(-0.5f, 1)})
        canvas->fillFromPoint(p, BLUE);
    // A popup shrinking to nothing: under a zero or vanishing scale no point maps onto the canvas.
    canvas->retain();
    canvas->removeFromParent();
    bw::Node* popup = bw::Node::create();
    scene_->addChild(popup);
    popup->addChild(canvas);
    canvas->release();
    for (float scale : {0.0f, 1e-30f}) {
        popup->setScale(scale);
        canvas->fillFromPoint(Vec2(0.5f, 0.5f), BLUE);
        canvas->fillFromPoint(Vec2(512, 384), BLUE);
    }
    EXPECT_EQ(uploads(canvas), before);
    EXPECT_EQ(h_.trace().count("sound"), 0u);
    expectPixels(canvas, 10, 8, boxPicture);
}

}  // namespace
}  // namespace painttest
