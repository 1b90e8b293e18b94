#pragma once
// A texture whose pixels stay in memory after upload: single pixels are read and written on the
// CPU, and apply() sends them for drawing again in one upload.
//
// The texture keeps the rectangle its writes touched since the last apply(), and apply() copies
// only that rectangle: writes through setPixelAt, fill and copy are counted, and so are writes
// through writablePixels() that the caller reports with markDirty. Once getTexData() has handed
// the buffer out, anything may have been written anywhere, so every apply() copies the whole
// buffer again, as it does after setTexData or an upload made by someone else.
//
// The buffer: rows one after another from row 0, each getPixelsWide() pixels; 16-bit formats are
// native words with the first-named channel in the highest bits. Five formats are handled
// (RGBA8888, RGBA4444, RGB5A1, RGB565, A8); for any other, reads give (0, 0, 0, 0), writes are
// refused and apply() uploads nothing but an assertion line in the log.
//
// Ownership: the texture owns its buffer, which must come from malloc; it frees it when it is
// destroyed or when setTexData replaces it. A caller that wants to keep the buffer takes it with
// releaseTexData() first. Nobody else frees a buffer the texture holds.
//
// Writes change only the buffer: what drawing sees changes at the next apply().
//
//     void* px = std::calloc(w * h, 4);
//     auto* tex = new MutableTexture();
//     tex->initWithData(px, bw::Texture2D::PixelFormat::RGBA8888, w, h, bw::Size(w, h));  // adopts px
//     tex->setPixelAt({3, 4}, {255, 0, 0, 255});
//     tex->apply();                                  // one upload
//     tex->release();                                // frees px
#include <cstddef>
#include <functional>

#include "engine/geometry.h"
#include "engine/texture.h"

class MutableTexture : public bw::Texture2D {
  public:
    /// An empty texture: no buffer, 0 bytes per pixel.
    MutableTexture();
    /// Frees the buffer it owns.
    ~MutableTexture() override;

    /// Initialises the texture from `data` (pixelsWide x pixelsHigh pixels of `format`, from
    /// malloc) and adopts the buffer without copying it. False when the engine refuses the
    /// texture: then nothing of its own changes and the caller still owns `data`. A buffer held
    /// before is freed when a new one is adopted.
    bool initWithData(void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                      const bw::Size& contentSize);

    /// The pixel at the point (truncated), or (0, 0, 0, 0) without a buffer, outside the content
    /// size, for a non-finite point or a format outside the five.
    bw::Color4B pixelAt(const bw::Vec2& point) const;
    /// Writes the pixel at the point into the buffer; false where pixelAt would read zeros.
    bool setPixelAt(const bw::Vec2& point, const bw::Color4B& color);
    /// Writes `color` to every pixel of the content size; no upload.
    void fill(const bw::Color4B& color);
    /// Sets this texture's pixel (x + offset.x, y + offset.y) to the source's pixel (x, y) for every
    /// (x, y) of this texture's content size; positions outside this texture are dropped. No upload.
    void copy(const MutableTexture* source, const bw::Vec2& offset);
    /// A new texture owned by the caller (reference count 1), or null when it cannot be made:
    /// a plain engine texture of the same pixels when `isMutable` is false, else a MutableTexture
    /// with its own copy of the buffer.
    bw::Texture2D* copyMutable(bool isMutable);
    /// copyMutable(true).
    MutableTexture* copy();

    /// One upload of what was written since the last apply (nothing without a buffer; an
    /// assertion line for a format outside the five). What drawing sees afterwards is the buffer.
    void apply();
    /// The buffer (still owned by the texture), or null, for writes the caller reports with
    /// markDirty. Unlike getTexData it leaves apply() copying only what was reported.
    void* writablePixels() { return texData_; }
    /// Reports that the pixels [x, x + w) x [y, y + h) (buffer rows and columns) were written
    /// through writablePixels(); the part inside the texture is copied by the next apply().
    void markDirty(int x, int y, int w, int h);
    /// Writes the pixels [x, x + w) x [y, y + h) through writeRows(y0, y1), which writes buffer
    /// rows [y0, y1) of that rectangle, each row from that row alone, and applies: the rows are
    /// written in bands on several threads, each band uploaded by its thread right after it is
    /// written. The same pixels and the same single upload as writing them all, markDirty and
    /// apply().
    void applyWritingInBands(int x, int y, int w, int h, const std::function<void(int, int)>& writeRows);
    /// Disabled: writes an assertion line to the log and keeps buffer and uploaded pixels.
    void restore();

    /// The buffer (still owned by the texture), or null. Whoever takes it may write anywhere, so
    /// from then on every apply() copies the whole buffer.
    virtual void* getTexData() const {
        handedOut_ = true;
        return texData_;
    }
    /// Adopts `data` (from malloc, holding the whole texture) as the buffer, freeing the old one.
    virtual void setTexData(void* data);
    /// Hands the buffer to the caller, who frees it; the texture holds none afterwards.
    void* releaseTexData();

    /// A new malloc copy of `length` bytes of `data` (null for none); the caller owns it.
    void* keepData(const void* data, size_t length);
    /// Does nothing: the buffer stays with the texture.
    void releaseData(void* data);
    /// Does nothing.
    void Reset_Size();
    /// Sets the bytes per pixel again from the format.
    void Reset_PixelFormat();

    /// The copy drawing sees plus the buffer the texture owns.
    size_t memoryBytes() const override;

    PixelFormat getTexFormat() const { return texFormat_; }
    /// 4, 2 or 1 for the five formats, 0 otherwise or before initialisation.
    unsigned getBytesPerPixel() const { return bytesPerPixel_; }

  private:
    /// Bytes per pixel of the five formats; 0 for the others.
    static unsigned bytesForFormat(PixelFormat format);
    /// Byte offset of the pixel at the point, or false when it is not addressable.
    bool pixelOffset(const bw::Vec2& point, size_t& offset) const;

    /// Forgets what was written: the uploaded copy equals the buffer.
    void markClean();

    void* texData_ = nullptr;
    PixelFormat texFormat_ = PixelFormat::RGBA8888;
    unsigned bytesPerPixel_ = 0;
    // Pixels written since the last apply: [dirtyX0_, dirtyX1_) x [dirtyY0_, dirtyY1_), empty when
    // dirtyX0_ >= dirtyX1_; the whole buffer when dirtyAll_.
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    bool dirtyAll_ = true;
    mutable bool handedOut_ = false;
    // The upload count after this texture's own last upload: any other upload makes the next
    // apply() copy everything again.
    unsigned uploadsSeen_ = 0;
};
