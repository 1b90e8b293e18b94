/*
 * Draws node trees off screen into target_ and shows the result through a child sprite. Drawing
 * happens between begin and end; end then copies the pixels to texture_, so the sprite keeps its
 * earlier picture until that call. newImage and saveToFile read target_ directly and do not depend
 * on that copy.
 */
#include "engine/render_texture.h"

#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/trace.h"

namespace bw {

RenderTexture::RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    return autoreleased(rt, rt->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Image::isAcceptableSize(width, height)) {
        logf("render texture: bad size %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    target_ = std::make_unique<RenderTarget>(width, height);
    // Zero bytes make the texture start fully transparent. The cast comes first so that the
    // product is computed in size_t, not int.
    std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
    // This object owns the reference from new, and the destructor releases it, also when the
    // set-up below fails.
    texture_ = new Texture2D();
    if (!texture_->initWithData(clear.data(), clear.size(), Texture2D::PixelFormat::RGBA8888, width, height,
                                Size(static_cast<float>(width), static_cast<float>(height)))) {
        return false;
    }
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The texture's rows run bottom-up; the flip shows them upright, centred on this node.
    sprite_ = Sprite::createWithTexture(texture_);
    sprite_->setFlippedY(true);
    sprite_->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() {
    if (texture_) texture_->release();
}

// Keeps what was drawn before, so successive passes add up; beginWithClear starts afresh.
void RenderTexture::begin() {
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    target_->clear(Color4F(r, g, b, a));
    drawing_ = true;
}

void RenderTexture::visitNode(Node* node) {
    if (!drawing_) {
        logLine("render texture: visit outside begin/end ignored");
        return;
    }
    if (!node) return;
    drawNodeTree(node, *target_);
}

void RenderTexture::end() {
    drawing_ = false;
    upload();
}

// Asks for the bottom row first, which the flipped sprite expects; newImage asks for the top row
// first, as an ordinary picture has it.
void RenderTexture::upload() {
    std::vector<uint8_t> rows;
    target_->readPixels(rows, false);
    texture_->upload(rows.data(), rows.size());
}

// The caller owns the returned image and must release it, as saveToFile does.
Image* RenderTexture::newImage() const {
    std::vector<uint8_t> rows;
    target_->readPixels(rows, true);
    auto* image = new Image();
    image->initWithRawData(width_, height_, rows.data());
    return image;
}

bool RenderTexture::saveToFile(const std::string& name, Format format) {
    Image* image = newImage();
    // Image::saveToFile writes through a temporary name and logs its own line on failure.
    bool ok = image->saveToFile(FileUtils::instance().getWritablePath() + name, format == Format::PNG_RGBA);
    image->release();
    if (ok) Trace::instance().record("file", {{"path", name}, {"width", width_}, {"height", height_}});
    return ok;
}

}  // namespace bw
