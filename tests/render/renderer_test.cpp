/*
 * Builds small node trees, renders them onto small canvases and compares the pixels with colours
 * worked out beforehand. Each test creates a harness first, then hands its tree to `render`, which
 * returns a buffer that `at` reads by canvas width, column and row. Row 0 of that buffer is the
 * top, while node positions count from the bottom, so the expected rows are flipped against the y
 * positions. The last test goes through the running scene and a PNG on disk instead. Registered
 * node drawers outlive a single render, so the test that adds one also removes it.
 */
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"
#include "harness.h"
#include "host/shot.h"
#include "render_support.h"

using namespace bw;
using rendertest::at;
using rendertest::render;

namespace {

// The value of a pixel that nothing was drawn on; tests use it to prove absence as well as
// position.
const Color4B kClear{0, 0, 0, 0};

TEST(RendererTest, SpritesCopyTheirPictureThroughFlipsRotationAndMirrorScale) {
    bwtest::Harness h;
    // The sides differ, so a mix-up of width and height, or of rows and columns, cannot pass
    // unnoticed.
    const int W = 4, H = 3;
    auto pic = rendertest::distinctPicture(W, H);
    struct Case {
        const char* what;
        bool flipX, flipY;
        float rotation, scaleX;
        bool mirrorX, mirrorY;  // expected mirroring of the output
    } cases[] = {
        {"plain", false, false, 0, 1, false, false},
        {"flippedX", true, false, 0, 1, true, false},
        {"flippedY", false, true, 0, 1, false, true},
        {"both flips", true, true, 0, 1, true, true},
        {"rotation 180", false, false, 180, 1, true, true},
        {"rotation 180 with x scale -1 is a vertical mirror", false, false, 180, -1, false, true},
    };
    // A half turn mirrors both axes. Adding an x scale of -1 mirrors x a second time, which
    // cancels it and leaves the vertical mirror, as the last row expects.
    for (const auto& c : cases) {
        Sprite* s = Sprite::createWithTexture(rendertest::textureOf(pic, W, H));
        s->setPosition(W / 2.0f, H / 2.0f);  // anchor 0.5: the picture covers the canvas exactly
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        auto out = render(s, W, H);
        // For a case mirrored in x, output column 0 must equal picture column 4 - 1 - 0 = 3;
        // mirrored in y, output row 0 must equal picture row 2.
        for (int row = 0; row < H; ++row)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(at(out, W, x, row),
                          at(pic, W, c.mirrorX ? W - 1 - x : x, c.mirrorY ? H - 1 - row : row))
                    << c.what << " at " << x << "," << row;
    }
}

TEST(RendererTest, TextureRectIsCountedFromThePictureTopAndPositionsFromTheBottom) {
    bwtest::Harness h;
    auto pic = rendertest::distinctPicture(4, 3);
    // The rect takes picture columns 1 and 2 and rows 1 and 2 from the top. Counted from the
    // bottom it would take rows 0 and 1, and the comparison below would fail.
    Sprite* s = Sprite::createWithTexture(rendertest::textureOf(pic, 4, 3), Rect(1, 1, 2, 2));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(2, 0);  // bottom-right 2 x 2 of a 4 x 3 canvas
    auto out = render(s, 4, 3);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x) {
            // The sprite covers canvas columns 2 and 3 and rows 1 and 2. Column 2 shows picture
            // column 1, hence `x - 1`; the rows of canvas and picture coincide.
            bool inside = x >= 2 && row >= 1;
            EXPECT_EQ(at(out, 4, x, row), inside ? at(pic, 4, x - 1, row) : kClear) << x << "," << row;
        }
}

