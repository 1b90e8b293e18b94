// The rasteriser's arithmetic and safety: every factor pair within one step of a float target read
// back, the same picture on any number of threads, and far-off or non-finite places drawing
// nothing off the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/particle_system.h"
#include "engine/plist.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "harness.h"
#include "render_support.h"

using namespace bw;
using rendertest::at;
using rendertest::render;

namespace {

// The blend as a float target computes it: premultiplied channels 0..1, the factors on all four,
// clamped, then read back as straight bytes.
Color4B floatReference(const Color4B& dst, const Color4B& texel, const Color3B& tint, uint8_t opacity,
                       const BlendFunc& b) {
    auto f = [](uint8_t v) { return v / 255.0; };
    const double o = f(opacity);
    // The tint scales colour only, while opacity scales colour and alpha alike. Under ONE and
    // ONE_MINUS_SRC_ALPHA, a red of 255 at alpha 128 gives 0.502 here; over an opaque 200 the sum
    // is 0.502 + 0.784 * 0.498 = 0.893, read back as 228.
    const double s[4] = {f(texel.r) * f(texel.a) * f(tint.r) * o, f(texel.g) * f(texel.a) * f(tint.g) * o,
                         f(texel.b) * f(texel.a) * f(tint.b) * o, f(texel.a) * o};
    const double d[4] = {f(dst.r) * f(dst.a), f(dst.g) * f(dst.a), f(dst.b) * f(dst.a), f(dst.a)};
    // Factor k for channel c. The alpha factors are the same for all four channels, while the
    // colour factors follow the channel, so for c = 3 they equal the alpha ones.
    auto factor = [&](unsigned k, int c) -> double {
        switch (k) {
            case BlendFunc::ZERO:
                return 0;
            case BlendFunc::ONE:
                return 1;
            case BlendFunc::SRC_COLOR:
                return s[c];
            case BlendFunc::ONE_MINUS_SRC_COLOR:
                return 1 - s[c];
            case BlendFunc::SRC_ALPHA:
                return s[3];
            case BlendFunc::ONE_MINUS_SRC_ALPHA:
                return 1 - s[3];
            case BlendFunc::DST_ALPHA:
                return d[3];
            case BlendFunc::ONE_MINUS_DST_ALPHA:
                return 1 - d[3];
            case BlendFunc::DST_COLOR:
                return d[c];
            case BlendFunc::ONE_MINUS_DST_COLOR:
                return 1 - d[c];
        }
        // A factor value not listed above counts as 0.
        return 0;
    };
    double out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = std::clamp(s[c] * factor(b.src, c) + d[c] * factor(b.dst, c), 0.0, 1.0);
    // A texel of alpha 0 under the premultiplied pair is passed over.
    if (b == BlendFunc::ALPHA_PREMULTIPLIED && texel.a == 0)
        for (int c = 0; c < 4; ++c) out[c] = d[c];
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    const uint8_t a = byte(out[3]);
    // Returning here also keeps the divisions below away from an alpha of 0.
    if (a == 0) return Color4B(0, 0, 0, 0);
    // Dividing by alpha can exceed 1, which byte() clamps. Take green 220 at alpha 7 under ZERO
    // and ONE_MINUS_SRC_COLOR with the texel (255, 128, 0, 128), untinted: green keeps 0.0237 *
    // 0.748 = 0.0177 but alpha only 0.0275 * 0.498 = 0.0137, a ratio of about 1.3.
    return Color4B(byte(out[0] / out[3]), byte(out[1] / out[3]), byte(out[2] / out[3]), a);
}

int channelGap(const Color4B& a, const Color4B& b) {
    // The bytes are promoted to int before subtracting, so a negative difference does not wrap.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

TEST(RasterTest, EveryFactorPairIsWithinOneOfTheFloatTargetOnEveryPath) {
    bwtest::Harness h;
    const BlendFunc pairs[] = {
        BlendFunc::ALPHA_PREMULTIPLIED,
        BlendFunc::ALPHA_NON_PREMULTIPLIED,
        BlendFunc::ADDITIVE,
        BlendFunc::DISABLE,
        {BlendFunc::ONE, BlendFunc::ONE},
        {BlendFunc::DST_COLOR, BlendFunc::ONE_MINUS_SRC_ALPHA},
        {BlendFunc::DST_COLOR, BlendFunc::ZERO},
        {BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_COLOR},
        {BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_COLOR},
        {BlendFunc::ONE_MINUS_DST_ALPHA, BlendFunc::DST_ALPHA},
        {BlendFunc::SRC_COLOR, BlendFunc::ONE_MINUS_DST_COLOR},
    };
    // Opaque, half, nearly clear and clear. Alpha 7 is the demanding one: one premultiplied step
    // of 1/255 there is about 36 steps of the colour read back (255 / 7), so rounding
    // premultiplied colour to whole bytes would miss the limit of 1.
    const Color4B destinations[] = {{200, 100, 50, 255}, {200, 100, 50, 128}, {30, 220, 90, 7}, {0, 0, 0, 0}};
    const Color4B texels[] = {{255, 128, 0, 255}, {255, 128, 0, 128}, {17, 250, 99, 3}, {90, 90, 90, 0}};
    struct Tint {
        Color3B colour;
        uint8_t opacity;
    };
    // The first entry must remain white at full opacity, because the fill case below picks it by
    // position as the untinted one.
    const Tint tints[] = {{Color3B::WHITE, 255}, {Color3B(255, 200, 120), 255}, {Color3B::WHITE, 77}};
    // Ways onto the pixels: a whole-pixel copy, a stretched (and mirrored) quad read by columns,
    // and a turned quad read pixel by pixel; then each again over whole rows of the target, which
    // are blended in blocks of pixels, and a colour fill of the texel over whole rows (a layer:
    // the premultiplied pair, untinted).
    struct Geometry {
        const char* what;
        int textureWidth;
        float scaleX, scaleY, rotation;
        bool fill;
    };
    // Whatever its scale or turn, each shape is centred on (2, 2) and ends up 2 pixels high,
    // covering y 1..3. Pixel (1, 1) is thus always covered and the top row never is, which the two
    // pixel checks in the loop depend on. The fill has no texture, so its width of 0 is not used.
    const Geometry geometries[] = {
        {"copy", 2, 1, 1, 0, false},         {"mirrored stretch", 2, -2, 1, 0, false},
        {"turned", 2, 1, 1, 90, false},      {"row copy", 4, 1, 1, 0, false},
        {"row stretch", 2, -4, 1, 0, false}, {"turned row", 2, 1, 4, 90, false},
        {"row fill", 0, 1, 1, 0, true}};
    int worst = 0;
    for (const BlendFunc& pair : pairs)
        for (const Color4B& dst : destinations)
            for (const Color4B& texel : texels)
                for (const Tint& tint : tints)
                    for (const Geometry& g : geometries) {
                        // This compares addresses, so the loop has to take `tint` by reference; a
                        // copy would never match and the fill would silently not be tested.
                        const bool plain = pair == BlendFunc::ALPHA_PREMULTIPLIED && &tint == &tints[0];
                        if (g.fill && !plain) continue;
                        // A new scene for each combination, 3184 in all, which is why the target
                        // is only 4 x 4.
                        Node* root = Node::create();
                        root->addChild(LayerColor::create(dst, 4, 4));
                        if (g.fill) {
                            LayerColor* layer = LayerColor::create(texel, 4, 2);
                            // The layer is placed by its bottom-left corner, so it covers y 1..3
                            // like the sprites.
                            layer->setPosition(0, 1);
                            root->addChild(layer);
                        } else {
                            Sprite* s =
                                Sprite::createWithTexture(rendertest::solidTexture(texel, g.textureWidth, 2));
                            s->setPosition(2, 2);
                            s->setScaleX(g.scaleX);
                            s->setScaleY(g.scaleY);
                            s->setRotation(g.rotation);
                            s->setBlendFunc(pair);
                            s->setColor(tint.colour);
                            s->setOpacity(tint.opacity);
                            root->addChild(s);
                        }
                        const auto out = render(root, 4, 4);
                        // A fill is white texels in the texel's colour at its alpha.
                        const Color4B expected =
                            g.fill ? floatReference(dst, Color4B(255, 255, 255, 255),
                                                    Color3B(texel.r, texel.g, texel.b), texel.a, pair)
                                   : floatReference(dst, texel, tint.colour, tint.opacity, pair);
                        const Color4B got = at(out, 4, 1, 1);
                        const int gap = channelGap(got, expected);
                        worst = std::max(worst, gap);
                        EXPECT_LE(gap, 1)
                            << pair.src << "/" << pair.dst << " " << g.what << " dst " << int(dst.a)
                            << " texel " << int(texel.a) << " opacity " << int(tint.opacity);
                        // A clear layer reads back as all zeros, because its colour is lost once
                        // multiplied by an alpha of 0.
                        EXPECT_EQ(at(out, 4, 0, 0), (dst.a ? dst : Color4B(0, 0, 0, 0)))
                            << "pixels the quad does not cover keep the layer";
                    }
    // Stored in the test report only; it has no part in passing or failing.
    RecordProperty("worst_gap", worst);
}

TEST(RasterTest, ThePictureIsTheSameOnAnyNumberOfThreads) {
    bwtest::Harness h;
    // A frame large enough to be shared among threads: overlapping turned, stretched, tinted and
    // additive pictures over a translucent layer, a label and a particle-like fill.
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(40, 80, 120, 180), 640, 480));
    std::vector<uint8_t> pic = rendertest::distinctPicture(6, 5);
    // Positions, sizes and turns come from the index, so the scene is the same in each run. The
    // pictures are 60 to 96 units wide and overlap, which makes drawing order matter. The effects
    // repeat every 3, 4 and 5 sprites and so also meet: sprite 57 is additive, tinted and
    // translucent at once.
    for (int i = 0; i < 60; ++i) {
        Sprite* s = Sprite::createWithTexture(rendertest::textureOf(pic, 6, 5));
        s->setPosition(static_cast<float>((i * 97) % 640), static_cast<float>((i * 61) % 480));
        s->setScale(10.0f + static_cast<float>(i % 7));
        s->setRotation(static_cast<float>(i * 23 % 360));
        if (i % 3 == 0) s->setBlendFunc(BlendFunc::ADDITIVE);
        if (i % 4 == 1) s->setColor(Color3B(200, 255, 90));
        if (i % 5 == 2) s->setOpacity(140);
        root->addChild(s);
    }
    // The thread count is a setting outside this test, so it is kept here and put back before the
    // comparisons.
    const int before = getRenderThreads();
    std::vector<std::vector<uint8_t>> pictures;
    // One thread comes first because its picture is the reference for the others. All four are
    // rendered from the same tree and have to match byte for byte.
    for (int threads : {1, 2, 3, 8}) {
        setRenderThreads(threads);
        pictures.push_back(render(root, 640, 480));
    }
    setRenderThreads(before);
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_EQ(pictures[i], pictures[0]) << "picture " << i;
}

