/*
 * Checks how a sprite's content size follows its picture, its texture rect and the frames of an
 * animation. Each test starts a harness, points the file search at the harness's writable
 * directory and writes small PNGs there, so that sprites can load them by bare name. The pictures
 * differ in size, so the content size alone tells which one is showing.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "harness.h"

using namespace bw;

namespace {

// Writes a w x h picture whose pixel (x, y) has red = x and green = y.
std::string writePicture(const std::string& dir, const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 9;
            p[3] = 255;
        }
    auto* img = new Image();
    img->initWithRawData(w, h, px.data());
    // The directory and name are joined with no separator, so dir has to end in a slash.
    img->saveToFile(dir + name, true);
    img->release();
    return dir + name;
}

TEST(SpriteTest, ContentSizeFollowsThePictureOrTheRectAndMissingFilesArePlaceholders) {
    bwtest::Harness h;
    FileUtils::instance().setSearchPaths({h.writableDir()});
    writePicture(h.writableDir(), "wide.png", 6, 3);
    Sprite* s = Sprite::create("wide.png");
    EXPECT_EQ(s->getContentSize(), Size(6, 3));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setTextureRect(Rect(1, 1, 2, 2));
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    // Setting the texture by name also drops the earlier rect: the size goes from 2 x 2 back to
    // the full 6 x 3.
    s->setTexture("wide.png");
    EXPECT_EQ(s->getContentSize(), Size(6, 3));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    Sprite* missing = Sprite::create("nothing here.png");
    ASSERT_NE(missing->getTexture(), nullptr);
    EXPECT_TRUE(missing->getTexture()->isPlaceholder());
    EXPECT_EQ(missing->getContentSize(), Size(64, 64));
    EXPECT_EQ(h.trace().count("log", {{"text", "missing image: nothing here.png"}}), 1u);

    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST(SpriteTest, AnimateShowsEachFrameInTurnAndKeepsTheLast) {
    bwtest::Harness h;
    FileUtils::instance().setSearchPaths({h.writableDir()});
    writePicture(h.writableDir(), "a.png", 2, 2);
    writePicture(h.writableDir(), "b.png", 4, 4);
    Scene* sc = Scene::create();
    Sprite* s = Sprite::create("a.png");
    sc->addChild(s);
    h.runScene(sc);
    auto* anim = Animation::create();
    anim->addSpriteFrameWithFile("b.png");
    anim->addSpriteFrameWithFile("a.png");
    anim->setDelayPerUnit(0.1f);
    // The flip comes after the animation in the sequence, so a flipped sprite proves the animation
    // has ended. With two frames of 0.1 s, b.png shows first, a.png from 0.1 s, and the end falls
    // at 0.2 s.
    s->runAction(Sequence::create(Animate::create(anim), FlipX::create(true)));
    h.frames(1);
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    h.advance(0.1);
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    h.advance(0.5);
    EXPECT_EQ(s->getFileName(), FileUtils::instance().fullPathForFilename("a.png"));
    EXPECT_TRUE(s->isFlippedX());
}

}  // namespace
