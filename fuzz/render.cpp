// The renderer over a small node tree whose every number is fuzzed: positions, anchors, sizes,
// scales, rotations, opacities, colours, z orders and blend pairs of sprites, colour layers,
// progress timers, particle systems and a skeleton, nested a few levels deep, drawn at a small
// size. Finite values from far off (1e28) and non-finite ones (NaN, infinities) are both drawn:
// the renderer clips, skips or draws them, and never faults.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/plist.h"
#include "engine/progress_timer.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "fuzz_support.h"

namespace {

// Set once in LLVMFuzzerInitialize and shared by the sprites, progress timers and bursts of all
// inputs.
bw::Texture2D* g_picture = nullptr;
std::shared_ptr<const bw::SkeletonData> g_skeleton;

/// Mostly a value in the range a game uses; now and then any bit pattern (NaN, infinities, 1e28).
float number(FuzzedDataProvider& in, float lo, float hi) {
    // Half of the draws (2 and 3) stay within lo to hi, a quarter are finite floats of any size
    // and a quarter are raw bits. Once the input is used up the provider returns the lowest value
    // of a range, so the choice is 0, the bits are 0 and the result is 0.0f.
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: {
            uint32_t bits = in.ConsumeIntegral<uint32_t>();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        case 1:
            return in.ConsumeFloatingPoint<float>();
        default:
            return in.ConsumeFloatingPointInRange<float>(lo, hi);
    }
}

unsigned blendFactor(FuzzedDataProvider& in) {
    static const unsigned known[] = {bw::BlendFunc::ZERO,      bw::BlendFunc::ONE,
                                     bw::BlendFunc::SRC_COLOR, bw::BlendFunc::ONE_MINUS_SRC_COLOR,
                                     bw::BlendFunc::SRC_ALPHA, bw::BlendFunc::ONE_MINUS_SRC_ALPHA,
                                     bw::BlendFunc::DST_ALPHA, bw::BlendFunc::ONE_MINUS_DST_ALPHA,
                                     bw::BlendFunc::DST_COLOR, bw::BlendFunc::ONE_MINUS_DST_COLOR};
    // One draw in eight is an arbitrary number, which need not be a blend factor at all.
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return in.ConsumeIntegral<unsigned>();
    // The range includes both ends, hence the -1: ten entries give indices 0 to 9.
    return known[in.ConsumeIntegralInRange<size_t>(0, sizeof known / sizeof known[0] - 1)];
}

/// What every node carries: place, shape, visibility, colour and order.
void common(FuzzedDataProvider& in, bw::Node* n) {
    n->setPosition(number(in, -100, 100), number(in, -100, 100));
    n->setAnchorPoint(bw::Vec2(number(in, -1, 2), number(in, -1, 2)));
    n->setScaleX(number(in, -4, 4));
    n->setScaleY(number(in, -4, 4));
    n->setRotation(number(in, -720, 720));
    n->setOpacity(in.ConsumeIntegral<uint8_t>());
    n->setColor(bw::Color3B(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>(),
                            in.ConsumeIntegral<uint8_t>()));
    // Hidden one time in eight, so that most trees have something to draw.
    n->setVisible(in.ConsumeIntegralInRange<int>(0, 7) != 0);
    n->setLocalZOrder(in.ConsumeIntegralInRange<int>(-3, 3));
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) n->setGlobalZOrder(number(in, -5, 5));
}

// Makes one of six kinds of node with the settings peculiar to that kind; grow then applies common
// to it. The result isn't retained here, so it must be attached to a parent before the autorelease
// pool is drained.
bw::Node* makeNode(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: {
            auto* s = bw::Sprite::createWithTexture(g_picture);
            s->setFlippedX(in.ConsumeBool());
            s->setFlippedY(in.ConsumeBool());
            s->setBlendFunc({blendFactor(in), blendFactor(in)});
            // The picture is only 4 x 4, so these ranges also give rectangles that hang over its
            // edges: an x of -2 or a width of 8 lies partly outside.
            if (in.ConsumeBool())
                s->setTextureRect(
                    bw::Rect(number(in, -2, 6), number(in, -2, 6), number(in, 0, 8), number(in, 0, 8)));
            return s;
        }
        case 1: {
            auto* l = bw::LayerColor::create(
                bw::Color4B(in.ConsumeIntegral<uint8_t>(), 0, 255, in.ConsumeIntegral<uint8_t>()),
                number(in, 0, 40), number(in, 0, 40));
            return l;
        }
        case 2: {
            auto* p = bw::ProgressTimer::create(bw::Sprite::createWithTexture(g_picture));
            p->setType(in.ConsumeBool() ? bw::ProgressTimer::Type::RADIAL : bw::ProgressTimer::Type::BAR);
            // The range reaches past 0 and 100 on purpose, to draw percentages below empty and
            // above full.
            p->setPercentage(number(in, -10, 110));
            p->setMidpoint(bw::Vec2(number(in, -1, 2), number(in, -1, 2)));
            p->setBarChangeRate(bw::Vec2(number(in, 0, 1), number(in, 0, 1)));
            p->setReverseDirection(in.ConsumeBool());
            return p;
        }
        case 3: {
            // The particle count is drawn as a small integer and not with number(), which keeps
            // the cost of a burst bounded while its other properties may take extreme values.
            bw::ValueMap d{{"maxParticles", bw::Value(in.ConsumeIntegralInRange<int>(1, 30))},
                           {"particleLifespan", bw::Value(number(in, 0.01f, 2))},
                           {"speed", bw::Value(number(in, 0, 200))},
                           {"angleVariance", bw::Value(180.0)},
                           {"startParticleSize", bw::Value(number(in, 0, 20))},
                           {"finishParticleSize", bw::Value(number(in, 0, 20))},
                           {"sourcePositionVariancex", bw::Value(number(in, 0, 30))},
                           {"startColorAlpha", bw::Value(1.0)},
                           {"startColorRed", bw::Value(1.0)},
                           {"emitterType", bw::Value(in.ConsumeIntegralInRange<int>(0, 1))},
                           {"maxRadius", bw::Value(number(in, 0, 50))},
                           {"rotatePerSecond", bw::Value(number(in, -360, 360))},
                           {"blendFuncSource", bw::Value(static_cast<int>(blendFactor(in)))},
                           {"blendFuncDestination", bw::Value(static_cast<int>(blendFactor(in)))}};
            // Through the reader, as the game makes its bursts.
            const std::string file = fuzzsupport::scratchDir() + "burst.plist";
            // Each burst overwrites the same file, so it must be written before the create call
            // that reads it. That call finds it by bare name through the search path set in
            // LLVMFuzzerInitialize.
            fuzzsupport::check(bw::writeValueMapToFile(d, file), "burst.plist written");
            auto* ps = bw::ParticleSystem::create("burst.plist");
            // The description names no texture, so the shared picture is given here.
            ps->setTexture(g_picture);
            // Advances 0.3 seconds in all, so the burst has had time to emit before it is drawn.
            for (int i = 0; i < 3; ++i) ps->update(0.1f);
            return ps;
        }
        case 4: {
            auto* sk = bw::SkeletonAnimation::createWithData(g_skeleton, "box.json");
            // The bone name must match the one in the skeleton text of LLVMFuzzerInitialize;
            // otherwise the pose is left unfuzzed.
            if (bw::Bone* bone = sk->findBone("arm")) {
                bone->rotation = number(in, -360, 360);
                bone->scaleX = number(in, -3, 3);
                bone->scaleY = number(in, -3, 3);
                bone->x = number(in, -50, 50);
                bone->y = number(in, -50, 50);
            }
            // Comes after the bone fields are set and lets no time pass.
            sk->update(0);
            return sk;
        }
        default:
            return bw::Node::create();
    }
}

