// Bucket fills over a table of pictures, each checked against a plain 4-neighbour flood fill made
// here: areas that turn back on themselves, wrap around obstacles, run along the picture's edges
// or are one pixel wide, long runs that end anywhere within a block of pixels, and pictures as
// large as the canvas. In the board mode the canvas shows the picture; in the cake mode it starts
// clear and shows only paint.
#include <cstring>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "paint/MutableTexture.h"

namespace painttest {
namespace {

using bw::Color4B;
using bw::Vec2;

const Color4B kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255), kGrey(128, 128, 128, 255),
    kPeach(240, 200, 120, 255);
const Color4B kPaints[2] = {{0, 0, 255, 255}, {0, 200, 0, 255}};

struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::vector<Color4B> px;  // row 0 at the bottom
    Color4B at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// A picture from text rows given top row first: '#' black, '.' white, 'g' grey, 'p' peach.
Picture drawn(const std::string& name, const std::vector<std::string>& rows) {
    Picture p{name, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const char c = rows[p.h - 1 - y][x];
            p.px[static_cast<size_t>(y) * p.w + x] = c == '#'   ? kBlack
                                                     : c == 'g' ? kGrey
                                                     : c == 'p' ? kPeach
                                                                : kWhite;
        }
    return p;
}

// White with black and grey rectangles of all sizes, some wider than a block of pixels.
Picture blocks(const std::string& name, int w, int h, unsigned seed) {
    Picture p{name, w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, kWhite)};
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        const int x0 = static_cast<int>(rng() % w), y0 = static_cast<int>(rng() % h);
        const int x1 = std::min(w - 1, x0 + static_cast<int>(rng() % 24));
        const int y1 = std::min(h - 1, y0 + static_cast<int>(rng() % 3));
        const Color4B c = i % 3 == 0 ? kGrey : kBlack;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) p.px[static_cast<size_t>(y) * w + x] = c;
    }
    return p;
}

// White rows each cut by one black pixel at a column that moves by 7 from row to row, so the runs
// on either side end at every place within a block; one white column joins the rows.
Picture cutRows(const std::string& name, int w, int h) {
    Picture p{name, w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, kWhite)};
    for (int y = 0; y < h; ++y) {
        const int cut = (y * 7) % (w - 1);
        p.px[static_cast<size_t>(y) * w + cut] = kBlack;
    }
    return p;
}

// Black posts one pixel wide standing on an open bottom row, `gap` columns apart: every row above
// the bottom is cut into long runs, more of them than a fill puts aside to paint after its search.
Picture posts(const std::string& name, int w, int h, int gap) {
    Picture p{name, w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, kWhite)};
    for (int y = 1; y < h; ++y)
        for (int x = gap; x < w; x += gap + 1) p.px[static_cast<size_t>(y) * w + x] = kBlack;
    return p;
}

// A grey staircase from the bottom-left corner to the top-right one between two white areas of
// long runs.
Picture diagonal(const std::string& name, int w, int h) {
    Picture p{name, w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, kWhite)};
    for (int y = 0; y < h; ++y)
        for (int x = y * w / h; x < (y + 1) * w / h; ++x) p.px[static_cast<size_t>(y) * w + x] = kGrey;
    return p;
}

// Grey teeth `width` columns wide standing on an open white bottom row, `width` apart from
// `offset` on: with widths of a block of pixels the runs start and end on block edges (offset 0)
// or one pixel beside them.
Picture teeth(const std::string& name, int w, int h, int width, int offset) {
    Picture p{name, w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, kWhite)};
    for (int y = 1; y < h; ++y)
        for (int x = offset; x < w; ++x)
            if ((x - offset) / width % 2 == 1) p.px[static_cast<size_t>(y) * w + x] = kGrey;
    return p;
}

// Bands of one colour over whole blocks of pixels next to blocks of mixed colours: a peach band
// over columns [64, 128), a grey one over [192, 256) in the lower half, black dots in white.
Picture bands(const std::string& name, int w, int h) {
    Picture p{name, w, h, std::vector<Color4B>(static_cast<size_t>(w) * h, kWhite)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B& c = p.px[static_cast<size_t>(y) * w + x];
            if (x >= 64 && x < 128) c = kPeach;
            if (x >= 192 && x < 256 && y < h / 2) c = kGrey;
            if (x >= 256 && (x * 3 + y * 5) % 29 == 0) c = kBlack;
        }
    return p;
}

