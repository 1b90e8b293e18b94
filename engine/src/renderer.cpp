#include "engine/renderer.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/row_bands.h"
#include "engine/scene.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "engine/transition.h"

namespace bw {

namespace {

// n / 255 for every byte value: sampling divides four bytes per texel.
struct ByteScale {
    float v[256];
    ByteScale() {
        for (int i = 0; i < 256; ++i) v[i] = static_cast<float>(i) / 255.0f;
    }
};
const ByteScale kByte;

float clamp01(float x) {
    return x < 0 ? 0 : (x > 1 ? 1 : x);
}

uint8_t toByte(float x) {
    return static_cast<uint8_t>(static_cast<int>(clamp01(x) * 255.0f + 0.5f));
}

constexpr bool bytesReadBackAsThemselves() {
    for (int i = 0; i < 256; ++i)
        if (static_cast<int>(static_cast<float>(i) / 255.0f * 255.0f + 0.5f) != i) return false;
    return true;
}
static_assert(bytesReadBackAsThemselves(), "toByte(n / 255) must be n for every byte");

inline float factor(unsigned f, const float* s, const float* d, int c) {
    switch (f) {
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
        default:
            return 0;
    }
}

// dst = src * srcFactor + dst * dstFactor on every channel, alpha included.
inline void blendPixel(float* d, const float* s, const BlendFunc& b, bool premultipliedOver) {
    if (premultipliedOver) {
        float k = 1 - s[3];
        for (int c = 0; c < 4; ++c) d[c] = clamp01(s[c] + d[c] * k);
        return;
    }
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = clamp01(s[c] * factor(b.src, s, d, c) + d[c] * factor(b.dst, s, d, c));
    for (int c = 0; c < 4; ++c) d[c] = out[c];
}

// Pixel range [x0, x1) x [y0, y1) of the target that `area` (in the space `t` maps from) can touch.
// Every bound is clamped to the target while still a float: a far-off or non-finite coordinate
// never reaches an integer conversion.
bool pixelBounds(const Affine& t, const Rect& area, const RenderTarget& target, int& x0, int& y0, int& x1,
                 int& y1) {
    Rect r = t.applyRect(area);
    const float w = static_cast<float>(target.getWidth()), h = static_cast<float>(target.getHeight());
    const float minX = std::floor(r.getMinX()), minY = std::floor(r.getMinY());
    const float maxX = std::ceil(r.getMaxX()), maxY = std::ceil(r.getMaxY());
    if (!(minX < w) || !(minY < h) || !(maxX > 0) || !(maxY > 0)) return false;  // NaN fails too
    x0 = static_cast<int>(std::max(0.0f, minX));
    y0 = static_cast<int>(std::max(0.0f, minY));
    x1 = static_cast<int>(std::min(w, maxX));
    y1 = static_cast<int>(std::min(h, maxY));
    return x0 < x1 && y0 < y1;
}

// ---- Pixels ----
//
// The target holds straight RGBA8888 bytes, the form pictures are read back in, so reading back is
// a copy. Blending works on premultiplied values; the common cases are exact integer sums:
// - a source pixel of alpha 255, or any source over a transparent pixel, under the premultiplied
//   "over" pair, is a copy of the straight source;
// - a source over an opaque pixel is round((src * a + dst * (255 - a)) / 255), the same rounding
//   of the same sum a float target read back would give.
// Everything else (other factor pairs, tints kept as floats, translucent over translucent) blends
// in floats from the stored bytes and stores the straight result as the read-back did.

// The bytes of a number, for keys of cached paintings.
void appendBits(std::string& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    out.append(reinterpret_cast<const char*>(&v), 4);
}

void appendBits(std::string& out, int i) {
    out.append(reinterpret_cast<const char*>(&i), sizeof i);
}

uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void store32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

uint8_t div255(unsigned x) {
    return static_cast<uint8_t>((x + 127) / 255);
}

typedef float Floats4 __attribute__((vector_size(16)));  // a pixel's four channels
typedef int32_t Ints4 __attribute__((vector_size(16)));

// a > b ? a : b and a < b ? a : b on each lane: b where the two are equal or one is NaN, as the
// SSE instructions have it.
inline Floats4 maxLanes(Floats4 a, Floats4 b) {
#if defined(__SSE__)
    return __builtin_ia32_maxps(a, b);
#else
    return a > b ? a : b;
#endif
}

inline Floats4 minLanes(Floats4 a, Floats4 b) {
#if defined(__SSE__)
    return __builtin_ia32_minps(a, b);
#else
    return a < b ? a : b;
#endif
}

// clamp01 on each lane, NaN kept as clamp01 keeps it.
inline Floats4 clamp01x4(Floats4 x) {
    const Floats4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    return minLanes(one, maxLanes(zero, x));
}

// toByte on each lane, the same sums in the same order.
inline void storeBytes3(uint8_t* d, Floats4 x) {
    x = clamp01x4(x);
    const Ints4 b = __builtin_convertvector(x * 255.0f + 0.5f, Ints4);
    d[0] = static_cast<uint8_t>(b[0]);
    d[1] = static_cast<uint8_t>(b[1]);
    d[2] = static_cast<uint8_t>(b[2]);
}

// The clamped premultiplied result `p` stored as straight bytes.
inline void storeStraight(uint8_t* d, Floats4 p) {
    if (p[3] == 1.0f) {  // opaque: straight is premultiplied
        storeBytes3(d, p);
        d[3] = 255;
        return;
    }
    const uint8_t a = toByte(p[3]);
    if (a == 0) {
        store32(d, 0);
        return;
    }
    storeBytes3(d, p * (1.0f / p[3]));
    d[3] = a;
}

// Premultiplied float source `s` blended into the straight pixel `d`.
inline void blendStored(uint8_t* d, const float* s, const BlendFunc& b, bool over) {
    if (over && d[3] == 255) {
        const float k = 1 - s[3];
        for (int c = 0; c < 3; ++c) d[c] = toByte(s[c] + kByte.v[d[c]] * k);
        return;
    }
    const float da = kByte.v[d[3]];
    float p[4] = {kByte.v[d[0]] * da, kByte.v[d[1]] * da, kByte.v[d[2]] * da, da};
    blendPixel(p, s, b, over);
    storeStraight(d, Floats4{p[0], p[1], p[2], p[3]});
}

// Factor pairs with their own loop over opaque pixels: on an opaque destination each of them
// leaves alpha at 1, so the straight result is the premultiplied one and needs no division.
enum class Pair { Over, AddAlpha, Add, Multiply, Screen, Other };

Pair pairOf(const BlendFunc& b) {
    if (b.src == BlendFunc::ONE && b.dst == BlendFunc::ONE_MINUS_SRC_ALPHA) return Pair::Over;
    if (b.src == BlendFunc::SRC_ALPHA && b.dst == BlendFunc::ONE) return Pair::AddAlpha;
    if (b.src == BlendFunc::ONE && b.dst == BlendFunc::ONE) return Pair::Add;
    if (b.src == BlendFunc::DST_COLOR && b.dst == BlendFunc::ONE_MINUS_SRC_ALPHA) return Pair::Multiply;
    if (b.src == BlendFunc::ONE && b.dst == BlendFunc::ONE_MINUS_SRC_COLOR) return Pair::Screen;
    return Pair::Other;
}

// src * srcFactor + dst * dstFactor for the pairs with loops of their own, unclamped, lane by
// lane, `sa` holding the source alpha for each lane: the sums blendPixel makes for a channel.
inline Floats4 pairLanes(Pair pair, Floats4 s, Floats4 d, Floats4 sa) {
    switch (pair) {
        case Pair::Over:
            return s + d * (1 - sa);
        case Pair::AddAlpha:
            return s * sa + d;
        case Pair::Add:
            return s + d;
        case Pair::Multiply:
            return s * d + d * (1 - sa);
        case Pair::Screen:
            return s + d * (1 - s);
        case Pair::Other:
            break;
    }
    return d;
}

// pairLanes on the four channels of one pixel.
inline Floats4 pairSum(Pair pair, Floats4 s, Floats4 d) {
    return pairLanes(pair, s, d, Floats4{s[3], s[3], s[3], s[3]});
}

// Premultiplied float source `s` blended into the straight pixel `d`, by its factor pair. The
// pairs with loops of their own work on all channels at once, as blendStored would one by one.
inline void blendPair(uint8_t* d, Floats4 s, const BlendFunc& b, Pair pair) {
    if (pair == Pair::Other) {
        const float p[4] = {s[0], s[1], s[2], s[3]};
        blendStored(d, p, b, false);
        return;
    }
    const Floats4 dv = {kByte.v[d[0]], kByte.v[d[1]], kByte.v[d[2]], 1};
    if (d[3] == 255) {
        storeBytes3(d, pairSum(pair, s, dv));
        return;
    }
    storeStraight(d, clamp01x4(pairSum(pair, s, dv * kByte.v[d[3]])));
}

// The straight colour `t` at alpha `ta` over a translucent pixel `d`, in exact integers scaled by
// 255 ^ 3: alpha is ta + da (255 - ta) / 255 and the straight colour the premultiplied sum over it.
inline void overTranslucent(uint8_t* d, const uint8_t* t, unsigned ta) {
    const unsigned da = d[3], k = da * (255 - ta);
    const unsigned a = ta * 255 + k;  // alpha times 255 ^ 2
    const float inv = 1.0f / static_cast<float>(a);
    for (int c = 0; c < 3; ++c) {
        const unsigned sum = t[c] * ta * 255 + d[c] * k;  // below 2 ^ 24: exact in a float
        d[c] = static_cast<uint8_t>(static_cast<float>(sum) * inv + 0.5f);
    }
    d[3] = div255(a);
}

// The straight colour `t` at alpha `ta` (not 0) over the pixel `d`, premultiplied "over".
inline void overStraight(uint8_t* d, const uint8_t* t, unsigned ta) {
    const unsigned da = d[3];
    if (ta == 255 || da == 0) {
        std::memcpy(d, t, 4);
        return;
    }
    if (da == 255) {
        const unsigned k = 255 - ta;
        d[0] = div255(t[0] * ta + d[0] * k);
        d[1] = div255(t[1] * ta + d[1] * k);
        d[2] = div255(t[2] * ta + d[2] * k);
        return;
    }
    overTranslucent(d, t, ta);
}

// The straight texel `t` over the pixel `d`, untinted, premultiplied "over".
inline void overTexel(uint8_t* d, const uint8_t* t) {
    const unsigned ta = t[3];
    if (ta == 0) return;
    overStraight(d, t, ta);
}

// ---- Runs of pixels in blocks ----
//
// Over an opaque pixel, "over" is div255(src * ta + dst * (255 - ta)) on each colour channel and
// leaves alpha at 255. Four pixels at a time in 16-bit lanes work that out exactly: every sum is
// at most 255 * 255, and the alpha lane takes 255 * ta as its source so that it stays 255. A block
// whose pixels are not all opaque goes through the one-pixel functions above, so a run gives the
// very bytes those give pixel by pixel.

typedef uint32_t Words4 __attribute__((vector_size(16)));  // four pixels, a pixel a lane

// Where each channel of a pixel sits in the pixel's 32-bit word.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr unsigned kChannelShift[4] = {24, 16, 8, 0};
#else
constexpr unsigned kChannelShift[4] = {0, 8, 16, 24};
#endif

typedef uint16_t Lanes16 __attribute__((vector_size(16)));  // two pixels, a channel a lane
typedef uint8_t Bytes8 __attribute__((vector_size(8)));

// (x + 127) / 255 as shifts; the same for every x from 0 to 255 * 255 (checked below).
constexpr unsigned div255Shifts(unsigned x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

constexpr bool div255ShiftsIsExact() {
    for (unsigned x = 0; x <= 255u * 255u; ++x)
        if (div255Shifts(x) != (x + 127) / 255) return false;
    return true;
}
static_assert(div255ShiftsIsExact(), "the shifted division must round like (x + 127) / 255");

inline Lanes16 div255(Lanes16 x) {
    const Lanes16 t = x + 128;
    return (t + (t >> 8)) >> 8;
}

inline Lanes16 loadLanes(const uint8_t* p) {
    Bytes8 b;
    std::memcpy(&b, p, sizeof b);
    return __builtin_convertvector(b, Lanes16);
}

inline void storeLanes(uint8_t* p, Lanes16 v) {
    const Bytes8 b = __builtin_convertvector(v, Bytes8);
    std::memcpy(p, &b, sizeof b);
}

inline bool opaque4(const uint8_t* d) {
    return (d[3] & d[7] & d[11] & d[15]) == 255;
}

// Two straight texels `t` over two opaque pixels `d`.
inline void overOpaque2(uint8_t* d, const uint8_t* t) {
    const Lanes16 alphaLanes = {0, 0, 0, 255, 0, 0, 0, 255};
    const uint16_t a0 = t[3], a1 = t[7];
    const Lanes16 ta = {a0, a0, a0, a0, a1, a1, a1, a1};
    storeLanes(d, div255((loadLanes(t) | alphaLanes) * ta + loadLanes(d) * (255 - ta)));
}

// n straight texels `t` over the pixels `d`: overTexel on each.
void overTexelRun(uint8_t* d, const uint8_t* t, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4, d += 16, t += 16) {
        if ((t[3] & t[7] & t[11] & t[15]) == 255) {
            std::memcpy(d, t, 16);
        } else if ((t[3] | t[7] | t[11] | t[15]) == 0) {
            continue;
        } else if (opaque4(d)) {
            overOpaque2(d, t);
            overOpaque2(d + 8, t + 8);
        } else if ((d[3] | d[7] | d[11] | d[15]) == 0) {
            // Over transparent pixels, each texel that is not transparent is copied.
            Words4 tw, dw;
            std::memcpy(&tw, t, 16);
            std::memcpy(&dw, d, 16);
            const Words4 shown = reinterpret_cast<Words4>((tw >> kChannelShift[3] & 0xffu) != 0);
            const Words4 out = (tw & shown) | (dw & ~shown);
            std::memcpy(d, &out, 16);
        } else {
            for (int k = 0; k < 16; k += 4) overTexel(d + k, t + k);
        }
    }
    for (; i < n; ++i, d += 4, t += 4) overTexel(d, t);
}

// The straight colour `c` at alpha c[3] (1..254) over n pixels `d`: overStraight on each.
void overSolidRun(uint8_t* d, const uint8_t* c, int n) {
    const uint16_t ta = c[3], k = static_cast<uint16_t>(255 - ta);
    const uint16_t r = static_cast<uint16_t>(c[0] * ta), g = static_cast<uint16_t>(c[1] * ta),
                   b = static_cast<uint16_t>(c[2] * ta), a = static_cast<uint16_t>(255 * ta);
    const Lanes16 src = {r, g, b, a, r, g, b, a};
    int i = 0;
    for (; i + 4 <= n; i += 4, d += 16) {
        if (opaque4(d)) {
            storeLanes(d, div255(src + loadLanes(d) * k));
            storeLanes(d + 8, div255(src + loadLanes(d + 8) * k));
        } else {
            for (int j = 0; j < 16; j += 4) overStraight(d + j, c, ta);
        }
    }
    for (; i < n; ++i, d += 4) overStraight(d, c, ta);
}

// ---- Rows across threads ----
//
// A large quad's rows are shared among worker threads that join before the quad returns. Every
// pixel of a quad is worked out from the quad and that pixel alone, so the picture is the same
// whatever the number of threads; the game sees one thread as before.

class RowPool {
  public:
    static RowPool& instance() {
        static RowPool pool;
        return pool;
    }

