// The brush: stamps every 6 units along a move, one stamp at the end, the outline rule, the
// rainbow index, the stroke sound latch and one upload per touch event.
#include <cstdlib>
#include <limits>
#include <vector>

#include "app/Globals.h"
#include "canvas_fixture.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/node.h"
#include "paint/MutableTexture.h"

namespace painttest {
namespace {

using bw::Color4B;

const Color4B W(255, 255, 255, 255), BLUE(0, 0, 255, 255);

class CanvasBrush : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        picture("white.png", 200, 20, [](int, int) { return W; });
    }
    // A canvas with the one-pixel brush on, in plain colour.
    SpriteFloodFill* brushCanvas(const std::string& pictureName, int mode = 1) {
        SpriteFloodFill* canvas = makeCanvas(pictureName, mode);
        Selected_Section = 2;
        isMultiColorOn = false;
        canvas->setEnabledDrawing(true);
        canvas->change_color(BLUE);
        return canvas;
    }
    // Columns of row y whose work map differs from the reset map.
    std::vector<int> paintedColumns(SpriteFloodFill* canvas, int y) {
        std::vector<int> cols;
        for (int x = 0; x < canvas->getPictureWidth(); ++x)
            if (canvas->getWorkColor(x, y) != canvas->getResetColor(x, y)) cols.push_back(x);
        return cols;
    }
    size_t paintedPixels(SpriteFloodFill* canvas) {
        size_t n = 0;
        for (int y = 0; y < canvas->getPictureHeight(); ++y) n += paintedColumns(canvas, y).size();
        return n;
    }
};

TEST_F(CanvasBrush, AMoveStampsEverySixUnitsAndUploadsOnce) {
    const struct {
        float length;
        std::vector<int> columns;
    } moves[] = {{20, {100, 106, 112, 118}}, {1, {}}, {0.5f, {}}, {1.5f, {100}}, {6, {100}}, {7, {100, 106}}};
    SpriteFloodFill* canvas = brushCanvas("white.png");
    for (const auto& m : moves) {
        SCOPED_TRACE(m.length);
        h_.down(100.5f, 10.5f);
        const unsigned before = uploads(canvas);
        h_.move(100.5f + m.length, 10.5f);
        EXPECT_EQ(uploads(canvas), before + 1);
        EXPECT_EQ(paintedColumns(canvas, 10), m.columns);
        EXPECT_EQ(paintedPixels(canvas), m.columns.size());
        for (int x : m.columns) EXPECT_EQ(shown(canvas, x, 10), BLUE);
        h_.up(100.5f + m.length, 10.5f);
        EXPECT_EQ(uploads(canvas), before + 2);
        canvas->clearTexture();
    }
    // Moves never cheer; only the first end stamp did.
    EXPECT_EQ(cheers(), 1u);
}

