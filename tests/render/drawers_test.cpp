// Built-in drawing of particle systems, progress timers and skeletons, checked on tiny targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/plist.h"
#include "engine/progress_timer.h"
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

const Color4B kClear{0, 0, 0, 0};

// ---- particles ----

// One particle that never moves nor changes and lives far longer than the test, emitted at `where`:
// the emission rate is raised after loading so that the first frame emits it.
ParticleSystem* oneParticle(const std::string& dir, const Vec2& where, float size, float spin) {
    // Start and finish values are equal in pairs (size, rotation, colour), so whatever the
    // particle interpolates over its life stays constant. With speed 0 and a lifespan of 100 s,
    // the single 1/60 s step below cannot visibly change it.
    ValueMap m{
        {"maxParticles", Value(1)},         {"particleLifespan", Value(100.0)},
        {"duration", Value(-1.0)},          {"speed", Value(0.0)},
        {"startParticleSize", Value(size)}, {"finishParticleSize", Value(size)},
        {"rotationStart", Value(spin)},     {"rotationEnd", Value(spin)},
        {"startColorRed", Value(1.0)},      {"startColorGreen", Value(0.5)},
        {"startColorBlue", Value(0.25)},    {"startColorAlpha", Value(1.0)},
        {"finishColorRed", Value(1.0)},     {"finishColorGreen", Value(0.5)},
        {"finishColorBlue", Value(0.25)},   {"finishColorAlpha", Value(1.0)},
        {"blendFuncSource", Value(1)},      {"blendFuncDestination", Value(771)},
    };
    // Each call writes the same file name, so a second call in one test replaces the first call's
    // settings. Failures here are EXPECT, not ASSERT, because gtest's fatal checks work only in
    // functions returning void.
    EXPECT_TRUE(writeValueMapToFile(m, dir + "one.plist"));
    ParticleSystem* ps = ParticleSystem::create(dir + "one.plist");
    // At 1000 a second, a step of 1/60 s is long enough for about 16 emissions, and maxParticles
    // of 1 holds the count at the one particle checked below.
    ps->setEmissionRate(1000);
    // Placed before the update that emits, so the emitter already stands at `where` when the
    // particle is born.
    ps->setPosition(where);
    ps->update(1.0f / 60);
    EXPECT_EQ(ps->getParticleCount(), 1u);
    return ps;
}

TEST(DrawersTest, AParticleLandsAtItsPlaceInItsColourAndTurnsClockwise) {
    bwtest::Harness h;
    // No texture: a 2 x 2 square of the particle's colour centred on the emitter, faded by opacity.
    ParticleSystem* plain = oneParticle(h.writableDir(), Vec2(2, 2), 2, 0);
    plain->setOpacity(128);
    auto out = render(plain, 4, 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 4; ++x) {
            // A square of side 2 centred on (2, 2) spans 1 to 3 on both axes, which is pixels 1
            // and 2. It is symmetric in a target 4 high, so the same bounds serve for rows counted
            // from the top.
            bool inside = x >= 1 && x <= 2 && row >= 1 && row <= 2;
            // Colour is read back unmultiplied: 1, 0.5 and 0.25 give 255, 128 and 64 after
            // rounding, and the opacity shows up in alpha alone.
            EXPECT_EQ(at(out, 4, x, row), inside ? Color4B(255, 128, 64, 128) : kClear) << x << "," << row;
        }

    // A 2 x 2 picture, turned 90 degrees clockwise: its top-left texel lands top right, and the
    // colour multiplies it. Additive over a grey floor.
    const std::vector<uint8_t> pic = {200, 200, 200, 255, 100, 100, 100, 255,   // top row
                                      40,  40,  40,  255, 0,   0,   0,   255};  // bottom row
    // Size 2 centred on (1, 1) fills the 2 x 2 target exactly, so each texel lands on one whole
    // pixel.
    ParticleSystem* turned = oneParticle(h.writableDir(), Vec2(1, 1), 2, 90);
    turned->setTexture(rendertest::textureOf(pic, 2, 2));
    turned->setBlendFunc({BlendFunc::ONE, BlendFunc::ONE});
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(10, 10, 10, 255), 2, 2));
    root->addChild(turned);
    out = render(root, 2, 2);
    // Expected pixel for a grey texel of value v: the floor's 10 plus v times the particle's
    // colour 1, 0.5, 0.25. For v = 200 that is (210, 110, 60). Alpha adds 255 to 255 and
    // saturates, so it stays 255.
    auto lit = [](int v) {
        return Color4B(static_cast<uint8_t>(10 + v), static_cast<uint8_t>(10 + std::lround(v * 0.5)),
                       static_cast<uint8_t>(10 + std::lround(v * 0.25)), 255);
    };
    EXPECT_EQ(at(out, 2, 1, 0), lit(200)) << "top-left texel, turned to the top right";
    EXPECT_EQ(at(out, 2, 1, 1), lit(100)) << "top-right texel, turned to the bottom right";
    EXPECT_EQ(at(out, 2, 0, 1), lit(0)) << "bottom-right texel, turned to the bottom left";
    EXPECT_EQ(at(out, 2, 0, 0), lit(40)) << "bottom-left texel, turned to the top left";
}

