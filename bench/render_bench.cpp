// How long the renderer takes for a busy scene, against copying the same picture with memcpy.
//
// The scene: 200 sprites of 64 x 64 pixels (four textures with translucent edges) at seeded random
// positions, rotations and scales, drawn at 1024 x 768. The counters give the render time, the time
// of a memcpy of 1024 x 768 x 4 bytes, and their ratio.
//
// The game: launched through its entry hook and stepped past the splash to the main screen, whose
// running scene is then rendered at 1024 x 768, with the same counters.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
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
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/scene.h"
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

void BM_RenderVersusMemcpy(benchmark::State& state) {
    renderSprites(state, 0);
}
BENCHMARK(BM_RenderVersusMemcpy)->Unit(benchmark::kMillisecond);

void BM_RenderVersusMemcpy_OneThread(benchmark::State& state) {
    renderSprites(state, 1);
}
BENCHMARK(BM_RenderVersusMemcpy_OneThread)->Unit(benchmark::kMillisecond);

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

void BM_GameMainScreenVersusMemcpy(benchmark::State& state) {
    renderMainScreen(state, 0);
}
BENCHMARK(BM_GameMainScreenVersusMemcpy)->Unit(benchmark::kMillisecond);

void BM_GameMainScreenVersusMemcpy_OneThread(benchmark::State& state) {
    renderMainScreen(state, 1);
}
BENCHMARK(BM_GameMainScreenVersusMemcpy_OneThread)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