    int threads() const { return threads_; }
    void setThreads(int n) {
        if (n <= 0) n = defaultThreads();
        threads_ = std::min(n, kMaxThreads);
    }

    // Calls f(rowBegin, rowEnd) over [begin, end) in pieces, on this thread and the workers.
    // Sticky: one piece a thread, piece k always on the same thread k, so that jobs over the same
    // rows one after another find their memory in that thread's caches.
    void run(int begin, int end, const std::function<void(int, int)>& f, bool sticky = false) {
        const int rows = end - begin;
        const int pieces = std::min(rows, sticky ? threads_ : threads_ * 4);
        // A forked child has none of the parent's workers: it draws alone.
        if (threads_ <= 1 || pieces <= 1 || (!workers_->empty() && ::getpid() != owner_)) {
            f(begin, end);
            return;
        }
        if (workers_->empty()) owner_ = ::getpid();
        startWorkers();
        Job job{&f, begin, rows, pieces, 0, sticky};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job.generation = ++generation_;
            job_ = job;
            published_.store(job.generation, std::memory_order_release);
            done_.store(0);
            // The generation rides with the piece counter, so a worker still on an earlier job
            // can never take a piece of this one.
            ticket_.store(job.generation << 32);
        }
        wake_.notify_all();
        work(job, 0);
        // The last pieces are mostly a moment from done: watched for before sleeping on them.
        watch([&] { return done_.load(std::memory_order_acquire) == pieces; });
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return done_.load() == pieces; });
    }

    ~RowPool() {
        if (workers_->empty()) {
            delete workers_;
            return;
        }
        // A forked child holds records of threads it does not have: it must neither join nor
        // destroy them, so they are left as they are.
        if (::getpid() != owner_) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            stopping_.store(true);
        }
        wake_.notify_all();
        for (std::thread& t : *workers_) t.join();
        delete workers_;
    }

  private:
    static constexpr int kMaxThreads = 8;

    struct Job {
        const std::function<void(int, int)>* f;
        int begin, rows, pieces;
        uint64_t generation;
        bool sticky;
    };

    static int defaultThreads() {
        const unsigned n = std::thread::hardware_concurrency();
        return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, kMaxThreads));
    }

    RowPool() : threads_(defaultThreads()) {}

    void startWorkers() {
        while (static_cast<int>(workers_->size()) < threads_ - 1) {
            const int index = static_cast<int>(workers_->size()) + 1;
            workers_->emplace_back([this, index] { loop(index); });
        }
    }

    // Takes pieces of `job` until none is left; of a sticky job only the piece `index`.
    void work(const Job& job, int index) {
        if (job.sticky) {
            if (index < job.pieces) finishPiece(job, index);
            return;
        }
        for (;;) {
            uint64_t t = ticket_.load();
            if ((t >> 32) != job.generation || static_cast<int>(t & 0xffffffffu) >= job.pieces) return;
            if (!ticket_.compare_exchange_weak(t, t + 1)) continue;
            finishPiece(job, static_cast<int>(t & 0xffffffffu));
        }
    }

    // Polls `ready` for a short while, until it holds: work handed over between threads is then
    // seen at once instead of after a sleeping thread is woken.
    template <typename Ready>
    static void watch(const Ready& ready) {
        const auto until = std::chrono::steady_clock::now() + kWatch;
        for (int i = 0;; ++i) {
            if (ready()) return;
            if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return;
        }
    }

    void finishPiece(const Job& job, int k) {
        const int a = job.begin + static_cast<int>(static_cast<int64_t>(job.rows) * k / job.pieces);
        const int b = job.begin + static_cast<int>(static_cast<int64_t>(job.rows) * (k + 1) / job.pieces);
        (*job.f)(a, b);
        if (done_.fetch_add(1) + 1 == job.pieces) {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.notify_all();
        }
    }

    void loop(int index) {
        uint64_t seen = 0;
        for (;;) {
            Job job;
            // Frames drawn back to back find their workers awake.
            watch([&] { return published_.load(std::memory_order_acquire) != seen || stopping_.load(); });
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
            }
            work(job, index);
        }
    }

    int threads_;
    pid_t owner_ = 0;
    std::vector<std::thread>* workers_ = new std::vector<std::thread>();
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    Job job_{nullptr, 0, 0, 0, 0, false};
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> done_{0};
    uint64_t generation_ = 0;
    bool stop_ = false;
    std::atomic<uint64_t> published_{0};  // generation_, for workers watching without the lock
    std::atomic<bool> stopping_{false};
    static constexpr std::chrono::microseconds kWatch{200};
};

