/*
 * Decodes PNG data into rows of 8-bit RGBA, gives access to single pixels, and encodes RGBA back
 * to PNG. Loading from a file or from memory ends in one decoder, which works on a state struct;
 * the image takes over its pixels only when decoding succeeds, so a failed load leaves the old
 * picture in place. Saving encodes to memory first and then hands the bytes to the atomic file
 * writer. Wherever the image is filled here, the pixel buffer holds width * height * 4 bytes, top
 * row first.
 */
#include "engine/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/file_utils.h"
#include "engine/trace.h"

namespace bw {

namespace {

// libpng reports errors by calling back and expecting a longjmp. Everything that changes between
// setjmp and the jump lives in one of these states, owned by the caller of the setjmp function,
// so no local variable there is left indeterminate by the jump and no destructor is skipped.
struct DecodeState {
    // Borrowed, so the caller must keep the bytes alive until decoding is done.
    const uint8_t* bytes = nullptr;
    size_t len = 0;
    size_t pos = 0;
    std::string error;
    // One pointer per row into pixels, which must not be resized once these are set.
    std::vector<png_bytep> rows;
    std::vector<uint8_t> pixels;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

struct EncodeState {
    std::string error;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> out;
};

// libpng requires that an error handler does not return, so this stores the message and jumps back
// to the setjmp of the running decode or encode.
void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "PNG error";
    png_longjmp(png, 1);
}

// Warnings (unknown profiles, odd ancillary chunks) do not change the pixels we keep.
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* s = static_cast<DecodeState*>(png_get_io_ptr(png));
    // pos never exceeds len, so the subtraction cannot wrap, while pos + length could. With len
    // 100 and pos 96, a request for 8 exceeds the 4 left and ends the decode.
    if (length > s->len - s->pos) png_error(png, "truncated PNG data");
    std::memcpy(out, s->bytes + s->pos, length);
    s->pos += length;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<EncodeState*>(png_get_io_ptr(png));
    s->out.insert(s->out.end(), data, data + length);
}

void flushMemory(png_structp) {}

std::string tooLarge(int width, int height) {
    return formatString("too large: %d x %d pixels, at most %d x %d and %lld in all", width, height,
                        Image::kMaxSide, Image::kMaxSide, static_cast<long long>(Image::kMaxPixels));
}

bool decodePng(DecodeState* s) {
    // Only a look: pos stays 0 and libpng reads the signature again itself.
    if (!s->bytes || s->len < 8 || png_sig_cmp(s->bytes, 0, 8) != 0) {
        s->error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s->error, onPngError, onPngWarning);
    if (!png) {
        s->error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        s->error = "out of memory";
        return false;
    }
    // Errors raised by libpng from here on land in this branch. png and info are set before the
    // setjmp and not changed between it and a jump, so both can still be destroyed here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, s, readFromMemory);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzz builds only: mutated inputs would almost never pass the checksums, and the fuzzer would
    // never get past them into the decoding.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    // With these limits libpng itself rejects an oversized side while reading the header; the
    // limit on total pixels is left to the check below.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);

    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &s->width, &s->height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // A few bytes of header can ask for gigabytes; refuse before anything is allocated.
    if (!Image::isAcceptableSize(static_cast<int>(s->width), static_cast<int>(s->height))) {
        s->error = tooLarge(static_cast<int>(s->width), static_cast<int>(s->height));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // Only lossless layout changes: no gamma, no background, no alpha premultiplication.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Expanding scales low depths to the full range, so a 1-bit 1 turns into 255.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Images with neither an alpha channel nor a tRNS chunk get an opaque fourth byte; the others
    // already end up with one, and a filler on top is not wanted.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Recomputes the row size with the conversions above; without it png_get_rowbytes would still
    // describe the file's own layout.
    png_read_update_info(png, info);

    size_t rowBytes = static_cast<size_t>(s->width) * 4;
    // png_read_image writes this many bytes through each row pointer, so a wider layout would run
    // over the buffer. A row of ten pixels must give 40 bytes.
    if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row layout");
    s->pixels.resize(rowBytes * s->height);
    s->rows.resize(s->height);
    for (png_uint_32 y = 0; y < s->height; ++y) s->rows[y] = s->pixels.data() + rowBytes * y;
    png_read_image(png, s->rows.data());
    // The chunks after the image data carry nothing we keep, so they are not read.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Expects one entry in s->rows per image row, at 4 bytes a pixel with alpha and 3 without. On
// failure s->out may hold part of a file, so callers must drop it.
bool encodePngRows(EncodeState* s, int width, int height, bool withAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s->error, onPngError, onPngWarning);
    if (!png) {
        s->error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        s->error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, s, writeToMemory, flushMemory);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, s->rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

/// The reason alone into `error` when the caller wants it, else the whole line to the log.
bool fail(std::string* error, const std::string& line, const std::string& reason) {
    if (error)
        *error = reason;
    else
        logLine(line);
    return false;
}

}  // namespace

bool Image::isAcceptableSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}

bool Image::readPngSize(const uint8_t* bytes, size_t len, int* width, int* height) {
    // Signature (8 bytes), then the header chunk, which must come first: length 13, "IHDR", the
    // width and the height as big-endian 32-bit numbers.
    static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!bytes || len < 24 || std::memcmp(bytes, kStart, sizeof kStart) != 0) return false;
    auto be32 = [](const uint8_t* p) {
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    };
    // The bytes 00 00 01 2C give 1 * 256 + 44 = 300. A true result only means the header start
    // could be read: zero or oversized values pass, so isAcceptableSize still has to be asked.
    const uint32_t w = be32(bytes + 16), h = be32(bytes + 20);
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

std::vector<uint8_t> Image::takeData() {
    std::vector<uint8_t> out = std::move(data_);
    // A moved-from vector has no promised content; clearing it keeps it in step with the zero
    // size.
    data_.clear();
    width_ = height_ = 0;
    return out;
}

bool Image::initWithImageFile(const std::string& name, std::string* error) {
    std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty()) return fail(error, "cannot find image: " + name, "file not found");
    bool ok = false;
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path, &ok);
    if (!ok) return fail(error, "cannot read image: " + name, "cannot read the file");
    DecodeState s;
    s.bytes = bytes.data();
    s.len = bytes.size();
    if (!decodePng(&s)) return fail(error, "cannot decode image " + name + ": " + s.error, s.error);
    width_ = static_cast<int>(s.width);
    height_ = static_cast<int>(s.height);
    data_ = std::move(s.pixels);
    return true;
}

