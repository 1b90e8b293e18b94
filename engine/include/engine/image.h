#pragma once
// A decoded picture in memory: straight (not premultiplied) RGBA8888 pixels.
//
// Rows are stored top first: row 0 is the top of the picture, as in a PNG file. Each pixel is four
// bytes r, g, b, a in memory order, and colour values under a transparent alpha are kept as they
// are, so a picture survives decode, edit and encode without loss.
//
// PNG files of every colour type and bit depth decode to exactly the values they store: palettes,
// grey and tRNS transparency are expanded, 16-bit samples are scaled to 8 bits with rounding
// (v * 255 / 65535), and no gamma or colour-profile correction is applied.
//
//     bw::Image img;
//     if (img.initWithImageFile("page.png")) {
//         img.setPixel(0, 0, {255, 0, 0, 255});
//         img.saveToFile(bw::FileUtils::instance().getWritablePath() + "page.png", true);
//     }
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace bw {

class Image : public Ref {
  public:
    Image() = default;

    /// Reads and decodes a PNG found on the search path (FileUtils::fullPathForFilename). False on
    /// a missing, undecodable or too large file (isAcceptableSize): one log line, or, when `error`
    /// is given, the reason alone ("not a PNG file", "too large: ...") is stored there instead and
    /// nothing is logged (for callers that log a line of their own). The image is unchanged on
    /// failure.
    bool initWithImageFile(const std::string& name, std::string* error = nullptr);
    /// Decodes PNG bytes held in memory; failure as for initWithImageFile.
    bool initWithImageData(const uint8_t* bytes, size_t len, std::string* error = nullptr);
    /// Copies `width` x `height` RGBA8888 pixels, rows top first; a null `rgba` gives transparent
    /// black. False (one log line) when a side is not positive or the picture is too large.
    bool initWithRawData(int width, int height, const uint8_t* rgba);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    /// The pixels, width x height x 4 bytes, rows top first; null while empty.
    const uint8_t* getData() const { return data_.empty() ? nullptr : data_.data(); }
    uint8_t* getData() { return data_.empty() ? nullptr : data_.data(); }
    size_t getDataLen() const { return data_.size(); }
    /// Hands the pixels over (width x height x 4 bytes, rows top first) without copying them; the
    /// image is empty afterwards.
    std::vector<uint8_t> takeData();

    /// The pixel at column x, row y (row 0 at the top); (0, 0, 0, 0) outside the picture.
    Color4B getPixel(int x, int y) const;
    /// Writes the pixel at column x, row y; false outside the picture.
    bool setPixel(int x, int y, const Color4B& c);

    /// Encodes the picture as PNG, RGBA or RGB (alpha dropped), and writes it to `fullPath` through
    /// a temporary name and a rename. False with one log line when the picture is empty, encoding
    /// fails or the file cannot be written (no file is left behind then).
    bool saveToFile(const std::string& fullPath, bool withAlpha) const;

    /// PNG bytes of `width` x `height` RGBA8888 pixels (rows top first), as RGBA or as RGB with the
    /// alpha dropped. Empty when the sizes are not positive, `rgba` is null or encoding fails.
    static std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, bool withAlpha);
    /// PNG bytes of this picture; empty while the picture is empty.
    std::vector<uint8_t> encodePng(bool withAlpha) const;

    /// The largest width or height accepted, decoded or raw; larger pictures are refused instead
    /// of allocating gigabytes for a corrupt header.
    static constexpr int kMaxSide = 16384;
    /// The most pixels accepted (128 MB of RGBA), decoded or raw: a valid PNG of a megabyte can
    /// hold 16384 x 16384 pixels, which would take gigabytes. A screen of 7680 x 4320 fits.
    static constexpr long long kMaxPixels = 8192LL * 4096;
    /// Whether a picture of these sides is accepted: both positive, neither above kMaxSide and at
    /// most kMaxPixels in all.
    static bool isAcceptableSize(int width, int height);
    /// The width and height a PNG's header gives, read from the first bytes alone (nothing is
    /// decoded), so that a caller can judge a picture's memory before decoding it. False when the
    /// bytes do not start like a PNG with its header chunk or a side does not fit an int; decoding
    /// such bytes fails on its own.
    static bool readPngSize(const uint8_t* bytes, size_t len, int* width, int* height);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace bw
