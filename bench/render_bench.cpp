// How long the renderer takes for a busy scene, against copying the same picture with memcpy.
//
// The scene: 200 sprites of 64 x 64 pixels (four textures with translucent edges) at seeded random
// positions, rotations and scales, drawn at 1024 x 768. The counters give the render time, the time
// of a memcpy of 1024 x 768 x 4 bytes, and their ratio.
//
// The game: launched through its entry hook and stepped past the splash to the main screen, whose
// running scene is then rendered at 1024 x 768, with the same counters.
//
// A chore-like scene with full-size art, every picture made here: an opaque 1280 x 960 background
// at scale 0.8 under a colour layer at 0.8 opacity, forty translucent 200 x 200 sprites (a quarter
// turned, some tinted, some with the multiply and additive factor pairs), six particle systems of
// fifty particles, a bar and a radial progress timer, two labels and one skeleton of ten regions.
//
// The *_OneThread variants draw with the renderer on one thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AppEntry.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/plist.h"
#include "engine/progress_timer.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "host/player.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 200;
constexpr int kSide = 64;

bw::Texture2D* makeTexture(int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4 + seed * 50);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>(128 + seed * 30);
            bool edge = x < 4 || y < 4 || x >= kSide - 4 || y >= kSide - 4;
            p[3] = edge ? 96 : 255;
        }
    auto* t = new bw::Texture2D();
    t->initWithData(px.data(), px.size(), bw::Texture2D::PixelFormat::RGBA8888, kSide, kSide,
                    bw::Size(kSide, kSide));
    return t;
}

bw::Node* makeScene() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), angle(0, 360), scale(0.5f, 1.5f);
    bw::Texture2D* textures[4];
    for (int i = 0; i < 4; ++i) textures[i] = makeTexture(i);
    bw::Node* root = bw::Node::create();
    root->retain();
    for (int i = 0; i < kSprites; ++i) {
        bw::Sprite* s = bw::Sprite::createWithTexture(textures[i % 4]);
        s->setPosition(x(rng), y(rng));
        s->setRotation(angle(rng));
        s->setScale(scale(rng));
        if (i % 7 == 0) s->setBlendFunc(bw::BlendFunc::ADDITIVE);
        root->addChild(s);
    }
    for (auto* t : textures) t->release();
    bw::AutoreleasePool::instance().drain();
    return root;
}

// Times `render` and, in the same iterations, a memcpy of a 1024 x 768 RGBA picture (the bandwidth
// limit); reports both and their ratio.
void timeAgainstMemcpy(benchmark::State& state, const std::function<void()>& render) {
    std::vector<uint8_t> src(static_cast<size_t>(kWidth) * kHeight * 4, 7), dst(src.size());
    double renderSeconds = 0, copySeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        render();
        auto t1 = Clock::now();
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        renderSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["render_ms"] = renderSeconds / n * 1e3;
    state.counters["memcpy_ms"] = copySeconds / n * 1e3;
    state.counters["render_over_memcpy"] = copySeconds > 0 ? renderSeconds / copySeconds : 0;
}

// The renderer's threads for one benchmark: the default, or one alone for the *_OneThread runs.
struct RenderThreads {
    explicit RenderThreads(int n) { bw::setRenderThreads(n); }
    ~RenderThreads() { bw::setRenderThreads(0); }
};

void renderSprites(benchmark::State& state, int threads) {
    RenderThreads use(threads);
    bw::Node* root = makeScene();
    std::vector<uint8_t> out;
    timeAgainstMemcpy(state, [&] { bw::renderNode(root, kWidth, kHeight, out); });
    root->release();
}

// The class name of the running scene's first layer ("" when there is none).
std::string runningLayer() {
    bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    return scene->getChildren().front()->getClassName();
}

void renderMainScreen(benchmark::State& state, int threads) {
    RenderThreads use(threads);
    // The game's store and pictures go to a folder of their own, not the user's.
    char tmpl[] = "/tmp/bwbench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    bw::FileUtils::instance().setWritablePath(dir ? std::string(dir) : std::string("/tmp/bwbench"));
    bw::Director::getInstance()->setFrameSize(bw::Size(kWidth, kHeight));
    std::unique_ptr<bw::Application> app = createGameApplication();
    if (!app->applicationDidFinishLaunching()) {
        state.SkipWithError("the game did not launch");
        return;
    }
    bwhost::Player player;
    player.advance(0.25);  // past the splash
    if (runningLayer() != "MainScreen") {
        state.SkipWithError(("the main screen did not come: " + runningLayer()).c_str());
        return;
    }
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    timeAgainstMemcpy(state, [&] { bw::renderRunningScene(out, w, h); });
    if (w != kWidth || h != kHeight) state.SkipWithError("the picture is not 1024 x 768");
    bw::Director::getInstance()->reset();
    bw::AutoreleasePool::instance().drain();
    app.reset();
    std::error_code ec;
    if (dir) std::filesystem::remove_all(dir, ec);
}