// Quads smaller than this many pixels are drawn on the calling thread: waking the workers costs
// more than they would save.
constexpr int64_t kParallelPixels = 48 * 1024;

void forRows(int y0, int y1, int64_t pixels, const std::function<void(int, int)>& f) {
    if (pixels < kParallelPixels)
        f(y0, y1);
    else
        RowPool::instance().run(y0, y1, f);
}

struct DrawerEntry {
    int id;
    NodeDrawer drawer;
};
std::vector<DrawerEntry>& drawers() {
    static std::vector<DrawerEntry> list;
    return list;
}
int g_nextDrawerId = 1;

// A node to draw and its transform to pixels, in drawing order.
struct DrawItem {
    Node* node;
    Affine toPixels;
};

void collect(Node* node, const Affine& parentToPixels, std::vector<DrawItem>& out);

void collectChildrenAround(Node* node, const Affine& toPixels, std::vector<DrawItem>& out) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], toPixels, out);
    out.push_back({node, toPixels});
    for (; i < kids.size(); ++i) collect(kids[i], toPixels, out);
}

void collect(Node* node, const Affine& parentToPixels, std::vector<DrawItem>& out) {
    if (!node->isVisible()) return;
    Affine toPixels = parentToPixels * node->getNodeToParentTransform();
    // A transition shows two scenes that are not its children, in its own space, before its own tree.
    if (auto* t = dynamic_cast<TransitionScene*>(node)) {
        Scene* first = t->isInSceneOnTop() ? t->getOutScene() : t->getInScene();
        Scene* second = t->isInSceneOnTop() ? t->getInScene() : t->getOutScene();
        if (first) collect(first, toPixels, out);
        if (second) collect(second, toPixels, out);
    }
    collectChildrenAround(node, toPixels, out);
}

// The name of a missing picture over its checker, so a screenshot tells what is missing.
void drawPlaceholderName(DrawContext& ctx, const std::string& name, const Size& size, uint8_t opacity) {
    if (name.empty()) return;
    ctx.paintWithCairo(
        "placeholder name" + std::string(1, '\0') + name, size, 0,
        [&](cairo_t* cr) {
            cairo_rectangle(cr, 0, 0, size.width, size.height);
            cairo_clip(cr);
            const float base = 10;
            Label::selectFont(cr, Label::kFallbackFont, base);
            cairo_text_extents_t e;
            cairo_text_extents(cr, name.c_str(), &e);
            float room = std::max(1.0f, size.width - 4);
            float fontSize =
                e.x_advance > room ? std::max(4.0f, base * room / static_cast<float>(e.x_advance)) : base;
            Label::selectFont(cr, Label::kFallbackFont, fontSize);
            cairo_text_extents(cr, name.c_str(), &e);
            double x = (size.width - e.x_advance) / 2;
            double y = size.height / 2 + fontSize / 3;
            cairo_move_to(cr, x + 1, y + 1);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_show_text(cr, name.c_str());
            cairo_move_to(cr, x, y);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_show_text(cr, name.c_str());
        },
        BlendFunc::ALPHA_PREMULTIPLIED, Color3B::WHITE, opacity);
}