// ---- progress timers ----

TEST(DrawersTest, ProgressTimersShowOnlyTheirVisiblePart) {
    bwtest::Harness h;
    const int S = 4;
    auto pic = rendertest::distinctPicture(S, S);
    // One timer setup with a predicate telling which pixels must show. The settings count y
    // upwards while the predicate counts rows downwards, so a midpoint at y 0 is the bottom edge
    // and half a bar from there is rows 2 and 3.
    struct Case {
        const char* what;
        ProgressTimer::Type type;
        float percent;
        // Both are fractions of the picture. A bar grows away from the midpoint along the axis
        // whose rate is 1 and keeps its full extent along the axis whose rate is 0.
        Vec2 midpoint, rate;
        bool (*shown)(int x, int row);  // row 0 at the top
    } cases[] = {
        {"bar 50 from the left",
         ProgressTimer::Type::BAR,
         50,
         {0, 0.5f},
         {1, 0},
         [](int x, int) { return x < 2; }},
        {"bar 50 from the bottom",
         ProgressTimer::Type::BAR,
         50,
         {0.5f, 0},
         {0, 1},
         [](int, int row) { return row >= 2; }},
        {"radial 25",
         ProgressTimer::Type::RADIAL,
         25,
         {0.5f, 0.5f},
         {1, 1},
         [](int x, int row) { return x >= 2 && row < 2; }},
        {"radial 75",
         ProgressTimer::Type::RADIAL,
         75,
         {0.5f, 0.5f},
         {1, 1},
         [](int x, int row) { return !(x < 2 && row < 2); }},
        {"radial 0", ProgressTimer::Type::RADIAL, 0, {0.5f, 0.5f}, {1, 1}, [](int, int) { return false; }},
    };
    // The percentages are picked so that each edge of the visible part falls between pixels of the
    // 4 x 4 picture: half is 2 columns or rows, and a quarter turn is one 2 x 2 quadrant. No pixel
    // is then partly covered, and exact equality can be asked for. The radial sweep starts at the
    // top and runs clockwise, so 25 shows the top right quadrant and 75 leaves out only the top
    // left.
    for (const auto& c : cases) {
        ProgressTimer* timer =
            ProgressTimer::create(Sprite::createWithTexture(rendertest::textureOf(pic, S, S)));
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        // The sprite's centre goes to (2, 2), so the picture covers the target exactly and picture
        // and target share coordinates.
        timer->setPosition(S / 2.0f, S / 2.0f);
        auto out = render(timer, S, S);
        for (int row = 0; row < S; ++row)
            for (int x = 0; x < S; ++x)
                EXPECT_EQ(at(out, S, x, row), c.shown(x, row) ? at(pic, S, x, row) : kClear)
                    << c.what << " at " << x << "," << row;
    }
}

// ---- skeletons ----

// An opaque 4 x 4 page whose pixels all differ.
std::vector<uint8_t> pagePicture() {
    auto px = rendertest::distinctPicture(4, 4);
    // Alpha is the fourth byte of each pixel. The pixels still differ with it levelled, since red
    // grows by 40 per column and green by 50 per row.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

// Region "a": the top-left 2 x 2 of the page. Region "r": 2 x 1, stored turned on the page's third
// column (rows 0 and 1).
const char* kAtlas = R"(%s
size: 4,4
format: RGBA8888
filter: Nearest,Nearest
repeat: none
a
  rotate: false
  xy: 0, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
r
  rotate: true
  xy: 2, 0
  size: 2, 1
  orig: 2, 1
  offset: 0, 0
  index: -1
)";

