/*
 * Checks that Image moves pixels between memory, PNG bytes and files without changing them, and
 * that failures are reported without side effects. Round trips use the engine's own encoder;
 * colour types it does not produce are written directly with libpng and compared with RGBA values
 * worked out by hand. Each test gets its own temporary directory, which is also the search path,
 * so files are saved under a full path and loaded by bare name. Log lines are counted in the
 * shared trace, which has to be cleared before a call whose logging is measured.
 */
#include "engine/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <csetjmp>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/trace.h"

namespace {

namespace fs = std::filesystem;
using bw::Image;

// The count runs from the last clear of the shared trace, so a test expecting exactly one line
// after other logging must clear first.
size_t logCount() {
    return bw::Trace::instance().count("log");
}

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array, and
        // dir_ may be copied from it only after the call.
        char tmpl[] = "/tmp/bw_image_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        bw::FileUtils::instance().setSearchPaths({dir_});
        bw::Trace::instance().clear();
    }
    void TearDown() override {
        bw::FileUtils::instance().reset();
        // With an error code passed in, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

// Pixels with every kind of alpha, and colour kept under alpha 0 so premultiplication shows.
std::vector<uint8_t> testPixels(int w, int h) {
    const uint8_t alphas[] = {0, 255, 1, 128, 254, 77};
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alphas repeat every six pixels in row order. Pixel 0 is (200, 13, 255) with alpha 0,
            // a colour that multiplying by alpha would wipe out. At the sizes used here no channel
            // passes 255; the largest red, at x 6 and y 1, is 243.
            int i = y * w + x;
            px.push_back(static_cast<uint8_t>(200 + x * 7 + y));
            px.push_back(static_cast<uint8_t>(13 + x * 31 + y * 17));
            px.push_back(static_cast<uint8_t>(255 - y * 9));
            px.push_back(alphas[i % 6]);
        }
    return px;
}