TEST(RendererTest, BlendFactorPairsApplyToEveryChannelOverAKnownDestination) {
    bwtest::Harness h;
    // Destination: straight (200, 100, 50) at alpha 128; source: straight (255, 128, 0) at alpha 128.
    struct Case {
        BlendFunc blend;
        // Straight colour, as read back. Alpha goes through the same factors as the colour
        // channels: ONE with ZERO keeps the source's 128, while SRC_ALPHA with ONE gives about 64
        // + 128 = 192.
        Color4B expected;
    } cases[] = {
        {{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA}, {237, 119, 17, 192}},
        {{BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_COLOR}, {200, 150, 100, 64}},
        {{BlendFunc::DST_COLOR, BlendFunc::ZERO}, {200, 50, 0, 64}},
        {{BlendFunc::ONE, BlendFunc::ZERO}, {255, 128, 0, 128}},
        {{BlendFunc::SRC_ALPHA, BlendFunc::ONE}, {218, 109, 33, 192}},
        {{BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA}, {228, 114, 25, 128}},
    };
    // The expected numbers follow from multiplying both colours by their alpha, blending, then
    // dividing by the resulting alpha. For the first pair, red is 128 + 100 * (1 - 128/255), about
    // 178, and alpha is about 192, so straight red is 178 / 191.75 * 255, about 237.
    for (const auto& c : cases) {
        Node* root = Node::create();
        root->addChild(LayerColor::create(Color4B(200, 100, 50, 128), 2, 1));
        Sprite* s = rendertest::spriteAt(rendertest::solidTexture({255, 128, 0, 128}), 0, 0);
        s->setBlendFunc(c.blend);
        // Added after the layer at the same z, so the sprite is the source and the layer the
        // destination.
        root->addChild(s);
        auto out = render(root, 2, 1);
        EXPECT_EQ(at(out, 2, 0, 0), c.expected) << c.blend.src << "/" << c.blend.dst;
        EXPECT_EQ(at(out, 2, 1, 0), Color4B(200, 100, 50, 128)) << "the quad covers its own pixel only";
    }
}

TEST(RendererTest, ColourTintsAndOpacityFadesEachNodeAlone) {
    bwtest::Harness h;
    Sprite* parent = rendertest::spriteAt(rendertest::solidTexture({200, 100, 50, 255}), 0, 0);
    parent->setColor(Color3B(128, 255, 0));
    parent->setOpacity(128);
    Sprite* child = rendertest::spriteAt(rendertest::solidTexture({200, 100, 50, 255}), 1, 0);
    parent->addChild(child);
    auto out = render(parent, 2, 1);
    // The tint multiplies per channel: 200 * 128/255 is about 100, 100 * 255/255 stays 100, and 50
    // * 0 is 0. Opacity 128 then sets the alpha.
    EXPECT_EQ(at(out, 2, 0, 0), Color4B(100, 100, 0, 128));
    EXPECT_EQ(at(out, 2, 1, 0), Color4B(200, 100, 50, 255)) << "neither tint nor opacity passes to children";

    // Opacity 0 removes the parent's own pixels but not the child's, unlike `setVisible(false)`,
    // which takes the whole subtree away.
    parent->setOpacity(0);
    out = render(parent, 2, 1);
    EXPECT_EQ(at(out, 2, 0, 0), kClear);
    EXPECT_EQ(at(out, 2, 1, 0), Color4B(200, 100, 50, 255));
}

TEST(RendererTest, DrawOrderFollowsZHidesSubtreesAndMovesGlobalZ) {
    bwtest::Harness h;
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Three 3 x 1 strips over the same pixels, shifted so each shows where it ends up.
    Sprite* parent = rendertest::spriteAt(rendertest::solidTexture(red, 3, 1), 0, 0);
    Sprite* below = rendertest::spriteAt(rendertest::solidTexture(green, 3, 1), 0, 0);
    // Blue is one pixel wide at column 2, so column 0 tells the order of red and green, and column
    // 2 also tells where blue falls.
    Sprite* above = rendertest::spriteAt(rendertest::solidTexture(blue, 1, 1), 2, 0);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    auto out = render(parent, 3, 1);
    EXPECT_EQ(at(out, 3, 0, 0), red) << "negative z draws before its parent";
    EXPECT_EQ(at(out, 3, 2, 0), blue);

    // Global z overrides the local order: green has local z -1, yet now covers both its parent and
    // blue, whose local z is 1.
    below->setGlobalZOrder(1);
    out = render(parent, 3, 1);
    EXPECT_EQ(at(out, 3, 0, 0), green) << "a positive global z draws after the rest";
    EXPECT_EQ(at(out, 3, 2, 0), green);
    // Back to 0, so the next check sees green in the ordinary order of its parent's subtree.
    below->setGlobalZOrder(0);

    Node* root = Node::create();
    root->addChild(parent);
    parent->setVisible(false);
    out = render(root, 3, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(out, 3, x, 0), kClear) << "a hidden node hides its subtree";
}