uint8_t mulBytes(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

Color3B mulColors(const Color3B& a, const Color3B& b) {
    return Color3B(mulBytes(a.r, b.r), mulBytes(a.g, b.g), mulBytes(a.b, b.b));
}

// The sprite's picture where the timer's polygon shows it; the sprite's own transform does not
// apply (the timer draws it in its place), its colour and opacity do, times the timer's.
void drawProgressTimer(ProgressTimer* timer, DrawContext& ctx) {
    Sprite* sprite = timer->getSprite();
    if (!sprite || !sprite->getTexture()) return;
    const std::vector<Vec2> polygon = timer->visiblePolygon();
    if (polygon.size() < 3) return;
    const Rect& rect = sprite->getTextureRect();
    QuadDraw q;
    q.toPixels = ctx.transform();
    q.size = rect.size;
    q.pixels = ctx.pixelsOf(sprite->getTexture());
    if (!q.pixels.rgba) return;
    q.texRect = rect;
    q.flippedX = sprite->isFlippedX();
    q.flippedY = sprite->isFlippedY();
    q.blend = sprite->getBlendFunc();
    q.color = mulColors(timer->getColor(), sprite->getColor());
    q.opacity = mulBytes(timer->getOpacity(), sprite->getOpacity());
    q.clip = &polygon;
    ctx.drawQuad(q);
}

// Each live particle as a size x size square centred on its position (emitter space), turned
// clockwise by its rotation, showing the whole texture (stretched to the square) or, without a
// texture, filled with its colour.
void drawParticles(ParticleSystem* ps, DrawContext& ctx) {
    const std::vector<Particle>& particles = ps->getParticles();
    if (particles.empty()) return;
    QuadDraw q;
    if (Texture2D* tex = ps->getTexture()) {
        q.pixels = ctx.pixelsOf(tex);
        q.texRect = Rect(Vec2(0, 0), tex->getContentSize());
    }
    q.blend = ps->getBlendFunc();
    q.color = ps->getColor();
    q.opacity = ps->getOpacity();
    const float toRadians = 3.14159265358979f / 180.0f;
    for (const Particle& p : particles) {
        if (!(p.size > 0)) continue;
        const float cs = std::cos(p.rotation * toRadians), sn = std::sin(p.rotation * toRadians);
        const float half = p.size / 2;
        // (u, v) -> position + R * (u - half, v - half), R the clockwise turn (y up).
        Affine local{cs, -sn, sn, cs, p.position.x - (cs + sn) * half, p.position.y - (cs - sn) * half};
        q.toPixels = ctx.transform() * local;
        q.size = Size(p.size, p.size);
        q.tint = p.color;
        ctx.drawQuad(q);
    }
}

// The affine map taking q0, q1, q2 to w0, w1, w2; false when q0, q1, q2 are collinear.
bool mapThreePoints(const Vec2& q0, const Vec2& q1, const Vec2& q2, const Vec2& w0, const Vec2& w1,
                    const Vec2& w2, Affine& out) {
    const float e1x = q1.x - q0.x, e1y = q1.y - q0.y, e2x = q2.x - q0.x, e2y = q2.y - q0.y;
    const float det = e1x * e2y - e2x * e1y;
    if (det == 0 || !std::isfinite(det)) return false;
    const float f1x = w1.x - w0.x, f1y = w1.y - w0.y, f2x = w2.x - w0.x, f2y = w2.y - w0.y;
    out.a = (f1x * e2y - f2x * e1y) / det;
    out.c = (f2x * e1x - f1x * e2x) / det;
    out.b = (f1y * e2y - f2y * e1y) / det;
    out.d = (f2y * e1x - f1y * e2x) / det;
    out.tx = w0.x - (out.a * q0.x + out.c * q0.y);
    out.ty = w0.y - (out.b * q0.x + out.d * q0.y);
    return true;
}

// Slot blend modes on premultiplied colour.
BlendFunc slotBlend(const std::string& mode) {
    if (mode == "additive") return {BlendFunc::ONE, BlendFunc::ONE};
    if (mode == "multiply") return {BlendFunc::DST_COLOR, BlendFunc::ONE_MINUS_SRC_ALPHA};
    if (mode == "screen") return {BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_COLOR};
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

// The picture of an atlas page, through the texture cache; the placeholder when it is missing.
Texture2D* atlasPageTexture(const Atlas& atlas, int index) {
    if (index < 0 || static_cast<size_t>(index) >= atlas.pages().size()) return nullptr;
    const std::string& path = atlas.pages()[static_cast<size_t>(index)].path;
    TextureCache& cache = TextureCache::getInstance();
    // Looked up first: addImage retries (and logs) a missing picture on every call, every frame.
    if (Texture2D* tex = cache.getTextureForKey(path)) return tex;
    return cache.addImage(path);
}

// Every slot showing a region attachment, in draw order: the region of its page mapped onto the
// attachment's four corners (skeleton space, which the node's transform places like any node).
// A region or page that is missing draws the checker over the corners instead.
void drawSkeleton(SkeletonAnimation* node, DrawContext& ctx) {
    if (node->isPlaceholder()) {
        // Missing files: the checker over the box that taps hit, so a person sees what is missing.
        Rect box = SkeletonAnimation::placeholderBox();
        Texture2D* checker = TextureCache::getInstance().getTextureForKey(node->getFile());
        if (!checker) checker = TextureCache::getInstance().addImage(nullptr, node->getFile());
        Affine saved = ctx.transform();
        ctx.setTransform(saved * Affine::translation(box.getMinX(), box.getMinY()));
        ctx.drawTexture(checker, Rect(Vec2(), checker->getContentSize()), box.size, false, false,
                        BlendFunc::ALPHA_PREMULTIPLIED, node->getColor(), node->getOpacity());
        ctx.setTransform(saved);
        return;
    }
    SkeletonState& state = node->getState();
    const SkeletonData& data = state.getData();
    for (const Slot* slot : state.getDrawOrder()) {
        const RegionAttachment* att = slot->attachment;
        float v[8];
        if (!att || !slot->computeWorldVertices(v)) continue;
        const Vec2 bl(v[0], v[1]), tl(v[2], v[3]), br(v[6], v[7]);
        QuadDraw q;
        q.blend = slotBlend(slot->data->blend);
        q.color = node->getColor();
        q.opacity = node->getOpacity();
        q.tint = Color4F(slot->color.r * att->color.r, slot->color.g * att->color.g,
                         slot->color.b * att->color.b, slot->color.a * att->color.a);
        if (!(q.tint.a > 0)) continue;

        const AtlasRegion* region = att->region;
        Texture2D* page = region && data.atlas ? atlasPageTexture(*data.atlas, region->page) : nullptr;
        // Quad-space points under the image's bottom-left, top-left and bottom-right corners.
        Vec2 qbl, qtl, qbr;
        if (page && !page->isPlaceholder() && region->width > 0 && region->height > 0) {
            q.pixels = ctx.pixelsOf(page);
            // Quad space is the region as it lies on the page; a region turned 90 degrees
            // (counter-clockwise on the page) is turned back by the choice of corners.
            const bool turned = region->rotate == 90;
            const float pw = static_cast<float>(turned ? region->height : region->width);
            const float ph = static_cast<float>(turned ? region->width : region->height);
            q.size = Size(pw, ph);
            // The atlas counts in the page size it was packed for; the picture may differ.
            const AtlasPage& info = data.atlas->pages()[static_cast<size_t>(region->page)];
            const Size& tex = page->getContentSize();
            const float sx = info.width > 0 ? tex.width / static_cast<float>(info.width) : 1.0f;
            const float sy = info.height > 0 ? tex.height / static_cast<float>(info.height) : 1.0f;
            q.texRect = Rect(static_cast<float>(region->x) * sx, static_cast<float>(region->y) * sy, pw * sx,
                             ph * sy);
            if (turned) {
                qbl = Vec2(pw, 0);
                qtl = Vec2(0, 0);
                qbr = Vec2(pw, ph);
            } else {
                qbl = Vec2(0, 0);
                qtl = Vec2(0, ph);
                qbr = Vec2(pw, 0);
            }
        } else {
            Texture2D* checker = page ? page : TextureCache::getInstance().addImage(nullptr, att->path);
            q.pixels = ctx.pixelsOf(checker);
            const Size& size = checker->getContentSize();
            q.size = size;
            q.texRect = Rect(Vec2(0, 0), size);
            qbl = Vec2(0, 0);
            qtl = Vec2(0, size.height);
            qbr = Vec2(size.width, 0);
        }
        Affine toSkeleton;
        if (!mapThreePoints(qbl, qtl, qbr, bl, tl, br, toSkeleton)) continue;
        q.toPixels = ctx.transform() * toSkeleton;
        ctx.drawQuad(q);
    }
}

void drawBuiltIn(Node* node, DrawContext& ctx) {
    if (auto* label = dynamic_cast<Label*>(node)) {
        // Glyphs may reach past the measured box without dimensions (overhangs); with them the
        // label clips to its box itself.
        bool boxed = label->getDimensions().width > 0 || label->getDimensions().height > 0;
        float margin = boxed ? 0 : label->getSystemFontSize() * 0.5f;
        // Everything the label's painting reads; its lines are laid out from these.
        std::string key = "label";
        for (const std::string* part : {&label->getString(), &label->getFontFamily()}) {
            key.push_back('\0');
            key += *part;
        }
        key.push_back('\0');
        const Color4B& ink = label->getTextColor();
        for (float f :
             {label->getSystemFontSize(), label->getDimensions().width, label->getDimensions().height,
              static_cast<float>(ink.r), static_cast<float>(ink.g), static_cast<float>(ink.b),
              static_cast<float>(ink.a), static_cast<float>(label->getHorizontalAlignment()),
              static_cast<float>(label->getVerticalAlignment())})
            appendBits(key, f);
        ctx.paintWithCairo(
            key, label->getContentSize(), margin, [label](cairo_t* cr) { label->paintText(cr); },
            BlendFunc::ALPHA_PREMULTIPLIED, label->getColor(), label->getOpacity());
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        Texture2D* tex = sprite->getTexture();
        if (!tex) return;
        const Rect& rect = sprite->getTextureRect();
        ctx.drawTexture(tex, rect, rect.size, sprite->isFlippedX(), sprite->isFlippedY(),
                        sprite->getBlendFunc(), sprite->getColor(), sprite->getOpacity());
        if (tex->isPlaceholder()) drawPlaceholderName(ctx, tex->getPath(), rect.size, sprite->getOpacity());
        return;
    }
    if (auto* layer = dynamic_cast<LayerColor*>(node)) {
        ctx.fillRect(layer->getContentSize(), layer->getColor(), layer->getOpacity());
        return;
    }
    if (auto* timer = dynamic_cast<ProgressTimer*>(node)) {
        drawProgressTimer(timer, ctx);
        return;
    }
    if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
        drawParticles(particles, ctx);
        return;
    }
    if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(node)) {
        drawSkeleton(skeleton, ctx);
        return;
    }
}

}  // namespace

// ---- RenderTarget ----

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      px_(static_cast<size_t>(width_) * height_ * 4, 0) {}

void RenderTarget::clear(const Color4F& c) {
    const uint8_t a = toByte(c.a);
    const uint8_t p[4] = {a ? toByte(c.r) : uint8_t{0}, a ? toByte(c.g) : uint8_t{0},
                          a ? toByte(c.b) : uint8_t{0}, a};
    const uint32_t v = load32(p);
    const size_t n = px_.size() / 4;
    if (v == 0) {
        std::memset(px_.data(), 0, px_.size());
        return;
    }
    for (size_t i = 0; i < n; ++i) store32(&px_[i * 4], v);
}

void RenderTarget::readPixels(std::vector<uint8_t>& out, bool topFirst) const {
    out.resize(px_.size());
    if (topFirst) {
        std::memcpy(out.data(), px_.data(), px_.size());
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int row = 0; row < height_; ++row)
        std::memcpy(&out[static_cast<size_t>(row) * rowBytes],
                    &px_[static_cast<size_t>(height_ - 1 - row) * rowBytes], rowBytes);
}

void RenderTarget::takePixels(std::vector<uint8_t>& rgba, int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    px_.swap(rgba);
    px_.resize(static_cast<size_t>(width_) * height_ * 4);
}

void RenderTarget::givePixels(std::vector<uint8_t>& rgba) {
    rgba.swap(px_);
    px_.clear();
}

// ---- DrawContext ----

