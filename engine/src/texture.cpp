/*
 * Keeps a texture's pixels in a memory buffer, uploaded_, in one of several formats, and converts
 * them to RGBA8888 for reading back. Filling it from data or from an image's own buffer shares the
 * check in initBytes and the hand-over in adoptPixels. After that the buffer is changed in place
 * by upload, updateWithData and copyRect, which check their arguments first and leave the pixels
 * as they were when they refuse. Each accepted change raises uploadCount_.
 */
#include "engine/texture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

#include "engine/image.h"
#include "engine/row_bands.h"
#include "engine/trace.h"

namespace bw {

namespace {

unsigned nextTextureName() {
    static std::atomic<unsigned> next{1};
    unsigned n = next.fetch_add(1);
    // After wrapping around, 0 would read as "no texture".
    if (n == 0) n = next.fetch_add(1);
    return n;
}

// Copied with memcpy because p need not be aligned for a 16-bit read; the word is in the machine's
// own byte order.
uint16_t readWord(const uint8_t* p) {
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

// Multiplying by 17 repeats the four bits in both halves, so the ends are exact: 0 gives 0, 8
// gives 136, 15 gives 255.
uint8_t expand4(unsigned v) {
    return static_cast<uint8_t>(v * 17);
}
// The low bits are refilled from the top ones, so full stays full: 31 gives 248 | 7 = 255, where a
// plain shift would stop at 248. expand6 does the same for six bits.
uint8_t expand5(unsigned v) {
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
uint8_t expand6(unsigned v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace

size_t Texture2D::bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGB888:
            return 3;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::RGB565:
            return 2;
        case PixelFormat::A8:
            return 1;
    }
    return 4;
}

Texture2D::Texture2D() : name_(nextTextureName()) {}

Texture2D::~Texture2D() = default;

// Returns the number of bytes the picture takes, or 0 when it is refused; an accepted picture has
// at least one pixel of at least one byte, so 0 cannot be a real size. For example, 10 x 10 pixels
// in RGB565 need 2 * 10 * 10 = 200 bytes. The content size tests are written as !(x > 0) so that
// NaN is refused too.
size_t Texture2D::initBytes(size_t len, PixelFormat format, int pixelsWide, int pixelsHigh, Size contentSize) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logf("cannot make texture of %d x %d pixels", pixelsWide, pixelsHigh);
        return 0;
    }
    // A content size beyond the pixels would send every reader past the end of the buffer.
    if (!(contentSize.width > 0) || !(contentSize.height > 0) || contentSize.width > pixelsWide ||
        contentSize.height > pixelsHigh) {
        logf("cannot make texture: content size %g x %g does not fit %d x %d pixels", contentSize.width,
             contentSize.height, pixelsWide, pixelsHigh);
        return 0;
    }
    size_t need = bytesPerPixel(format) * static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh);
    if (len < need) {
        logf("cannot make texture: %zu bytes given, %zu needed", len, need);
        return 0;
    }
    return need;
}

// Moves the buffer in without copying or checking, so initBytes must have accepted the sizes
// first.
void Texture2D::adoptPixels(std::vector<uint8_t>&& pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                            Size contentSize) {
    uploaded_ = std::move(pixels);
    format_ = format;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    contentSize_ = contentSize;
    ++uploadCount_;
}

bool Texture2D::initWithData(const void* data, size_t len, PixelFormat format, int pixelsWide, int pixelsHigh,
                             Size contentSize) {
    if (!data) {
        logf("cannot make texture of %d x %d pixels", pixelsWide, pixelsHigh);
        return false;
    }
    const size_t need = initBytes(len, format, pixelsWide, pixelsHigh, contentSize);
    if (need == 0) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Only the needed bytes are copied, so a longer input leaves no surplus in uploaded_, whose
    // size upload later demands.
    adoptPixels(std::vector<uint8_t>(bytes, bytes + need), format, pixelsWide, pixelsHigh, contentSize);
    return true;
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        logLine("cannot make texture from an empty image");
        return false;
    }
    int w = image->getWidth(), h = image->getHeight();
    return initWithData(image->getData(), image->getDataLen(), PixelFormat::RGBA8888, w, h,
                        Size(static_cast<float>(w), static_cast<float>(h)));
}

bool Texture2D::initWithImageTakingPixels(Image* image) {
    if (!image || image->isEmpty()) {
        logLine("cannot make texture from an empty image");
        return false;
    }
    const int w = image->getWidth(), h = image->getHeight();
    const Size size(static_cast<float>(w), static_cast<float>(h));
    // Checked before takeData, so a refused image still has its pixels.
    if (initBytes(image->getDataLen(), PixelFormat::RGBA8888, w, h, size) == 0) return false;
    adoptPixels(image->takeData(), PixelFormat::RGBA8888, w, h, size);
    return true;
}

