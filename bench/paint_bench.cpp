// How fast the painting canvas fills, paints, loads and clears, each fill against the physical
// limit measured in the same run: a memset over the bytes the fill must write (canvas texture
// and work map of every painted pixel) plus the memcpy of the one upload (the whole
// 1024 x 768 canvas texture).
//
// Pictures (1024 x 768, drawn here): an open white area; a maze of 1-pixel corridors between
// 1-pixel walls; a grid of 15 x 15 cells behind black lines. The brush is a 100 x 100 disc at
// scale 2, the widest brush the canvas samples (200 columns).
//
// Counters: *_ms per fill (or per event), limit_ms, ratio = fill / limit, allocs = heap
// allocations per fill (operator new in this process plus growths of the span stack);
// over_memset and over_memcpy: one fill (or one brush move) against one memset or memcpy of the
// whole canvas texture, timed in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine/trace.h"
#include "paint/MutableTexture.h"
#include "paint/SpriteFloodFill.h"

namespace {
std::atomic<size_t> g_allocations{0};
}  // namespace

// Every heap allocation of the process is counted, so a fill that allocates shows it. GCC takes
// the replaced operators for the built-in ones and warns that free() does not match them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 1024, kH = 768;
constexpr size_t kUploadBytes = static_cast<size_t>(kW) * kH * 4;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// `white` is given in canvas rows (row 0 at the bottom): 1 white, 0 black, 2 transparent.
void writePicture(const std::string& path, int w, int h, const std::vector<uint8_t>& white) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = white[static_cast<size_t>(y) * w + x];
            uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            p[0] = p[1] = p[2] = v == 1 ? 255 : 0;
            p[3] = v == 2 ? 0 : 255;
        }
    bw::Image img;
    img.initWithRawData(w, h, rgba.data());
    img.saveToFile(path, true);
}

// Pictures and the scene, made once for the whole run.
struct World {
    std::string dir;
    bw::Scene* scene = nullptr;
    size_t mazePixels = 0;