namespace {

// How a quad's pixels are worked out: the two exact integer cases and the float rest.
enum class Kind {
    CopyOver,   // texels, untinted, premultiplied "over"
    SolidOver,  // one straight colour of byte channels, premultiplied "over"
    Textured,   // texels, any tint and factors
    Solid,      // a float colour, any factors
};

// Everything the inner loop of a quad needs, worked out once per quad.
struct QuadRaster {
    Affine inv;             // pixel space to quad space
    float w, h;             // quad extent
    int x0, y0, x1, y1;     // pixels the quad can touch
    const uint8_t* texels;  // straight RGBA8888, `stride` pixels a row
    int stride;
    int tx0, ty0, tx1, ty1;  // texels the quad may read
    float ox, kx, oy, ky;    // texel x = ox + kx * u, texel y = oy + ky * v (flips folded in)
    Floats4 tint;            // colour times opacity, opacity
    BlendFunc blend;
    Pair pair;         // the factor pair, where it has a loop of its own
    bool over;         // blend is the premultiplied "over" pair
    const Vec2* clip;  // polygon in quad space, or null
    size_t clipCount;
    uint8_t solid[4];  // SolidOver: the straight colour and its alpha
    bool clearKeeps;   // a transparent texel leaves an opaque pixel as it is (finite tint, own loop)
};

// Even-odd test of a point against a polygon; a point on an edge may fall either way, so callers
// keep polygon edges off pixel centres where it matters.
bool insidePolygon(const Vec2* poly, size_t n, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

// A texel index from its float position, kept inside [lo, hi] before it is converted (NaN gives lo).
inline int texelIndex(float f, int lo, int hi) {
    if (!(f >= static_cast<float>(lo))) return lo;
    if (!(f <= static_cast<float>(hi))) return hi;
    return static_cast<int>(f);
}

// One pixel of the quad: texel `t` (textured kinds) into the stored pixel `d`.
template <Kind K>
inline void shade(uint8_t* d, const uint8_t* t, const QuadRaster& r) {
    if constexpr (K == Kind::CopyOver) {
        overTexel(d, t);
    } else if constexpr (K == Kind::SolidOver) {
        overStraight(d, r.solid, r.solid[3]);  // never transparent: drawQuad drops those
    } else if constexpr (K == Kind::Textured) {
        if (r.over && t[3] == 0) return;
        const float a = kByte.v[t[3]];
        const Floats4 tv = {kByte.v[t[0]], kByte.v[t[1]], kByte.v[t[2]], 1};
        blendPair(d, tv * a * r.tint, r.blend, r.pair);
    } else {
        blendPair(d, r.tint, r.blend, r.pair);
    }
}

// The texel nearest to quad point (u, v) for the textured kinds, null for the others.
template <Kind K>
inline const uint8_t* texelAt(const QuadRaster& r, float u, float v) {
    if constexpr (K == Kind::CopyOver || K == Kind::Textured) {
        const int tx = texelIndex(r.ox + r.kx * u, r.tx0, r.tx1 - 1);
        const int ty = texelIndex(r.oy + r.ky * v, r.ty0, r.ty1 - 1);
        return r.texels + (static_cast<size_t>(ty) * r.stride + tx) * 4;
    } else {
        return nullptr;
    }
}

// texelIndex on four lanes: the float is kept inside [lo, hi] (NaN gives lo) before it converts.
inline Ints4 texelIndex4(Floats4 f, int lo, int hi) {
    const Floats4 flo = {static_cast<float>(lo), static_cast<float>(lo), static_cast<float>(lo),
                         static_cast<float>(lo)};
    const Floats4 fhi = {static_cast<float>(hi), static_cast<float>(hi), static_cast<float>(hi),
                         static_cast<float>(hi)};
    return __builtin_convertvector(minLanes(maxLanes(f, flo), fhi), Ints4);  // NaN gives lo
}

// The texel offsets (in texels from the picture's start) of four quad points, as texelAt.
inline Ints4 texelOffsets(const QuadRaster& r, Floats4 u, Floats4 v) {
    const Ints4 tx = texelIndex4(r.ox + r.kx * u, r.tx0, r.tx1 - 1);
    const Ints4 ty = texelIndex4(r.oy + r.ky * v, r.ty0, r.ty1 - 1);
    return ty * r.stride + tx;
}

// Centres of four pixels in a row from the first one's left edge.
const Floats4 kCentres = {0.5f, 1.5f, 2.5f, 3.5f};

// Channel c of four pixels as n / 255, the value kByte holds for it.
inline Floats4 channel4(Words4 px, int c) {
    const Ints4 bytes = reinterpret_cast<Ints4>((px >> kChannelShift[c]) & 0xffu);
    return __builtin_convertvector(bytes, Floats4) / 255.0f;
}

// toByte on each lane, in channel c of the pixel words.
inline Words4 channelBytes4(Floats4 x, int c) {
    x = clamp01x4(x);
    return reinterpret_cast<Words4>(__builtin_convertvector(x * 255.0f + 0.5f, Ints4)) << kChannelShift[c];
}

// The four pixels `out`, except where the texel in `tw` has alpha 0: there the pixel `dw` stays.
inline Words4 keepUnderClearTexels(Words4 out, Words4 dw, Words4 tw) {
    const Words4 clear = reinterpret_cast<Words4>((tw >> kChannelShift[3] & 0xffu) == 0);
    return (dw & clear) | (out & ~clear);
}

// Four texels `t` blended into four opaque pixels `d` by one of the pairs with loops of their own.
// Lanes are pixels here, and each makes the sums shade<Kind::Textured> and blendPair make for it.
void texturedOpaque4(uint8_t* d, const uint8_t* t, const QuadRaster& r) {
    Words4 tw, dw;
    std::memcpy(&tw, t, 16);
    std::memcpy(&dw, d, 16);
    const Floats4 a = channel4(tw, 3);
    const Floats4 sa = a * r.tint[3];
    Words4 out = dw & (0xffu << kChannelShift[3]);
    for (int c = 0; c < 3; ++c)
        out |= channelBytes4(pairLanes(r.pair, channel4(tw, c) * a * r.tint[c], channel4(dw, c), sa), c);
    if (r.over) out = keepUnderClearTexels(out, dw, tw);  // texels of alpha 0 are passed over
    std::memcpy(d, &out, 16);
}

// Four texels `t` blended into four pixels `d` of any alpha by one of the pairs with loops of their
// own: the premultiplied sum, clamped, stored straight, as blendPair does pixel by pixel.
void textured4(uint8_t* d, const uint8_t* t, const QuadRaster& r) {
    Words4 tw, dw;
    std::memcpy(&tw, t, 16);
    std::memcpy(&dw, d, 16);
    const Floats4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    const Floats4 a = channel4(tw, 3), sa = a * r.tint[3], da = channel4(dw, 3);
    Floats4 p[4];
    for (int c = 0; c < 3; ++c)
        p[c] = clamp01x4(pairLanes(r.pair, channel4(tw, c) * a * r.tint[c], channel4(dw, c) * da, sa));
    p[3] = clamp01x4(pairLanes(r.pair, sa, da, sa));
    // Opaque before or after: the premultiplied bytes at alpha 255. Else divided by the alpha,
    // and all 0 where that alpha comes to 0.
    const Words4 alpha = Words4{} + (0xffu << kChannelShift[3]);
    const Words4 full =
        reinterpret_cast<Words4>((dw & alpha) == alpha) | reinterpret_cast<Words4>(p[3] == one);
    const Floats4 inv = one / (p[3] > zero ? p[3] : one);
    Words4 whole = alpha, divided = channelBytes4(p[3], 3);
    for (int c = 0; c < 3; ++c) {
        whole |= channelBytes4(p[c], c);
        divided |= channelBytes4(p[c] * inv, c);
    }
    divided &= reinterpret_cast<Words4>((divided & alpha) != 0);
    Words4 out = (whole & full) | (divided & ~full);
    if (r.over) out = keepUnderClearTexels(out, dw, tw);  // texels of alpha 0 are passed over
    std::memcpy(d, &out, 16);
}

// n texels `t` (straight, gathered or in place) blended into the pixels `d` by the textured kinds.
template <Kind K>
void texelRun(uint8_t* d, const uint8_t* t, int n, const QuadRaster& r) {
    if constexpr (K == Kind::CopyOver) {
        overTexelRun(d, t, n);
    } else {
        int i = 0;
        if (r.pair != Pair::Other)
            for (; i + 4 <= n; i += 4) {
                if (!opaque4(d + i * 4))
                    textured4(d + i * 4, t + i * 4, r);
                else if (!r.clearKeeps || (t[i * 4 + 3] | t[i * 4 + 7] | t[i * 4 + 11] | t[i * 4 + 15]) != 0)
                    texturedOpaque4(d + i * 4, t + i * 4, r);
            }
        for (; i < n; ++i) shade<K>(d + i * 4, t + i * 4, r);
    }
}

// The texels at offsets o0..o3 (in texels) from `base`, stored whole at `out`, so that the blend's
// 16-byte reads come straight from the store.
inline void gather4(uint8_t* out, const uint8_t* base, int o0, int o1, int o2, int o3) {
    const Words4 four = {
        load32(base + static_cast<size_t>(o0) * 4), load32(base + static_cast<size_t>(o1) * 4),
        load32(base + static_cast<size_t>(o2) * 4), load32(base + static_cast<size_t>(o3) * 4)};
    std::memcpy(out, &four, 16);
}

// How many texels a turned or stretched row gathers before blending them as a run.
constexpr int kGather = 64;

// SolidOver on n pixels from `d`: a copy of an opaque colour, else the run in blocks.
void solidOverRun(uint8_t* d, const uint8_t* solid, int n) {
    if (solid[3] == 255) {
        const uint32_t c = load32(solid);
        for (int i = 0; i < n; ++i) store32(d + i * 4, c);
    } else {
        overSolidRun(d, solid, n);
    }
}

// Rows [rowBegin, rowEnd) of any quad: each pixel centre goes back to quad space.
template <Kind K>
void rasteriseRows(const QuadRaster& r, RenderTarget& target, int rowBegin, int rowEnd) {
    const Affine& inv = r.inv;
    for (int py = rowBegin; py < rowEnd; ++py) {
        const float cy = static_cast<float>(py) + 0.5f;
        const float bu = inv.c * cy + inv.tx, bv = inv.d * cy + inv.ty;
        // The pixel centres of this row inside the quad, widened against rounding; the exact
        // test below decides.
        float lo = static_cast<float>(r.x0), hi = static_cast<float>(r.x1);
        auto narrow = [&](float k, float b, float limit) {
            if (k > 0) {
                lo = std::max(lo, (0 - b) / k - 1.5f);
                hi = std::min(hi, (limit - b) / k + 1.5f);
            } else if (k < 0) {
                lo = std::max(lo, (limit - b) / k - 1.5f);
                hi = std::min(hi, (0 - b) / k + 1.5f);
            } else if (!(b >= 0 && b < limit)) {
                hi = lo;
            }
        };
        narrow(inv.a, bu, r.w);
        narrow(inv.b, bv, r.h);
        if (!(lo < hi)) continue;  // NaN fails too
        // lo >= x0 and hi <= x1 here, so both convert safely.
        const int pxStart = std::max(r.x0, static_cast<int>(std::floor(lo)));
        const int pxEnd = std::min(r.x1, static_cast<int>(std::ceil(hi)));
        // Pixel centre back in quad space; half-open edges so neighbouring quads never overlap.
        auto inside = [&](int px) {
            const float cx = static_cast<float>(px) + 0.5f;
            const float u = inv.a * cx + bu;
            const float v = inv.b * cx + bv;
            return u >= 0 && u < r.w && v >= 0 && v < r.h;
        };
        // u and v change steadily along the row (rounding keeps their order), so the centres
        // inside are one run: found from its ends, its middle needs no test.
        int first = pxStart, last = pxEnd - 1;
        while (first <= last && !inside(first)) ++first;
        while (last >= first && !inside(last)) --last;
        uint8_t* dst = target.pixelAt(first, py);
        if (r.clip) {
            for (int px = first; px <= last; ++px, dst += 4) {
                const float cx = static_cast<float>(px) + 0.5f;
                const float u = inv.a * cx + bu;
                const float v = inv.b * cx + bv;
                if (!insidePolygon(r.clip, r.clipCount, u, v)) continue;
                shade<K>(dst, texelAt<K>(r, u, v), r);
            }
        } else if constexpr (K == Kind::CopyOver || K == Kind::Textured) {
            // The run's texels are gathered a piece at a time, then blended as a run.
            alignas(16) uint8_t texels[kGather * 4];
            for (int px = first; px <= last; px += kGather, dst += kGather * 4) {
                const int n = std::min(kGather, last + 1 - px);
                int i = 0;
                for (; i + 4 <= n; i += 4) {
                    const Floats4 cx = static_cast<float>(px + i) + kCentres;
                    const Ints4 at = texelOffsets(r, inv.a * cx + bu, inv.b * cx + bv);
                    gather4(texels + i * 4, r.texels, at[0], at[1], at[2], at[3]);
                }
                for (; i < n; ++i) {
                    const float cx = static_cast<float>(px + i) + 0.5f;
                    std::memcpy(texels + i * 4, texelAt<K>(r, inv.a * cx + bu, inv.b * cx + bv), 4);
                }
                texelRun<K>(dst, texels, n, r);
            }
        } else if constexpr (K == Kind::SolidOver) {
            solidOverRun(dst, r.solid, last + 1 - first);
        } else {
            for (int px = first; px <= last; ++px, dst += 4) shade<K>(dst, nullptr, r);
        }
    }
}

// An unturned quad (no rotation or shear): u depends on the column alone and v on the row alone,
// so the inside test and the texel of each column and row are worked out once. The sums are the
// ones rasteriseRows makes, so the pixels are the same.
struct AxisSpans {
    explicit AxisSpans(std::vector<int>& scratch) : columnTex(scratch) {}
    int cx0 = 0, cx1 = 0;         // columns whose centres are inside
    std::vector<int>& columnTex;  // texel column of each of them
    bool contiguous = false;      // texel columns run on by +1 (or -1 when `step` is -1)
    int step = 1;
};

bool axisSpans(const QuadRaster& r, bool textured, AxisSpans& s) {
    const float bu = r.inv.tx;
    s.cx0 = r.x1;
    s.cx1 = r.x0;
    s.columnTex.clear();
    for (int px = r.x0; px < r.x1; ++px) {
        const float u = r.inv.a * (static_cast<float>(px) + 0.5f) + bu;
        if (!(u >= 0 && u < r.w)) continue;
        if (s.cx0 > px) s.cx0 = px;
        s.cx1 = px + 1;
        if (textured) s.columnTex.push_back(texelIndex(r.ox + r.kx * u, r.tx0, r.tx1 - 1));
    }
    if (s.cx0 >= s.cx1) return false;
    // u grows or falls steadily with the column, so the inside columns are one run.
    if (textured) {
        if (static_cast<int>(s.columnTex.size()) != s.cx1 - s.cx0) return false;
        s.step = s.columnTex.size() > 1 && s.columnTex[1] < s.columnTex[0] ? -1 : 1;
        s.contiguous = true;
        for (size_t i = 1; i < s.columnTex.size() && s.contiguous; ++i)
            s.contiguous = s.columnTex[i] - s.columnTex[i - 1] == s.step;
    }
    return true;
}

template <Kind K>
void rasteriseAxisRows(const QuadRaster& r, const AxisSpans& s, RenderTarget& target, int rowBegin,
                       int rowEnd) {
    const int n = s.cx1 - s.cx0;
    for (int py = rowBegin; py < rowEnd; ++py) {
        const float v = r.inv.d * (static_cast<float>(py) + 0.5f) + r.inv.ty;
        if (!(v >= 0 && v < r.h)) continue;
        uint8_t* dst = target.pixelAt(s.cx0, py);
        if constexpr (K == Kind::CopyOver || K == Kind::Textured) {
            const int ty = texelIndex(r.oy + r.ky * v, r.ty0, r.ty1 - 1);
            const uint8_t* row = r.texels + static_cast<size_t>(ty) * r.stride * 4;
            if (s.contiguous && s.step == 1) {
                texelRun<K>(dst, row + static_cast<size_t>(s.columnTex[0]) * 4, n, r);
            } else {
                // The row's texels are gathered a piece at a time, then blended as a run.
                alignas(16) uint8_t texels[kGather * 4];
                const int* column = s.columnTex.data();
                for (int i = 0; i < n; i += kGather) {
                    const int m = std::min(kGather, n - i);
                    int j = 0;
                    for (; j + 4 <= m; j += 4) {
                        const int* c = column + i + j;
                        gather4(texels + j * 4, row, c[0], c[1], c[2], c[3]);
                    }
                    for (; j < m; ++j)
                        std::memcpy(texels + j * 4, row + static_cast<size_t>(column[i + j]) * 4, 4);
                    texelRun<K>(dst + i * 4, texels, m, r);
                }
            }
        } else if constexpr (K == Kind::SolidOver) {
            solidOverRun(dst, r.solid, n);
        } else {
            for (int i = 0; i < n; ++i) shade<K>(dst + i * 4, nullptr, r);
        }
    }
}

// Rows [rowBegin, rowEnd) of the quad (already inside its own rows).
template <Kind K>
void rasteriseBand(const QuadRaster& r, RenderTarget& target, int rowBegin, int rowEnd) {
    if (!r.clip && r.inv.b == 0 && r.inv.c == 0) {
        thread_local std::vector<int> columns;
        AxisSpans spans(columns);
        if (axisSpans(r, K == Kind::CopyOver || K == Kind::Textured, spans))
            rasteriseAxisRows<K>(r, spans, target, rowBegin, rowEnd);
        return;
    }
    rasteriseRows<K>(r, target, rowBegin, rowEnd);
}

// A cairo painting (premultiplied ARGB32, rows top first) blended like a quad.
struct SurfaceBlend {
    cairo_surface_t* surface;
    int x0, y1, width, height;  // target columns [x0, x0 + width), rows [y1 - height, y1)
    float tint[4];
    BlendFunc blend;
    bool over;
};

void blendSurfaceRows(const SurfaceBlend& s, RenderTarget& target, int rowBegin, int rowEnd) {
    const unsigned char* data = cairo_image_surface_get_data(s.surface);
    const int stride = cairo_image_surface_get_stride(s.surface);
    for (int py = std::max(rowBegin, s.y1 - s.height); py < std::min(rowEnd, s.y1); ++py) {
        const int row = s.y1 - 1 - py;
        const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
        uint8_t* dst = target.pixelAt(s.x0, py);
        for (int col = 0; col < s.width; ++col, dst += 4) {
            const uint32_t argb = src[col];
            const uint8_t a = static_cast<uint8_t>(argb >> 24);
            // Only what cairo painted blends: the rest of the surface is not part of the shape.
            if (a == 0) continue;
            const float p[4] = {kByte.v[(argb >> 16) & 0xff] * s.tint[0],
                                kByte.v[(argb >> 8) & 0xff] * s.tint[1], kByte.v[argb & 0xff] * s.tint[2],
                                kByte.v[a] * s.tint[3]};
            blendStored(dst, p, s.blend, s.over);
        }
    }
}

// One thing to draw: a quad or a cairo painting.
struct Command {
    Kind kind;
    bool isSurface;
    QuadRaster quad;
    SurfaceBlend surface;
};

void drawCommandRows(const Command& c, RenderTarget& target, int rowBegin, int rowEnd) {
    if (c.isSurface) {
        blendSurfaceRows(c.surface, target, rowBegin, rowEnd);
        return;
    }
    const int a = std::max(rowBegin, c.quad.y0), b = std::min(rowEnd, c.quad.y1);
    if (a >= b) return;
    switch (c.kind) {
        case Kind::CopyOver:
            rasteriseBand<Kind::CopyOver>(c.quad, target, a, b);
            break;
        case Kind::SolidOver:
            rasteriseBand<Kind::SolidOver>(c.quad, target, a, b);
            break;
        case Kind::Textured:
            rasteriseBand<Kind::Textured>(c.quad, target, a, b);
            break;
        case Kind::Solid:
            rasteriseBand<Kind::Solid>(c.quad, target, a, b);
            break;
    }
}

}  // namespace

struct DrawContext::Pending {
    std::vector<Command> commands;
    int64_t pixels = 0;
    // Clip polygons of pending quads, and pictures converted to RGBA8888 with the upload they
    // were converted from; kept for the context's life so views handed out stay valid.
    std::vector<std::vector<Vec2>> clips;
    struct Converted {
        const Texture2D* texture;
        unsigned upload;
        std::vector<uint8_t> rgba;
    };
    std::vector<Converted> converted;
};

DrawContext::DrawContext(RenderTarget& target) : target_(target), pending_(std::make_unique<Pending>()) {}

DrawContext::~DrawContext() {
    flush();
}

RenderTarget& DrawContext::target() {
    flush();
    return target_;
}

void DrawContext::setDeferred(bool deferred) {
    deferred_ = deferred;
    if (!deferred_) flush();
}

void DrawContext::flush() {
    Pending& p = *pending_;
    if (p.commands.empty() && !clearFirst_) return;
    const bool clear = clearFirst_;
    clearFirst_ = false;
    const int w = target_.getWidth(), h = target_.getHeight();
    const int64_t work = p.pixels + (clear ? static_cast<int64_t>(w) * h / 4 : 0);
    // Only the rows something is drawn on are shared out (all of them when clearing), so that a
    // lone quad's rows are spread over every thread.
    int y0 = 0, y1 = h;
    if (!clear) {
        y0 = h;
        y1 = 0;
        for (const Command& c : p.commands) {
            const int a = c.isSurface ? c.surface.y1 - c.surface.height : c.quad.y0;
            const int b = c.isSurface ? c.surface.y1 : c.quad.y1;
            y0 = std::min(y0, std::max(a, 0));
            y1 = std::max(y1, std::min(b, h));
        }
    }
    // Bands of rows, each drawing every command in order over its own rows: a pixel sees the
    // same blends in the same order as on one thread.
    if (y0 < y1)
        forRows(y0, y1, work, [&](int a, int b) {
            // Rows a..b-1 (y up) are stored from row h - b on, top first.
            if (clear) std::memset(target_.pixelAt(0, b - 1), 0, static_cast<size_t>(b - a) * w * 4);
            for (const Command& c : p.commands) drawCommandRows(c, target_, a, b);
        });
    for (const Command& c : p.commands)
        if (c.isSurface) cairo_surface_destroy(c.surface.surface);
    p.commands.clear();
    p.clips.clear();
    p.pixels = 0;
}

void DrawContext::drawQuad(const QuadDraw& q) {
    QuadRaster r{};
    r.w = q.size.width;
    r.h = q.size.height;
    if (!(r.w > 0) || !(r.h > 0)) return;
    r.inv = q.toPixels.inverse();
    if (r.inv.a == 0 && r.inv.b == 0 && r.inv.c == 0 && r.inv.d == 0) return;
    Rect area(0, 0, r.w, r.h);
    if (q.clip) {
        if (q.clip->size() < 3) return;
        // Only the polygon's box can be touched: a thin slice of a large picture stays cheap.
        float minX = r.w, minY = r.h, maxX = 0, maxY = 0;
        for (const Vec2& p : *q.clip) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        minX = std::max(minX, 0.0f);
        minY = std::max(minY, 0.0f);
        maxX = std::min(maxX, r.w);
        maxY = std::min(maxY, r.h);
        if (!(minX < maxX) || !(minY < maxY)) return;
        area = Rect(minX, minY, maxX - minX, maxY - minY);
        r.clipCount = q.clip->size();
    }
    if (!pixelBounds(q.toPixels, area, target_, r.x0, r.y0, r.x1, r.y1)) return;

    const bool textured = q.pixels.rgba && q.pixels.width > 0 && q.pixels.height > 0;
    if (textured) {
        r.texels = q.pixels.rgba;
        r.stride = q.pixels.width;
        // Texels the quad may read: its rectangle, kept inside the picture.
        const float pw = static_cast<float>(q.pixels.width), ph = static_cast<float>(q.pixels.height);
        r.tx0 = texelIndex(std::floor(q.texRect.getMinX()), 0, q.pixels.width - 1);
        r.ty0 = texelIndex(std::floor(q.texRect.getMinY()), 0, q.pixels.height - 1);
        r.tx1 = texelIndex(std::min(pw, std::ceil(q.texRect.getMaxX())), r.tx0 + 1, q.pixels.width);
        r.ty1 = texelIndex(std::min(ph, std::ceil(q.texRect.getMaxY())), r.ty0 + 1, q.pixels.height);
        const float sx = q.texRect.size.width / r.w, sy = q.texRect.size.height / r.h;
        // Quad y runs up, picture rows run down from the top of the rectangle.
        r.kx = q.flippedX ? -sx : sx;
        r.ox = q.flippedX ? q.texRect.getMaxX() : q.texRect.getMinX();
        r.ky = q.flippedY ? sy : -sy;
        r.oy = q.flippedY ? q.texRect.getMinY() : q.texRect.getMaxY();
    }
    const float o = kByte.v[q.opacity] * clamp01(q.tint.a);
    r.over = q.blend == BlendFunc::ALPHA_PREMULTIPLIED;
    if (r.over && !(o > 0)) return;  // nothing over anything
    r.tint[0] = kByte.v[q.color.r] * clamp01(q.tint.r) * o;
    r.tint[1] = kByte.v[q.color.g] * clamp01(q.tint.g) * o;
    r.tint[2] = kByte.v[q.color.b] * clamp01(q.tint.b) * o;
    r.tint[3] = o;
    r.blend = q.blend;
    r.pair = pairOf(q.blend);
    // A texel of alpha 0 is a source of 0 on every channel, which each pair with a loop of its own
    // sums to the pixel itself; a byte read back as n / 255 rounds to itself (checked above).
    r.clearKeeps = r.pair != Pair::Other && std::isfinite(r.tint[0]) && std::isfinite(r.tint[1]) &&
                   std::isfinite(r.tint[2]) && std::isfinite(r.tint[3]);
    // Byte colours at full float tint are exact in integers; a float tint is not.
    const bool byteTint = q.tint.r == 1 && q.tint.g == 1 && q.tint.b == 1 && q.tint.a == 1;
    const bool untinted = byteTint && q.opacity == 255 && q.color == Color3B::WHITE;
    Kind kind = Kind::Solid;
    if (textured) {
        kind = r.over && untinted ? Kind::CopyOver : Kind::Textured;
    } else if (r.over && byteTint) {
        kind = Kind::SolidOver;
        r.solid[0] = q.color.r;
        r.solid[1] = q.color.g;
        r.solid[2] = q.color.b;
        r.solid[3] = q.opacity;
    }
    Pending& p = *pending_;
    if (q.clip) {
        p.clips.push_back(*q.clip);
        r.clip = p.clips.back().data();
    }
    Command c{};
    c.kind = kind;
    c.isSurface = false;
    c.quad = r;
    p.commands.push_back(c);
    p.pixels += static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0);
    if (!deferred_) flush();
}