bool Image::initWithImageData(const uint8_t* bytes, size_t len, std::string* error) {
    DecodeState s;
    s.bytes = bytes;
    s.len = len;
    if (!decodePng(&s)) return fail(error, "cannot decode image data: " + s.error, s.error);
    width_ = static_cast<int>(s.width);
    height_ = static_cast<int>(s.height);
    data_ = std::move(s.pixels);
    return true;
}

bool Image::initWithRawData(int width, int height, const uint8_t* rgba) {
    if (!isAcceptableSize(width, height)) {
        logf("cannot make image of %d x %d pixels", width, height);
        return false;
    }
    size_t len = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Without source pixels the image starts as fully transparent black.
    if (rgba)
        data_.assign(rgba, rgba + len);
    else
        data_.assign(len, 0);
    width_ = width;
    height_ = height;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Width 10, x 3 and y 2 give (2 * 10 + 3) * 4 = 92. The cast comes first so that the product
    // is computed in size_t.
    const uint8_t* p = data_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool Image::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    uint8_t* p = data_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    return true;
}

std::vector<uint8_t> Image::encodePng(const uint8_t* rgba, int width, int height, bool withAlpha) {
    if (!rgba || width <= 0 || height <= 0) return {};
    EncodeState s;
    size_t inRow = static_cast<size_t>(width) * 4;
    // Declared out here because the row pointers refer to it until encoding is finished.
    std::vector<uint8_t> rgb;
    if (withAlpha) {
        // libpng only reads through the row pointers; the cast drops a const it never uses.
        uint8_t* base = const_cast<uint8_t*>(rgba);
        for (int y = 0; y < height; ++y) s.rows.push_back(base + inRow * y);
    } else {
        size_t outRow = static_cast<size_t>(width) * 3;
        rgb.resize(outRow * height);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = rgba + inRow * y;
            uint8_t* dst = rgb.data() + outRow * y;
            // Alpha is dropped, not blended, so a fully transparent pixel keeps its colour and
            // shows up in the file as opaque.
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
            s.rows.push_back(rgb.data() + outRow * y);
        }
    }
    if (!encodePngRows(&s, width, height, withAlpha)) return {};
    // A member is not moved implicitly on return; without std::move the whole encoded file would
    // be copied.
    return std::move(s.out);
}

std::vector<uint8_t> Image::encodePng(bool withAlpha) const {
    if (isEmpty()) return {};
    return encodePng(data_.data(), width_, height_, withAlpha);
}

bool Image::saveToFile(const std::string& fullPath, bool withAlpha) const {
    if (isEmpty()) {
        logLine("cannot save empty image: " + fullPath);
        return false;
    }
    std::vector<uint8_t> png = encodePng(withAlpha);
    // An encoded PNG has at least its signature, so an empty result can only mean failure.
    if (png.empty()) {
        logLine("cannot encode image: " + fullPath);
        return false;
    }
    // writeFileAtomically logs its own line on failure.
    return FileUtils::writeFileAtomically(fullPath, png.data(), png.size());
}

}  // namespace bw