// One bone at (3, 2) and one slot on it showing `attachment` (w x h, centred on the bone).
std::string skeletonJson(const std::string& attachment, int w, int h, const std::string& color,
                         const std::string& blend) {
    // The attachment name goes in twice, in the slot and in the skin, and both must agree for the
    // slot to show it. The same name selects the atlas region, so a name the atlas lacks, such as
    // "zz", gives the missing region case. Arguments are pasted in unescaped and must hold no
    // quotes or backslashes.
    return R"({"skeleton": {"width": 4, "height": 4},
"bones": [{"name": "root", "x": 3, "y": 2}],
"slots": [{"name": "s", "bone": "root", "attachment": ")" +
           attachment + R"(", "color": ")" + color + R"(", "blend": ")" + blend + R"("}],
"skins": [{"name": "default", "attachments": {"s": {")" +
           attachment + R"(": {"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) +
           "}}}}]}";
}

// Gives each test its own harness and a folder already holding the page picture. load() then adds
// an atlas and a skeleton file, overwriting those of an earlier load, so a test can load several
// variants in turn.
struct SkeletonDrawTest : ::testing::Test {
    bwtest::Harness h;
    std::string dir;

    void SetUp() override {
        // The skeleton lives in a subfolder: its page is found next to the atlas, not on the path.
        dir = h.writableDir() + "skel/";
        std::error_code ec;
        // create_directories returns true only when it made a folder, so this also demands that
        // the folder did not exist before the test.
        ASSERT_TRUE(std::filesystem::create_directories(dir, ec)) << ec.message();
        auto page = pagePicture();
        Image img;
        ASSERT_TRUE(img.initWithRawData(4, 4, page.data()));
        ASSERT_TRUE(img.saveToFile(dir + "page.png", true));
    }

    SkeletonAnimation* load(const std::string& json, const std::string& pageName = "page.png") {
        // kAtlas is the format string and its one %s takes the page name. Output beyond 1023
        // characters would be cut, so a much longer atlas needs a larger buffer.
        char atlas[1024];
        std::snprintf(atlas, sizeof atlas, kAtlas, pageName.c_str());
        EXPECT_TRUE(FileUtils::writeFileAtomically(dir + "s.atlas", std::string(atlas)));
        EXPECT_TRUE(FileUtils::writeFileAtomically(dir + "s.json", json));
        return SkeletonAnimation::createWithJsonFile(dir + "s.json", dir + "s.atlas");
    }
};

TEST_F(SkeletonDrawTest, RegionPixelsLandAtTheBoneUnderTheNodeTransform) {
    const auto page = pagePicture();
    SkeletonAnimation* sk = load(skeletonJson("a", 2, 2, "ffffffff", "normal"));
    sk->setPosition(1, 0);
    // Bone (3, 2) + node (1, 0): the 2 x 2 region covers pixels x 3..4, y 1..2 (rows 1..2 from the top).
    auto out = render(sk, 6, 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 3 && x <= 4 && row >= 1 && row <= 2;
            EXPECT_EQ(at(out, 6, x, row), inside ? at(page, 4, x - 3, row - 1) : kClear) << x << "," << row;
        }

    // A turned region is turned back: its left texel is the lower one on the page.
    sk = load(skeletonJson("r", 2, 1, "ffffffff", "normal"));
    out = render(sk, 6, 4);
    // Corners (2, 1.5)-(4, 2.5): pixels x 2..3 of y 2 (row 1 from the top).
    EXPECT_EQ(at(out, 6, 2, 1), at(page, 4, 2, 1));
    // The region occupies column 2 of the page, rows 0 and 1. Turned back, row 1 becomes its left
    // pixel and row 0 its right one.
    EXPECT_EQ(at(out, 6, 3, 1), at(page, 4, 2, 0));
    EXPECT_EQ(at(out, 6, 1, 1), kClear);
    EXPECT_EQ(at(out, 6, 4, 1), kClear);
    EXPECT_EQ(at(out, 6, 2, 0), kClear);
    // The top edge at y 2.5 and the bottom edge at y 1.5 both run through pixel centres, of rows 1
    // and 2. The expected result gives the row on the top edge to the region and leaves the row on
    // the bottom edge clear, so a quad 1 high fills one row, not two or none.
    EXPECT_EQ(at(out, 6, 2, 2), kClear);
}

TEST_F(SkeletonDrawTest, SlotColourAndBlendApplyOverWhatIsBelow) {
    const auto page = pagePicture();
    const int below = 60;
    struct Case {
        const char* what;
        const char* color;  // slot colour, rrggbbaa
        const char* blend;
        double red, alpha;  // the slot colour's red and alpha
        bool additive;
    } cases[] = {
        {"half alpha blends half", "ffffff80", "normal", 1, 128 / 255.0, false},
        {"red multiplies", "80ffffff", "normal", 128 / 255.0, 1, false},
        {"additive adds", "ffffffff", "additive", 1, 1, true},
    };
    for (const auto& c : cases) {
        Node* root = Node::create();
        root->addChild(LayerColor::create(Color4B(below, below, below, 255), 6, 4));
        root->addChild(load(skeletonJson("a", 2, 2, c.color, c.blend)));
        auto out = render(root, 6, 4);
        // Colour expected over the opaque floor of 60. With alpha 128/255, a texel of 10 gives 10
        // * 0.502 + 60 * 0.498, about 35; additive gives 10 + 60 = 70. The checks allow a
        // difference of 1 for rounding to bytes.
        auto want = [&](int texel, double mul) {
            double src = texel * mul * c.alpha;
            return c.additive ? std::min(255.0, src + below) : src + below * (1 - c.alpha);
        };
        for (int row = 1; row <= 2; ++row)
            for (int x = 2; x <= 3; ++x) {
                // The node stays at the origin, so the region is centred on the bone at (3, 2) and
                // covers x 2..3, rows 1..2.
                Color4B got = at(out, 6, x, row), texel = at(page, 4, x - 2, row - 1);
                EXPECT_NEAR(got.r, want(texel.r, c.red), 1) << c.what << " at " << x << "," << row;
                EXPECT_NEAR(got.g, want(texel.g, 1), 1) << c.what << " at " << x << "," << row;
                EXPECT_NEAR(got.b, want(texel.b, 1), 1) << c.what << " at " << x << "," << row;
                EXPECT_EQ(got.a, 255) << c.what;
            }
        EXPECT_EQ(at(out, 6, 0, 0), Color4B(below, below, below, 255)) << c.what;
    }
}

TEST_F(SkeletonDrawTest, AMissingPageOrRegionDrawsTheCheckerAndLogsOnce) {
    // `missing` is the name the log line must carry: the full path for a page, the bare region
    // name for a region. The two differ, so each case counts its own line although both share one
    // harness.
    struct Case {
        const char* what;
        std::string json, pageName, missing;
    } cases[] = {
        {"missing page", skeletonJson("a", 2, 2, "ffffffff", "normal"), "nothere.png", dir + "nothere.png"},
        {"missing region", skeletonJson("zz", 2, 2, "ffffffff", "normal"), "page.png", "zz"},
    };
    for (const auto& c : cases) {
        SkeletonAnimation* sk = load(c.json, c.pageName);
        // This first frame is thrown away. It is there so that a message logged on each frame
        // would be counted twice below.
        render(sk, 6, 4);
        auto out = render(sk, 6, 4);
        for (int row = 1; row <= 2; ++row)
            for (int x = 2; x <= 3; ++x) {
                Color4B got = at(out, 6, x, row);
                // Either checker colour is accepted, which leaves the size and phase of the
                // squares open.
                EXPECT_TRUE(got == Color4B(255, 0, 255, 255) || got == Color4B(64, 64, 64, 255))
                    << c.what << " at " << x << "," << row;
            }
        EXPECT_EQ(at(out, 6, 1, 1), kClear) << c.what;
        EXPECT_EQ(h.trace().count("log", {{"text", "missing image: " + c.missing}}), 1u)
            << c.what << ": one line, not one a frame";
    }
}

}  // namespace