// A w x h picture from a colour function (x right, y down from the top row).
bw::Texture2D* pictureTexture(int w, int h, const std::function<bw::Color4B(int, int)>& colour) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bw::Color4B c = colour(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    auto* t = new bw::Texture2D();
    t->initWithData(px.data(), px.size(), bw::Texture2D::PixelFormat::RGBA8888, w, h,
                    bw::Size(static_cast<float>(w), static_cast<float>(h)));
    t->autorelease();
    return t;
}

// A soft-edged blob: opaque (or `alpha`) inside, fading over 12 pixels, transparent corners.
bw::Color4B blob(int x, int y, int side, uint8_t alpha, int seed) {
    const float c = (side - 1) / 2.0f;
    const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
    const float edge = c - 12;
    float a = d <= edge ? 1.0f : d >= c ? 0.0f : (c - d) / 12.0f;
    return bw::Color4B(static_cast<uint8_t>(40 + (x * 3 + seed * 60) % 200),
                       static_cast<uint8_t>(60 + y % 150), static_cast<uint8_t>(90 + seed * 40),
                       static_cast<uint8_t>(a * alpha));
}

// Skeleton files of ten regions over one 256 x 256 page, written into `dir`.
void writeSkeleton(const std::string& dir) {
    std::vector<uint8_t> page(256 * 256 * 4);
    for (int i = 0; i < 256 * 256; ++i) {
        page[i * 4] = static_cast<uint8_t>(i % 251);
        page[i * 4 + 1] = static_cast<uint8_t>(i / 256);
        page[i * 4 + 2] = 160;
        page[i * 4 + 3] = (i % 256) % 64 < 4 ? 0 : 255;
    }
    bw::Image image;
    image.initWithRawData(256, 256, page.data());
    image.saveToFile(dir + "/chore.png", true);
    std::string atlas = "chore.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    std::string bones = "{ \"name\": \"root\" }", slots, skin;
    for (int i = 0; i < 10; ++i) {
        const std::string n = "part" + std::to_string(i);
        atlas += n + "\n  rotate: false\n  xy: " + std::to_string((i % 4) * 64) + ", " +
                 std::to_string((i / 4) * 80) +
                 "\n  size: 60, 76\n  orig: 60, 76\n  offset: 0, 0\n  index: -1\n";
        bones += ", { \"name\": \"" + n + "\", \"parent\": \"root\", \"x\": " + std::to_string(i * 12 - 60) +
                 ", \"y\": " + std::to_string((i % 3) * 40) + ", \"rotation\": " + std::to_string(i * 9) +
                 " }";
        slots += std::string(i ? ", " : "") + "{ \"name\": \"" + n + "\", \"bone\": \"" + n +
                 "\", \"attachment\": \"" + n + "\" }";
        skin += std::string(i ? ", " : "") + "\"" + n + "\": { \"" + n +
                "\": { \"width\": 60, \"height\": 76 } }";
    }
    std::string json = "{ \"skeleton\": { \"width\": 200, \"height\": 200 }, \"bones\": [ " + bones +
                       " ], \"slots\": [ " + slots +
                       " ], \"skins\": [ { \"name\": \"default\", \"attachments\": { " + skin +
                       " } } ], \"animations\": { \"idle\": {} } }";
    std::FILE* f = std::fopen((dir + "/chore.atlas").c_str(), "w");
    if (f) {
        std::fputs(atlas.c_str(), f);
        std::fclose(f);
    }
    f = std::fopen((dir + "/chore.json").c_str(), "w");
    if (f) {
        std::fputs(json.c_str(), f);
        std::fclose(f);
    }
}

bw::Node* makeChoreScene(const std::string& dir) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> px(100, kWidth - 100), py(100, kHeight - 100);
    std::uniform_real_distribution<float> angle(0, 360);
    bw::Node* root = bw::Node::create();
    root->retain();

    bw::Sprite* background = bw::Sprite::createWithTexture(pictureTexture(1280, 960, [](int x, int y) {
        return bw::Color4B(static_cast<uint8_t>(x / 5), static_cast<uint8_t>(y / 4), 180, 255);
    }));
    background->setScale(0.8f);
    background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    root->addChild(background);
    root->addChild(bw::LayerColor::create(bw::Color4B(255, 240, 220, 204), kWidth, kHeight));

    bw::Texture2D* solid[2] = {
        pictureTexture(200, 200, [](int x, int y) { return blob(x, y, 200, 255, 1); }),
        pictureTexture(200, 200, [](int x, int y) { return blob(x, y, 200, 255, 2); })};
    bw::Texture2D* glassy = pictureTexture(200, 200, [](int x, int y) { return blob(x, y, 200, 160, 3); });
    for (int i = 0; i < 40; ++i) {
        bw::Sprite* s = bw::Sprite::createWithTexture(i % 5 == 4 ? glassy : solid[i % 2]);
        s->setPosition(static_cast<float>(px(rng)), static_cast<float>(py(rng)));
        if (i % 4 == 0) s->setRotation(angle(rng));
        if (i % 6 == 1) s->setColor(bw::Color3B(255, 200, 120));
        if (i % 10 == 3) s->setBlendFunc({bw::BlendFunc::DST_COLOR, bw::BlendFunc::ONE_MINUS_SRC_ALPHA});
        if (i % 10 == 7) s->setBlendFunc(bw::BlendFunc::ADDITIVE);
        root->addChild(s);
    }

    bw::Texture2D* dot = pictureTexture(32, 32, [](int x, int y) { return blob(x, y, 32, 255, 4); });
    bw::ValueMap sparkle{{"maxParticles", bw::Value(50)},
                         {"duration", bw::Value(-1.0)},
                         {"particleLifespan", bw::Value(100.0)},
                         {"angle", bw::Value(90.0)},
                         {"angleVariance", bw::Value(180.0)},
                         {"speed", bw::Value(60.0)},
                         {"startParticleSize", bw::Value(40.0)},
                         {"startParticleSizeVariance", bw::Value(16.0)},
                         {"finishParticleSize", bw::Value(-1.0)},
                         {"startColorRed", bw::Value(1.0)},
                         {"startColorGreen", bw::Value(0.9)},
                         {"startColorBlue", bw::Value(0.5)},
                         {"startColorAlpha", bw::Value(0.8)},
                         {"finishColorAlpha", bw::Value(0.8)},
                         {"emitterType", bw::Value(0)},
                         {"blendFuncSource", bw::Value(770)},
                         {"blendFuncDestination", bw::Value(1)},
                         {"rotationStart", bw::Value(0.0)},
                         {"rotationStartVariance", bw::Value(180.0)}};
    bw::writeValueMapToFile(sparkle, dir + "/sparkle.plist");
    for (int i = 0; i < 6; ++i) {
        bw::ParticleSystem* ps = bw::ParticleSystem::create("sparkle.plist");
        ps->setTexture(dot);
        ps->setEmissionRate(1000);
        ps->setPosition(150.0f + 150 * i, 200.0f + 60 * (i % 3));
        root->addChild(ps);
        for (int k = 0; k < 20; ++k) ps->update(0.05f);  // all fifty out and spread
    }

    bw::Texture2D* barArt =
        pictureTexture(400, 40, [](int x, int y) { return bw::Color4B(255, x % 256, y * 6, 255); });
    bw::ProgressTimer* bar = bw::ProgressTimer::create(bw::Sprite::createWithTexture(barArt));
    bar->setType(bw::ProgressTimer::Type::BAR);
    bar->setMidpoint(bw::Vec2(0, 0.5f));
    bar->setBarChangeRate(bw::Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(512, 720);
    root->addChild(bar);
    bw::ProgressTimer* dial = bw::ProgressTimer::create(bw::Sprite::createWithTexture(solid[0]));
    dial->setType(bw::ProgressTimer::Type::RADIAL);
    dial->setPercentage(70);
    dial->setPosition(900, 650);
    root->addChild(dial);

    bw::Label* title = bw::Label::createWithSystemFont("Wash the dishes!", "Arial", 48);
    title->setPosition(512, 660);
    root->addChild(title);
    bw::Label* count = bw::Label::createWithSystemFont("3 of 8", "Arial", 32);
    count->setPosition(120, 720);
    root->addChild(count);

    writeSkeleton(dir);
    bw::SkeletonAnimation* skeleton =
        bw::SkeletonAnimation::createWithJsonFile(dir + "/chore.json", dir + "/chore.atlas");
    skeleton->setPosition(300, 300);
    root->addChild(skeleton);
    bw::AutoreleasePool::instance().drain();
    return root;
}

void renderChore(benchmark::State& state, int threads) {
    RenderThreads use(threads);
    char tmpl[] = "/tmp/bwbench-chore-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("no folder for the fixtures");
        return;
    }
    bw::FileUtils::instance().setSearchPaths({std::string(dir) + "/"});
    bw::Node* root = makeChoreScene(dir);
    std::vector<uint8_t> out;
    timeAgainstMemcpy(state, [&] { bw::renderNode(root, kWidth, kHeight, out); });
    // BW_BENCH_SHOT=FILE keeps the picture, to look at what is drawn.
    if (const char* shot = std::getenv("BW_BENCH_SHOT")) {
        bw::Image image;
        if (image.initWithRawData(kWidth, kHeight, out.data())) image.saveToFile(shot, true);
    }
    root->release();
    bw::AutoreleasePool::instance().drain();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Each scene with the renderer's default threads, then on one thread (*_OneThread).
const bool kRegistered = [] {
    const struct {
        const char* name;
        void (*run)(benchmark::State&, int);
    } scenes[] = {{"BM_RenderVersusMemcpy", renderSprites},
                  {"BM_GameMainScreenVersusMemcpy", renderMainScreen},
                  {"BM_ChoreSceneVersusMemcpy", renderChore}};
    for (const auto& s : scenes) {
        benchmark::RegisterBenchmark(s.name, s.run, 0)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(s.name) + "_OneThread").c_str(), s.run, 1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
