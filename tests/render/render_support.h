#pragma once
// Small pictures and pixel access shared by the render tests.
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/geometry.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "pictures.h"

namespace rendertest {

/// A w x h RGBA8888 picture (rows top first) whose pixels all differ; alpha falls with x so that
/// exact copies of translucent pixels are checked too.
inline std::vector<uint8_t> distinctPicture(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(10 + 40 * x);
            p[1] = static_cast<uint8_t>(20 + 50 * y);
            p[2] = static_cast<uint8_t>(100 + x + 7 * y);
            p[3] = static_cast<uint8_t>(255 - 30 * x);
        }
    return px;
}

/// An autoreleased texture of `px` (w x h, rows top first).
inline bw::Texture2D* textureOf(const std::vector<uint8_t>& px, int w, int h) {
    auto* t = new bw::Texture2D();
    t->initWithData(px.data(), px.size(), bw::Texture2D::PixelFormat::RGBA8888, w, h,
                    bw::Size(static_cast<float>(w), static_cast<float>(h)));
    t->autorelease();
    return t;
}

/// A texture of one colour.
inline bw::Texture2D* solidTexture(const bw::Color4B& c, int w = 1, int h = 1) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return textureOf(px, w, h);
}

/// A sprite of `tex` with its bottom-left corner at (x, y).
inline bw::Sprite* spriteAt(bw::Texture2D* tex, float x, float y) {
    bw::Sprite* s = bw::Sprite::createWithTexture(tex);
    s->setAnchorPoint(bw::Vec2(0, 0));
    s->setPosition(x, y);
    return s;
}

/// Pixel (x, row) of a w-wide RGBA picture, row 0 at the top.
inline bw::Color4B at(const std::vector<uint8_t>& px, int w, int x, int row) {
    const uint8_t* p = &px[static_cast<size_t>((row * w + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<uint8_t> render(bw::Node* root, int w, int h) {
    std::vector<uint8_t> out;
    bw::renderNode(root, w, h, out);
    return out;
}

}  // namespace rendertest
