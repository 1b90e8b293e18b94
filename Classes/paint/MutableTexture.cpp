#include "paint/MutableTexture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/trace.h"

namespace {

// The engine's assertion line: error level, where it happened and the message. The program goes
// on after it.
void assertionLog(const char* file, int line, const char* function, const char* message) {
    const char* base = std::strrchr(file, '/');
    bw::logLine(
        bw::formatString("ERROR: assertion in %s:%d %s: %s", base ? base + 1 : file, line, function, message),
        "brindlewick-assert");
}

uint16_t readWord(const uint8_t* p) {
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}

void writeWord(uint8_t* p, unsigned w) {
    uint16_t v = static_cast<uint16_t>(w);
    std::memcpy(p, &v, 2);
}

// Bytes of the whole buffer as the engine stores the format (3 for RGB888, which the pixel access
// does not handle but whose buffer still has to be copied whole).
size_t bufferBytes(bw::Texture2D::PixelFormat format, int wide, int high) {
    if (wide <= 0 || high <= 0) return 0;
    return bw::Texture2D::bytesPerPixel(format) * static_cast<size_t>(wide) * static_cast<size_t>(high);
}

}  // namespace

MutableTexture::MutableTexture() = default;

MutableTexture::~MutableTexture() {
    std::free(texData_);
}

unsigned MutableTexture::bytesForFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return 4;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::RGB565:
            return 2;
        case PixelFormat::A8:
            return 1;
        default:
            return 0;
    }
}

bool MutableTexture::initWithData(void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                                  const bw::Size& contentSize) {
    if (!Texture2D::initWithData(data, bufferBytes(format, pixelsWide, pixelsHigh), format, pixelsWide,
                                 pixelsHigh, contentSize)) {
        return false;
    }
    // Set for every format (0 outside the five), so a texture made again in another format never
    // keeps a pixel size that overruns its new buffer.
    bytesPerPixel_ = bytesForFormat(format);
    if (data != texData_) {
        std::free(texData_);
        handedOut_ = false;
    }
    texData_ = data;
    texFormat_ = format;
    markClean();  // the engine uploaded the buffer as it stands
    return true;
}

bool MutableTexture::pixelOffset(const bw::Vec2& point, size_t& offset) const {
    if (!texData_ || bytesPerPixel_ == 0) return false;
    const bw::Size& size = getContentSize();
    // Written so that NaN fails every test: a canvas under a zero scale converts touches to NaN.
    if (!(point.x >= 0) || !(point.y >= 0) || !(point.x < size.width) || !(point.y < size.height))
        return false;
    size_t x = static_cast<size_t>(point.x);
    size_t y = static_cast<size_t>(point.y);
    offset = (static_cast<size_t>(getPixelsWide()) * y + x) * bytesPerPixel_;
    return true;
}

bw::Color4B MutableTexture::pixelAt(const bw::Vec2& point) const {
    size_t at = 0;
    if (!pixelOffset(point, at)) return bw::Color4B();
    const uint8_t* p = static_cast<const uint8_t*>(texData_) + at;
    switch (texFormat_) {
        case PixelFormat::RGBA8888:
            return bw::Color4B(p[0], p[1], p[2], p[3]);
        case PixelFormat::RGBA4444: {
            unsigned w = readWord(p);
            return bw::Color4B(
                static_cast<uint8_t>(((w >> 12) & 0xF) * 17), static_cast<uint8_t>(((w >> 8) & 0xF) * 17),
                static_cast<uint8_t>(((w >> 4) & 0xF) * 17), static_cast<uint8_t>((w & 0xF) * 17));
        }
        case PixelFormat::RGB5A1: {
            unsigned w = readWord(p);
            return bw::Color4B(static_cast<uint8_t>(((w >> 11) & 0x1F) << 3),
                               static_cast<uint8_t>(((w >> 6) & 0x1F) << 3),
                               static_cast<uint8_t>(((w >> 1) & 0x1F) << 3), (w & 1) ? 255 : 0);
        }
        case PixelFormat::RGB565: {
            unsigned w = readWord(p);
            return bw::Color4B(static_cast<uint8_t>(((w >> 11) & 0x1F) << 3),
                               static_cast<uint8_t>(((w >> 5) & 0x3F) << 2),
                               static_cast<uint8_t>((w & 0x1F) << 3), 255);
        }
        case PixelFormat::A8:
            return bw::Color4B(255, 255, 255, p[0]);
        default:
            return bw::Color4B();
    }
}