PixelView DrawContext::pixelsOf(const Texture2D* texture) {
    PixelView view;
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return view;
    if (texture->getPixelFormat() == Texture2D::PixelFormat::RGBA8888) {
        view.rgba = texture->getUploadedData().data();
    } else {
        auto& converted = pending_->converted;
        auto it = std::find_if(converted.begin(), converted.end(), [&](const Pending::Converted& c) {
            return c.texture == texture && c.upload == texture->getUploadCount();
        });
        if (it == converted.end()) {
            converted.push_back({texture, texture->getUploadCount(), texture->uploadedAsRGBA8888()});
            it = converted.end() - 1;
        }
        view.rgba = it->rgba.data();
    }
    view.width = texture->getPixelsWide();
    view.height = texture->getPixelsHigh();
    return view;
}

void DrawContext::drawTexture(const Texture2D* texture, const Rect& texRect, const Size& size, bool flippedX,
                              bool flippedY, const BlendFunc& blend, const Color3B& color, uint8_t opacity) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    QuadDraw q;
    q.toPixels = transform_;
    q.size = size;
    q.pixels = pixelsOf(texture);
    q.texRect = texRect;
    q.flippedX = flippedX;
    q.flippedY = flippedY;
    q.blend = blend;
    q.color = color;
    q.opacity = opacity;
    drawQuad(q);
}

