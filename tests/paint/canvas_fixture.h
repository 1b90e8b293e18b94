#pragma once
// A canvas in a running scene, over tiny pictures the test draws itself.
//
// Pictures are given in canvas coordinates: colourAt(x, y) is the pixel at column x, row y counted
// from the bottom, which is where the canvas keeps it (the PNG stores rows top first).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "harness.h"
#include "paint/SpriteFloodFill.h"

namespace bw {
/// Colours in failure messages as (r, g, b, a).
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace bw

namespace painttest {

using ColourAt = std::function<bw::Color4B(int x, int y)>;

/// Writes a w x h PNG into `dir` from canvas-space colours.
void writePicture(const std::string& dir, const std::string& name, int w, int h, const ColourAt& colourAt);

/// The nine cheer voices of the canvas.
const std::vector<std::string>& cheerVoices();

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A w x h picture from the colours, under the name.
    void picture(const std::string& name, int w, int h, const ColourAt& colourAt) {
        writePicture(h_.writableDir(), name, w, h, colourAt);
    }
    /// A canvas set up with the picture in the mode, added to the running scene.
    SpriteFloodFill* makeCanvas(const std::string& pictureName, int mode);
    /// The canvas texture's pixel at (x, y).
    bw::Color4B shown(SpriteFloodFill* canvas, int x, int y) const;
    unsigned uploads(SpriteFloodFill* canvas) const;
    /// Sound events of the file so far.
    size_t sounds(const std::string& file) const;
    /// Cheer voices played so far.
    size_t cheers() const;

    bwtest::Harness h_;
    bw::Scene* scene_ = nullptr;
};

}  // namespace painttest