// The pixels a 4-neighbour fill from (x0, y0) must paint: same red, green and blue as the seed.
std::vector<bool> reference(const Picture& p, const std::vector<Color4B>& now, int x0, int y0) {
    auto same = [](const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    std::vector<bool> area(now.size(), false);
    const Color4B seed = now[static_cast<size_t>(y0) * p.w + x0];
    std::queue<std::pair<int, int>> todo;
    area[static_cast<size_t>(y0) * p.w + x0] = true;
    todo.push({x0, y0});
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : d) {
            const int nx = x + s[0], ny = y + s[1];
            if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h) continue;
            const size_t i = static_cast<size_t>(ny) * p.w + nx;
            if (area[i] || !same(now[i], seed)) continue;
            area[i] = true;
            todo.push({nx, ny});
        }
    }
    return area;
}

struct Case {
    Picture picture;
    std::vector<std::pair<int, int>> seeds;  // filled in turn, with the two paints in turn
};

std::vector<Case> cases() {
    std::vector<Case> all;
    // A U open at the bottom: the fill goes down one arm and up the other.
    all.push_back({drawn("u.png", {"..........",  //
                                   ".########.",  //
                                   ".#......#.",  //
                                   ".#.####.#.",  //
                                   ".#.#..#.#.",  //
                                   ".#.#..#.#.",  //
                                   "...#..#..."}),
                   {{2, 3}, {4, 1}, {0, 0}}});
    // A bar in the middle: from below, the area above is reached round both of its ends; a
    // second bar under the first makes a span that turns back over its parent's row.
    all.push_back({drawn("bar.png", {"......................",  //
                                     "..##################..",  //
                                     "......................",  //
                                     ".....##########.......",  //
                                     "......................",  //
                                     "......................"}),
                   {{10, 0}, {10, 4}, {1, 5}}});
    // A spiral corridor, and a serpentine of teeth from the top and the bottom.
    all.push_back({drawn("spiral.png", {"###########",  //
                                        "#.........#",  //
                                        "#.#######.#",  //
                                        "#.#.....#.#",  //
                                        "#.#.###.#.#",  //
                                        "#.#.#.#.#.#",  //
                                        "#.#.#...#.#",  //
                                        "#.#.#####.#",  //
                                        "#.#.......#",  //
                                        "#.#########",  //
                                        "#.........."}),
                   {{5, 5}, {1, 1}}});
    // Pockets one pixel wide right after a one-pixel wall, each reached from one row only: from a
    // span without a parent, and from one within its parent's columns.
    all.push_back({drawn("pockets.png", {"#.#.#..#.####.#.",  //
                                         "................",  //
                                         "................",  //
                                         ".#.#..#.#.###.#."}),
                   {{0, 1}, {0, 2}}});
    all.push_back({drawn("teeth.png", {"..#...#...#...#...#...#...",  //
                                       "..#.#.#.#.#.#.#.#.#.#.#.#.",  //
                                       "..#.#.#.#.#.#.#.#.#.#.#.#.",  //
                                       "....#...#...#...#...#...#."}),
                   {{0, 0}, {25, 3}}});
    // Areas along every edge around grey and black islands, a peach area inside the grey.
    all.push_back({drawn("edges.png", {"....................................",  //
                                       ".gggggggggggg......####.............",  //
                                       ".gppppppppppg......#..#.............",  //
                                       ".gggggggggggg......####.............",  //
                                       "...................................."}),
                   {{35, 4}, {0, 0}, {5, 2}, {1, 1}, {20, 2}}});
    // One pixel wide and one pixel high.
    all.push_back(
        {drawn("column.png", {".", ".", "#", ".", "g", ".", ".", ".", "."}), {{0, 0}, {0, 8}, {0, 4}}});
    all.push_back(
        {drawn("row.png", {"..........#.........................g...."}), {{0, 0}, {40, 0}, {36, 0}}});
    // Rectangles over white, and rows cut at every place within a block.
    all.push_back({blocks("blocks1.png", 61, 23, 11), {{0, 0}, {60, 22}, {30, 11}, {5, 17}}});
    all.push_back({blocks("blocks2.png", 97, 19, 12), {{96, 0}, {0, 18}, {48, 9}}});
    all.push_back({cutRows("cut.png", 70, 40), {{69, 0}, {0, 39}, {35, 20}}});
    // Pictures as large as the canvas: fills whose long runs are painted after the search, in
    // bands of rows, and one with more long runs than are put aside.
    all.push_back({diagonal("diagonal.png", 1000, 200), {{999, 0}, {0, 199}, {500, 100}}});
    all.push_back({posts("posts.png", 1024, 768, 64), {{512, 400}, {3, 700}, {64, 10}}});
    // Runs on block edges and one pixel beside them, uniform blocks beside mixed ones, pictures
    // whose right edge falls inside a block; each area filled again after it was filled.
    all.push_back({teeth("teeth64.png", 640, 24, 64, 0), {{0, 0}, {100, 20}, {5, 5}, {639, 23}, {0, 0}}});
    all.push_back({teeth("teeth65.png", 650, 24, 64, 1), {{0, 0}, {66, 20}, {0, 23}, {70, 10}, {1, 1}}});
    all.push_back({bands("bands.png", 330, 40), {{0, 0}, {100, 30}, {200, 5}, {300, 39}, {0, 0}, {200, 5}}});
    all.push_back({blocks("blocks3.png", 130, 30, 13), {{0, 0}, {129, 29}, {64, 15}, {0, 0}}});
    all.push_back({blocks("blocks4.png", 1024, 40, 14), {{0, 0}, {1023, 39}, {512, 20}, {0, 0}}});
    return all;
}