bool MutableTexture::setPixelAt(const bw::Vec2& point, const bw::Color4B& c) {
    size_t at = 0;
    if (!pixelOffset(point, at)) return false;
    if (bytesForFormat(texFormat_) != 0)
        markDirty(static_cast<int>(point.x), static_cast<int>(point.y), 1, 1);
    uint8_t* p = static_cast<uint8_t*>(texData_) + at;
    switch (texFormat_) {
        case PixelFormat::RGBA8888:
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
            return true;
        case PixelFormat::RGBA4444:
            writeWord(p, (unsigned(c.r >> 4) << 12) | (unsigned(c.g >> 4) << 8) | (unsigned(c.b >> 4) << 4) |
                             unsigned(c.a >> 4));
            return true;
        case PixelFormat::RGB5A1:
            writeWord(p, (unsigned(c.r >> 3) << 11) | (unsigned(c.g >> 3) << 6) | (unsigned(c.b >> 3) << 1) |
                             (c.a != 0 ? 1u : 0u));
            return true;
        case PixelFormat::RGB565:
            writeWord(p, (unsigned(c.r >> 3) << 11) | (unsigned(c.g >> 2) << 5) | unsigned(c.b >> 3));
            return true;
        case PixelFormat::A8:
            p[0] = c.a;
            return true;
        default:
            return false;
    }
}

void MutableTexture::fill(const bw::Color4B& color) {
    const bw::Size& size = getContentSize();
    // setPixelAt reports each pixel it writes to the dirty rectangle.
    for (int y = 0; static_cast<float>(y) < size.height; ++y)
        for (int x = 0; static_cast<float>(x) < size.width; ++x)
            setPixelAt(bw::Vec2(static_cast<float>(x), static_cast<float>(y)), color);
}

void MutableTexture::copy(const MutableTexture* source, const bw::Vec2& offset) {
    if (!source) return;
    const bw::Size& size = getContentSize();
    for (int y = 0; static_cast<float>(y) < size.height; ++y)
        for (int x = 0; static_cast<float>(x) < size.width; ++x) {
            bw::Vec2 from(static_cast<float>(x), static_cast<float>(y));
            setPixelAt(from + offset, source->pixelAt(from));
        }
}

bw::Texture2D* MutableTexture::copyMutable(bool isMutable) {
    size_t bytes = bufferBytes(texFormat_, getPixelsWide(), getPixelsHigh());
    if (!texData_ || bytes == 0) return nullptr;
    if (!isMutable) {
        // The engine copies the pixels it is given: the buffer stays with this texture.
        auto* plain = new bw::Texture2D();
        if (!plain->bw::Texture2D::initWithData(texData_, bytes, texFormat_, getPixelsWide(), getPixelsHigh(),
                                                getContentSize())) {
            plain->release();
            return nullptr;
        }
        return plain;
    }
    void* own = keepData(texData_, bytes);
    if (!own) return nullptr;
    auto* twin = new MutableTexture();
    if (!twin->initWithData(own, texFormat_, getPixelsWide(), getPixelsHigh(), getContentSize())) {
        std::free(own);
        twin->release();
        return nullptr;
    }
    return twin;
}

MutableTexture* MutableTexture::copy() {
    return static_cast<MutableTexture*>(copyMutable(true));
}

void MutableTexture::markDirty(int x, int y, int w, int h) {
    // Clipped in 64 bits, so no sum of the caller's numbers can overflow.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + std::max(w, 0), getPixelsWide());
    const int64_t y1 = std::min<int64_t>(int64_t{y} + std::max(h, 0), getPixelsHigh());
    if (x0 >= x1 || y0 >= y1) return;
    if (dirtyX0_ >= dirtyX1_) {
        dirtyX0_ = static_cast<int>(x0);
        dirtyY0_ = static_cast<int>(y0);
        dirtyX1_ = static_cast<int>(x1);
        dirtyY1_ = static_cast<int>(y1);
        return;
    }
    dirtyX0_ = std::min(dirtyX0_, static_cast<int>(x0));
    dirtyY0_ = std::min(dirtyY0_, static_cast<int>(y0));
    dirtyX1_ = std::max(dirtyX1_, static_cast<int>(x1));
    dirtyY1_ = std::max(dirtyY1_, static_cast<int>(y1));
}