// Capacity rather than size: a vector taken over from an image may hold more memory than its
// pixels use.
size_t Texture2D::memoryBytes() const {
    return uploaded_.capacity();
}

// The cost of a picture before a texture exists for it, at 4 bytes a pixel: 1024 x 1024 gives
// 4194304.
size_t Texture2D::pictureBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

bool Texture2D::upload(const void* data, size_t len) {
    if (uploaded_.empty()) {
        logLine("cannot upload to an empty texture");
        return false;
    }
    if (!data || len < uploaded_.size()) {
        logf("cannot upload texture %u: %zu bytes given, %zu needed", name_, data ? len : 0,
             uploaded_.size());
        return false;
    }
    std::memcpy(uploaded_.data(), data, uploaded_.size());
    ++uploadCount_;
    return true;
}

// Here data holds just the rectangle, its rows packed one after another, unlike uploadRect, whose
// data is laid out like the whole texture. There is no length argument: the caller must supply
// width * height pixels in the texture's format.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
    // The offset is compared with the size minus the width, because offsetX + width could overflow
    // an int.
    if (!data || width <= 0 || height <= 0 || offsetX < 0 || offsetY < 0 || offsetX > pixelsWide_ - width ||
        offsetY > pixelsHigh_ - height) {
        logf("cannot update texture %u: rectangle %d,%d %d x %d outside %d x %d pixels", name_, offsetX,
             offsetY, width, height, pixelsWide_, pixelsHigh_);
        return false;
    }
    size_t bpp = bytesPerPixel(format_);
    size_t rowBytes = bpp * static_cast<size_t>(width);
    size_t stride = bpp * static_cast<size_t>(pixelsWide_);
    const uint8_t* src = static_cast<const uint8_t*>(data);
    uint8_t* dst =
        uploaded_.data() + stride * static_cast<size_t>(offsetY) + bpp * static_cast<size_t>(offsetX);
    // The source advances by a packed row, the destination by a full texture row: a rectangle 10
    // pixels wide in an RGBA8888 texture 100 pixels wide steps 40 and 400 bytes.
    for (int y = 0; y < height; ++y, src += rowBytes, dst += stride) std::memcpy(dst, src, rowBytes);
    ++uploadCount_;
    return true;
}

namespace {

// The uploaded copy is read only when a picture is drawn, long after: large copies into it from
// one thread go around the caches (no read of the old bytes, no eviction of what the writer works
// on). Copies made in bands on several threads at once are plain: each thread copies the band it
// has just written, whose bytes are still in its cache, and streaming stores from many threads
// at once wait on memory (a banded copy of the whole canvas took half as long again).
#if defined(__SSE2__)
void copyForDrawing(uint8_t* dst, const uint8_t* src, size_t n) {
    // The limit is per call: a rectangle narrower than the texture arrives row by row, so its
    // short rows take the plain path.
    constexpr size_t kStreamFrom = 64 * 1024;
    if (n < kStreamFrom) {
        std::memcpy(dst, src, n);
        return;
    }
    // Streaming stores need a 16-byte aligned destination. With dst % 16 = 5, 11 bytes go first by
    // memcpy; an aligned dst gives (16 - 0) % 16 = 0. The source may still be unaligned, hence the
    // loadu reads below.
    const size_t head = (16 - reinterpret_cast<uintptr_t>(dst) % 16) % 16;
    std::memcpy(dst, src, head);
    dst += head;
    src += head;
    n -= head;
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 48), d);
    }
    std::memcpy(dst + i, src + i, n - i);
}
// Streaming stores are weakly ordered; the fence puts them before any later store, such as one
// that tells another thread the copy is done.
void finishCopiesForDrawing() {
    _mm_sfence();
}
#else
void copyForDrawing(uint8_t* dst, const uint8_t* src, size_t n) {
    std::memcpy(dst, src, n);
}
void finishCopiesForDrawing() {}
#endif

void copyPlain(uint8_t* dst, const uint8_t* src, size_t n) {
    std::memcpy(dst, src, n);
}

}  // namespace

// data points at the first byte of a whole picture laid out like this texture, and len must cover
// all of it, although only the rectangle is read.
bool Texture2D::uploadRect(const void* data, size_t len, int offsetX, int offsetY, int width, int height) {
    return copyRect(data, len, offsetX, offsetY, width, height, false, nullptr);
}

// Does the work of uploadRect in bands of rows. When writeRows is set, it is called for each band
// just before that band is copied, so it can produce the very rows of data that the copy then
// reads. Calls for different bands may run at once and must not depend on each other.
bool Texture2D::uploadRectInBands(const void* data, size_t len, int offsetX, int offsetY, int width,
                                  int height, const std::function<void(int, int)>& writeRows) {
    return copyRect(data, len, offsetX, offsetY, width, height, true, writeRows ? &writeRows : nullptr);
}