TEST_F(CanvasBrush, TheScreenUnderTheCanvasStillSeesEveryTouch) {
    SpriteFloodFill* canvas = brushCanvas("white.png");
    int began = 0, moved = 0, ended = 0;
    auto* screen = bw::EventListenerTouchOneByOne::create();
    screen->onTouchBegan = [&](bw::Touch*, bw::Event*) { return ++began > 0; };
    screen->onTouchMoved = [&](bw::Touch*, bw::Event*) { ++moved; };
    screen->onTouchEnded = [&](bw::Touch*, bw::Event*) { ++ended; };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(screen, scene_);
    h_.down(100.5f, 10.5f);
    h_.move(120.5f, 10.5f);
    h_.up(120.5f, 10.5f);
    EXPECT_EQ(paintedColumns(canvas, 10), (std::vector<int>{100, 106, 112, 118, 120}));
    EXPECT_EQ(began, 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(CanvasBrush, TheEndOfATouchStampsOnceAtItsPoint) {
    SpriteFloodFill* canvas = brushCanvas("white.png");
    h_.tap(50.5f, 5.5f);
    EXPECT_EQ(paintedColumns(canvas, 5), std::vector<int>{50});
    EXPECT_EQ(paintedPixels(canvas), 1u);
    EXPECT_EQ(cheers(), 1u);
    // Over its own colour the brush changes nothing and asks for no cheer.
    h_.advance(2.0);
    h_.tap(50.5f, 5.5f);
    EXPECT_EQ(cheers(), 1u);
}

TEST_F(CanvasBrush, OutlinePixelsAreNeverPainted) {
    picture("outline.png", 40, 3, [](int x, int) {
        return x == 10 ? Color4B(15, 15, 15, 255) : x == 16 ? Color4B(16, 0, 0, 255) : W;
    });
    SpriteFloodFill* canvas = brushCanvas("outline.png");
    h_.down(10.5f, 1.5f);
    h_.move(30.5f, 1.5f);  // samples at 10, 16, 22, 28
    EXPECT_EQ(paintedColumns(canvas, 1), (std::vector<int>{16, 22, 28}));
    h_.up(30.5f, 1.5f);
    h_.tap(10.5f, 1.5f);
    EXPECT_EQ(canvas->getWorkColor(10, 1), Color4B(15, 15, 15, 255));
}

TEST_F(CanvasBrush, OnACakeTheEndStampPaintsOnlyWherePaintLies) {
    // The cake's canvas is transparent over coloured maps: moves test the map, the end the canvas.
    picture("cake.png", 20, 3, [](int, int) { return Color4B(200, 150, 100, 255); });
    SpriteFloodFill* canvas = brushCanvas("cake.png", 7);
    h_.tap(5.5f, 1.5f);
    EXPECT_EQ(paintedPixels(canvas), 0u);
    h_.down(2.5f, 1.5f);
    h_.move(12.5f, 1.5f);
    h_.up(12.5f, 1.5f);
    EXPECT_EQ(paintedColumns(canvas, 1), (std::vector<int>{2, 8}));
    const Color4B green(0, 200, 0, 255);
    canvas->change_color(green);
    h_.tap(8.5f, 1.5f);
    h_.tap(5.5f, 1.5f);
    EXPECT_EQ(canvas->getWorkColor(8, 1), green);
    EXPECT_EQ(shown(canvas, 8, 1), green);
    EXPECT_EQ(paintedColumns(canvas, 1), (std::vector<int>{2, 8}));
}

TEST_F(CanvasBrush, StrokeColoursAndAlpha) {
    SpriteFloodFill* canvas = brushCanvas("white.png");
    // A translucent colour paints opaque and stays opaque; a transparent one paints clear pixels.
    canvas->change_color(Color4B(10, 100, 200, 90));
    h_.tap(3.5f, 3.5f);
    EXPECT_EQ(canvas->getWorkColor(3, 3), Color4B(10, 100, 200, 255));
    EXPECT_EQ(canvas->getCurrentColor(), Color4B(10, 100, 200, 255));
    canvas->change_color(Color4B(10, 100, 50, 0));
    h_.tap(4.5f, 3.5f);
    EXPECT_EQ(shown(canvas, 4, 3), Color4B(10, 100, 50, 0));
    EXPECT_EQ(canvas->getCurrentColor().a, 0);
    // Rainbow: the entry of the index after the move's first step, opaque.
    isMultiColorOn = true;
    const int index = canvas->getRainbowIndex() + 1;
    h_.down(100.5f, 10.5f);
    h_.move(120.5f, 10.5f);
    EXPECT_EQ(canvas->getRainbowIndex(), index);
    Color4B opaque = canvas->getRainbowColor(index);
    opaque.a = 255;
    EXPECT_EQ(canvas->getWorkColor(106, 10), opaque);
}

TEST_F(CanvasBrush, OtherToolsPaintNothing) {
    SpriteFloodFill* canvas = brushCanvas("white.png");
    for (int pass = 0; pass < 2; ++pass) {
        Selected_Section = pass == 0 ? 1 : 2;
        canvas->setEnabledDrawing(pass == 0);
        const unsigned before = uploads(canvas);
        h_.down(100.5f, 10.5f);
        h_.move(140.5f, 10.5f);
        h_.up(140.5f, 10.5f);
        EXPECT_EQ(uploads(canvas), before);
        EXPECT_EQ(paintedPixels(canvas), 0u);
        EXPECT_EQ(canvas->getRainbowIndex(), 1);
    }
}

TEST_F(CanvasBrush, RainbowIndexSteps) {
    // +1 at offset 0 and at every 30 units of a move longer than 1; +3 at a touch end; after 1190
    // comes 1. A length of 0 stands for the end of the touch.
    const struct {
        std::vector<float> lengths;
        std::vector<int> indices;
    } strokes[] = {
        {{20, 40, 61, 1, 0}, {2, 4, 7, 7, 10}},
        {{35650, 20, 0}, {1190, 1, 4}},
    };
    for (const auto& stroke : strokes) {
        SpriteFloodFill* canvas = brushCanvas("white.png");
        float x = 10.5f;
        h_.down(x, 10.5f);
        for (size_t i = 0; i < stroke.lengths.size(); ++i) {
            SCOPED_TRACE(stroke.lengths[i]);
            if (stroke.lengths[i] == 0)
                h_.up(x, 10.5f);
            else
                h_.move(x += stroke.lengths[i], 10.5f);
            EXPECT_EQ(canvas->getRainbowIndex(), stroke.indices[i]);
        }
        canvas->removeFromParent();
    }
}

TEST_F(CanvasBrush, TheStrokeSoundPlaysOverTheBackgroundAtMostOnceInTwoSeconds) {
    SpriteFloodFill* canvas = brushCanvas("white.png");
    (void)canvas;
    // Away from the background (8 x 8 at the origin): no sound.
    h_.down(100.5f, 10.5f);
    h_.move(130.5f, 10.5f);
    h_.up(130.5f, 10.5f);
    EXPECT_EQ(sounds("Draw with Color.mp3"), 0u);

    h_.down(1.5f, 1.5f);
    h_.move(5.5f, 1.5f);
    h_.move(1.5f, 5.5f);
    EXPECT_EQ(sounds("Draw with Color.mp3"), 1u);
    const auto id = h_.trace().find("sound", {{"file", "Draw with Color.mp3"}}).front()["id"];
    h_.up(1.5f, 5.5f);
    EXPECT_EQ(h_.trace().count("sound_stop", {{"id", id}}), 1u);
    h_.advance(1.9);
    h_.down(1.5f, 1.5f);
    h_.move(5.5f, 1.5f);
    EXPECT_EQ(sounds("Draw with Color.mp3"), 1u);
    h_.up(5.5f, 1.5f);
    h_.advance(0.2);
    h_.down(1.5f, 1.5f);
    h_.move(5.5f, 1.5f);
    EXPECT_EQ(sounds("Draw with Color.mp3"), 2u);
}

TEST_F(CanvasBrush, AShapedBrushPaintsItsInkColumnsClippedAtEveryEdgeAndUploadsWhatItPainted) {
    // A diamond brush of 9 x 9 pixels over a picture with an outline column; stamps hang off each
    // edge at fractional origins. Each column of the brush paints rows [first ink, first ink +
    // count] from the stamp origin, outline pixels excepted; what drawing sees is the buffer.
    writePicture(h_.writableDir(), "Pencil_Brush.png", 9, 9, [](int x, int y) {
        return std::abs(x - 4) + std::abs(y - 4) <= 4 ? W : Color4B(0, 0, 0, 0);
    });
    picture("lined.png", 40, 24, [](int x, int) { return x == 20 ? Color4B(0, 0, 0, 255) : W; });
    for (bool rainbow : {false, true}) {
        SCOPED_TRACE(rainbow);
        SpriteFloodFill* canvas = brushCanvas("lined.png");
        isMultiColorOn = rainbow;
        ASSERT_EQ(canvas->getLastBrushColumn(), 8);
        MutableTexture* tex = canvas->getCanvasTexture();
        auto buffer = [&] {
            const auto* p = static_cast<const uint8_t*>(tex->writablePixels());
            return std::vector<uint8_t>(p, p + tex->getUploadedData().size());
        };
        for (const bw::Vec2 at : {bw::Vec2(20.5f, 12.5f), bw::Vec2(1.3f, 0.7f), bw::Vec2(39.6f, 23.2f),
                                  bw::Vec2(0.2f, 23.9f), bw::Vec2(38.9f, 2.4f), bw::Vec2(-3.7f, 10.5f)}) {
            SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
            canvas->clearTexture();
            h_.tap(at.x, at.y);
            EXPECT_EQ(tex->getUploadedData(), buffer());
            const float ox = at.x - 4.5f, oy = at.y - 4.5f;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 40; ++x) {
                    bool inked = false;
                    for (int j = 0; j <= 8; ++j) {
                        const int first = canvas->getFirstInk(j);
                        for (int k = first; first >= 0 && k <= first + canvas->getInkCount(j); ++k)
                            inked |= static_cast<int>(ox + j) == x && static_cast<int>(oy + k) == y;
                    }
                    const bool painted = canvas->getWorkColor(x, y) != canvas->getResetColor(x, y);
                    EXPECT_EQ(painted, inked && x != 20) << x << ", " << y;
                    if (painted) {
                        EXPECT_EQ(shown(canvas, x, y), canvas->getWorkColor(x, y));
                    }
                }
        }
        // A stroke's moves, then a fill: each event ends with the drawn copy equal to the buffer.
        h_.down(2.5f, 3.5f);
        h_.move(30.5f, 20.5f);
        EXPECT_EQ(tex->getUploadedData(), buffer());
        h_.up(30.5f, 20.5f);
        canvas->fillFromPoint(bw::Vec2(35.5f, 1.5f), Color4B(0, 200, 0, 255));
        EXPECT_EQ(tex->getUploadedData(), buffer());
        canvas->removeFromParent();
    }
}

TEST_F(CanvasBrush, StampsOfOneMovePaintWhatTheSameStampsInSeparateMovesPaint) {
    // Overlapping stamps of a 15 x 15 disc along one long diagonal move, against one move per
    // stamp point, over outlines and a patch of the stroke's own colour.
    writePicture(h_.writableDir(), "Pencil_Brush.png", 15, 15, [](int x, int y) {
        return (x - 7) * (x - 7) + (y - 7) * (y - 7) <= 49 ? W : Color4B(0, 0, 0, 0);
    });
    picture("marked.png", 60, 40, [](int x, int y) {
        if (x == 20 || (x + y) % 11 == 0) return Color4B(0, 0, 0, 255);
        return x > 30 && y < 12 ? BLUE : W;
    });
    SpriteFloodFill* canvas = brushCanvas("marked.png");
    const bw::Vec2 from(2.5f, 3.5f), to(48.7f, 35.2f);
    const float d = from.distance(to);
    std::vector<bw::Vec2> points;
    for (int i = 0; i < static_cast<int>(d); i += 6)
        points.push_back(from + (to - from) * static_cast<float>(i) / d);
    auto snapshot = [&] {
        std::vector<Color4B> px;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                px.push_back(canvas->getWorkColor(x, y));
                px.push_back(shown(canvas, x, y));
            }
        return px;
    };
    h_.down(from.x, from.y);
    h_.move(to.x, to.y);
    h_.up(to.x, to.y);
    const auto oneMove = snapshot();
    canvas->clearTexture();
    h_.down(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) h_.move(points[i].x, points[i].y);
    h_.move(to.x, to.y);  // the last point's stamp, then the end at the same place
    h_.up(to.x, to.y);
    EXPECT_GT(paintedPixels(canvas), 300u);
    EXPECT_EQ(snapshot(), oneMove);
}

TEST_F(CanvasBrush, AVanishedCanvasStampsNothing) {
    SpriteFloodFill* canvas = brushCanvas("white.png");
    canvas->retain();
    canvas->removeFromParentAndCleanup(false);  // keeps its touch listener
    bw::Node* popup = bw::Node::create();
    scene_->addChild(popup);
    popup->addChild(canvas);
    canvas->release();
    for (float scale : {0.0f, 1e-30f, 1e-6f}) {
        SCOPED_TRACE(scale);
        popup->setScale(scale);
        const unsigned before = uploads(canvas);
        h_.down(100.5f, 10.5f);
        h_.move(300.5f, 10.5f);
        EXPECT_EQ(uploads(canvas), before + 1);
        h_.up(300.5f, 10.5f);
        EXPECT_EQ(paintedPixels(canvas), 0u);
    }
    // Only the touch ends step the index; the moves stamped nothing and stepped nothing.
    EXPECT_EQ(canvas->getRainbowIndex(), 1 + 3 * 3);
}

}  // namespace
}  // namespace painttest