TEST(RasterTest, FarOffAndNonFinitePlacesDrawNothingOffThePicture) {
    bwtest::Harness h;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Color4B red{255, 0, 0, 255};
    Node* root = Node::create();
    // The marker is the only thing expected to show, at x 1 and y 1..2, which is row 2 from the
    // top. It is added first, so anything wrongly drawn at its place would cover it.
    Sprite* marker = rendertest::spriteAt(rendertest::solidTexture(red), 1, 1);
    root->addChild(marker);
    struct Place {
        float x, y, scale, rotation;
    };
    // Each entry is either far outside the 4 x 4 target or has a NaN or infinity in its position,
    // scale or turn. The last one also overflows: 3 texels times 3e38 is beyond the largest float.
    // The finite scales are too small to reach back to the target, as 3 * 1e20 is tiny beside
    // 1e28.
    const Place places[] = {{1e28f, 1e28f, 1, 0},   {-1e28f, 2, 1, 0},       {2, 1e28f, 1, 30},
                            {nan, 2, 1, 0},         {2, nan, 1, 45},         {2, 2, nan, 0},
                            {2, 2, 1, nan},         {inf, -inf, 1, 0},       {1e28f, 2, 1e20f, 10},
                            {2, -1e28f, 1e-30f, 0}, {3e38f, 3e38f, 3e38f, 0}};
    for (const Place& p : places) {
        // At 3 x 3 in green, a sprite whose bad scale or turn was simply ignored would visibly
        // cover part of the target from (2, 2).
        Sprite* s = rendertest::spriteAt(rendertest::solidTexture(Color4B(0, 255, 0, 255), 3, 3), p.x, p.y);
        s->setScale(p.scale);
        s->setRotation(p.rotation);
        root->addChild(s);
    }
    // A particle system whose particle sits at 1e28, and one at NaN.
    ValueMap m{{"maxParticles", Value(1)},        {"particleLifespan", Value(100.0)},
               {"duration", Value(-1.0)},         {"speed", Value(0.0)},
               {"startParticleSize", Value(4.0)}, {"finishParticleSize", Value(4.0)},
               {"startColorAlpha", Value(1.0)},   {"finishColorAlpha", Value(1.0)},
               {"startColorGreen", Value(1.0)},   {"finishColorGreen", Value(1.0)}};
    ASSERT_TRUE(writeValueMapToFile(m, h.writableDir() + "far.plist"));
    for (float x : {1e28f, -1e28f, nan}) {
        ParticleSystem* ps = ParticleSystem::create(h.writableDir() + "far.plist");
        // The raised rate makes the one update below emit the particle, with the emitter already
        // at its extreme place.
        ps->setEmissionRate(1000);
        ps->setPosition(x, 2);
        ps->update(1.0f / 60);
        root->addChild(ps);
    }
    const auto out = render(root, 4, 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(out, 4, x, row), x == 1 && row == 2 ? red : Color4B(0, 0, 0, 0)) << x << "," << row;
}

}  // namespace
