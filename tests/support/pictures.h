#pragma once
// Small pictures a test draws pixel by pixel and reads back, and colours in failure messages.
//
// Pictures are given bottom-up: colourAt(x, y) is the pixel at column x, row y counted from the
// bottom, which is where the engine keeps it (a PNG stores its rows top first).
//
//     bwtest::writePicture(dir + "page.png", 8, 8, [](int x, int) { return x < 4 ? red : white; });
//     bwtest::Picture shot;
//     ASSERT_TRUE(shot.load(dir + "shot.png"));
//     EXPECT_EQ(shot.at(0, 0), red);
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace bw {
/// Colours in failure messages as (r, g, b, a).
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace bw

namespace bwtest {

using ColourAt = std::function<bw::Color4B(int x, int y)>;

/// Writes a w x h PNG at `path` from colours given bottom-up (colourAt(x, 0) is the bottom row).
void writePicture(const std::string& path, int w, int h, const ColourAt& colourAt);

/// A picture file read back: size and straight RGBA pixels, (x, y) counted from the bottom row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first, as the file keeps it
    bool load(const std::string& path);
    bw::Color4B at(int x, int y) const;
};

}  // namespace bwtest