    World() {
        char tmpl[] = "/tmp/bw-paint-bench-XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        bw::FileUtils::instance().setSearchPaths({dir});
        std::vector<uint8_t> open(kW * kH, 1), maze(kW * kH, 0), cells(kW * kH, 1);
        // Maze: cells at odd coordinates, carved by a seeded depth-first walk.
        std::mt19937 rng(3);
        std::vector<std::pair<int, int>> stack{{1, 1}};
        maze[1 * kW + 1] = 1;
        while (!stack.empty()) {
            auto [cx, cy] = stack.back();
            int next[4][2], n = 0;
            const int d[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
            for (const auto& s : d) {
                int nx = cx + s[0], ny = cy + s[1];
                if (nx > 0 && ny > 0 && nx < kW - 1 && ny < kH - 1 && !maze[ny * kW + nx]) {
                    next[n][0] = nx;
                    next[n][1] = ny;
                    ++n;
                }
            }
            if (n == 0) {
                stack.pop_back();
                continue;
            }
            int k = static_cast<int>(rng() % n);
            maze[((cy + next[k][1]) / 2) * kW + (cx + next[k][0]) / 2] = 1;
            maze[next[k][1] * kW + next[k][0]] = 1;
            stack.push_back({next[k][0], next[k][1]});
        }
        for (uint8_t v : maze) mazePixels += v;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (x % 16 == 0 || y % 16 == 0) cells[y * kW + x] = 0;
        writePicture(dir + "open.png", kW, kH, open);
        writePicture(dir + "maze.png", kW, kH, maze);
        writePicture(dir + "cells.png", kW, kH, cells);
        writePicture(dir + "item.png", 1, 1, {2});
        std::vector<uint8_t> disc(100 * 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                disc[y * 100 + x] = (x - 49.5) * (x - 49.5) + (y - 49.5) * (y - 49.5) < 50 * 50 ? 1 : 2;
        writePicture(dir + "Pencil_Brush.png", 100, 100, disc);
        scene = bw::Scene::create();
        bw::Director::getInstance()->runWithScene(scene);
        bw::AutoreleasePool::instance().drain();
    }
    ~World() {
        bw::Director::getInstance()->reset();
        bw::AutoreleasePool::instance().drain();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    SpriteFloodFill* canvas(const std::string& picture) {
        Runningview = 1;  // the picture's own colours, no tap sound
        SpriteFloodFill* c = SpriteFloodFill::create();
        c->createTexture(bw::Sprite::create(picture), picture, picture);
        c->Change_Picture(picture, "item.png", bw::Color4B(255, 0, 0, 255));
        scene->addChild(c);
        c->sound_vocal();  // the cheer latch stays shut: the clock does not run here
        bw::AutoreleasePool::instance().drain();
        bw::Trace::instance().clear();
        return c;
    }
};

World& world() {
    static World w;
    return w;
}

// The physical limit of a fill that paints `pixels` pixels: write their bytes and upload once.
double limitSeconds(size_t pixels, size_t fills) {
    static std::vector<uint8_t> tex(kUploadBytes), work(kUploadBytes), uploaded(kUploadBytes);
    auto t0 = Clock::now();
    for (size_t f = 0; f < fills; ++f) {
        size_t per = pixels / fills;
        std::memset(tex.data(), static_cast<int>(f), per * 4);
        std::memset(work.data(), static_cast<int>(f), per * 4);
        std::memcpy(uploaded.data(), tex.data(), kUploadBytes);
        benchmark::DoNotOptimize(uploaded.data());
        benchmark::ClobberMemory();
    }
    return seconds(t0, Clock::now());
}

// One memset and one memcpy of the whole canvas texture, the yardsticks the counters over_memset
// and over_memcpy divide by: timed in the same run, before the loop, so that their buffers do not
// push the canvas out of the caches between fills. The median of 31 of each.
struct Yardsticks {
    double memsetSeconds = 0, memcpySeconds = 0;
};

const Yardsticks& yardsticks() {
    static const Yardsticks y = [] {
        std::vector<uint8_t> from(kUploadBytes, 1), to(kUploadBytes);
        std::vector<double> set, copy;
        for (int i = 0; i < 31; ++i) {
            auto t0 = Clock::now();
            std::memset(to.data(), i & 0xff, kUploadBytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
            auto t1 = Clock::now();
            std::memcpy(to.data(), from.data(), kUploadBytes);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
            auto t2 = Clock::now();
            set.push_back(seconds(t0, t1));
            copy.push_back(seconds(t1, t2));
        }
        std::sort(set.begin(), set.end());
        std::sort(copy.begin(), copy.end());
        return Yardsticks{set[15], copy[15]};
    }();
    return y;
}

const bw::Color4B kColours[2] = {{200, 40, 40, 255}, {40, 40, 200, 255}};

void reportFill(benchmark::State& state, double fill, double limit, size_t fills, size_t allocations) {
    double n = static_cast<double>(state.iterations()) * static_cast<double>(fills);
    state.counters["fill_ms"] = fill / n * 1e3;
    // One fill against one memset and one memcpy of the whole canvas.
    const Yardsticks& y = yardsticks();
    state.counters["over_memset"] = y.memsetSeconds > 0 ? (fill / n) / y.memsetSeconds : 0;
    state.counters["over_memcpy"] = y.memcpySeconds > 0 ? (fill / n) / y.memcpySeconds : 0;
    state.counters["limit_ms"] = limit / n * 1e3;
    state.counters["ratio"] = limit > 0 ? fill / limit : 0;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
}

// Fills at the points, in turn with two colours, against the limit for `paintedPerFill` pixels.
void runFills(benchmark::State& state, const std::string& picture, const std::vector<bw::Vec2>& points,
              size_t paintedPerFill) {
    SpriteFloodFill* canvas = world().canvas(picture);
    yardsticks();
    double fill = 0, limit = 0;
    size_t allocations = 0, round = 0;
    const size_t growthsBefore = canvas->getFillStackGrowths();
    for (auto _ : state) {
        const bw::Color4B colour = kColours[round++ % 2];
        const size_t before = g_allocations.load();
        auto t0 = Clock::now();
        for (const bw::Vec2& p : points) canvas->fillFromPoint(p, colour);
        auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        fill += seconds(t0, t1);
        limit += limitSeconds(paintedPerFill * points.size(), points.size());
    }
    allocations += canvas->getFillStackGrowths() - growthsBefore;
    if (canvas->getWorkColor(static_cast<int>(points[0].x), static_cast<int>(points[0].y)) !=
        kColours[(round - 1) % 2])
        state.SkipWithError("the fill did not paint");
    reportFill(state, fill, limit, points.size(), allocations);
    canvas->removeFromParent();
    bw::AutoreleasePool::instance().drain();
}

void BM_FillOpenArea(benchmark::State& state) {
    runFills(state, "open.png", {bw::Vec2(512, 384)}, static_cast<size_t>(kW) * kH);
}
BENCHMARK(BM_FillOpenArea)->Unit(benchmark::kMillisecond);

void BM_FillMaze(benchmark::State& state) {
    runFills(state, "maze.png", {bw::Vec2(1.5f, 1.5f)}, world().mazePixels);
}
BENCHMARK(BM_FillMaze)->Unit(benchmark::kMillisecond);

void BM_FillSmallRegions(benchmark::State& state) {
    // 64 of the 3072 cells, spread over the picture, each filled once per round.
    std::vector<bw::Vec2> points;
    for (int i = 0; i < 64; ++i)
        points.push_back(bw::Vec2(8.5f + 16 * ((i * 7) % 64), 8.5f + 16 * ((i * 5) % 48)));
    runFills(state, "cells.png", points, 15 * 15);
}
BENCHMARK(BM_FillSmallRegions)->Unit(benchmark::kMillisecond);

void BM_BrushStroke(benchmark::State& state) {
    SpriteFloodFill* canvas = world().canvas("open.png");
    canvas->setBrushSize(2.0f);
    canvas->setEnabledDrawing(true);
    Selected_Section = 2;
    isMultiColorOn = true;
    if (canvas->getLastBrushColumn() != SpriteFloodFill::kBrushColumns - 1)
        state.SkipWithError("brush not 200 wide");
    // The canvas's own handlers, fed one touch as the dispatcher would: the time and the
    // allocations are the canvas's, not the engine's event delivery.
    bw::Touch* touch = bw::Touch::create(1, bw::Vec2(120, 120));
    touch->retain();
    yardsticks();
    size_t allocations = 0;
    double total = 0;
    constexpr int kEvents = 1000;
    for (auto _ : state) {
        // A zigzag over the picture in steps of 8 units: two stamps per event.
        float x = 120, y = 120, dx = 8;
        touch->moveTo(bw::Vec2(x, y));
        canvas->onTouchBegan(touch, nullptr);
        const size_t before = g_allocations.load();
        auto t0 = Clock::now();
        for (int i = 0; i < kEvents; ++i) {
            x += dx;
            if (x > kW - 120 || x < 120) {
                dx = -dx;
                y += 40;
            }
            touch->moveTo(bw::Vec2(x, y));
            canvas->onTouchMoved(touch, nullptr);
        }
        total += seconds(t0, Clock::now());
        allocations += g_allocations.load() - before;
        canvas->onTouchEnded(touch, nullptr);
        canvas->clearTexture();
    }
    const double events = static_cast<double>(state.iterations()) * kEvents;
    state.counters["event_ms"] = total / events * 1e3;
    // One move event against one memcpy of the whole canvas.
    state.counters["over_memcpy"] =
        yardsticks().memcpySeconds > 0 ? (total / events) / yardsticks().memcpySeconds : 0;
    state.counters["allocs"] = static_cast<double>(allocations) / events;
    touch->release();
    Selected_Section = 0;
    canvas->removeFromParent();
    bw::AutoreleasePool::instance().drain();
    bw::Trace::instance().clear();
}
BENCHMARK(BM_BrushStroke)->Unit(benchmark::kMillisecond);

void BM_PictureLoad(benchmark::State& state) {
    SpriteFloodFill* canvas = world().canvas("open.png");
    double total = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        canvas->Change_Picture("cells.png", "item.png", bw::Color4B(255, 0, 0, 255));
        total += seconds(t0, Clock::now());
        state.PauseTiming();
        bw::AutoreleasePool::instance().drain();
        bw::Trace::instance().clear();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    canvas->removeFromParent();
    bw::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_PictureLoad)->Unit(benchmark::kMillisecond);

void BM_Clear(benchmark::State& state) {
    SpriteFloodFill* canvas = world().canvas("open.png");
    double total = 0, limit = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        canvas->clearTexture();
        total += seconds(t0, Clock::now());
        // Copy the reset map into the canvas and the work map, then upload.
        limit += limitSeconds(static_cast<size_t>(kW) * kH, 1);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["clear_ms"] = total / n * 1e3;
    state.counters["limit_ms"] = limit / n * 1e3;
    state.counters["ratio"] = limit > 0 ? total / limit : 0;
    canvas->removeFromParent();
    bw::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
