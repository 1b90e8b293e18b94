/*
 * Converts between the tests' bottom-up coordinates and RGBA rows stored top first, on the way to
 * a picture file and back.
 */
#include "pictures.h"

#include <gtest/gtest.h>

#include "engine/image.h"

namespace bwtest {

void writePicture(const std::string& path, int w, int h, const ColourAt& colourAt) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bw::Color4B c = colourAt(x, y);
            // In an 8 x 8 picture, y = 0 lands in stored row 7, at byte 224.
            uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    bw::Image image;
    ASSERT_TRUE(image.initWithRawData(w, h, rgba.data()));
    ASSERT_TRUE(image.saveToFile(path, true));
}

bool Picture::load(const std::string& path) {
    bw::Image image;
    // A failed load leaves the previous size and pixels in place.
    if (!image.initWithImageFile(path)) return false;
    width = image.getWidth();
    height = image.getHeight();
    rgba.assign(image.getData(), image.getData() + image.getDataLen());
    return true;
}

bw::Color4B Picture::at(int x, int y) const {
    // No range check: x and y must lie inside the loaded picture.
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace bwtest