void MutableTexture::markClean() {
    dirtyAll_ = false;
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
    uploadsSeen_ = getUploadCount();
}

void MutableTexture::apply() {
    if (!texData_) return;
    if (bytesForFormat(texFormat_) == 0) {
        assertionLog(__FILE__, __LINE__, __func__, "NSInternalInconsistencyException");
        return;
    }
    const size_t bytes = bufferBytes(texFormat_, getPixelsWide(), getPixelsHigh());
    bool ok;
    if (dirtyAll_ || handedOut_ || uploadsSeen_ != getUploadCount()) {
        ok = upload(texData_, bytes);
    } else {
        // Still one upload when nothing was written: callers count on one per apply.
        ok = uploadRect(texData_, bytes, dirtyX0_, dirtyY0_, std::max(0, dirtyX1_ - dirtyX0_),
                        std::max(0, dirtyY1_ - dirtyY0_));
    }
    markClean();
    // A refused upload left the copy as it was: the next apply sends everything.
    if (!ok) dirtyAll_ = true;
}

void MutableTexture::applyWritingInBands(int x, int y, int w, int h,
                                         const std::function<void(int, int)>& writeRows) {
    markDirty(x, y, w, h);
    // Only an upload of the dirty rectangle can take the writes along; otherwise they go first.
    if (!texData_ || bytesForFormat(texFormat_) == 0 || dirtyAll_ || handedOut_ ||
        uploadsSeen_ != getUploadCount() || dirtyX0_ >= dirtyX1_) {
        if (w > 0 && h > 0) writeRows(y, y + h);
        apply();
        return;
    }
    // The dirty rectangle holds the written one and maybe earlier writes; its bands write their
    // own rows of the written rectangle. One pointer, so the function allocates nothing.
    struct Written {
        int y0, y1;
        const std::function<void(int, int)>* writeRows;
    } written{y, y + h, &writeRows};
    const std::function<void(int, int)> writeBand = [r = &written](int y0, int y1) {
        const int from = std::max(y0, r->y0), to = std::min(y1, r->y1);
        if (from < to) (*r->writeRows)(from, to);
    };
    const size_t bytes = bufferBytes(texFormat_, getPixelsWide(), getPixelsHigh());
    const bool ok = uploadRectInBands(texData_, bytes, dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_,
                                      dirtyY1_ - dirtyY0_, writeBand);
    // A refused upload wrote nothing: the rows are written here, and the next apply sends all.
    if (!ok) writeRows(y, y + h);
    markClean();
    if (!ok) dirtyAll_ = true;
}

void MutableTexture::restore() {
    assertionLog(__FILE__, __LINE__, __func__,
                 "Exception:  MutableTexture.restore was disabled by the user.");
}

void MutableTexture::setTexData(void* data) {
    if (data == texData_) return;
    std::free(texData_);
    texData_ = data;
    handedOut_ = false;
    dirtyAll_ = true;
}

void* MutableTexture::releaseTexData() {
    void* data = texData_;
    texData_ = nullptr;
    dirtyAll_ = true;
    return data;
}

size_t MutableTexture::memoryBytes() const {
    return Texture2D::memoryBytes() + (texData_ ? bufferBytes(texFormat_, getPixelsWide(), getPixelsHigh()) : 0);
}

void* MutableTexture::keepData(const void* data, size_t length) {
    if (!data || length == 0) return nullptr;
    void* copy = std::malloc(length);
    if (copy) std::memcpy(copy, data, length);
    return copy;
}

void MutableTexture::releaseData(void*) {}

void MutableTexture::Reset_Size() {}

void MutableTexture::Reset_PixelFormat() {
    bytesPerPixel_ = bytesForFormat(texFormat_);
}
