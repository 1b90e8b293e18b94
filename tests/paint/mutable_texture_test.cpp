/*
 * Checks how MutableTexture stores, reads and uploads pixels, and how work is shared in row bands
 * among threads. Tests build a texture over a zeroed heap buffer, write through its methods or
 * through a raw pointer, and compare two things: the bytes in the buffer and the bytes last
 * uploaded for drawing. An apply carries the reported rectangle from the first to the second, or
 * the whole buffer once that has been handed out. The RowBands tests run with several thread
 * counts and put the earlier count back afterwards. Textures made by the helper belong to the
 * test, which releases them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "canvas_fixture.h"
#include "engine/renderer.h"
#include "engine/row_bands.h"
#include "engine/trace.h"
#include "paint/MutableTexture.h"

namespace {

using Format = bw::Texture2D::PixelFormat;
using bw::Color4B;
using bw::Vec2;

// A texture over a zeroed malloc buffer of w x h pixels (content size = pixel size unless given).
MutableTexture* makeTexture(Format format, int w, int h, bw::Size content = bw::Size()) {
    // A content width of 0 stands for an omitted size and is replaced by the pixel size.
    if (content.width == 0) content = bw::Size(static_cast<float>(w), static_cast<float>(h));
    // Allocated with calloc because the texture takes the buffer over and it is later given back
    // to free. Zeroed memory also makes untouched pixels predictable.
    void* px = std::calloc(static_cast<size_t>(w) * h, bw::Texture2D::bytesPerPixel(format));
    auto* tex = new MutableTexture();
    EXPECT_TRUE(tex->initWithData(px, format, w, h, content));
    return tex;
}

// Takes a snapshot of the full buffer. It is sized by pixels, not content size, so a stray write
// into the part of a row beyond the content shows up too.
std::vector<uint8_t> bytesOf(const MutableTexture* tex) {
    const auto* p = static_cast<const uint8_t*>(tex->getTexData());
    size_t n =
        bw::Texture2D::bytesPerPixel(tex->getTexFormat()) * tex->getPixelsWide() * tex->getPixelsHigh();
    return std::vector<uint8_t>(p, p + n);
}

// Matches a part of the log text, so a message may carry more around it.
size_t logsContaining(const std::string& text) {
    size_t n = 0;
    for (const auto& e : bw::Trace::instance().find("log"))
        if (e["text"].get<std::string>().find(text) != std::string::npos) ++n;
    return n;
}

TEST(MutableTexture, FiveFormatsPackAndReadBackByTheTable) {
    struct Case {
        Format format;
        unsigned bytes;
        Color4B written;
        unsigned stored;  // the stored byte or native word
        Color4B read;
    };
    // Channels keep their high bits. In RGBA4444, 0x12 0x34 0x56 0x78 become the digits 1 3 5 7,
    // and reading repeats each digit: 0x11 0x33 0x55 0x77. In RGB5A1, 255, 128 and 8 shrink to 31,
    // 16 and 1, which with the alpha bit make 0xFC03; reading shifts them back, so 31 returns as
    // 248 and a set alpha bit as 255. A8 stores alpha alone and reads as white.
    const Case cases[] = {
        {Format::RGBA8888, 4, {0x12, 0x34, 0x56, 0x78}, 0, {0x12, 0x34, 0x56, 0x78}},
        {Format::RGBA4444, 2, {0x12, 0x34, 0x56, 0x78}, 0x1357, {0x11, 0x33, 0x55, 0x77}},
        {Format::RGB5A1, 2, {255, 128, 8, 1}, 0xFC03, {248, 128, 8, 255}},
        {Format::RGB565, 2, {255, 255, 255, 0}, 0xFFFF, {248, 252, 248, 255}},
        {Format::A8, 1, {10, 20, 30, 40}, 40, {255, 255, 255, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // Content narrower than the row stride: pixel (1, 1) sits at index 4 * 1 + 1.
        MutableTexture* tex = makeTexture(c.format, 4, 3, bw::Size(3, 3));
        EXPECT_EQ(tex->getBytesPerPixel(), c.bytes);
        // Fractions are cut off, so (1.9, 1.2) addresses pixel (1, 1), at index 5 of the buffer.
        EXPECT_TRUE(tex->setPixelAt(Vec2(1.9f, 1.2f), c.written));
        const uint8_t* at = static_cast<const uint8_t*>(tex->getTexData()) + 5 * c.bytes;
        if (c.format == Format::RGBA8888) {
            EXPECT_EQ(Color4B(at[0], at[1], at[2], at[3]), c.written);
        } else if (c.bytes == 2) {
            uint16_t word;
            // memcpy reads the word in the machine's own byte order, without depending on
            // alignment.
            std::memcpy(&word, at, 2);
            EXPECT_EQ(word, c.stored);
        } else {
            EXPECT_EQ(at[0], c.stored);
        }
        EXPECT_EQ(tex->pixelAt(Vec2(1, 1)), c.read);
        // An unwritten pixel shows what a format fills in by itself: RGB565 has no alpha and reads
        // as opaque, while A8 reads as white with alpha 0.
        EXPECT_EQ(tex->pixelAt(Vec2(0, 0)), c.format == Format::RGB565 ? Color4B(0, 0, 0, 255)
                                            : c.format == Format::A8   ? Color4B(255, 255, 255, 0)
                                                                       : Color4B(0, 0, 0, 0));
        tex->release();
    }
}

TEST(MutableTexture, PixelAccessStaysInsideTheContentSize) {
    // The buffer is one column and one row larger than the content, so a pixel such as (4, 0)
    // exists in memory and must still be refused.
    MutableTexture* tex = makeTexture(Format::RGBA8888, 5, 4, bw::Size(4, 3));
    const Color4B ink(1, 2, 3, 4);
    ASSERT_TRUE(tex->setPixelAt(Vec2(3, 2), ink));
    // Just inside the far corner: 3.99 and 2.99 cut down to pixel (3, 2).
    EXPECT_EQ(tex->pixelAt(Vec2(4 - 0.01f, 3 - 0.01f)), ink);
    const std::vector<uint8_t> before = bytesOf(tex);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A bare conversion to int would turn -0.5 into 0, and is undefined for NaN, infinity and
    // 1e30, so the range has to be checked on the floats.
    const Vec2 outside[] = {{-0.5f, 0}, {0, -0.5f}, {4, 0},   {0, 3},    {4.5f, 1},
                            {nan, 1},   {1, nan},   {inf, 0}, {-inf, 0}, {1e30f, 1}};
    for (const Vec2& p : outside) {
        EXPECT_EQ(tex->pixelAt(p), Color4B()) << p.x << "," << p.y;
        EXPECT_FALSE(tex->setPixelAt(p, Color4B(9, 9, 9, 9))) << p.x << "," << p.y;
    }
    EXPECT_EQ(bytesOf(tex), before);
    tex->release();

    // Without a buffer, reads give the zero colour, writes fail and apply uploads nothing.
    MutableTexture empty;
    EXPECT_EQ(empty.getBytesPerPixel(), 0u);
    EXPECT_EQ(empty.pixelAt(Vec2(0, 0)), Color4B());
    EXPECT_FALSE(empty.setPixelAt(Vec2(0, 0), ink));
    empty.apply();
    EXPECT_EQ(empty.getUploadCount(), 0u);
}

TEST(MutableTexture, OtherFormatsAreRefusedAndApplyOnlyLogs) {
    // Initialising in this format succeeds; it is pixel access that is refused, signalled by 0
    // bytes per pixel.
    MutableTexture* tex = makeTexture(Format::RGB888, 2, 2);
    EXPECT_EQ(tex->getBytesPerPixel(), 0u);
    std::memset(tex->getTexData(), 0x5A, 12);
    EXPECT_FALSE(tex->setPixelAt(Vec2(0, 0), Color4B(1, 2, 3, 4)));
    // bytesOf takes its pixel size from Texture2D, not from the texture's own 0, so all 2 x 2 x 3
    // = 12 bytes are compared.
    EXPECT_EQ(bytesOf(tex), std::vector<uint8_t>(12, 0x5A));
    EXPECT_EQ(tex->pixelAt(Vec2(0, 0)), Color4B());
    const unsigned uploads = tex->getUploadCount();
    tex->apply();
    EXPECT_EQ(tex->getUploadCount(), uploads);
    EXPECT_EQ(logsContaining("NSInternalInconsistencyException"), 1u);
    tex->release();
}

TEST(MutableTexture, WritesReachDrawingOnlyAtApplyInOneUpload) {
    MutableTexture* tex = makeTexture(Format::RGBA8888, 3, 2);
    MutableTexture* other = makeTexture(Format::RGBA8888, 3, 2);
    other->fill(Color4B(7, 7, 7, 7));
    // Counts are compared with this starting value, so uploads made during initialisation do not
    // matter.
    const unsigned uploads = tex->getUploadCount();
    const std::vector<uint8_t> shown = tex->getUploadedData();

    tex->setPixelAt(Vec2(0, 0), Color4B(1, 1, 1, 1));
    tex->fill(Color4B(2, 2, 2, 2));
    tex->copy(other, Vec2(1, 0));
    EXPECT_EQ(tex->getUploadCount(), uploads);
    EXPECT_EQ(tex->getUploadedData(), shown);

    tex->apply();
    // Three kinds of write since the last upload cost a single upload.
    EXPECT_EQ(tex->getUploadCount(), uploads + 1);
    EXPECT_EQ(tex->getUploadedData(), bytesOf(tex));
    tex->release();
    other->release();
}

TEST(MutableTexture, ApplyCopiesTheRectangleTheWritesTouchedUntilTheBufferIsHandedOut) {
    for (Format format : {Format::RGBA8888, Format::RGB565}) {
        SCOPED_TRACE(static_cast<int>(format));
        const size_t bpp = bw::Texture2D::bytesPerPixel(format);
        MutableTexture* tex = makeTexture(format, 8, 6);
        // The pointer from writablePixels does not count as handing the buffer out, so apply keeps
        // copying just what is reported.
        auto* px = static_cast<uint8_t*>(tex->writablePixels());
        auto buffer = [&] { return std::vector<uint8_t>(px, px + 8 * 6 * bpp); };
        // Byte offset of a pixel: (2, 4) in RGBA8888 is (4 * 8 + 2) * 4 = 136.
        auto at = [&](int x, int y) { return (static_cast<size_t>(y) * 8 + x) * bpp; };
        unsigned uploads = tex->getUploadCount();

        // A write nobody reported stays out of drawing while reported writes elsewhere go in.
        px[at(0, 0)] = 0x11;
        tex->setPixelAt(Vec2(5, 1), Color4B(255, 255, 255, 255));
        px[at(2, 4)] = 0x22;
        tex->markDirty(2, 4, 1, 1);
        tex->apply();
        EXPECT_EQ(tex->getUploadCount(), ++uploads);
        std::vector<uint8_t> expected = buffer();
        // Even one box around both reported writes, columns 2 to 5 and rows 1 to 4, leaves (0, 0)
        // out, so drawing keeps its old zero.
        expected[at(0, 0)] = 0;
        EXPECT_EQ(tex->getUploadedData(), expected);

        // Reports beyond the texture are clipped; an apply with nothing new still uploads once.
        px[at(7, 5)] = 0x33;
        // Adding this width to 7 would overflow an int, so clipping must not compute the far edge
        // that way.
        tex->markDirty(7, 5, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
        // Lies wholly outside the texture, so it must add nothing to the rectangle.
        tex->markDirty(-5, -5, 2, 2);
        tex->markDirty(std::numeric_limits<int>::min(), 0, 1, 1);
        tex->apply();
        expected[at(7, 5)] = 0x33;
        EXPECT_EQ(tex->getUploadedData(), expected);
        tex->apply();
        EXPECT_EQ(tex->getUploadCount(), uploads += 2);
        EXPECT_EQ(tex->getUploadedData(), expected);

        // An upload made by someone else, or the buffer handed out, makes apply send it all.
        tex->upload(std::vector<uint8_t>(8 * 6 * bpp, 0x44).data(), 8 * 6 * bpp);
        // Drawing now holds 0x44 everywhere. Copying a rectangle would leave some of that behind,
        // so equality with the buffer proves a full copy, the unreported byte at (0, 0) included.
        tex->apply();
        EXPECT_EQ(tex->getUploadedData(), buffer());
        px[at(0, 1)] = 0x55;
        // getTexData hands the buffer out. From then on writes can no longer be tracked, so later
        // applies keep sending everything, as the unreported 0x77 below shows.
        static_cast<uint8_t*>(tex->getTexData())[at(6, 2)] = 0x66;
        tex->apply();
        EXPECT_EQ(tex->getUploadedData(), buffer());
        px[at(1, 1)] = 0x77;
        tex->apply();
        EXPECT_EQ(tex->getUploadedData(), buffer());
        tex->release();
    }
}

TEST(MutableTexture, CopyPlacesTheSourceAtTheOffsetAndDropsTheRest) {
    MutableTexture* source = makeTexture(Format::RGBA8888, 2, 2);
    // The red value encodes the position, 10x + y + 1, so (1, 1) holds 12. It is never 0, which
    // tells source pixels from the zeros read outside the source.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            source->setPixelAt(Vec2(x, y), Color4B(uint8_t(10 * x + y + 1), 0, 0, 255));
    MutableTexture* tex = makeTexture(Format::RGBA8888, 3, 3);
    tex->fill(Color4B(99, 99, 99, 99));
    // Source row 1 lands on row 0 and source row 0 falls off the bottom. Receiver pixels whose
    // source lies outside are overwritten with zeros and do not keep their 99.
    tex->copy(source, Vec2(1, -1));
    // Receiver (x + 1, y - 1) = source (x, y); source pixels beyond its size read as zeros.
    EXPECT_EQ(tex->pixelAt(Vec2(1, 0)), Color4B(2, 0, 0, 255));    // source (0, 1)
    EXPECT_EQ(tex->pixelAt(Vec2(2, 0)), Color4B(12, 0, 0, 255));   // source (1, 1)
    EXPECT_EQ(tex->pixelAt(Vec2(1, 1)), Color4B());                // source (0, 2), outside it
    EXPECT_EQ(tex->pixelAt(Vec2(0, 0)), Color4B(99, 99, 99, 99));  // nothing lands on column 0
    tex->release();
    source->release();
}

TEST(MutableTexture, CopiesKeepTheirPixelsWhenTheOriginalChanges) {
    MutableTexture* tex = makeTexture(Format::RGBA4444, 3, 2);
    // Each value has a zero low digit, so 4 bits hold it; reading back repeats the high digit and
    // 0xF0 returns as 0xFF.
    tex->setPixelAt(Vec2(2, 1), Color4B(0xF0, 0xE0, 0xD0, 0xC0));
    const std::vector<uint8_t> original = bytesOf(tex);

    MutableTexture* twin = tex->copy();
    ASSERT_NE(twin, nullptr);
    // The copy starts with one reference, which the caller has to release.
    EXPECT_EQ(twin->getReferenceCount(), 1u);
    EXPECT_NE(twin->getTexData(), tex->getTexData());
    EXPECT_EQ(twin->getTexFormat(), Format::RGBA4444);
    EXPECT_EQ(twin->getContentSize(), tex->getContentSize());
    bw::Texture2D* plain = tex->copyMutable(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<MutableTexture*>(plain), nullptr);
    // The write to the original was never applied, so the plain copy must have taken its pixels
    // from the buffer and not from what was uploaded.
    EXPECT_EQ(plain->getUploadedData(), original);

    tex->fill(Color4B(0x10, 0x10, 0x10, 0x10));
    tex->apply();
    EXPECT_EQ(bytesOf(twin), original);
    EXPECT_EQ(twin->pixelAt(Vec2(2, 1)), Color4B(0xFF, 0xEE, 0xDD, 0xCC));
    EXPECT_EQ(plain->getUploadedData(), original);
    twin->release();
    plain->release();
    tex->release();

    MutableTexture empty;
    // With no buffer to copy, the result is null.
    EXPECT_EQ(empty.copy(), nullptr);
}

TEST(MutableTexture, RestoreOnlyLogs) {
    MutableTexture* tex = makeTexture(Format::RGBA8888, 2, 2);
    tex->setPixelAt(Vec2(1, 1), Color4B(5, 6, 7, 8));
    tex->apply();
    const std::vector<uint8_t> pixels = bytesOf(tex), shown = tex->getUploadedData();
    const unsigned uploads = tex->getUploadCount();
    tex->restore();
    EXPECT_EQ(logsContaining("Exception:  MutableTexture.restore was disabled by the user."), 1u);
    // Buffer, drawn bytes and upload count all stay as they were before the call.
    EXPECT_EQ(bytesOf(tex), pixels);
    EXPECT_EQ(tex->getUploadedData(), shown);
    EXPECT_EQ(tex->getUploadCount(), uploads);
    tex->release();
}

// Under the sanitizers a leaked or doubly freed buffer fails this test.
TEST(MutableTexture, TheBufferHasOneOwnerAtATime) {
    MutableTexture* tex = makeTexture(Format::A8, 2, 2);
    tex->setTexData(std::calloc(4, 1));  // the old buffer is freed
    // Freeing the old buffer without comparing pointers would leave the texture with freed memory
    // here.
    tex->setTexData(tex->getTexData());  // adopting the same buffer again keeps it
    EXPECT_TRUE(tex->setPixelAt(Vec2(1, 0), Color4B(0, 0, 0, 33)));

    // After the release the texture has no buffer, so reads give the zero colour.
    void* kept = tex->releaseTexData();  // the caller keeps it and frees it
    EXPECT_EQ(tex->getTexData(), nullptr);
    EXPECT_EQ(tex->pixelAt(Vec2(1, 0)), Color4B());
    EXPECT_EQ(static_cast<uint8_t*>(kept)[1], 33);
    std::free(kept);

    // A refused init leaves the buffer with the caller.
    void* px = std::calloc(4, 4);
    // A 3 x 3 content does not fit 2 x 2 pixels, so the init is refused and the test still has to
    // free the memory.
    EXPECT_FALSE(tex->initWithData(px, Format::RGBA8888, 2, 2, bw::Size(3, 3)));
    EXPECT_EQ(tex->getTexData(), nullptr);
    std::free(px);
    tex->release();

    MutableTexture helper;
    // keepData returns a separate copy that the caller frees.
    void* copy = helper.keepData("abc", 3);
    EXPECT_EQ(std::memcmp(copy, "abc", 3), 0);
    std::free(copy);
}

// The result of work shared in row bands cannot depend on how many threads share it.
class RowBands : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        // The thread count is shared by the whole process; it is saved so that TearDown can
        // restore it for other tests.
        threadsBefore_ = bw::getRenderThreads();
        bw::setRenderThreads(GetParam());
    }
    void TearDown() override { bw::setRenderThreads(threadsBefore_); }
    int threadsBefore_ = 0;
};

TEST_P(RowBands, EveryRowIsWorkedOnceWhateverTheSize) {
    struct Case {
        int begin, end;
        size_t bytes;
    };
    const Case cases[] = {
        {0, 768, 3 * 1024 * 1024},     // large: shared among the threads
        {5, 8, 16 * 1024 * 1024},      // fewer rows than threads
        {100, 101, 16 * 1024 * 1024},  // one row
        {0, 768, 4096},                // small: one call on this thread
        {7, 7, 16 * 1024 * 1024},      // no rows: no call
        {10, 3, 16 * 1024 * 1024},     // an empty range the other way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " " << c.bytes << " bytes");
        std::mutex m;
        // Larger than the highest row in the cases, 767, so a row worked past the end is counted
        // as well.
        std::vector<int> seen(1024, 0);
        int calls = 0;
        bw::forEachRowBand(c.begin, c.end, c.bytes, [&](int y0, int y1) {
            // Bands may run on several threads at once, and they all update the same counters.
            std::lock_guard<std::mutex> lock(m);
            ++calls;
            EXPECT_LE(c.begin, y0);
            EXPECT_LT(y0, y1);
            EXPECT_LE(y1, c.end);
            for (int y = y0; y < y1; ++y) ++seen[y];
        });
        for (int y = 0; y < 1024; ++y) EXPECT_EQ(seen[y], y >= c.begin && y < c.end ? 1 : 0) << "row " << y;
        if (c.begin >= c.end) {
            EXPECT_EQ(calls, 0);
        } else if (c.bytes < bw::kRowBandMinBytes) {
            EXPECT_EQ(calls, 1);
        }
    }
}

TEST_P(RowBands, PixelsWrittenInBandsReachDrawingInOneUploadOfTheirRectangle) {
    // Large enough for the upload to share its copy; a narrower rectangle copies row by row.
    constexpr int kW = 1024, kH = 400;
    for (int x0 : {0, 100}) {
        SCOPED_TRACE(x0);
        // The two starts give a full-width rectangle of 1024 columns and an inset one of 824.
        const int w = kW - 2 * x0;
        MutableTexture* tex = makeTexture(Format::RGBA8888, kW, kH);
        auto* px = static_cast<uint32_t*>(tex->writablePixels());
        const unsigned uploads = tex->getUploadCount();
        // Row 0 lies outside the rows 10 to 399 written below.
        px[0] = 0x01020304u;  // written, never reported: stays out of drawing
        std::mutex m;
        std::vector<int> written(kH, 0);
        // Pixels are written without the lock because no two bands share a row; the lock guards
        // just the row counts.
        tex->applyWritingInBands(x0, 10, w, kH - 10, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    px[static_cast<size_t>(y) * kW + x] = 0xff000000u | (y << 12) | x;
            std::lock_guard<std::mutex> lock(m);
            for (int y = y0; y < y1; ++y) ++written[y];
        });
        EXPECT_EQ(tex->getUploadCount(), uploads + 1);
        for (int y = 0; y < kH; ++y) EXPECT_EQ(written[y], y >= 10 ? 1 : 0) << "row " << y;
        // (getTexData would hand the buffer out and make every apply copy it whole.)
        const auto* bytes = reinterpret_cast<const uint8_t*>(px);
        std::vector<uint8_t> expected(bytes, bytes + static_cast<size_t>(kW) * kH * 4);
        // Pixel (0, 0) was never reported, so drawing still shows its initial zeros.
        std::memset(expected.data(), 0, 4);
        EXPECT_EQ(tex->getUploadedData(), expected);
        // The next apply copies only what is reported since.
        px[1] = 0x05060708u;
        // Row 5 lies outside the first rectangle, so this pixel can arrive only through its own
        // report; pixel (1, 0), written without one, must stay out.
        px[static_cast<size_t>(5) * kW + 7] = 0x090a0b0cu;
        tex->markDirty(7, 5, 1, 1);
        tex->apply();
        EXPECT_EQ(tex->getUploadCount(), uploads + 2);
        // Adds the one reported pixel to the expected bytes, at offset (5 * 1024 + 7) * 4 = 20508.
        std::memcpy(expected.data() + (5 * kW + 7) * 4, px + 5 * kW + 7, 4);
        EXPECT_EQ(tex->getUploadedData(), expected);
        // Once the buffer is handed out, the rows are written first and the whole buffer goes.
        auto* handed = static_cast<uint32_t*>(tex->getTexData());
        std::fill(written.begin(), written.end(), 0);
        // One pixel is written in each of rows 0 to 2, yet drawing must equal the whole buffer
        // afterwards, with the pixels that were held back until now.
        tex->applyWritingInBands(x0, 0, w, 3, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) handed[static_cast<size_t>(y) * kW + x0] = 0xffu;
            std::lock_guard<std::mutex> lock(m);
            for (int y = y0; y < y1; ++y) ++written[y];
        });
        EXPECT_EQ(tex->getUploadCount(), uploads + 3);
        for (int y = 0; y < kH; ++y) EXPECT_EQ(written[y], y < 3 ? 1 : 0) << "row " << y;
        EXPECT_EQ(std::memcmp(tex->getUploadedData().data(), handed, static_cast<size_t>(kW) * kH * 4), 0);
        tex->release();
    }
}

// One thread is the plain serial case, and eight is more than the three rows of the range 5 to 8.
INSTANTIATE_TEST_SUITE_P(Threads, RowBands, ::testing::Values(1, 3, 8));

}  // namespace