TEST_F(ImageTest, RgbaRoundTripKeepsExactStraightPixelsTopRowFirst) {
    // Taller than wide, a single pixel, and wider than tall, so swapped dimensions or a wrong row
    // length would show. The single pixel has alpha 0, so that case rests entirely on hidden
    // colour surviving.
    const int sizes[][2] = {{3, 5}, {1, 1}, {7, 2}};
    for (const auto& s : sizes) {
        int w = s[0], h = s[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<uint8_t> px = testPixels(w, h);

        Image fromBytes;
        std::vector<uint8_t> png = Image::encodePng(px.data(), w, h, true);
        ASSERT_TRUE(fromBytes.initWithImageData(png.data(), png.size()));
        ASSERT_EQ(fromBytes.getWidth(), w);
        ASSERT_EQ(fromBytes.getHeight(), h);
        EXPECT_EQ(std::vector<uint8_t>(fromBytes.getData(), fromBytes.getData() + fromBytes.getDataLen()),
                  px);

        // The same pixels again through the file path: raw data in, saved under the full path,
        // then found by bare name through the search path.
        Image raw;
        ASSERT_TRUE(raw.initWithRawData(w, h, px.data()));
        std::string name = "rt_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        ASSERT_TRUE(raw.saveToFile(path(name), true));
        Image fromFile;
        ASSERT_TRUE(fromFile.initWithImageFile(name));
        EXPECT_EQ(std::vector<uint8_t>(fromFile.getData(), fromFile.getData() + fromFile.getDataLen()), px);
    }
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(ImageTest, PixelAccessAddressesRowsFromTheTop) {
    std::vector<uint8_t> px = testPixels(3, 2);
    Image img;
    ASSERT_TRUE(img.initWithRawData(3, 2, px.data()));
    EXPECT_EQ(img.getPixel(0, 0), bw::Color4B(px[0], px[1], px[2], px[3]));
    // Four bytes a pixel and three pixels a row: (1 * 3 + 2) * 4 = 20.
    EXPECT_EQ(img.getPixel(2, 1), bw::Color4B(px[20], px[21], px[22], px[23]));
    ASSERT_TRUE(img.setPixel(1, 1, {1, 2, 3, 4}));
    // Pixel (1, 1) starts at byte (1 * 3 + 1) * 4 = 16, with its alpha three bytes later.
    EXPECT_EQ(img.getData()[16], 1);
    EXPECT_EQ(img.getData()[19], 4);
    // Width 3 makes x 3 the first column outside. Writes beyond the image are refused, and the
    // read below row 1 gives transparent black instead of failing.
    EXPECT_FALSE(img.setPixel(3, 0, {9, 9, 9, 9}));
    EXPECT_FALSE(img.setPixel(0, -1, {9, 9, 9, 9}));
    EXPECT_EQ(img.getPixel(0, 2), bw::Color4B(0, 0, 0, 0));
}

TEST_F(ImageTest, RgbSaveDropsAlphaAndKeepsColour) {
    std::vector<uint8_t> px = testPixels(7, 2);
    Image img;
    ASSERT_TRUE(img.initWithRawData(7, 2, px.data()));
    ASSERT_TRUE(img.saveToFile(path("rgb.png"), false));

    bool ok = false;
    std::vector<uint8_t> bytes = bw::FileUtils::instance().getDataFromFile(path("rgb.png"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_GT(bytes.size(), 26u);
    // Offset 25 is 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 each of width and
    // height, and 1 of bit depth.
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB);  // colour type byte of the header chunk

    Image back;
    ASSERT_TRUE(back.initWithImageFile("rgb.png"));
    // Steps a whole pixel at a time. Colour must match even where the saved alpha was 0, and alpha
    // reads back as 255 everywhere because the file has none.
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(back.getData()[i], px[i]);
        EXPECT_EQ(back.getData()[i + 1], px[i + 1]);
        EXPECT_EQ(back.getData()[i + 2], px[i + 2]);
        EXPECT_EQ(back.getData()[i + 3], 255);
    }
}

// A PNG as libpng writes it from packed rows, for the colour types our encoder never produces.
struct RawPng {
    const char* what;
    int width, height, colorType, bitDepth;
    std::vector<uint8_t> packed;  // all rows, each as PNG stores it (16-bit samples big-endian)
    std::vector<png_color> palette;
    // May be shorter than the palette; the entries it does not reach are opaque. In the first case
    // two alphas serve three colours, so the third decodes with 255.
    std::vector<uint8_t> paletteAlpha;
    // `key` is written only when this is set. It names the one grey or RGB value that decodes with
    // alpha 0 while keeping its colour.
    bool colorKey = false;
    png_color_16 key{};
    double gamma = 0;  // written as a gAMA chunk when not 0; must not change the pixels
    bool interlaced = false;
    std::vector<uint8_t> expected;  // RGBA8888
};

// Encodes one case into `out`, appending to what is there. The row length is the packed size
// divided by the height, so `packed` must hold equal rows, each already padded to whole bytes.
bool writeRaw(const RawPng& r, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    size_t rowBytes = r.packed.size() / r.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < r.height; ++y) rows.push_back(const_cast<uint8_t*>(r.packed.data()) + rowBytes * y);
    // libpng reports an error by jumping back here with a non-zero result. The row table is filled
    // before this point, so the jump does not skip over its construction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, out,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, r.width, r.height, r.bitDepth, r.colorType,
                 r.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!r.palette.empty()) png_set_PLTE(png, info, r.palette.data(), static_cast<int>(r.palette.size()));
    if (!r.paletteAlpha.empty())
        png_set_tRNS(png, info, r.paletteAlpha.data(), static_cast<int>(r.paletteAlpha.size()), nullptr);
    // For grey and RGB images the tRNS chunk carries a single colour instead of the list of alphas
    // a palette uses.
    if (r.colorKey) png_set_tRNS(png, info, nullptr, 0, &r.key);
    if (r.gamma != 0) png_set_gAMA(png, info, r.gamma);
    png_write_info(png, info);
    // Takes the full image even when interlaced and runs the passes itself, so the rows need no
    // rearranging.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

png_color_16 greyKey(uint16_t g) {
    png_color_16 k{};
    k.gray = g;
    return k;
}

png_color_16 rgbKey(uint16_t r, uint16_t g, uint16_t b) {
    png_color_16 k{};
    k.red = r;
    k.green = g;
    k.blue = b;
    return k;
}

// Low depths stretch to the full range: 4-bit 3 and 12 become 3 * 17 = 51 and 12 * 17 = 204, and
// the bits 1010 give white, black, white, black. 16-bit samples are scaled with rounding, not cut
// to the high byte: 0xFF00 is 65280 / 257, about 254.01, so 254 where cutting would give 255.
TEST_F(ImageTest, EveryColourTypeAndDepthDecodesToExactValues) {
    // clang-format off
    std::vector<RawPng> cases = {
        {"palette 8-bit with short tRNS", 3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2},
         {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}}, {0, 128}, false, {}, 0, false,
         {10, 20, 30, 0, 200, 100, 50, 128, 1, 2, 3, 255}},
        {"palette 2-bit", 4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0xE4},  // indices 3 2 1 0
         {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {250, 251, 252}}, {}, false, {}, 0.8, false,
         {250, 251, 252, 255, 2, 2, 2, 255, 1, 1, 1, 255, 0, 0, 0, 255}},
        {"grey 1-bit", 4, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}, {}, {}, false, {}, 0, false,
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey 4-bit", 2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x3C}, {}, {}, false, {}, 0, false,
         {51, 51, 51, 255, 204, 204, 204, 255}},
        {"grey 8-bit with key and gamma", 2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 8}, {}, {}, true, greyKey(7), 1.0,
         false, {7, 7, 7, 0, 8, 8, 8, 255}},
        {"grey+alpha 8-bit", 3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 0, 91, 255, 92, 37}, {}, {}, false, {}, 0,
         false, {90, 90, 90, 0, 91, 91, 91, 255, 92, 92, 92, 37}},
        {"grey 16-bit", 3, 1, PNG_COLOR_TYPE_GRAY, 16, {0xFF, 0x00, 0x01, 0x01, 0xFF, 0xFF}, {}, {}, false, {}, 0,
         false, {254, 254, 254, 255, 1, 1, 1, 255, 255, 255, 255, 255}},
        {"grey+alpha 16-bit", 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0x80, 0x80, 0x40, 0x40}, {}, {}, false, {}, 0,
         false, {128, 128, 128, 64}},
        {"rgb 8-bit with key", 2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 1, 2, 4}, {}, {}, true, rgbKey(1, 2, 3), 0,
         false, {1, 2, 3, 0, 1, 2, 4, 255}},
        {"rgb 16-bit with gamma", 1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x80, 0x80, 0xFF, 0x00}, {}, {}, false,
         {}, 0.45455, false, {18, 128, 254, 255}},
        {"rgba 16-bit", 1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x00, 0x00, 0xFF, 0xFF, 0x7F, 0x7F, 0x80, 0x80}, {}, {}, false,
         {}, 0, false, {0, 255, 127, 128}},
    };
    // clang-format on
    RawPng interlaced{
        "rgba 8-bit interlaced", 3, 5, PNG_COLOR_TYPE_RGBA, 8, testPixels(3, 5), {}, {}, false, {}, 0, true,
        testPixels(3, 5)};
    // Input and expected pixels are the same buffer contents, so the interlaced passes must be put
    // back in their plain order.
    cases.push_back(interlaced);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writeRaw(c, &bytes));
        Image img;
        ASSERT_TRUE(img.initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(img.getWidth(), c.width);
        ASSERT_EQ(img.getHeight(), c.height);
        EXPECT_EQ(std::vector<uint8_t>(img.getData(), img.getData() + img.getDataLen()), c.expected);
    }
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(ImageTest, BadInputFailsWithOneLogLineAndLeavesTheImage) {
    std::vector<uint8_t> good = Image::encodePng(testPixels(3, 5).data(), 3, 5, true);
    // Half the file still begins with a valid signature, so this fails later in decoding than the
    // garbage does.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> garbage(100, 0x42);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {{"truncated", truncated}, {"not a png", garbage}, {"empty", {}}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image img;
        // Gives the image a known 1x1 size first; a failed load that had begun to overwrite it
        // would show in the width and height checks.
        ASSERT_TRUE(img.initWithRawData(1, 1, nullptr));
        bw::Trace::instance().clear();
        EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(logCount(), 1u);
        EXPECT_EQ(img.getWidth(), 1);
        EXPECT_EQ(img.getHeight(), 1);

        // With a reason wanted, the caller logs instead.
        bw::Trace::instance().clear();
        std::string why;
        EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size(), &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(logCount(), 0u);
    }

    bw::Trace::instance().clear();
    Image img;
    EXPECT_FALSE(img.initWithImageFile("absent.png"));
    EXPECT_EQ(logCount(), 1u);
    EXPECT_TRUE(img.isEmpty());
}

TEST_F(ImageTest, FailedSaveReportsFalseAndLeavesNoFile) {
    Image img;
    ASSERT_TRUE(img.initWithRawData(3, 5, testPixels(3, 5).data()));
    std::string target = path("no/such/dir/out.png");
    EXPECT_FALSE(img.saveToFile(target, true));
    EXPECT_EQ(logCount(), 1u);
    EXPECT_FALSE(fs::exists(target));
    // Neither the target nor a temporary file beside it may remain after the failure.
    EXPECT_FALSE(fs::exists(target + ".tmp"));

    bw::Trace::instance().clear();
    Image empty;
    EXPECT_FALSE(empty.saveToFile(path("empty.png"), true));
    EXPECT_EQ(logCount(), 1u);
    EXPECT_FALSE(fs::exists(path("empty.png")));
    // Covers both failed saves: no partial directory and no stray file under any name.
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
