#pragma once
// What the coloring tests share: a fresh engine with the globals as launch leaves them, small
// picture fixtures in the writable folder (which asset lookups search), a bare screen that carries
// the paint panel of any of the three screens, and short queries on the trace.
//
// Pictures are given in canvas coordinates: colourAt(x, y) is the pixel at column x, row y counted
// from the bottom.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/geometry.h"
#include "engine/scene.h"
#include "harness.h"
#include "paint/PaintPanel.h"

class LevelScreen;
class MainPaintView;
class PaintView_selection;
class SpriteFloodFill;

namespace coloring {

using painttest::ColourAt;

/// Slack of a time read from the trace against a timeline: a frame and a half.
constexpr double kSlack = 1.5 / 60;

/// A layer standing in for a painting screen: a canvas of "page.png" and the panel of the table,
/// with the coloring screen's order of tests on touch began and the panel's moves and release.
class PanelHost : public bw::Layer {
  public:
    static PanelHost* create(const PaintPanelTable& table);
    PaintPanel panel;
    SpriteFloodFill* canvas = nullptr;

  private:
    bool initWith(const PaintPanelTable& table);
};

class ColoringTest : public ::testing::Test {
  protected:
    /// Globals as launch leaves them; the panel's pictures at their design sizes, a 10 x 10 brush.
    void SetUp() override;
    void TearDown() override;

    /// A w x h picture from the colours, under the name.
    void picture(const std::string& name, int w, int h, const ColourAt& colourAt) const;
    /// A w x h picture of one colour.
    void plain(const std::string& name, int w, int h, bw::Color4B c = {255, 255, 255, 255}) const;
    /// A running scene holding a panel host of the table.
    PanelHost* host(const PaintPanelTable& table);

    /// The coloring page fixture: "MainPaint_BG.png" and "MainPaint_Level_1.png", 480 x 120, two
    /// white areas split by a black outline at columns 398 to 401 (area A left of it, partly
    /// under the panel; area B right of it). Stickers of 20 x 20 red, their close button 10 x 10
    /// blue.
    void writePage() const;
    /// Area A, the outline and area B, at canvas row 60.
    static constexpr int kAreaA = 350, kOutline = 399, kAreaB = 450, kRow = 60;
    /// A coloring screen of page 1 alone in a running scene, in book mode, with its opening lock
    /// (3.0 s) waited out when `settle`.
    MainPaintView* coloringScreen(bool settle = true);
    /// The canvas pixel at (x, y).
    static bw::Color4B shown(SpriteFloodFill* canvas, int x, int y);

    /// A level screen whose icons have popped in.
    LevelScreen* levelScreen();
    /// Taps the coloring-book icon and returns the picker in the frame it is made (0.45 s later).
    PaintView_selection* openBook(LevelScreen* screen);

    double now() const;
    void advanceTo(double origin, double t);
    size_t sounds(const std::string& file) const { return h.trace().count("sound", {{"file", file}}); }
    size_t hostCalls(const std::string& method) const {
        return h.trace().count("host", {{"method", method}});
    }
    size_t logs(const std::string& text) const { return h.trace().count("log", {{"text", text}}); }
    /// Time of the first event of the kind at or after `from` whose fields include `match`; -1
    /// when there is none.
    double timeOf(const std::string& ev, const bw::TraceFields& match, double from = 0) const;
    /// A tap at the node's position in world units.
    void tapNode(const bw::Node* node, int finger = 0);
    static bw::Vec2 world(const bw::Node* node);
    /// Two fingers move at once to the points (design units).
    static void moveTwo(const bw::Vec2& p0, const bw::Vec2& p1);

    bwtest::Harness h;
};

}  // namespace coloring