TEST(RendererTest, TransitionDrawsTheOutgoingSceneThenTheIncomingOne) {
    bwtest::Harness h;
    Director::getInstance()->setDesignResolutionSize(2, 1);
    Scene* out = Scene::create();
    out->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 2, 1));
    // The transition is given just the incoming scene, so the outgoing one has to be running
    // first.
    h.runScene(out);
    Scene* in = Scene::create();
    in->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 1, 1));
    TransitionScene* t = TransitionScene::create(1, in);
    ASSERT_NE(t, nullptr);
    auto px = render(t, 2, 1);
    // The incoming layer is one pixel wide and the outgoing one two. Blue at column 0 shows the
    // incoming scene on top; red at column 1 shows that the outgoing scene is still drawn.
    EXPECT_EQ(at(px, 2, 0, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(px, 2, 1, 0), Color4B(255, 0, 0, 255));
}

TEST(RendererTest, MissingPictureDrawsAsACheckerWithItsName) {
    bwtest::Harness h;
    Sprite* s = Sprite::create("not there.png");
    s->setPosition(32, 32);
    auto out = render(s, 64, 64);
    size_t magenta = 0, grey = 0, light = 0;
    for (int row = 0; row < 64; ++row)
        for (int x = 0; x < 64; ++x) {
            Color4B c = at(out, 64, x, row);
            ASSERT_EQ(c.a, 255) << "the placeholder is opaque everywhere";
            if (c == Color4B(255, 0, 255, 255)) ++magenta;
            if (c == Color4B(64, 64, 64, 255)) ++grey;
            // The threshold also accepts softened edges of the lettering. Magenta has no green and
            // the grey is 64, so neither can count as light.
            if (c.r > 200 && c.g > 200 && c.b > 200) ++light;
        }
    // The canvas has 64 * 64 = 4096 pixels. The bounds ask for roughly a quarter in each checker
    // colour, which leaves room for the lettering.
    EXPECT_GT(magenta, 1000u);
    EXPECT_GT(grey, 1000u);
    EXPECT_GT(light, 10u) << "the name is written in white";
}

TEST(RendererTest, RegisteredDrawersComeFirstAndDrawWithTheNodeTransform) {
    bwtest::Harness h;
    Node* custom = Node::create();
    custom->setPosition(1, 0);
    Node* root = Node::create();
    root->addChild(custom);
    root->addChild(rendertest::spriteAt(rendertest::solidTexture({9, 9, 9, 255}), 0, 0));
    // Returning true claims the node and ends its drawing; false passes it on to the built-in
    // drawing. The fill names no position, so its landing on column 1 proves that the node's
    // transform is already applied.
    int id = registerNodeDrawer([custom](Node* n, DrawContext& ctx) {
        if (n == custom) {
            ctx.fillRect(Size(1, 1), Color3B(0, 255, 0), 255);
            return true;
        }
        if (dynamic_cast<Sprite*>(n)) return true;  // swallowed: the built-in sprite drawing is skipped
        return false;
    });
    auto out = render(root, 2, 1);
    // The drawer holds a pointer to `custom` and swallows every sprite, so left registered it
    // would spoil the render below.
    unregisterNodeDrawer(id);
    EXPECT_EQ(at(out, 2, 0, 0), kClear);
    EXPECT_EQ(at(out, 2, 1, 0), Color4B(0, 255, 0, 255));
    out = render(root, 2, 1);
    EXPECT_EQ(at(out, 2, 0, 0), Color4B(9, 9, 9, 255)) << "unregistered drawers no longer run";
}

TEST(RendererTest, ShotStretchesTheDesignOverTheWindowTopRowFirst) {
    bwtest::Harness h;
    EXPECT_FALSE(bwhost::takeShot("none.png")) << "no running scene, no picture";
    EXPECT_EQ(h.trace().count("file"), 0u);

    Director* d = Director::getInstance();
    // A 4 x 2 design on an 8 x 4 frame doubles both axes, so the 2 x 1 layer fills 4 x 2 pixels:
    // columns 0 to 3 of the two lowest rows, 2 and 3.
    d->setDesignResolutionSize(4, 2);
    d->setFrameSize(Size(8, 4));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255), 2, 1));  // bottom-left quarter
    h.runScene(scene);
    ASSERT_TRUE(bwhost::takeShot("shot.png"));
    EXPECT_EQ(h.trace().count("file", {{"path", "shot.png"}, {"width", 8}, {"height", 4}}), 1u);

    Image img;
    // The shot is given a bare name and lands in the writable folder; reading it back checks the
    // encoded file rather than a buffer in memory.
    ASSERT_TRUE(img.initWithImageFile(h.writableDir() + "shot.png"));
    ASSERT_EQ(img.getWidth(), 8);
    ASSERT_EQ(img.getHeight(), 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(img.getPixel(x, row), x < 4 && row >= 2 ? Color4B(10, 20, 30, 255) : kClear)
                << x << "," << row;
}

}  // namespace