void DrawContext::fillRect(const Size& size, const Color3B& color, uint8_t opacity, const BlendFunc& blend) {
    QuadDraw q;
    q.toPixels = transform_;
    q.size = size;
    q.blend = blend;
    q.color = color;
    q.opacity = opacity;
    drawQuad(q);
}

namespace {

// Cairo paintings kept between pictures (labels and placeholder names are painted again every
// frame otherwise, which is most of a screen's time), least recently used dropped first.
class CairoCache {
  public:
    static CairoCache& instance() {
        static CairoCache cache;
        return cache;
    }
    // A new reference to the painting under `key`, or null.
    cairo_surface_t* find(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.used = ++clock_;
        return cairo_surface_reference(it->second.surface);
    }
    // Keeps a reference to `surface` under `key`.
    void put(const std::string& key, cairo_surface_t* surface, size_t bytes) {
        if (bytes > kMaxBytes / 4) return;
        auto it = entries_.find(key);
        if (it != entries_.end()) drop(it);
        entries_[key] = Entry{cairo_surface_reference(surface), ++clock_, bytes};
        bytes_ += bytes;
        while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
            auto oldest = entries_.begin();
            for (auto e = entries_.begin(); e != entries_.end(); ++e)
                if (e->second.used < oldest->second.used) oldest = e;
            drop(oldest);
        }
    }
    ~CairoCache() {
        for (auto& e : entries_) cairo_surface_destroy(e.second.surface);
    }