bool Texture2D::copyRect(const void* data, size_t len, int offsetX, int offsetY, int width, int height,
                         bool inBands, const std::function<void(int, int)>* writeRows) {
    if (!data || len < uploaded_.size() || uploaded_.empty()) {
        logf("cannot upload texture %u: %zu bytes given, %zu needed", name_, data ? len : 0,
             uploaded_.size());
        return false;
    }
    if (width < 0 || height < 0 || offsetX < 0 || offsetY < 0 || offsetX > pixelsWide_ - width ||
        offsetY > pixelsHigh_ - height) {
        logf("cannot upload texture %u: rectangle %d,%d %d x %d outside %d x %d pixels", name_, offsetX,
             offsetY, width, height, pixelsWide_, pixelsHigh_);
        return false;
    }
    const size_t bpp = bytesPerPixel(format_);
    const size_t stride = bpp * static_cast<size_t>(pixelsWide_);
    const size_t rowBytes = bpp * static_cast<size_t>(width);
    const size_t start = stride * static_cast<size_t>(offsetY) + bpp * static_cast<size_t>(offsetX);
    const uint8_t* src = static_cast<const uint8_t*>(data) + start;
    uint8_t* dst = uploaded_.data() + start;
    // Rows [y0, y1) of the rectangle. The function holds one pointer, so making it allocates nothing.
    struct Rows {
        const uint8_t* src;
        uint8_t* dst;
        size_t stride, rowBytes;
        int offsetY;
        const std::function<void(int, int)>* writeRows;
        void (*copy)(uint8_t*, const uint8_t*, size_t);
    } rows{src, dst, stride, rowBytes, offsetY, writeRows, inBands ? copyPlain : copyForDrawing};
    const std::function<void(int, int)> copyRows = [r = &rows](int y0, int y1) {
        // Bands count from the rectangle's first row, writeRows from the texture's: with offsetY
        // 10, band [0, 4) asks for rows 10 to 13.
        if (r->writeRows) (*r->writeRows)(r->offsetY + y0, r->offsetY + y1);
        const size_t from = r->stride * static_cast<size_t>(y0), to = r->stride * static_cast<size_t>(y1);
        // Full-width rows lie back to back, so the band goes as one block; otherwise the bytes
        // beside the rectangle must stay untouched and each row goes separately.
        if (r->rowBytes == r->stride) {
            r->copy(r->dst + from, r->src + from, to - from);
        } else {
            for (size_t o = from; o < to; o += r->stride) r->copy(r->dst + o, r->src + o, r->rowBytes);
        }
        // Each thread finishes its own copies before the bands join.
        finishCopiesForDrawing();
    };
    // An empty rectangle copies nothing and does not call writeRows, yet counts as a successful
    // upload.
    if (width > 0 && height > 0) {
        if (inBands)
            forEachRowBand(0, height, rowBytes * static_cast<size_t>(height), copyRows);
        else
            copyRows(0, height);
    }
    ++uploadCount_;
    return true;
}

std::vector<uint8_t> Texture2D::uploadedAsRGBA8888() const {
    size_t count = static_cast<size_t>(pixelsWide_) * static_cast<size_t>(pixelsHigh_);
    std::vector<uint8_t> out(count * 4);
    // With nothing uploaded, the result stays filled with zeros.
    if (uploaded_.empty()) return out;
    const uint8_t* p = uploaded_.data();
    uint8_t* o = out.data();
    size_t bpp = bytesPerPixel(format_);
    for (size_t i = 0; i < count; ++i, p += bpp, o += 4) {
        switch (format_) {
            case PixelFormat::RGBA8888:
                std::memcpy(o, p, 4);
                break;
            case PixelFormat::RGB888:
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
                o[3] = 255;
                break;
            case PixelFormat::RGBA4444: {
                // Red sits in the top bits and alpha in the lowest: 0xF80F gives 255, 136, 0, 255.
                unsigned w = readWord(p);
                o[0] = expand4((w >> 12) & 0xF);
                o[1] = expand4((w >> 8) & 0xF);
                o[2] = expand4((w >> 4) & 0xF);
                o[3] = expand4(w & 0xF);
                break;
            }
            case PixelFormat::RGB5A1: {
                unsigned w = readWord(p);
                o[0] = expand5((w >> 11) & 0x1F);
                o[1] = expand5((w >> 6) & 0x1F);
                o[2] = expand5((w >> 1) & 0x1F);
                o[3] = (w & 1) ? 255 : 0;
                break;
            }
            case PixelFormat::RGB565: {
                unsigned w = readWord(p);
                o[0] = expand5((w >> 11) & 0x1F);
                o[1] = expand6((w >> 5) & 0x3F);
                o[2] = expand5(w & 0x1F);
                o[3] = 255;
                break;
            }
            case PixelFormat::A8:
                o[0] = o[1] = o[2] = 255;
                o[3] = p[0];
                break;
        }
    }
    return out;
}

}  // namespace bw
