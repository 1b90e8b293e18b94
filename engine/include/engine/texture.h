#pragma once
// A texture: pixels in one of a few formats, as the renderer would see them on a GPU.
//
// There is no GPU here: the texture keeps one buffer, its uploaded copy, which is what drawing
// uses. Init fills it (initWithData / initWithImage copy the pixels they are given) and afterwards
// it changes only through an upload call (upload, updateWithData, uploadRect), each of which is
// counted. A still picture therefore holds its pixels once. A texture that is drawn on keeps its
// own pixels beside it (MutableTexture's buffer, a render texture's target) and uploads them, so a
// test can tell "pixels written to memory" apart from "pixels sent for drawing".
//
// The buffer holds rows one after another from row 0, each getPixelsWide() pixels (the row
// stride). A texture made from a picture keeps the picture's order: row 0 is the top row.
// 16-bit formats are native-endian words, with the first-named channel in the highest bits.
//
// Textures are shared: sprites retain the one the TextureCache hands out.
//
//     auto* tex = new bw::Texture2D();
//     tex->initWithImage(image);          // RGBA8888, uploaded once
//     tex->upload(pixels, len);           // new pixels become visible; getUploadCount() == 2
//     std::vector<uint8_t> rgba = tex->uploadedAsRGBA8888();
//     tex->release();
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace bw {

class Image;

class Texture2D : public Ref {
  public:
    enum class PixelFormat {
        RGBA8888,  ///< 4 bytes r, g, b, a in memory order
        RGBA4444,  ///< 16-bit word: r bits 15-12, g 11-8, b 7-4, a 3-0
        RGB5A1,    ///< 16-bit word: r bits 15-11, g 10-6, b 5-1, a bit 0
        RGB565,    ///< 16-bit word: r bits 15-11, g 10-5, b 4-0; opaque
        A8,        ///< 1 byte alpha; drawn as white with that alpha
        RGB888,    ///< 3 bytes r, g, b; opaque
    };

    /// Bytes one pixel takes in `format`.
    static size_t bytesPerPixel(PixelFormat format);

    /// An empty texture; its name is assigned here already.
    Texture2D();
    ~Texture2D() override;

    /// Uploads a copy of `pixelsWide` x `pixelsHigh` pixels of `format` from `data` (the upload of
    /// init). `len` must cover them (extra bytes are ignored); `contentSize` must be positive and no
    /// larger than the pixel size. False with one log line otherwise, and the texture is unchanged.
    bool initWithData(const void* data, size_t len, PixelFormat format, int pixelsWide, int pixelsHigh,
                      Size contentSize);
    /// RGBA8888 upload of the whole picture, rows top first; content size = picture size. False with
    /// one log line for a null or empty picture.
    bool initWithImage(const Image* image);
    /// initWithImage that takes the picture's pixels over instead of copying them (the image is
    /// empty afterwards); the picture is unchanged on failure.
    bool initWithImageTakingPixels(Image* image);

    /// Replaces the whole uploaded copy with `data` (pixelsWide x pixelsHigh pixels in the texture's
    /// format; `len` must cover them). False with one log line when the texture is empty or the
    /// data is null or short.
    bool upload(const void* data, size_t len);
    /// Replaces the `width` x `height` rectangle at (`offsetX`, `offsetY`) of the uploaded copy with
    /// `data`, tightly packed rows in the texture's format. False with one log line when the
    /// rectangle is empty or leaves the texture, or the data is null.
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);
    /// One upload of part of a whole buffer: `data` holds every pixel as upload() takes them, and
    /// only the `width` x `height` rectangle at (`offsetX`, `offsetY`) is copied, for a caller that
    /// knows the rest equals the uploaded copy already. An empty rectangle copies nothing but still
    /// counts. False with one log line when the data is null or short or the rectangle leaves the
    /// texture.
    bool uploadRect(const void* data, size_t len, int offsetX, int offsetY, int width, int height);
    /// uploadRect with the copy of a large rectangle shared among the worker threads, in the row
    /// bands bw::forEachRowBand makes of the rectangle's rows. `writeRows`, when given, is called
    /// with each band's rows [y0, y1) (texture rows) on that band's thread just before they are
    /// copied, to write them into `data` first: the rows are then copied while still in that
    /// thread's caches. It must write only those rows, each from that row alone; it is not called
    /// when the upload is refused. The result is the same as writing everything, then uploadRect.
    bool uploadRectInBands(const void* data, size_t len, int offsetX, int offsetY, int width, int height,
                           const std::function<void(int, int)>& writeRows = nullptr);

    PixelFormat getPixelFormat() const { return format_; }
    /// Pixels per row of the buffers (the stride).
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    /// The used part of the texture in points (points are pixels here).
    const Size& getContentSize() const { return contentSize_; }
    /// Unique per texture for the life of the process, never 0.
    unsigned getName() const { return name_; }

    /// What drawing sees, in the texture's format; empty before init, changes only through an upload.
    const std::vector<uint8_t>& getUploadedData() const { return uploaded_; }
    /// Number of uploads so far, the one made by init included.
    unsigned getUploadCount() const { return uploadCount_; }
    /// The uploaded copy as straight RGBA8888, pixelsWide x pixelsHigh pixels. Each format is
    /// expanded exactly: 4-bit n -> n * 17, 5-bit n -> (n << 3) | (n >> 2), 6-bit n -> (n << 2) |
    /// (n >> 4), 1-bit alpha -> 0 or 255; A8 is white with its alpha, RGB565 and RGB888 are opaque.
    std::vector<uint8_t> uploadedAsRGBA8888() const;
    /// Bytes of pixels this texture holds in memory, every copy it keeps counted.
    virtual size_t memoryBytes() const;
    /// memoryBytes() of a texture made from a `width` x `height` picture (initWithImage).
    static size_t pictureBytes(int width, int height);

    /// True for the stand-in the TextureCache gives for a missing or broken image.
    bool isPlaceholder() const { return placeholder_; }
    /// The file the texture came from (full path), the requested name for a placeholder, or "".
    const std::string& getPath() const { return path_; }

  private:
    friend class TextureCache;

    /// Checks the sizes as initWithData does: the bytes the pixels take, or 0 (one log line).
    static size_t initBytes(size_t len, PixelFormat format, int pixelsWide, int pixelsHigh, Size contentSize);
    /// Sets the sizes and takes `pixels` (exactly the pixels) as the texture's own, uploaded once.
    void adoptPixels(std::vector<uint8_t>&& pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                     Size contentSize);
    bool copyRect(const void* data, size_t len, int offsetX, int offsetY, int width, int height, bool inBands,
                  const std::function<void(int, int)>* writeRows);

    PixelFormat format_ = PixelFormat::RGBA8888;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    unsigned name_ = 0;
    std::vector<uint8_t> uploaded_;
    unsigned uploadCount_ = 0;
    bool placeholder_ = false;
    std::string path_;
};

}  // namespace bw