class CanvasFillShapes : public CanvasTest {};

TEST_F(CanvasFillShapes, EveryFillPaintsExactlyTheAreaAPlainFloodFillFinds) {
    for (int mode : {1, 7}) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(testing::Message() << c.picture.name << " in mode " << mode);
            const Picture& p = c.picture;
            picture(p.name, p.w, p.h, [&](int x, int y) { return p.at(x, y); });
            SpriteFloodFill* canvas = makeCanvas(p.name, mode);
            std::vector<Color4B> work = p.px;
            // The cake's canvas starts clear and shows only what is painted.
            std::vector<Color4B> shownWant =
                mode == 7 ? std::vector<Color4B>(p.px.size(), Color4B(0, 0, 0, 0)) : p.px;
            int turn = 0;
            for (auto [x, y] : c.seeds) {
                SCOPED_TRACE(testing::Message() << "seed " << x << "," << y);
                const Color4B paint = kPaints[turn++ % 2];
                const Color4B at = work[static_cast<size_t>(y) * p.w + x];
                if (at.r > 9 || at.g > 9 || at.b > 9) {
                    const std::vector<bool> area = reference(p, work, x, y);
                    for (size_t i = 0; i < area.size(); ++i)
                        if (area[i]) work[i] = shownWant[i] = paint;
                }
                canvas->fillFromPoint(Vec2(x + 0.5f, y + 0.5f), paint);
                for (int py = 0; py < p.h; ++py)
                    for (int px = 0; px < p.w; ++px) {
                        const size_t i = static_cast<size_t>(py) * p.w + px;
                        ASSERT_EQ(canvas->getWorkColor(px, py), work[i]) << px << "," << py;
                        ASSERT_EQ(shown(canvas, px, py), shownWant[i]) << px << "," << py;
                    }
                // Everything painted was uploaded: drawing sees the canvas as it is.
                MutableTexture* texture = canvas->getCanvasTexture();
                const std::vector<uint8_t> uploaded = texture->uploadedAsRGBA8888();
                ASSERT_EQ(uploaded.size(), p.px.size() * 4);
                EXPECT_EQ(std::memcmp(uploaded.data(), texture->writablePixels(), uploaded.size()), 0);
            }
            canvas->removeFromParent();
        }
    }
}

}  // namespace
}  // namespace painttest