// Builds the tree depth first. Calls run from depth 0 to 3, so nodes lie at most four levels below
// the root. Six children at the top and three below could make 6 + 18 + 54 + 162 = 240 nodes;
// budget, shared by reference across the recursion, stops that at its starting value. An early
// branch can use it up and leave later siblings out.
void grow(FuzzedDataProvider& in, bw::Node* parent, int depth, int& budget) {
    int children = in.ConsumeIntegralInRange<int>(0, depth == 0 ? 6 : 3);
    // Without the check for remaining bytes, a short input would go on adding nodes made of the
    // provider's fallback values.
    for (int i = 0; i < children && budget > 0 && in.remaining_bytes() > 0; ++i) {
        --budget;
        bw::Node* n = makeNode(in);
        common(in, n);
        parent->addChild(n);
        if (depth < 3) grow(in, n, depth + 1, budget);
    }
}

}  // namespace

// libFuzzer calls this once before the first input. The folder paths, picture and skeleton set
// here are what makeNode relies on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    bw::FileUtils::instance().setSearchPaths({fuzzsupport::scratchDir()});
    bw::FileUtils::instance().setWritablePath(fuzzsupport::scratchDir());
    // A 4 x 4 picture with every texel different, so a wrong texel shows.
    std::vector<uint8_t> px(4 * 4 * 4);
    // 37 is odd, so the 64 products stay distinct after wrapping to a byte: index 7 gives 259,
    // stored as 3. Alpha varies from texel to texel too.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37);
    bw::Image img;
    fuzzsupport::check(img.initWithRawData(4, 4, px.data()), "the picture");
    g_picture = bw::TextureCache::getInstance().addImage(&img, "fuzz-picture");
    // Our own reference keeps the texture alive between inputs, whatever the nodes and the pool
    // let go of.
    g_picture->retain();
    // Two bones, each with a box: a skeleton's slots are drawn as quads of the atlas region.
    g_skeleton = bw::SkeletonData::loadFromStrings(
        R"({"bones":[{"name":"root"},{"name":"arm","parent":"root","length":20}],)"
        R"("slots":[{"name":"a","bone":"root","attachment":"box"},{"name":"b","bone":"arm","attachment":"box"}],)"
        R"("skins":[{"name":"default","attachments":{"a":{"box":{"width":10,"height":20}},)"
        R"("b":{"box":{"width":6,"height":6,"rotation":30}}}}]})",
        "page.png\nsize: 4,4\nbox\n  xy: 0, 0\n  size: 4, 4\n");
    return 0;
}

// Turns the input into a picture size and a tree, renders the tree once and checks the buffer,
// then frees what the input made so that memory doesn't grow over a long run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int w = in.ConsumeIntegralInRange<int>(1, 48);
    const int h = in.ConsumeIntegralInRange<int>(1, 48);
    {
        bw::Node* root = bw::Node::create();
        // Holds the root until the matching release, independently of the autorelease pool.
        root->retain();
        // The root is fuzzed like its descendants, so its transform, opacity or visibility can
        // affect the whole tree.
        common(in, root);
        int budget = 24;
        grow(in, root, 0, budget);
        std::vector<uint8_t> rgba;
        // Rendering must report success even for a hidden root or one with NaN in its transform.
        fuzzsupport::check(bw::renderNode(root, w, h, rgba), "renders");
        fuzzsupport::check(rgba.size() == static_cast<size_t>(w) * h * 4, "four bytes per pixel");
        root->release();
    }
    // Follows the release of the root, so that the pool's references are the last ones to go.
    bw::AutoreleasePool::instance().drain();
    fuzzsupport::clearTrace();
    return 0;
}
