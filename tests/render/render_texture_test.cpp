/*
 * Checks that a render texture keeps its picture the right way up on each way out: raw texture
 * rows, images, saved files and drawing in a tree. Most tests record with begin or beginWithClear,
 * then visitNode, then end, and only afterwards read the result. Rows are the recurring concern,
 * since the texture stores them bottom first while images and rendered output have the top row
 * first.
 */
#include "engine/render_texture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "harness.h"
#include "render_support.h"

using namespace bw;
using rendertest::at;

namespace {

// Width and height differ so that swapping them cannot go unnoticed.
const int W = 3, H = 2;

// A render texture holding the distinct picture upright, drawn by a sprite at its bottom-left.
RenderTexture* filled(const std::vector<uint8_t>& pic) {
    RenderTexture* rt = RenderTexture::create(W, H);
    // Cleared to transparent, so the picture's translucent pixels are stored unmixed and can be
    // compared exactly.
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(rendertest::spriteAt(rendertest::textureOf(pic, W, H), 0, 0));
    rt->end();
    return rt;
}

TEST(RenderTextureTest, TextureRowsRunBottomUpWhileImagesAndFilesAreUpright) {
    bwtest::Harness h;
    auto pic = rendertest::distinctPicture(W, H);
    RenderTexture* rt = filled(pic);

    auto tex = rt->getTexture()->uploadedAsRGBA8888();
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(at(tex, W, x, row), at(pic, W, x, H - 1 - row)) << x << "," << row;

    Image* img = rt->newImage();
    ASSERT_EQ(img->getWidth(), W);
    EXPECT_EQ(std::vector<uint8_t>(img->getData(), img->getData() + img->getDataLen()), pic);
    // The caller owns what newImage returns and has to release it.
    img->release();

    ASSERT_TRUE(rt->saveToFile("rt.png", RenderTexture::Format::PNG_RGBA));
    // The event carries the name as passed in, while the file itself lands in the writable folder.
    EXPECT_EQ(h.trace().count("file", {{"path", "rt.png"}, {"width", W}, {"height", H}}), 1u);
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(h.writableDir() + "rt.png"));
    EXPECT_EQ(std::vector<uint8_t>(saved.getData(), saved.getData() + saved.getDataLen()), pic);

    ASSERT_TRUE(rt->saveToFile("rgb.png", RenderTexture::Format::PNG_RGB));
    Image rgb;
    ASSERT_TRUE(rgb.initWithImageFile(h.writableDir() + "rgb.png"));
    // The RGB file holds no alpha, so its pixels load as opaque.
    EXPECT_EQ(rgb.getPixel(0, 0).a, 255) << "alpha dropped";
    EXPECT_EQ(rgb.getPixel(0, 0).r, pic[0]);
}

TEST(RenderTextureTest, InATreeItDrawsUprightCentredWhileAPlainSpriteOfItsTextureIsUpsideDown) {
    bwtest::Harness h;
    auto pic = rendertest::distinctPicture(W, H);
    RenderTexture* rt = filled(pic);
    // The centre at (1.5, 1) makes the 3 x 2 picture fill the target exactly.
    rt->setPosition(W / 2.0f, H / 2.0f);
    auto out = rendertest::render(rt, W, H);
    EXPECT_EQ(out, pic);

    Sprite* plain = Sprite::createWithTexture(rt->getTexture());
    plain->setPosition(W / 2.0f, H / 2.0f);
    out = rendertest::render(plain, W, H);
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x) EXPECT_EQ(at(out, W, x, row), at(pic, W, x, H - 1 - row));
    plain->setFlippedY(true);
    EXPECT_EQ(rendertest::render(plain, W, H), pic);
}

TEST(RenderTextureTest, VisitUsesTheNodeOwnTransformNotItsAncestors) {
    bwtest::Harness h;
    Node* grand = Node::create();
    grand->setPosition(100, 50);
    grand->setScale(3);
    Node* parent = Node::create();
    parent->setPosition(1, 0);
    grand->addChild(parent);
    parent->addChild(rendertest::spriteAt(rendertest::solidTexture({0, 0, 255, 255}), 0, 1));

    // The blue pixel at (0, 1) in a parent at (1, 0) should land at x 1, y 1..2, the top row. With
    // the grandparent's offset of 100 and scale of 3 it would miss the texture altogether.
    RenderTexture* rt = RenderTexture::create(W, H);
    rt->begin();
    rt->visitNode(parent);  // its position applies, the grandparent's offset and scale do not
    rt->end();
    Image* img = rt->newImage();
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(img->getPixel(x, row), x == 1 && row == 0 ? Color4B(0, 0, 255, 255) : Color4B())
                << x << "," << row;
    img->release();

    // Without a clear the old content stays; outside begin/end nothing is drawn.
    rt->visitNode(parent);
    EXPECT_EQ(h.trace().count("log", {{"text", "render texture: visit outside begin/end ignored"}}), 1u);
    rt->beginWithClear(1, 0, 0, 0.5f);
    rt->end();
    img = rt->newImage();
    // Alpha 0.5 is 127.5 of 255 and rounds up to 128, while red comes back undimmed at 255.
    EXPECT_EQ(img->getPixel(2, 1), Color4B(255, 0, 0, 128));
    img->release();
}

TEST(RenderTextureTest, AFileThatCannotBeWrittenReportsFalseAndNoFileEvent) {
    bwtest::Harness h;
    RenderTexture* rt = filled(rendertest::distinctPicture(W, H));
    EXPECT_FALSE(rt->saveToFile("no such folder/x.png"));
    EXPECT_EQ(h.trace().count("file"), 0u);
    // Saving does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(h.writableDir() + "no such folder"));
    // A zero side yields null instead of an empty render texture.
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
}

}  // namespace
