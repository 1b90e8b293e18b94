/*
 * Draws small PNGs into the harness's writable directory, points the file search there, and hands
 * tests a canvas loaded from one of them. SetUp has to run before makeCanvas, because it writes
 * the brush, item and background files and starts the scene that the canvas joins. The other
 * helpers read results back: pixels and upload counts from the canvas texture, sounds from the
 * harness trace. Those counts are running totals, so a test compares before and after.
 */
#include "canvas_fixture.h"

#include "app/Globals.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "paint/MutableTexture.h"

namespace painttest {

void writePicture(const std::string& dir, const std::string& name, int w, int h, const ColourAt& colourAt) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bw::Color4B c = colourAt(x, y);
            // Flips the rows: in a 10 x 8 picture, canvas pixel (4, 3) goes to stored row 8 - 1 -
            // 3 = 4, byte offset (4 * 10 + 4) * 4 = 176.
            uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    bw::Image image;
    // A failed ASSERT returns from this function only; the calling test is marked failed but keeps
    // running.
    ASSERT_TRUE(image.initWithRawData(w, h, rgba.data()));
    ASSERT_TRUE(image.saveToFile(dir + name, true));
}

const std::vector<std::string>& cheerVoices() {
    static const std::vector<std::string> voices = {
        "You doing Great.mp3",     "You doing well.mp3",     "That's Nice.mp3",
        "Excellent Work.mp3",      "Lovely Painting.mp3",    "Beautiful Colors.mp3",
        "That is So Creative.mp3", "That was Marvelous.mp3", "Well done.mp3"};
    return voices;
}

void CanvasTest::SetUp() {
    resetGlobals();
    bw::FileUtils::instance().setSearchPaths({h_.writableDir()});
    // A one-pixel brush: at scale 1 every stamp is a single pixel at the sample point.
    writePicture(h_.writableDir(), "Pencil_Brush.png", 1, 1,
                 [](int, int) { return bw::Color4B(255, 255, 255, 255); });
    writePicture(h_.writableDir(), "item.png", 1, 1, [](int, int) { return bw::Color4B(0, 0, 0, 0); });
    writePicture(h_.writableDir(), "bg.png", 8, 8, [](int, int) { return bw::Color4B(200, 100, 50, 255); });
    scene_ = bw::Scene::create();
    h_.runScene(scene_);
}

void CanvasTest::TearDown() {
    resetGlobals();
}

SpriteFloodFill* CanvasTest::makeCanvas(const std::string& pictureName, int mode) {
    // Set before the two loading calls, because the same picture gives different maps in different
    // modes. The value stays set after the return.
    Runningview = mode;
    SpriteFloodFill* canvas = SpriteFloodFill::create();
    EXPECT_NE(canvas, nullptr);
    canvas->createTexture(bw::Sprite::create(pictureName), "bg.png", pictureName);
    canvas->Change_Picture(pictureName, "item.png", bw::Color4B(255, 0, 0, 255));
    canvas->setBrushSize(1.0f);
    scene_->addChild(canvas, 5);
    return canvas;
}

bw::Color4B CanvasTest::shown(SpriteFloodFill* canvas, int x, int y) const {
    return canvas->getCanvasTexture()->pixelAt(bw::Vec2(static_cast<float>(x), static_cast<float>(y)));
}

unsigned CanvasTest::uploads(SpriteFloodFill* canvas) const {
    return canvas->getCanvasTexture()->getUploadCount();
}

size_t CanvasTest::sounds(const std::string& file) const {
    return h_.trace().count("sound", {{"file", file}});
}

size_t CanvasTest::cheers() const {
    // Summed over the whole list, so a test need not know which voice was picked.
    size_t n = 0;
    for (const auto& v : cheerVoices()) n += sounds(v);
    return n;
}

}  // namespace painttest
