#include "paint/SpriteFloodFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "app/Globals.h"
#include "app/Toolkit.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/render_texture.h"
#include "engine/row_bands.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "engine/trace.h"
#include "paint/MutableTexture.h"

namespace {

static_assert(sizeof(bw::Color4B) == 4, "colours are packed as four bytes");

uint32_t pack(const bw::Color4B& c) {
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

bw::Color4B unpack(uint32_t v) {
    uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    return bw::Color4B(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Red, green and blue of a packed colour (bytes r, g, b, a in memory order).
// kOutlineMask: the high half of red, green and blue; a pixel without any of it is an outline
// pixel (every channel at most 15).
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint32_t kRgbMask = 0xFFFFFF00u;
constexpr uint32_t kOutlineMask = 0xF0F0F000u;
#else
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kOutlineMask = 0x00F0F0F0u;
#endif

bool isDark(const bw::Color4B& c) {
    return c.r <= 9 && c.g <= 9 && c.b <= 9;
}

const bw::Color4B kBlack(0, 0, 0, 255);
const bw::Color4B kWhite(255, 255, 255, 255);

// A move longer than this in canvas units only happens under a vanishing scale (a popup shrinking
// to nothing), where nothing painted could be seen; stamping it would take millions of samples.
constexpr float kMaxStrokeTravel = 65536.0f;

// Stamp rows ahead of the one painted whose pixels are fetched early.
constexpr int kStampAhead = 4;

// A side in pixels from a float size: truncated, at most `limit`, 0 for anything not positive.
int pixelSide(float side, int limit) {
    if (!(side >= 1)) return 0;
    if (side >= static_cast<float>(limit)) return limit;
    return static_cast<int>(side);
}

unsigned playEffect(const char* file) {
    return bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

const char* const kCheerVoices[9] = {
    "You doing Great.mp3",     "You doing well.mp3",     "That's Nice.mp3",
    "Excellent Work.mp3",      "Lovely Painting.mp3",    "Beautiful Colors.mp3",
    "That is So Creative.mp3", "That was Marvelous.mp3", "Well done.mp3",
};

bool matches(uint32_t pixel, uint32_t seed) {
    return (pixel & kRgbMask) == seed;
}

// The fill's scans decide pixels in blocks of kBlock: a block where every pixel matches (or none
// does) is passed at once with vector compares, so an open area costs little more than writing it.
typedef uint32_t Lanes __attribute__((vector_size(16)));
constexpr int kLanes = 4;
constexpr int kBlock = 4 * kLanes;

Lanes loadLanes(const uint32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

bool anyLane(Lanes v) {
    uint64_t half[2];
    std::memcpy(half, &v, sizeof(half));
    return (half[0] | half[1]) != 0;
}

// Whether every lane is all ones.
bool allLanes(Lanes v) {
    uint64_t half[2];
    std::memcpy(half, &v, sizeof(half));
    return (half[0] & half[1]) == ~uint64_t{0};
}

// Lanes of the kBlock pixels from p that do not match the seed (non-zero lanes).
Lanes mismatches(const uint32_t* p, Lanes mask, Lanes seed) {
    return ((loadLanes(p) & mask) ^ seed) | ((loadLanes(p + 4) & mask) ^ seed) |
           ((loadLanes(p + 8) & mask) ^ seed) | ((loadLanes(p + 12) & mask) ^ seed);
}

// Lanes of the kBlock pixels from p that match the seed (all-ones lanes).
Lanes hits(const uint32_t* p, Lanes mask, Lanes seed) {
    return reinterpret_cast<Lanes>(((loadLanes(p) & mask) == seed) | ((loadLanes(p + 4) & mask) == seed) |
                                   ((loadLanes(p + 8) & mask) == seed) |
                                   ((loadLanes(p + 12) & mask) == seed));
}

Lanes splat(uint32_t v) {
    return Lanes{v, v, v, v};
}

void storeLanes(uint32_t* p, Lanes v) {
    std::memcpy(p, &v, sizeof(v));
}

// Columns [x0, x1] of a row take `colour`.
void paintRow(uint32_t* row, int x0, int x1, uint32_t colour) {
    const Lanes fill = splat(colour);
    int x = x0;
    for (; x + kLanes <= x1 + 1; x += kLanes) storeLanes(row + x, fill);
    for (; x <= x1; ++x) row[x] = colour;
}

// Pixels ahead of the one painted whose memory is fetched early.
constexpr int kPaintAhead = 256;

// The fill's run search and its painting of the work map in one pass, over the pixels of columns
// [x, end): every pixel of the work row matching the seed takes `colour`, up to the first that
// does not match. Returns that column, or end. Whole blocks are tested and written at once, so an
// open row costs one read and one write of its pixels.
int scanRight(uint32_t* work, int x, int end, uint32_t seed, uint32_t colour) {
    if (x >= end || !matches(work[x], seed)) return x;  // most spans in a detailed picture are short
    const Lanes mask = splat(kRgbMask), want = splat(seed), fill = splat(colour);
    for (; x + kBlock <= end && !anyLane(mismatches(work + x, mask, want)); x += kBlock) {
        // The rows are longer than a page, where the hardware stops fetching ahead on its own.
        if (x + kPaintAhead < end) __builtin_prefetch(work + x + kPaintAhead, 1);
        for (int i = 0; i < kBlock; i += kLanes) storeLanes(work + x + i, fill);
    }
    for (; x + kLanes <= end && !anyLane((loadLanes(work + x) & mask) ^ want); x += kLanes)
        storeLanes(work + x, fill);
    for (; x < end && matches(work[x], seed); ++x) work[x] = colour;
    return x;
}

// scanRight leftwards from column x down to column lo: returns the last column at or before x
// that does not match, or lo - 1.
int scanLeft(uint32_t* work, int x, int lo, uint32_t seed, uint32_t colour) {
    if (x < lo || !matches(work[x], seed)) return x;
    const Lanes mask = splat(kRgbMask), want = splat(seed), fill = splat(colour);
    for (; x + 1 - kBlock >= lo && !anyLane(mismatches(work + x + 1 - kBlock, mask, want)); x -= kBlock)
        for (int i = 0; i < kBlock; i += kLanes) storeLanes(work + x + 1 - kBlock + i, fill);
    for (; x + 1 - kLanes >= lo && !anyLane((loadLanes(work + x + 1 - kLanes) & mask) ^ want); x -= kLanes)
        storeLanes(work + x + 1 - kLanes, fill);
    for (; x >= lo && matches(work[x], seed); --x) work[x] = colour;
    return x;
}

constexpr int kSummaryBlock = SpriteFloodFill::kSummaryBlock;
constexpr uint32_t kMixedBlock = SpriteFloodFill::kMixedBlock;

// The summary of block b of a work row, from its pixels.
uint32_t summarizeBlock(const uint32_t* work, int b) {
    const int x0 = b * kSummaryBlock, x1 = std::min(SpriteFloodFill::kMapColumns, x0 + kSummaryBlock);
    const uint32_t first = work[x0] & kRgbMask;
    uint32_t differ = 0;
    for (int x = x0; x < x1; ++x) differ |= (work[x] & kRgbMask) ^ first;
    return differ == 0 ? first : kMixedBlock;
}

// The block of a column (not negative).
int blockOf(int x) {
    return static_cast<int>(static_cast<unsigned>(x) / kSummaryBlock);
}

// The pixels of a work-row block the summary says are behind it take its colour (a fill painted
// the block whole without writing its pixels: every one is the fill colour, alpha 255).
void settleBlock(uint32_t* work, const uint32_t* summary, uint8_t* behind, int b) {
    if (!behind[b]) return;
    const int x0 = b * kSummaryBlock, x1 = std::min(SpriteFloodFill::kMapColumns, x0 + kSummaryBlock) - 1;
    paintRow(work, x0, x1, summary[b] | ~kRgbMask);
    behind[b] = 0;
}

// The search of a work row from column x rightwards (below end), block by block: a block that
// starts at x, ends by end and has one colour is decided by its summary alone (the seed's: all of
// it joins the span, its pixels left for the caller to mark behind; another: the span stops at
// its first pixel). Others go through scanRight, their pixels settled first.
int paintRight(uint32_t* work, const uint32_t* summary, uint8_t* behind, int x, int end, uint32_t seed,
               uint32_t colour) {
    const int whole = end / kSummaryBlock;  // blocks below this one end by end
    while (x < end) {
        const int b = blockOf(x), blockEnd = (b + 1) * kSummaryBlock;
        if (x == blockEnd - kSummaryBlock && b < whole && summary[b] != kMixedBlock) {
            if (summary[b] != seed) return x;
            int e = b + 1;
            while (e < whole && summary[e] == seed) ++e;
            x = e * kSummaryBlock;
            continue;
        }
        const int stop = std::min(end, blockEnd);
        settleBlock(work, summary, behind, b);
        x = scanRight(work, x, stop, seed, colour);
        if (x < stop) return x;
    }
    return x;
}

// paintRight leftwards from column x (below end) down to column 0: returns the last column at or
// before x that does not match, or -1. The blocks left of x's end before it, so their summaries
// decide the uniform ones; x's own block the caller has settled.
int paintLeft(uint32_t* work, const uint32_t* summary, int x, int end, uint32_t seed, uint32_t colour) {
    while (x >= 0) {
        const int b = blockOf(x), start = b * kSummaryBlock;
        if (x == start + kSummaryBlock - 1 && x < end && summary[b] != kMixedBlock) {
            if (summary[b] != seed) return x;
            int e = b - 1;
            while (e >= 0 && summary[e] == seed) --e;
            x = (e + 1) * kSummaryBlock - 1;
            continue;
        }
        x = scanLeft(work, x, start, seed, colour);
        if (x >= start) return x;
    }
    return x;
}

// The brush over columns [x0, x1] of a row: every pixel whose tested pixel is no outline takes
// `paint` in the work map and on the canvas. `test` is one of the two rows.
void stampRun(uint32_t* work, uint32_t* shown, const uint32_t* test, int x0, int x1, uint32_t paint) {
    const Lanes outline = splat(kOutlineMask), colour = splat(paint), none = splat(0);
    int x = x0;
    for (; x + kLanes <= x1 + 1; x += kLanes) {
        const Lanes keep = reinterpret_cast<Lanes>((loadLanes(test + x) & outline) == none);
        // Where no pixel is kept the old ones need not be read: the stores go out on their own.
        if (!anyLane(keep)) {
            storeLanes(work + x, colour);
            storeLanes(shown + x, colour);
            continue;
        }
        storeLanes(work + x, (loadLanes(work + x) & keep) | (colour & ~keep));
        storeLanes(shown + x, (loadLanes(shown + x) & keep) | (colour & ~keep));
    }
    for (; x <= x1; ++x)
        if ((test[x] & kOutlineMask) != 0) work[x] = shown[x] = paint;
}

// stampRun for a plain colour: only pixels whose work colour differs from it in red, green and
// blue take it. Whether any did.
bool stampRunOverOthers(uint32_t* work, uint32_t* shown, const uint32_t* test, int x0, int x1, uint32_t paint,
                        uint32_t paintRgb) {
    const Lanes outline = splat(kOutlineMask), rgb = splat(kRgbMask), colour = splat(paint),
                same = splat(paintRgb), none = splat(0);
    Lanes any = none;
    int x = x0;
    for (; x + kLanes <= x1 + 1; x += kLanes) {
        const Lanes w = loadLanes(work + x);
        const Lanes write = ~reinterpret_cast<Lanes>((loadLanes(test + x) & outline) == none) &
                            ~reinterpret_cast<Lanes>((w & rgb) == same);
        any |= write;
        if (!anyLane(write)) continue;
        if (allLanes(write)) {
            storeLanes(work + x, colour);
            storeLanes(shown + x, colour);
            continue;
        }
        storeLanes(work + x, (w & ~write) | (colour & write));
        storeLanes(shown + x, (loadLanes(shown + x) & ~write) | (colour & write));
    }
    bool wrote = anyLane(any);
    for (; x <= x1; ++x)
        if ((test[x] & kOutlineMask) != 0 && (work[x] & kRgbMask) != paintRgb) {
            work[x] = shown[x] = paint;
            wrote = true;
        }
    return wrote;
}

// A row of zero pixels standing in for the rows beyond the picture: zero never matches a seed
// the fill accepts (seeds are never dark).
const uint32_t kNoRow[SpriteFloodFill::kMapColumns] = {};
const uint32_t kNoSummary[SpriteFloodFill::kSummaryBlocks] = {};

}  // namespace

SpriteFloodFill::SpriteFloodFill() {
    // The maps start zeroed: zero pixels beyond the picture are what keeps a fill inside it.
    std::memset(workMap_, 0, sizeof(workMap_));
    std::memset(resetMap_, 0, sizeof(resetMap_));
    // Zero maps: every block is uniformly zero.
    std::memset(blockSummary_, 0, sizeof(blockSummary_));
    std::memset(resetSummary_, 0, sizeof(resetSummary_));
    std::memset(blockBehind_, 0, sizeof(blockBehind_));
    std::fill(std::begin(rainbowTable_), std::end(rainbowTable_), bw::Color4B());
    std::fill(std::begin(inkCount_), std::end(inkCount_), -1);
    std::fill(std::begin(firstInk_), std::end(firstInk_), -1);
}

SpriteFloodFill* SpriteFloodFill::create() {
    auto* canvas = new (std::nothrow) SpriteFloodFill();
    if (!canvas) return nullptr;
    return bw::autoreleased(canvas, canvas->init());
}

SpriteFloodFill::~SpriteFloodFill() {
    freeStack(rangeStack_);
    if (canvasTexture_) canvasTexture_->release();
}

bool SpriteFloodFill::init() {
    if (!bw::Layer::init()) return false;
    cheerLatch_ = true;
    rainbowIndex_ = 1;

    brushSprite_ = bw::Sprite::create("Pencil_Brush.png");
    brushSprite_->setPosition(0, 0);
    brushSprite_->setAnchorPoint(bw::Vec2(0, 0));
    brushSprite_->setScale(0.8f);
    addChild(brushSprite_, -1);

    setMultiColor();
    setBrushSize(2.0f);

    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void SpriteFloodFill::setMultiColor() {
    for (int k = 0; k < 12; ++k)
        for (int i = 1; i <= 100; ++i) {
            const uint8_t up = static_cast<uint8_t>(2 * i + 25);
            const uint8_t down = static_cast<uint8_t>(225 - 2 * i);
            const uint8_t lo = 25, hi = 225;
            bw::Color4B c;
            switch (k) {
                case 0:
                    c = {up, lo, lo, 255};
                    break;
                case 1:
                    c = {hi, up, lo, 255};
                    break;
                case 2:
                    c = {hi, hi, up, 255};
                    break;
                case 3:
                    c = {down, hi, hi, 255};
                    break;
                case 4:
                    c = {lo, down, hi, 255};
                    break;
                case 5:
                    c = {lo, lo, down, 255};
                    break;
                case 6:
                    c = {up, up, lo, 255};
                    break;
                case 7:
                    c = {hi, down, up, 255};
                    break;
                case 8:
                    c = {down, up, hi, 255};
                    break;
                case 9:
                    c = {lo, down, down, 255};
                    break;
                case 10:
                    c = {lo, up, up, 255};
                    break;
                default:
                    c = {lo, down, down, 255};
                    break;
            }
            rainbowTable_[100 * k + i] = c;
        }
}

bw::Image* SpriteFloodFill::renderOffscreen(bw::RenderTexture* target, bw::Node* node) {
    if (!target || !node) return nullptr;
    // The banner squeeze scales the running scene; the picture must be read at its own size.
    bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
    const float scaleY = scene ? scene->getScaleY() : 1.0f;
    if (scene) scene->setScaleY(1.0f);
    // Cleared first, so a reused target never mixes the last picture into the new one.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(node);
    target->end();
    if (scene) scene->setScaleY(scaleY);
    return target->newImage();
}

void SpriteFloodFill::createTexture(bw::Sprite* pictureSprite, const std::string& backgroundFile,
                                    const std::string& /*itemFile*/) {
    const bw::Size picture = pictureSprite ? pictureSprite->getContentSize() : bw::Size();
    pictureWidth_ = pixelSide(picture.width, kMapColumns);
    pictureHeight_ = pixelSide(picture.height, kMapRows);
    if (picture.width >= kMapColumns + 1 || picture.height >= kMapRows + 1)
        bw::logf("canvas: picture of %g x %g cropped to %d x %d", picture.width, picture.height,
                 pictureWidth_, pictureHeight_);
    const size_t pixels = static_cast<size_t>(pictureWidth_) * static_cast<size_t>(pictureHeight_);
    initStack(rangeStack_, pixels);
    // Large fills paint in bands on the worker threads: they are started here, not in a fill.
    if (pixels * 4 >= bw::kRowBandMinBytes) bw::prepareRowBands();

    bw::logf("BGName===%s", backgroundFile.c_str());
    if (pictureSprite) {
        pictureSprite->setPosition(0, 0);
        pictureSprite->setAnchorPoint(bw::Vec2(0, 0));
        pictureSprite->setFlippedY(true);
    }

    // Set up once per canvas; a second call replaces what the first made.
    if (backgroundSprite_) removeChild(backgroundSprite_);
    if (canvasSprite_) removeChild(canvasSprite_);
    canvasSprite_ = nullptr;
    if (canvasTexture_) canvasTexture_->release();
    canvasTexture_ = nullptr;

    const float sx = POSX, sy = POSY;
    backgroundSprite_ = bw::Sprite::create(backgroundFile);
    backgroundSprite_->setScale(sx, sy);
    backgroundSprite_->setPosition(0, 0);
    backgroundSprite_->setAnchorPoint(bw::Vec2(0, 0));
    addChild(backgroundSprite_);
    backgroundSprite_->setFlippedX(true);
    drawArea_ = backgroundSprite_->getBoundingBox();

    bw::RenderTexture* target =
        bw::RenderTexture::create(static_cast<int>(sx * 1024), static_cast<int>(sy * 768));
    bw::Image* shot = renderOffscreen(target, backgroundSprite_);
    bw::logf("Texture_Content_X : %d", pictureWidth_);
    bw::logf("Texture_Content_Y : %d", pictureHeight_);

    if (pixels > 0) {
        auto* px = static_cast<uint32_t*>(std::calloc(pixels, 4));
        if (px) {
            for (int y = 0; y < pictureHeight_; ++y)
                for (int x = 0; x < pictureWidth_; ++x)
                    px[static_cast<size_t>(y) * pictureWidth_ + x] = shot ? pack(shot->getPixel(x, y)) : 0;
            canvasTexture_ = new MutableTexture();
            if (!canvasTexture_->initWithData(
                    px, bw::Texture2D::PixelFormat::RGBA8888, pictureWidth_, pictureHeight_,
                    bw::Size(static_cast<float>(pictureWidth_), static_cast<float>(pictureHeight_)))) {
                std::free(px);
                canvasTexture_->release();
                canvasTexture_ = nullptr;
            }
        } else {
            bw::logf("canvas: cannot allocate %d x %d pixels", pictureWidth_, pictureHeight_);
        }
    }
    if (canvasTexture_) {
        uint32_t* px = static_cast<uint32_t*>(canvasTexture_->writablePixels());
        canvasTexture_->markDirty(0, 0, pictureWidth_, pictureHeight_);
        // Pixels beyond the new picture stay as they are, and the summaries read them.
        settleAllBlocks();
        for (int y = 0; y < pictureHeight_; ++y) {
            const uint32_t* row = px + static_cast<size_t>(y) * pictureWidth_;
            for (int x = 0; x < pictureWidth_; ++x) {
                workMap_[y][x] = row[x] & kRgbMask;
                resetMap_[y][x] = workMap_[y][x];
            }
            summarizeLoadedRow(y);
        }
        canvasSprite_ = bw::Sprite::createWithTexture(canvasTexture_);
        canvasSprite_->setScale(sx, sy);
        canvasSprite_->setPosition(0, 0);
        canvasSprite_->setAnchorPoint(bw::Vec2(0, 0));
        addChild(canvasSprite_);
        canvasSprite_->setBlendFunc(bw::BlendFunc::ALPHA_PREMULTIPLIED);
        canvasSprite_->setFlippedY(true);
        for (int y = 0; y < pictureHeight_; ++y)
            std::memcpy(px + static_cast<size_t>(y) * pictureWidth_, workMap_[y],
                        static_cast<size_t>(pictureWidth_) * 4);
        canvasTexture_->apply();
    }
    if (target) target->setVisible(false);
    if (shot) shot->release();
    if (pictureSprite) pictureSprite->setVisible(false);
    currentColor_ = bw::Color4B(255, 50, 50, 255);
}

void SpriteFloodFill::Change_Picture(const std::string& pictureFile, const std::string& itemFile,
                                     const bw::Color4B& /*color*/) {
    bw::logf("Texture=====%s", pictureFile.c_str());
    bw::logf("TextureItem=====%s", itemFile.c_str());

    // The last picture only served its load; the new one takes its place.
    if (pictureSprite_) removeChild(pictureSprite_);
    pictureSprite_ = bw::Sprite::create(pictureFile);
    pictureSprite_->setScale(POSX, POSY);
    pictureSprite_->setPosition(0, 0);
    pictureSprite_->setAnchorPoint(bw::Vec2(0, 0));
    addChild(pictureSprite_);
    pictureSprite_->setFlippedY(true);
    const bw::Size content = pictureSprite_->getContentSize();
    itemSprite_ = bw::Sprite::create(itemFile);
    itemSprite_->setPosition(content.width / 2, content.height / 2);
    pictureSprite_->addChild(itemSprite_);
    itemSprite_->setFlippedY(true);

    if (canvasTexture_ && pictureTarget_ &&
        (pictureTarget_->getPixelsWide() != pictureWidth_ ||
         pictureTarget_->getPixelsHigh() != pictureHeight_)) {
        removeChild(pictureTarget_);
        pictureTarget_ = nullptr;
        pictureTargetMade_ = false;
    }
    if (canvasTexture_ && !pictureTargetMade_) {
        pictureTarget_ = bw::RenderTexture::create(pictureWidth_, pictureHeight_);
        if (pictureTarget_) {
            addChild(pictureTarget_);
            pictureTargetMade_ = true;
        }
    }
    bw::Image* shot = nullptr;
    if (canvasTexture_ && pictureTarget_) {
        bw::Rect box = pictureSprite_->getBoundingBox();
        pictureTarget_->setPosition(box.getMidX(), box.getMidY());
        pictureTarget_->setVisible(true);
        shot = renderOffscreen(pictureTarget_, pictureSprite_);
    }

    if (shot && shot->getWidth() == pictureWidth_ && shot->getHeight() == pictureHeight_) {
        const uint8_t* src = shot->getData();
        uint32_t* canvas = static_cast<uint32_t*>(canvasTexture_->writablePixels());
        canvasTexture_->markDirty(0, 0, pictureWidth_, pictureHeight_);
        settleAllBlocks();
        const int mode = Runningview;
        const uint32_t black = pack(kBlack), white = pack(kWhite), clear = 0;
        for (int y = 0; y < pictureHeight_; ++y) {
            const uint8_t* in = src + static_cast<size_t>(y) * pictureWidth_ * 4;
            uint32_t* out = canvas + static_cast<size_t>(y) * pictureWidth_;
            uint32_t* work = workMap_[y];
            for (int x = 0; x < pictureWidth_; ++x, in += 4) {
                const bw::Color4B p(in[0], in[1], in[2], in[3]);
                const uint32_t packed = pack(p);
                switch (mode) {
                    case 9:  // coloring book: the page's colours, its dark lines pure black
                        work[x] = isDark(p) ? black : packed;
                        out[x] = work[x];
                        break;
                    case 1:  // dinner plate: the plate's own colours
                        work[x] = packed;
                        out[x] = packed;
                        break;
                    case 7:  // cake: paint on a transparent layer; the maps keep the cake's colours
                        work[x] = packed;
                        out[x] = clear;
                        break;
                    case 5:  // ironing board: a white sheet
                        work[x] = white;
                        out[x] = white;
                        break;
                    default:  // the other boards: a black-and-white template
                        work[x] = isDark(p) ? black : white;
                        out[x] = work[x];
                        break;
                }
            }
            std::memcpy(resetMap_[y], work, static_cast<size_t>(pictureWidth_) * 4);
            summarizeLoadedRow(y);
        }
        canvasTexture_->apply();
    }
    if (pictureTarget_) pictureTarget_->setVisible(false);
    pictureSprite_->setVisible(false);
    itemSprite_->setVisible(false);
    if (shot) shot->release();
}

void SpriteFloodFill::setBrushSize(float scale) {
    brushSprite_->setScale(scale);
    Get_BrushData();
}

void SpriteFloodFill::Get_BrushData() {
    const bw::Size size = brushSprite_->getBoundingBox().size;
    if (brushTarget_) removeChild(brushTarget_);
    brushTarget_ = nullptr;
    lastBrushColumn_ = -1;
    brushInkRows_ = 0;
    inkRuns_.clear();
    inkRowStart_.clear();
    std::fill(std::begin(inkCount_), std::end(inkCount_), -1);
    std::fill(std::begin(firstInk_), std::end(firstInk_), -1);

    const int wide = pixelSide(size.width, bw::Image::kMaxSide);
    const int high = pixelSide(size.height, bw::Image::kMaxSide);
    if (wide == 0 || high == 0) return;
    brushTarget_ = bw::RenderTexture::create(wide, high);
    if (!brushTarget_) return;
    addChild(brushTarget_);
    brushTarget_->setPosition(size.width / 2, size.height / 2);
    brushSprite_->setVisible(true);
    bw::Image* shot = renderOffscreen(brushTarget_, brushSprite_);
    brushSprite_->setVisible(false);
    brushTarget_->setVisible(false);
    if (!shot) return;

    if (size.width > kBrushColumns)
        bw::logf("canvas: brush of %g columns keeps its first %d", size.width, kBrushColumns);
    for (int x = 0; static_cast<float>(x) < size.width && x < kBrushColumns; ++x) {
        ++lastBrushColumn_;
        for (int y = 0; static_cast<float>(y) < size.height && y < high; ++y) {
            const bw::Color4B p = shot->getPixel(x, y);
            if (p.r > 25 || p.g > 25 || p.b > 25) {
                ++inkCount_[x];
                if (firstInk_[x] == -1) firstInk_[x] = y;
            }
        }
        if (firstInk_[x] >= 0) brushInkRows_ = std::max(brushInkRows_, firstInk_[x] + inkCount_[x]);
    }
    // A column without ink still ends at -1: its count started at -1 and never moved.
    shot->release();
    // The same ink by rows, so a stamp walks each row of the maps as runs of adjacent pixels
    // (inkRuns_ was emptied above).
    inkRowStart_.assign(1, 0);
    for (int k = 0; k <= brushInkRows_; ++k) {
        for (int j = 0; j <= lastBrushColumn_;) {
            auto inked = [&](int c) {
                return firstInk_[c] >= 0 && k >= firstInk_[c] && k <= firstInk_[c] + inkCount_[c];
            };
            if (!inked(j)) {
                ++j;
                continue;
            }
            const int first = j;
            while (j + 1 <= lastBrushColumn_ && inked(j + 1)) ++j;
            inkRuns_.emplace_back(first, j);
            ++j;
        }
        inkRowStart_.push_back(static_cast<int>(inkRuns_.size()));
    }
    // The stamps of a move keep their runs here: room made now, not while painting.
    for (auto* runs : {&stampMemoRuns_, &stampNextRuns_}) runs->reserve(inkRuns_.size());
    for (auto* rows : {&stampMemoRowStart_, &stampNextRowStart_, &stampMemoRowY_, &stampNextRowY_})
        rows->reserve(static_cast<size_t>(brushInkRows_) + 2);
}

void SpriteFloodFill::clearTexture() {
    if (!canvasTexture_) return;
    uint32_t* canvas = static_cast<uint32_t*>(canvasTexture_->writablePixels());
    canvasTexture_->markDirty(0, 0, pictureWidth_, pictureHeight_);
    const size_t rowBytes = static_cast<size_t>(pictureWidth_) * 4;
    const int wholeBlocks = pictureWidth_ / kSummaryBlock;
    const bool acrossEdge = wholeBlocks < kSummaryBlocks && wholeBlocks * kSummaryBlock < pictureWidth_;
    for (int y = 0; y < pictureHeight_; ++y) {
        // Blocks wholly inside the picture take the reset map's pixels, those wholly beyond it
        // keep theirs, and one across its right edge holds some of each. That one is behind only
        // when it is the maps' narrower last block and ends with the picture (no fill reaches
        // past the picture to paint a block whole): then all its pixels are the reset map's.
        std::memcpy(canvas + static_cast<size_t>(y) * pictureWidth_, resetMap_[y], rowBytes);
        std::memcpy(workMap_[y], resetMap_[y], rowBytes);
        std::memcpy(blockSummary_[y], resetSummary_[y], static_cast<size_t>(wholeBlocks) * sizeof(uint32_t));
        std::memset(blockBehind_[y], 0, static_cast<size_t>(wholeBlocks + (acrossEdge ? 1 : 0)));
        if (acrossEdge) blockSummary_[y][wholeBlocks] = summarizeBlock(workMap_[y], wholeBlocks);
    }
    canvasTexture_->apply();
}

void SpriteFloodFill::sound_vocal() {
    if (!cheerLatch_) return;
    cheerLatch_ = false;
    playEffect(kCheerVoices[bw::Random::next() % 9]);
    scheduleOnce([this](float) { sound_mange(); }, 1.5f, "SpriteFloodFill::sound_mange");
}

// ---- Bucket fill ----

void SpriteFloodFill::fillFromPoint(const bw::Vec2& point, const bw::Color4B& color) {
    if (!canvasTexture_) return;
    // The fill stays within the picture and within the canvas layer's own box.
    const bw::Size box = getContentSize();
    fillColumns_ = std::min(pictureWidth_, pixelSide(box.width, kMapColumns));
    fillRows_ = std::min(pictureHeight_, pixelSide(box.height, kMapRows));

    const bw::Vec2 p = toCanvas(point);
    // Written so that NaN fails: a canvas under a zero scale converts points to NaN or infinity.
    if (!(p.x >= 0) || !(p.y >= 0) || !(p.x < static_cast<float>(fillColumns_)) ||
        !(p.y < static_cast<float>(fillRows_)))
        return;
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const bw::Color4B at = unpack(workPixel(x, y));
    if (at.r == 0 && at.g == 0 && at.b == 0) return;

    fillColor_ = color;
    if (color.r <= 15 && color.g <= 15 && color.b <= 15) fillColor_ = bw::Color4B(255, 0, 0, 255);
    sound_vocal();
    if (Runningview == 5 || Runningview == 8) playEffect("Color fill tap.mp3");
    fillX0_ = fillY0_ = 0;
    fillX1_ = fillY1_ = -1;
    floodFillTexture(p, fillColor_);

    // Pixels the fill has painted in the work map carry the fill colour, which differs from the
    // seed's, so a pixel matching the seed is one not yet visited. Each span looks along the rows
    // below and above it; a span within its parent's columns looks only away from its parent,
    // whose pixels next to it are the parent's own, painted already. Long spans reach the canvas
    // after the search (fillSpan).
    // Blocks of one colour are decided by their summaries (lookAt), the others by their pixels.
    const uint32_t seed = seedRgb_;
    const Lanes mask = splat(kRgbMask), want = splat(seed);
    while (!checkStack(rangeStack_)) {
        const PixelRange range = popRange(rangeStack_);
        const int row = range.row, left = range.left, right = range.right;
        const uint32_t* below = row > 0 ? workMap_[row - 1] : kNoRow;
        const uint32_t* above = row < fillRows_ - 1 ? workMap_[row + 1] : kNoRow;
        const uint32_t* belowSummary = row > 0 ? blockSummary_[row - 1] : kNoSummary;
        const uint32_t* aboveSummary = row < fillRows_ - 1 ? blockSummary_[row + 1] : kNoSummary;
        if (range.parentLeft <= left && right <= range.parentRight) {
            const bool up = range.parentRow == row - 1;
            const uint32_t* away = up ? above : below;
            const uint32_t* awaySummary = up ? aboveSummary : belowSummary;
            const int awayRow = up ? row + 1 : row - 1;
            for (int c = left; c <= right;) {
                const int b = blockOf(c), blockEnd = std::min(right + 1, (b + 1) * kSummaryBlock);
                const BlockLook look = lookAt(awaySummary, awayRow, b);
                if (look == BlockLook::None) {
                    c = blockEnd;
                    continue;
                }
                // A span found is painted through its right end, and the column after that does
                // not match: the look goes on beyond it.
                if (look == BlockLook::All) {
                    c = fillSpan(c, awayRow, range) + 2;
                    continue;
                }
                // A block read by its pixels: spans found in it write its pixels, so they stay
                // true for the rest of it.
                while (c < blockEnd) {
                    // Blocks without a pixel still to paint are passed over whole.
                    if (c + kBlock <= blockEnd && !anyLane(hits(away + c, mask, want))) {
                        c += kBlock;
                        continue;
                    }
                    c = matches(away[c], seed) ? fillSpan(c, awayRow, range) + 2 : c + 1;
                }
            }
            continue;
        }
        // Both rows, column by column, the row below first.
        for (int c = left; c <= right;) {
            const int b = blockOf(c), blockEnd = std::min(right + 1, (b + 1) * kSummaryBlock);
            const BlockLook lookBelow = lookAt(belowSummary, row - 1, b),
                            lookAbove = lookAt(aboveSummary, row + 1, b);
            if (lookBelow == BlockLook::None && lookAbove == BlockLook::None) {
                c = blockEnd;
                continue;
            }
            // Rows decided by their summaries are read as rows of zeros (never matching) in the
            // rest of the block: a seed block's span found at its first column runs through it.
            const uint32_t* b0 = lookBelow == BlockLook::Pixels ? below : kNoRow;
            const uint32_t* b1 = lookAbove == BlockLook::Pixels ? above : kNoRow;
            if (lookBelow == BlockLook::All || lookAbove == BlockLook::All) {
                if (lookBelow == BlockLook::All || matches(b0[c], seed)) fillSpan(c, row - 1, range);
                if (lookAbove == BlockLook::All || matches(b1[c], seed)) fillSpan(c, row + 1, range);
                ++c;
            }
            while (c < blockEnd) {
                if (c + kBlock <= blockEnd && !anyLane(hits(b0 + c, mask, want) | hits(b1 + c, mask, want))) {
                    c += kBlock;
                    continue;
                }
                if (matches(b0[c], seed)) fillSpan(c, row - 1, range);
                if (matches(b1[c], seed)) fillSpan(c, row + 1, range);
                ++c;
            }
        }
    }
    if (fillX0_ > fillX1_) {
        canvasTexture_->apply();
        return;
    }
    const int w = fillX1_ - fillX0_ + 1, h = fillY1_ - fillY0_ + 1;
    if (spanCount_ > 0 && loggedPixels_ * 4 >= bw::kRowBandMinBytes) {
        // Many long spans: they are painted in bands of rows on several threads, each band
        // uploaded by its thread as soon as it is painted.
        canvasTexture_->applyWritingInBands(fillX0_, fillY0_, w, h,
                                            [this](int y0, int y1) { paintLogged(y0, y1); });
        return;
    }
    paintLogged(fillY0_, fillY1_ + 1);
    canvasTexture_->markDirty(fillX0_, fillY0_, w, h);
    canvasTexture_->apply();
}

void SpriteFloodFill::paintLogged(int y0, int y1) {
    for (int i = 0; i < spanCount_; ++i) {
        const PixelRange& span = spanLog_[i];
        if (span.row < y0 || span.row >= y1) continue;
        paintRow(fillCanvas_ + static_cast<size_t>(span.row) * pictureWidth_, span.left, span.right,
                 fillPacked_);
    }
}

void SpriteFloodFill::summarizeLoadedRow(int y) {
    for (int b = 0; b < kSummaryBlocks; ++b) blockSummary_[y][b] = summarizeBlock(workMap_[y], b);
    std::memcpy(resetSummary_[y], blockSummary_[y], sizeof(blockSummary_[y]));
}

void SpriteFloodFill::floodFillTexture(const bw::Vec2& point, const bw::Color4B& color) {
    const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    seedColor_ = unpack(workPixel(x, y));
    if (isDark(seedColor_)) return;
    if (checkPixel(seedColor_, color)) return;
    if (Runningview == 9) playEffect("Color fill tap.mp3");
    seedRgb_ = pack(seedColor_) & kRgbMask;
    fillCanvas_ = static_cast<uint32_t*>(canvasTexture_->writablePixels());
    fillPacked_ = pack(bw::Color4B(color.r, color.g, color.b, 255));
    prepareFill();
    linearFillFromX(x, y, color);
}

void SpriteFloodFill::prepareFill() {
    resetStack(rangeStack_);
    spanCount_ = 0;
    loggedPixels_ = 0;
}

void SpriteFloodFill::linearFillFromX(int x, int y, const bw::Color4B& /*color*/) {
    // The first span has no parent: an empty range on no row.
    fillSpan(x, y, PixelRange(1, 0, -1));
}

int SpriteFloodFill::fillSpan(int x, int y, const PixelRange& parent) {
    // The pixel at x matches the seed (the caller has tested it); the span runs both ways over
    // pixels of the seed's colour and is painted in the work map as it is found (painted ones no
    // longer match).
    uint32_t* work = workMap_[y];
    uint32_t* shown = fillCanvas_ + static_cast<size_t>(y) * pictureWidth_;
    // Most spans are short and painted on the canvas right after the search of their row: its
    // memory is fetched meanwhile.
    __builtin_prefetch(shown + x, 1);
    // The span's own row onwards is searched next, away from its parent.
    const int next = y + (y - parent.row);
    if (parent.row >= 0 && next >= 0 && next < fillRows_) {
        __builtin_prefetch(workMap_[next] + x, 1);
        if (x + kBlock < kMapColumns) __builtin_prefetch(workMap_[next] + x + kBlock, 1);
    }
    // The seed blocks the span takes whole keep their old work pixels, marked behind their
    // summaries: the search decides them by their summaries, and whatever reads their pixels
    // later settles them first.
    uint32_t* summary = blockSummary_[y];
    uint8_t* behind = blockBehind_[y];
    int right;
    if (x % kSummaryBlock == 0 && lookAt(summary, y, blockOf(x)) == BlockLook::All) {
        right = paintRight(work, summary, behind, x, fillColumns_, seedRgb_, fillPacked_) - 1;
    } else {
        settleBlock(work, summary, behind, blockOf(x));
        work[x] = fillPacked_;
        // Most spans in a detailed picture are short: a neighbour within x's own block holds its
        // true pixel (x's block was read by pixels), so a mismatch there ends the span at once.
        const int next = x + 1;
        right = next < fillColumns_ && (next % kSummaryBlock == 0 || matches(work[next], seedRgb_))
                    ? paintRight(work, summary, behind, next, fillColumns_, seedRgb_, fillPacked_) - 1
                    : x;
    }
    const int previous = x - 1;
    const int left = previous >= 0 && (x % kSummaryBlock == 0 || matches(work[previous], seedRgb_))
                         ? paintLeft(work, summary, previous, fillColumns_, seedRgb_, fillPacked_) + 1
                         : x;
    // Blocks the span covers whole take the fill colour; those it covers in part are mixed now.
    // Whole blocks [from, to): the last block of a row is narrower and ends with the row.
    const int from = (left + kSummaryBlock - 1) / kSummaryBlock;
    const int to = std::max(from, right == kMapColumns - 1 ? kSummaryBlocks : (right + 1) / kSummaryBlock);
    if (blockOf(left) < from) summary[blockOf(left)] = kMixedBlock;
    std::fill(summary + from, summary + to, fillPacked_ & kRgbMask);
    std::fill(behind + from, behind + to, uint8_t{1});
    if (blockOf(right) >= to) summary[blockOf(right)] = kMixedBlock;
    // A long span is logged and painted on the canvas after the search; a short one, or one the
    // log has no room for, is painted now.
    if (right - left + 1 >= kLogFrom && spanCount_ < kSpanLog) {
        spanLog_[spanCount_++] = PixelRange(left, right, y);
        loggedPixels_ += static_cast<size_t>(right - left + 1);
    } else {
        paintRow(shown, left, right, fillPacked_);
    }
    if (fillX0_ > fillX1_) {
        fillX0_ = left;
        fillX1_ = right;
        fillY0_ = fillY1_ = y;
    } else {
        fillX0_ = std::min(fillX0_, left);
        fillX1_ = std::max(fillX1_, right);
        fillY0_ = std::min(fillY0_, y);
        fillY1_ = std::max(fillY1_, y);
    }
    // A refused push (no memory to grow) ends the fill's reach here; what is painted stays.
    pushRange(rangeStack_, PixelRange(left, right, y, parent.left, parent.right, parent.row));
    return right;
}

// ---- Brush ----

void SpriteFloodFill::stepRainbow(int steps) {
    rainbowIndex_ += steps;
    if (rainbowIndex_ > kRainbowLast) rainbowIndex_ = 1;
}

bw::Vec2 SpriteFloodFill::toCanvas(const bw::Vec2& world) const {
    const bw::Affine t = getNodeToWorldTransform();
    const float det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return bw::Vec2(nan, nan);
    }
    return t.inverse().apply(world);
}

bool SpriteFloodFill::onTouchBegan(bw::Touch* touch, bw::Event*) {
    touchPoint_ = toCanvas(touch->getLocation());
    return true;
}

void SpriteFloodFill::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touchPoint_ = toCanvas(touch->getLocation());
    previousPoint_ = toCanvas(touch->getPreviousLocation());
    if (Selected_Section != 2 || !drawingEnabled_) return;
    lastPoint_ = touchPoint_;
    const float d = previousPoint_.distance(lastPoint_);
    // NaN fails both tests: a move under a zero scale stamps nothing.
    if (d > 1.0f && d <= kMaxStrokeTravel) {
        const int n = static_cast<int>(d);
        const bw::Size brush = brushSprite_->getBoundingBox().size;
        const bw::Vec2 half(brush.width / 2, brush.height / 2);
        const bw::Vec2 delta = lastPoint_ - previousPoint_;
        stampMemoOn_ = true;
        stampMemoValid_ = false;
        for (int i = 0; i < n; i += 6) {
            if (i % 10 == 0) stepRainbow(1);
            if (!drawSoundLatch_ &&
                bw::Rect(touchPoint_.x, touchPoint_.y, 5 * POSX, 5 * POSY).intersectsRect(drawArea_)) {
                drawSoundId_ = playEffect("Draw with Color.mp3");
                drawSoundLatch_ = true;
                scheduleOnce([this](float) { ChotliSFXManage(); }, 2.0f, "SpriteFloodFill::ChotliSFXManage");
            }
            const bw::Vec2 sample = previousPoint_ + delta * static_cast<float>(i) / d;
            stampOrigin_ = sample - half;
            stamp(StampTest::WorkMap, false);
        }
        stampMemoOn_ = false;
        stampMemoValid_ = false;
    }
    if (canvasTexture_) canvasTexture_->apply();
}

void SpriteFloodFill::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touchPoint_ = toCanvas(touch->getLocation());
    bw::AudioEngine::getInstance().stopEffect(drawSoundId_);
    if (Selected_Section != 2 || !drawingEnabled_) return;
    const bw::Size brush = brushSprite_->getBoundingBox().size;
    stampOrigin_ = touchPoint_ - bw::Vec2(brush.width / 2, brush.height / 2);
    stamp(StampTest::Canvas, true);
    if (canvasTexture_) canvasTexture_->apply();
    stepRainbow(3);
}

void SpriteFloodFill::stamp(StampTest test, bool cheer) {
    if (!canvasTexture_ || lastBrushColumn_ < 0) return;
    if (inkRowStart_.size() != static_cast<size_t>(brushInkRows_) + 2) return;
    const float ox = stampOrigin_.x, oy = stampOrigin_.y;
    const float w = static_cast<float>(pictureWidth_), h = static_cast<float>(pictureHeight_);
    // A pixel lands at the truncation of origin + offset, so it is inside when that sum lies in
    // (-1, side). A stamp wholly outside, or at a non-finite origin, is skipped here; past this
    // test every sum is small enough to convert.
    if (!(ox < w) || !(ox + static_cast<float>(lastBrushColumn_) > -1) || !(oy < h) ||
        !(oy + static_cast<float>(brushInkRows_) > -1))
        return;
    // Where each brush column lands. The landing column never decreases from one brush column to
    // the next and grows by at most one, so the brush columns on the picture are one range
    // [jLo, jHi] and a run of brush columns covers every picture column between its ends.
    int columnX[kBrushColumns];
    int jLo = lastBrushColumn_ + 1, jHi = -1;
    for (int j = 0; j <= lastBrushColumn_; ++j) {
        columnX[j] = static_cast<int>(ox + static_cast<float>(j));
        if (columnX[j] >= 0 && columnX[j] < pictureWidth_) {
            jLo = std::min(jLo, j);
            jHi = j;
        }
    }
    if (jLo > jHi) return;
    uint32_t* canvas = static_cast<uint32_t*>(canvasTexture_->writablePixels());
    bw::Color4B rainbow = rainbowTable_[rainbowIndex_];
    rainbow.a = 255;
    const bool multi = isMultiColorOn;
    const bw::Color4B current = currentColor_;
    // A pixel the brush paints takes this colour; a plain colour is made opaque on its first use.
    const uint32_t paint =
        multi ? pack(rainbow) : pack(bw::Color4B(current.r, current.g, current.b, current.a != 0 ? 255 : 0));
    const uint32_t currentRgb = pack(current) & kRgbMask;
    bool painted = false;
    int rowLo = pictureHeight_, rowHi = -1;
    // The previous stamp of this move covered pixels that this one, with the same paint and the
    // work map as the test, leaves as they are: only the rest is walked.
    const bool memo = stampMemoOn_ && test == StampTest::WorkMap;
    const bool skipCovered = memo && stampMemoValid_ && stampMemoPaint_ == paint && stampMemoMulti_ == multi;
    const int y0 = static_cast<int>(oy);
    const int memoShift = skipCovered ? y0 - stampMemoY0_ : 0;
    const int memoRows = static_cast<int>(stampMemoRowY_.size());
    if (memo) {
        stampNextRuns_.clear();
        stampNextRowStart_.assign(1, 0);
        stampNextRowY_.clear();
    }
    uint32_t* summaryRow = nullptr;
    uint8_t* behindRow = nullptr;
    auto paintRun = [&](uint32_t* workRow, uint32_t* shownRow, const uint32_t* testRow, int x0, int x1) {
        // The blocks the run may write no longer have one known colour; their pixels are read
        // and written, so they are settled first.
        for (int b = blockOf(x0); b <= blockOf(x1); ++b) {
            settleBlock(workRow, summaryRow, behindRow, b);
            summaryRow[b] = kMixedBlock;
        }
        // Every pixel is decided on its own (outline pixels are kept), so runs and the order
        // within them change no result.
        if (multi)
            stampRun(workRow, shownRow, testRow, x0, x1, paint);
        else
            painted |= stampRunOverOthers(workRow, shownRow, testRow, x0, x1, paint, currentRgb);
    };
    for (int k = 0; k <= brushInkRows_; ++k) {
        const int Y = static_cast<int>(oy + static_cast<float>(k));
        const bool onPicture = Y >= 0 && Y < pictureHeight_;
        if (memo) {
            stampNextRowY_.push_back(onPicture ? Y : -1);
        }
        if (!onPicture) {
            if (memo) stampNextRowStart_.push_back(static_cast<int>(stampNextRuns_.size()));
            continue;
        }
        rowLo = std::min(rowLo, Y);
        rowHi = Y;
        uint32_t* workRow = workMap_[Y];
        summaryRow = blockSummary_[Y];
        behindRow = blockBehind_[Y];
        uint32_t* shownRow = canvas + static_cast<size_t>(Y) * pictureWidth_;
        const uint32_t* testRow = test == StampTest::WorkMap ? workRow : shownRow;
        // The rows a few ahead are fetched while this one is painted: the start of each run of
        // ink, from where the hardware follows along the row.
        if (k + kStampAhead <= brushInkRows_) {
            const int ahead = static_cast<int>(oy + static_cast<float>(k + kStampAhead));
            if (ahead >= 0 && ahead < pictureHeight_)
                for (int r = inkRowStart_[k + kStampAhead]; r < inkRowStart_[k + kStampAhead + 1]; ++r) {
                    const int j0 = std::max(inkRuns_[r].first, jLo);
                    if (j0 > std::min(inkRuns_[r].second, jHi)) continue;
                    __builtin_prefetch(&workMap_[ahead][columnX[j0]], 1);
                    __builtin_prefetch(canvas + static_cast<size_t>(ahead) * pictureWidth_ + columnX[j0], 1);
                }
        }
        // The previous stamp's runs on the same picture row, when there is one.
        const std::pair<int, int>* covered = nullptr;
        const std::pair<int, int>* coveredEnd = nullptr;
        const int kPrevious = k + memoShift;
        if (skipCovered && kPrevious >= 0 && kPrevious < memoRows && stampMemoRowY_[kPrevious] == Y) {
            covered = stampMemoRuns_.data() + stampMemoRowStart_[kPrevious];
            coveredEnd = stampMemoRuns_.data() + stampMemoRowStart_[kPrevious + 1];
        }
        for (int r = inkRowStart_[k]; r < inkRowStart_[k + 1]; ++r) {
            const int j0 = std::max(inkRuns_[r].first, jLo), j1 = std::min(inkRuns_[r].second, jHi);
            if (j0 > j1) continue;
            const int x0 = columnX[j0], x1 = columnX[j1];
            if (memo) stampNextRuns_.emplace_back(x0, x1);
            // The parts of [x0, x1] outside the covered runs (which run left to right).
            int from = x0;
            for (const std::pair<int, int>* c = covered; c != coveredEnd && from <= x1; ++c) {
                if (c->second < from) continue;
                if (c->first > x1) break;
                if (c->first > from) paintRun(workRow, shownRow, testRow, from, c->first - 1);
                from = std::max(from, c->second + 1);
            }
            if (from <= x1) paintRun(workRow, shownRow, testRow, from, x1);
        }
        if (memo) stampNextRowStart_.push_back(static_cast<int>(stampNextRuns_.size()));
    }
    if (memo) {
        std::swap(stampMemoRuns_, stampNextRuns_);
        std::swap(stampMemoRowStart_, stampNextRowStart_);
        std::swap(stampMemoRowY_, stampNextRowY_);
        stampMemoY0_ = y0;
        stampMemoPaint_ = paint;
        stampMemoMulti_ = multi;
        stampMemoValid_ = true;
    }
    if (rowHi >= rowLo)
        canvasTexture_->markDirty(columnX[jLo], rowLo, columnX[jHi] - columnX[jLo] + 1, rowHi - rowLo + 1);
    if (painted) {
        if (currentColor_.a != 0) currentColor_.a = 255;
        if (cheer) sound_vocal();
    }
}

// ---- State ----

bw::Color4B SpriteFloodFill::getWorkColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= kMapColumns || y >= kMapRows) return bw::Color4B();
    return unpack(workPixel(x, y));
}

uint32_t SpriteFloodFill::workPixel(int x, int y) const {
    const int b = blockOf(x);
    return blockBehind_[y][b] ? blockSummary_[y][b] | ~kRgbMask : workMap_[y][x];
}

SpriteFloodFill::BlockLook SpriteFloodFill::lookAt(const uint32_t* summary, int row, int b) {
    const uint32_t s = summary[b];
    if (s == kMixedBlock) return BlockLook::Pixels;
    if (s != seedRgb_) return BlockLook::None;
    if ((b + 1) * kSummaryBlock > fillColumns_) {
        // A block reaching beyond the fill's columns is read pixel by pixel: the fill stops inside it.
        if (summary != kNoSummary) settleBlock(workMap_[row], blockSummary_[row], blockBehind_[row], b);
        return BlockLook::Pixels;
    }
    return BlockLook::All;
}

void SpriteFloodFill::settleAllBlocks() {
    for (int y = 0; y < kMapRows; ++y)
        for (int b = 0; b < kSummaryBlocks; ++b)
            settleBlock(workMap_[y], blockSummary_[y], blockBehind_[y], b);
}

bool SpriteFloodFill::blockSummariesHold() const {
    for (int y = 0; y < kMapRows; ++y)
        for (int b = 0; b < kSummaryBlocks; ++b) {
            const uint32_t s = blockSummary_[y][b];
            if (s == kMixedBlock) {
                if (blockBehind_[y][b]) return false;
                continue;
            }
            if (blockBehind_[y][b]) continue;
            for (int x = b * kSummaryBlock; x < std::min(kMapColumns, (b + 1) * kSummaryBlock); ++x)
                if ((workMap_[y][x] & kRgbMask) != s) return false;
        }
    return true;
}

uint32_t SpriteFloodFill::getBlockSummary(int x, int y) const {
    if (x < 0 || y < 0 || x >= kMapColumns || y >= kMapRows) return kMixedBlock;
    return blockSummary_[y][x / kSummaryBlock];
}

bw::Color4B SpriteFloodFill::getResetColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= kMapColumns || y >= kMapRows) return bw::Color4B();
    return unpack(resetMap_[y][x]);
}

bw::Color4B SpriteFloodFill::getRainbowColor(int i) const {
    if (i < 0 || i >= kRainbowEntries) return bw::Color4B();
    return rainbowTable_[i];
}

int SpriteFloodFill::getFirstInk(int column) const {
    if (column < 0 || column >= kBrushColumns) return -1;
    return firstInk_[column];
}

int SpriteFloodFill::getInkCount(int column) const {
    if (column < 0 || column >= kBrushColumns) return -1;
    return inkCount_[column];
}