  private:
    struct Entry {
        cairo_surface_t* surface;
        uint64_t used;
        size_t bytes;
    };
    static constexpr size_t kMaxEntries = 512;
    static constexpr size_t kMaxBytes = 32u << 20;

    void drop(std::unordered_map<std::string, Entry>::iterator it) {
        cairo_surface_destroy(it->second.surface);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }

    std::unordered_map<std::string, Entry> entries_;
    uint64_t clock_ = 0;
    size_t bytes_ = 0;
};

}  // namespace

void DrawContext::paintWithCairo(const Size& size, float margin, const std::function<void(_cairo*)>& paint,
                                 const BlendFunc& blend, const Color3B& color, uint8_t opacity) {
    paintCairo(nullptr, size, margin, paint, blend, color, opacity);
}

void DrawContext::paintWithCairo(const std::string& key, const Size& size, float margin,
                                 const std::function<void(_cairo*)>& paint, const BlendFunc& blend,
                                 const Color3B& color, uint8_t opacity) {
    paintCairo(&key, size, margin, paint, blend, color, opacity);
}

void DrawContext::paintCairo(const std::string* key, const Size& size, float margin,
                             const std::function<void(_cairo*)>& paint, const BlendFunc& blend,
                             const Color3B& color, uint8_t opacity) {
    if (!paint || size.width < 0 || size.height < 0) return;
    margin = std::max(0.0f, margin);
    int x0, y0, x1, y1;
    Rect area(-margin, -margin, size.width + 2 * margin, size.height + 2 * margin);
    if (!pixelBounds(transform_, area, target_, x0, y0, x1, y1)) return;
    const float det = transform_.a * transform_.d - transform_.b * transform_.c;
    if (det == 0 || !std::isfinite(det)) return;

    const int sw = x1 - x0, sh = y1 - y0;
    // User space (box, y down) -> node space (y up) -> target pixels (y up) -> surface (y down).
    Affine boxToNode{1, 0, 0, -1, 0, size.height};
    Affine pixelsToSurface{1, 0, 0, -1, static_cast<float>(-x0), static_cast<float>(y1)};
    Affine m = pixelsToSurface * transform_ * boxToNode;
    // The surface is fixed by the painting, the matrix into it, the clip and its size.
    std::string fullKey;
    cairo_surface_t* surface = nullptr;
    if (key) {
        fullKey = *key;
        fullKey.push_back('\0');
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty, size.width, size.height, margin})
            appendBits(fullKey, f);
        appendBits(fullKey, sw);
        appendBits(fullKey, sh);
        surface = CairoCache::instance().find(fullKey);
    }
    if (!surface) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            logLine("renderer: cannot make a cairo surface");
            return;
        }
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_set_matrix(cr, &cm);
        cairo_rectangle(cr, area.getMinX(), -margin, area.size.width, area.size.height);
        cairo_clip(cr);
        paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (key)
            CairoCache::instance().put(fullKey, surface,
                                       static_cast<size_t>(cairo_image_surface_get_stride(surface)) * sh);
    }

    Command c{};
    c.isSurface = true;
    c.surface.surface = surface;
    c.surface.x0 = x0;
    c.surface.y1 = y1;
    c.surface.width = sw;
    c.surface.height = sh;
    const float o = kByte.v[opacity];
    c.surface.tint[0] = kByte.v[color.r] * o;
    c.surface.tint[1] = kByte.v[color.g] * o;
    c.surface.tint[2] = kByte.v[color.b] * o;
    c.surface.tint[3] = o;
    c.surface.blend = blend;
    c.surface.over = blend == BlendFunc::ALPHA_PREMULTIPLIED;
    pending_->commands.push_back(c);
    pending_->pixels += static_cast<int64_t>(sw) * sh;
    if (!deferred_) flush();
}

// ---- Drawing trees ----

namespace {
void drawTree(Node* root, RenderTarget& target, const Affine& base, bool clearFirst);
}  // namespace

void drawNodeTree(Node* root, RenderTarget& target, const Affine& base) {
    drawTree(root, target, base, false);
}

void drawNodeTreeCleared(Node* root, RenderTarget& target, const Affine& base) {
    drawTree(root, target, base, true);
}

namespace {
void drawTree(Node* root, RenderTarget& target, const Affine& base, bool clearFirst) {
    if (!root) {
        if (clearFirst) target.clear(Color4F(0, 0, 0, 0));
        return;
    }
    std::vector<DrawItem> items;
    collect(root, base, items);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    DrawContext ctx(target);
    ctx.setDeferred(true);
    if (clearFirst) ctx.clearBeforeDrawing();
    // A copy, so a drawer that registers or removes drawers does not disturb this walk.
    std::vector<DrawerEntry> custom = drawers();
    for (const DrawItem& item : items) {
        ctx.setTransform(item.toPixels);
        // A drawer of the game's own sees everything before it drawn, and may change what it likes.
        if (!custom.empty()) ctx.flush();
        bool drawn = false;
        for (const DrawerEntry& d : custom)
            if ((drawn = d.drawer(item.node, ctx))) break;
        if (!drawn) drawBuiltIn(item.node, ctx);
    }
    ctx.flush();
}
}  // namespace

bool renderNode(Node* root, int width, int height, std::vector<uint8_t>& rgbaOut, const Affine& base) {
    if (!root) {
        logLine("render: no node to draw");
        return false;
    }
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
        logf("render: bad size %d x %d", width, height);
        return false;
    }
    // One target kept for every picture: drawing goes straight into the caller's buffer, which
    // a window keeps from frame to frame, and comes back to it as it is. A drawer that renders
    // again while this one is drawing gets a target of its own.
    static RenderTarget shared(1, 1);
    static bool busy = false;
    if (busy) {
        RenderTarget own(1, 1);
        own.takePixels(rgbaOut, width, height);
        drawNodeTreeCleared(root, own, base);
        own.givePixels(rgbaOut);
        return true;
    }
    busy = true;
    shared.takePixels(rgbaOut, width, height);
    drawNodeTreeCleared(root, shared, base);
    shared.givePixels(rgbaOut);
    busy = false;
    return true;
}

bool renderRunningScene(std::vector<uint8_t>& rgbaOut, int& width, int& height) {
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    if (!scene) {
        logLine("render: no running scene");
        return false;
    }
    Size frame = d->getFrameSize();
    Size design = d->getWinSize();
    if (!(design.width > 0) || !(design.height > 0)) {
        logLine("render: empty design size");
        return false;
    }
    int w = static_cast<int>(frame.width);
    int h = static_cast<int>(frame.height);
    Affine base;
    base.a = frame.width / design.width;
    base.d = frame.height / design.height;
    if (!renderNode(scene, w, h, rgbaOut, base)) return false;
    width = w;
    height = h;
    return true;
}

void setRenderThreads(int threads) {
    RowPool::instance().setThreads(threads);
}

int getRenderThreads() {
    return RowPool::instance().threads();
}

void forEachRowBand(int begin, int end, size_t bytes, const std::function<void(int, int)>& f) {
    if (begin >= end) return;
    if (bytes < kRowBandMinBytes)
        f(begin, end);
    else
        RowPool::instance().run(begin, end, f, true);
}

void prepareRowBands() {
    // Two rows of nothing: enough for the pool to start its workers.
    RowPool::instance().run(0, 2, [](int, int) {});
}

int registerNodeDrawer(NodeDrawer drawer) {
    int id = g_nextDrawerId++;
    drawers().push_back({id, std::move(drawer)});
    return id;
}

void unregisterNodeDrawer(int id) {
    auto& list = drawers();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const DrawerEntry& e) { return e.id == id; }),
               list.end());
}

}  // namespace bw
