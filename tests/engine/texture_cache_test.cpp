/*
 * Checks how textures hold their pixels and how the cache shares, drops and replaces textures. The
 * texture tests upload small buffers and read them back; the cache tests write PNGs into a
 * temporary directory, load them by name, and look at pointer identity, reference counts and the
 * memory total. The cache holds a reference of its own, so a texture that a test needs after its
 * removal has to be retained first and released at the end. The cache and the trace last for the
 * whole process, so the cache fixture clears both before each test.
 */
#include "engine/texture_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/trace.h"
#include "paint/MutableTexture.h"

namespace {

namespace fs = std::filesystem;
using bw::Image;
using bw::Size;
using bw::Texture2D;
using bw::TextureCache;
using Format = Texture2D::PixelFormat;

// Turns a packed 16-bit pixel into the two bytes an upload takes. 0x1357 becomes 57 13 on a
// little-endian machine and 13 57 on a big-endian one, and reads back as the same number on
// either.
std::vector<uint8_t> word(uint16_t w) {
    std::vector<uint8_t> b(2);
    std::memcpy(b.data(), &w, 2);  // native order, as packed GL formats expect
    return b;
}

TEST(Texture2DTest, EachFormatUnpacksExactlyToStraightRgba) {
    // Narrow channels are widened by repeating their top bits, so that full stays 255 and zero
    // stays 0. Four bits 0x1 become 0x11; five bits 16 become 16 * 8 + 4 = 132; six bits 32 become
    // 32 * 4 + 2 = 130. In 0xFC03 the fields are 31, 16, 1 and alpha 1, which gives 255, 132, 8,
    // 255. Colours are not multiplied by alpha, and A8 reads as white.
    struct Case {
        Format format;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> rgba;
    } cases[] = {
        {Format::RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {Format::RGB888, {9, 8, 7}, {9, 8, 7, 255}},
        {Format::RGBA4444, word(0x1357), {0x11, 0x33, 0x55, 0x77}},
        {Format::RGBA4444, word(0xF0A5), {255, 0, 170, 85}},
        {Format::RGB5A1, word(0xFC03), {255, 132, 8, 255}},
        {Format::RGB5A1, word(0x0842), {8, 8, 8, 0}},
        {Format::RGB565, word(0xFFFF), {255, 255, 255, 255}},
        {Format::RGB565, word(0x8410), {132, 130, 132, 255}},
        {Format::A8, {40}, {255, 255, 255, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        ASSERT_EQ(Texture2D::bytesPerPixel(c.format), c.pixel.size());
        Texture2D tex;
        // One byte short is refused, and the same texture still accepts the full buffer on the
        // next line.
        EXPECT_FALSE(tex.initWithData(c.pixel.data(), c.pixel.size() - 1, c.format, 1, 1, Size(1, 1)));
        ASSERT_TRUE(tex.initWithData(c.pixel.data(), c.pixel.size(), c.format, 1, 1, Size(1, 1)));
        EXPECT_EQ(tex.getPixelFormat(), c.format);
        EXPECT_EQ(tex.uploadedAsRGBA8888(), c.rgba);
    }
}

TEST(Texture2DTest, UploadedCopyChangesOnlyThroughUploads) {
    std::vector<uint8_t> src(3 * 2 * 4);
    // Every byte has its own value, 0 to 23, so a moved or mixed-up byte would show.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> original = src;

    Texture2D tex;
    ASSERT_TRUE(tex.initWithData(src.data(), src.size(), Format::RGBA8888, 3, 2, Size(3, 2)));
    EXPECT_EQ(tex.getUploadCount(), 1u);
    src[0] = 99;  // the texture keeps its own copy
    EXPECT_EQ(tex.getUploadedData(), original);

    std::vector<uint8_t> next(src.size(), 7);
    ASSERT_TRUE(tex.upload(next.data(), next.size()));
    EXPECT_EQ(tex.getUploadCount(), 2u);
    EXPECT_EQ(tex.getUploadedData(), next);

    // Row 1, columns 1 and 2.
    const uint8_t patch[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    ASSERT_TRUE(tex.updateWithData(patch, 1, 1, 2, 1));
    EXPECT_EQ(tex.getUploadCount(), 3u);
    std::vector<uint8_t> expected = next;
    // Row 1, column 1 of a picture 3 wide is pixel 3 + 1 = 4, so the patch starts at byte 16 and
    // its 8 bytes run to the end of the 24.
    std::memcpy(expected.data() + (3 + 1) * 4, patch, 8);
    EXPECT_EQ(tex.getUploadedData(), expected);

    bw::Trace::instance().clear();
    // Columns 2 and 3 are asked for and the last column is 2. The next two calls fail on a
    // negative row and on a buffer one byte short. Each refusal logs one line and leaves the
    // upload count and the pixels as they were.
    EXPECT_FALSE(tex.updateWithData(patch, 2, 1, 2, 1));
    EXPECT_FALSE(tex.updateWithData(patch, 0, -1, 1, 1));
    EXPECT_FALSE(tex.upload(next.data(), next.size() - 1));
    EXPECT_EQ(bw::Trace::instance().count("log"), 3u);
    EXPECT_EQ(tex.getUploadCount(), 3u);
    EXPECT_EQ(tex.getUploadedData(), expected);
}

TEST(Texture2DTest, PictureTextureKeepsTopRowFirstAndNamesAreUnique) {
    // Red numbers the pixels 1 to 6 from the top left, so a flipped or reordered picture would not
    // compare equal. The fifth pixel is fully transparent and must still keep its red of 5.
    const uint8_t px[2 * 3 * 4] = {1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255,
                                   4, 0, 0, 255, 5, 0, 0, 0,   6, 0, 0, 128};
    Image img;
    ASSERT_TRUE(img.initWithRawData(2, 3, px));
    Texture2D a, b;
    ASSERT_TRUE(a.initWithImage(&img));
    EXPECT_EQ(a.getPixelFormat(), Format::RGBA8888);
    EXPECT_EQ(a.getPixelsWide(), 2);
    EXPECT_EQ(a.getPixelsHigh(), 3);
    EXPECT_EQ(a.getContentSize(), Size(2, 3));
    EXPECT_EQ(a.getUploadedData(), std::vector<uint8_t>(px, px + sizeof px));
    EXPECT_EQ(a.uploadedAsRGBA8888(), a.getUploadedData());
    EXPECT_FALSE(a.isPlaceholder());
    EXPECT_EQ(a.getPath(), "");
    EXPECT_NE(a.getName(), 0u);
    // b is never given any pixels, and still has a name of its own.
    EXPECT_NE(b.getName(), 0u);
    EXPECT_NE(a.getName(), b.getName());

    // A content size beyond the pixels would let readers run off the buffer.
    Texture2D c;
    EXPECT_FALSE(c.initWithData(px, sizeof px, Format::RGBA8888, 2, 3, Size(3, 3)));
    // After the refusal the texture holds nothing, not part of the data.
    EXPECT_TRUE(c.getUploadedData().empty());
    EXPECT_FALSE(c.initWithImage(nullptr));
}

// Gives each test an empty directory as the only search path, along with an empty cache and trace.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/bw_texcache_XXXXXX";
        // mkdtemp puts the real name into tmpl itself, which is why dir_ is taken from the array
        // afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        bw::FileUtils::instance().setSearchPaths({dir_});
        TextureCache::getInstance().removeAllTextures();
        // Cleared last, so that nothing logged while setting up is counted by a test.
        bw::Trace::instance().clear();
    }
    void TearDown() override {
        TextureCache::getInstance().removeAllTextures();
        // One test lowers the budget, and the cache outlives it, so the default is put back here.
        TextureCache::getInstance().setMemoryBudget(TextureCache::kDefaultMemoryBudget);
        bw::FileUtils::instance().reset();
        std::error_code ec;
        // With an error code passed in, a failed removal does not throw out of the teardown.
        fs::remove_all(dir_, ec);
    }
    // A solid w x h picture of one colour.
    std::vector<uint8_t> writePicture(const std::string& name, int w, int h, bw::Color4B c) {
        // These are the exact bytes put into the file; they are returned so that a test can
        // compare them with what the texture holds.
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        Image img;
        EXPECT_TRUE(img.initWithRawData(w, h, px.data()));
        EXPECT_TRUE(img.saveToFile(dir_ + "/" + name, true));
        return px;
    }
    std::string dir_;
};

TEST_F(TextureCacheTest, SameNameGivesTheSameTexture) {
    std::vector<uint8_t> px = writePicture("a.png", 3, 5, {10, 20, 30, 40});
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* t = cache.addImage("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.addImage("a.png"), t);
    // The bare name and the full path lead to one entry, since both stand for the same file.
    EXPECT_EQ(cache.addImage(dir_ + "/a.png"), t);
    EXPECT_EQ(cache.getTextureForKey("a.png"), t);
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(t->getPath(), dir_ + "/a.png");
    EXPECT_EQ(t->getContentSize(), Size(3, 5));
    EXPECT_EQ(t->uploadedAsRGBA8888(), px);
    EXPECT_EQ(bw::Trace::instance().count("log"), 0u);
}

TEST_F(TextureCacheTest, PurgeKeepsUsedTexturesAndRereadsRewrittenFiles) {
    TextureCache& cache = TextureCache::getInstance();
    std::vector<uint8_t> oldPx = writePicture("photo.png", 2, 2, {255, 0, 0, 255});
    Texture2D* held = cache.addImage("photo.png");
    held->retain();  // as a sprite would

    std::vector<uint8_t> newPx = writePicture("photo.png", 4, 3, {0, 0, 255, 128});
    EXPECT_EQ(cache.addImage("photo.png"), held);  // cached until purged

    cache.removeAllTextures();
    EXPECT_EQ(cache.textureCount(), 0u);
    // Only the test's own reference is left, so the removal gave up the cache's reference and did
    // not destroy the texture.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->uploadedAsRGBA8888(), oldPx);

    Texture2D* fresh = cache.addImage("photo.png");
    // held is still alive here, so the new texture cannot have been given its address. Without the
    // retain this comparison would prove nothing.
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->getContentSize(), Size(4, 3));
    EXPECT_EQ(fresh->uploadedAsRGBA8888(), newPx);
    held->release();
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsRetainedTextures) {
    TextureCache& cache = TextureCache::getInstance();
    writePicture("kept.png", 1, 1, {1, 1, 1, 255});
    writePicture("dropped.png", 1, 1, {2, 2, 2, 255});
    Texture2D* kept = cache.addImage("kept.png");
    cache.addImage("dropped.png");
    kept->retain();
    // Taken once both pictures are loaded, so the drop by one below is the unused texture and
    // nothing else.
    int64_t live = bw::liveObjectCount();

    // A texture is unused when the cache holds the only reference to it. It is destroyed inside
    // this call, with no need to drain the autorelease pool.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey("kept.png"), kept);
    EXPECT_EQ(cache.getTextureForKey("dropped.png"), nullptr);
    EXPECT_EQ(bw::liveObjectCount(), live - 1);

    cache.removeTexture(kept);
    EXPECT_EQ(cache.textureCount(), 0u);
    // Removing by pointer gives up the cache's reference even while someone else holds the
    // texture, unlike the sweep above.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

TEST_F(TextureCacheTest, MissingOrBrokenImageGivesOneCachedPlaceholder) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* p = cache.addImage("nope.png");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaceholder());
    // No file was found to give a full path, so the path is the name as it was asked for.
    EXPECT_EQ(p->getPath(), "nope.png");
    EXPECT_EQ(p->getPixelFormat(), Format::RGBA8888);
    EXPECT_EQ(p->getPixelsWide(), 64);
    EXPECT_EQ(p->getPixelsHigh(), 64);
    EXPECT_EQ(p->getContentSize(), Size(64, 64));
    ASSERT_EQ(bw::Trace::instance().count("log"), 1u);
    EXPECT_EQ(bw::Trace::instance().count("log", {{"text", "missing image: nope.png"}}), 1u);

    // A two-colour checker of 8-pixel squares.
    std::vector<uint8_t> px = p->uploadedAsRGBA8888();
    auto at = [&](int x, int y) {
        // Pixels lie row by row, 64 to a row and 4 bytes each.
        return std::vector<uint8_t>(px.begin() + (y * 64 + x) * 4, px.begin() + (y * 64 + x) * 4 + 4);
    };
    // Eight pixels to the right is the next square, so the colour differs. (7, 7) is still in the
    // first square, and (8, 8) is one square across and one down, which brings the first colour
    // back.
    EXPECT_NE(at(0, 0), at(8, 0));
    EXPECT_EQ(at(0, 0), at(7, 7));
    EXPECT_EQ(at(0, 0), at(8, 8));
    EXPECT_EQ(at(0, 0)[3], 255);
    EXPECT_EQ(at(8, 0)[3], 255);

    EXPECT_EQ(cache.addImage("nope.png"), p);
    EXPECT_EQ(cache.textureCount(), 1u);

    bw::Trace::instance().clear();
    // This file exists but holds no PNG, so it gets a different log line from a missing one, with
    // the reason in brackets.
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir_ + "/broken.png", "not a picture"));
    Texture2D* b = cache.addImage("broken.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isPlaceholder());
    EXPECT_EQ(b->getPath(), "broken.png");
    EXPECT_EQ(bw::Trace::instance().count("log"), 1u);
    EXPECT_EQ(bw::Trace::instance().count("log", {{"text", "unreadable image: broken.png (not a PNG file)"}}),
              1u);
    EXPECT_EQ(cache.addImage("broken.png"), b);
    EXPECT_EQ(cache.textureCount(), 2u);

    // Once the file exists, the real picture replaces the placeholder.
    writePicture("nope.png", 2, 2, {5, 6, 7, 8});
    // The test holds no reference to p, so p must not be read after this call. The count stays at
    // 2 because the picture takes over the entry of the placeholder, while broken.png keeps its
    // own.
    Texture2D* real = cache.addImage("nope.png");
    EXPECT_FALSE(real->isPlaceholder());
    EXPECT_EQ(real->getContentSize(), Size(2, 2));
    EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(TextureCacheTest, ImageKeysAreKeptAsGiven) {
    TextureCache& cache = TextureCache::getInstance();
    Image img;
    // Null pixels are accepted here; the size alone is enough to make an image.
    ASSERT_TRUE(img.initWithRawData(2, 1, nullptr));
    Texture2D* t = cache.addImage(&img, "canvas");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.addImage(&img, "canvas"), t);
    EXPECT_EQ(cache.getTextureForKey("canvas"), t);
    // No file called canvas exists. The lookup by name still finds the entry, because its key was
    // kept as given and not turned into a path.
    EXPECT_EQ(cache.addImage("canvas"), t);

    // The cast gives the null a type, so that the call means the image overload.
    Texture2D* p = cache.addImage(static_cast<const Image*>(nullptr), "nothing");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaceholder());
    cache.removeTextureForKey("canvas");
    EXPECT_EQ(cache.getTextureForKey("canvas"), nullptr);
    // What remains is the placeholder under "nothing": placeholders count as entries too.
    EXPECT_EQ(cache.textureCount(), 1u);
}

// The budget counts what the cached pictures hold. A picture that does not fit makes the cache drop
// the textures nobody else holds; one that still does not fit is refused with one line and the
// placeholder, read from its header alone.
TEST_F(TextureCacheTest, PicturesBeyondTheBudgetGiveThePlaceholder) {
    TextureCache& cache = TextureCache::getInstance();
    const size_t unit = Texture2D::pictureBytes(16, 16);
    // Room for three pictures of 16 x 16. held and spare take 2 units and tall needs 2 more, which
    // makes 4; with spare gone it is 1 + 2 = 3, so a total equal to the budget still fits.
    cache.setMemoryBudget(3 * unit);
    for (const char* name : {"held.png", "spare.png", "more.png"}) writePicture(name, 16, 16, {1, 2, 3, 255});
    writePicture("tall.png", 16, 32, {4, 5, 6, 255});
    // A header for 4000 x 4000 pixels and nothing after it: decoding it would fail.
    std::vector<uint8_t> hollow = Image::encodePng(std::vector<uint8_t>(4, 0).data(), 1, 1, true);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type, then the
    // width at byte 16 and the height at byte 20. Keeping 24 bytes ends the file right after the
    // height.
    hollow.resize(24);
    // PNG numbers have the high byte first: 0x0FA0 is 15 * 256 + 160 = 4000.
    const uint8_t side[4] = {0, 0, 0x0F, 0xA0};
    std::memcpy(&hollow[16], side, 4);
    std::memcpy(&hollow[20], side, 4);
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir_ + "/hollow.png",
                                                   std::string(hollow.begin(), hollow.end())));

    Texture2D* held = cache.addImage("held.png");
    held->retain();  // as a sprite would
    cache.addImage("spare.png");
    EXPECT_EQ(cache.memoryInUse(), 2 * unit);

    // Dropping the unused picture makes room: it goes at the end of the frame.
    const int64_t live = bw::liveObjectCount();
    Texture2D* tall = cache.addImage("tall.png");
    EXPECT_FALSE(tall->isPlaceholder());
    EXPECT_EQ(tall->getContentSize(), Size(16, 32));
    EXPECT_EQ(cache.getTextureForKey("spare.png"), nullptr);
    EXPECT_EQ(cache.memoryInUse(), 3 * unit);
    // Without this the cache could drop tall to make room for the next picture, and nothing would
    // be refused.
    tall->retain();
    bw::AutoreleasePool::instance().drain();
    // One texture came and one went, so the count is level. The drain has to come first, because a
    // texture dropped for room lives on until then.
    EXPECT_EQ(bw::liveObjectCount(), live);
    EXPECT_EQ(bw::Trace::instance().count("log"), 0u);

    // Nothing left to drop: refused, with the placeholder in its place.
    Texture2D* more = cache.addImage("more.png");
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isPlaceholder());
    EXPECT_EQ(more->getContentSize(), Size(TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize));
    // A refused load leaves the textures in use where they were.
    EXPECT_EQ(cache.getTextureForKey("held.png"), held);
    EXPECT_EQ(cache.getTextureForKey("tall.png"), tall);
    Texture2D* big = cache.addImage("hollow.png");
    EXPECT_TRUE(big->isPlaceholder());
    // An unknown chunk before the header: the decoder passes over it and the size read does not,
    // so the decoded picture is held to the budget instead.
    std::vector<uint8_t> png = Image::encodePng(std::vector<uint8_t>(16 * 16 * 4, 7).data(), 16, 16, true);
    // Laid out as length 4, the type, 4 bytes of data and 4 bytes in the checksum's place. The
    // lower-case first letter of the type marks a chunk that a decoder may skip.
    const uint8_t chunk[] = {0, 0, 0, 4, 'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u', 1, 2, 3, 4};
    // Offset 8 is just past the signature, where the header chunk is expected.
    png.insert(png.begin() + 8, std::begin(chunk), std::end(chunk));
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir_ + "/odd.png", std::string(png.begin(), png.end())));
    int w = 0, h = 0;
    // Makes sure the size cannot be read up front, so that the load below has to rely on the
    // decoded picture.
    ASSERT_FALSE(Image::readPngSize(png.data(), png.size(), &w, &h));
    EXPECT_TRUE(cache.addImage("odd.png")->isPlaceholder());
    const auto logs = bw::Trace::instance().find("log");
    ASSERT_EQ(logs.size(), 3u);
    // rfind with position 0 matches only at the very start, which makes this a prefix test. The
    // lines come in load order: more, hollow, odd.
    EXPECT_EQ(logs[2]["text"].get<std::string>().rfind("image over the texture budget: odd.png (16 x 16", 0), 0u);
    EXPECT_EQ(logs[0]["text"].get<std::string>().rfind("image over the texture budget: more.png (16 x 16 pixels", 0),
              0u);
    EXPECT_EQ(logs[1]["text"].get<std::string>().rfind("image over the texture budget: hollow.png (4000 x 4000", 0),
              0u)
        << "sized from its header, not decoded";
    // A placeholder has 64 x 64 = 4096 pixels while the whole budget covers 3 * 256 = 768, so this
    // can hold only if placeholders are not counted at their full size.
    EXPECT_LE(cache.memoryInUse(), cache.getMemoryBudget());

    // Once a picture is let go, the next one fits again.
    held->release();
    // Now only the cache holds held, so it can be dropped: 2 units for tall and 1 for this picture
    // fill the budget exactly. The picture also takes the place of its earlier placeholder.
    Texture2D* again = cache.addImage("more.png");
    EXPECT_FALSE(again->isPlaceholder());
    tall->release();
    // Lets go of textures waiting in the pool, so that they do not upset the live object counts of
    // a later test.
    bw::AutoreleasePool::instance().drain();
}

// A still picture holds its pixels once; a texture that is drawn on holds its own buffer beside
// the copy drawing sees. Both draw the same pixels.
TEST_F(TextureCacheTest, StillPicturesHoldOneCopyAndMutableTexturesTwo) {
    TextureCache& cache = TextureCache::getInstance();
    std::vector<uint8_t> px = writePicture("still.png", 3, 5, {10, 20, 30, 40});
    Texture2D* still = cache.addImage("still.png");
    EXPECT_EQ(still->memoryBytes(), 3u * 5 * 4);
    EXPECT_EQ(cache.memoryInUse(), 3u * 5 * 4);
    EXPECT_EQ(still->uploadedAsRGBA8888(), px);

    // The canvas is given this buffer to draw on, and the test does not free it.
    void* buffer = std::malloc(px.size());
    std::memcpy(buffer, px.data(), px.size());
    auto* canvas = new MutableTexture();
    ASSERT_TRUE(canvas->initWithData(buffer, Format::RGBA8888, 3, 5, Size(3, 5)));
    // Twice 60 bytes: the buffer that is drawn on and the uploaded copy. The still picture above
    // takes 60.
    EXPECT_EQ(canvas->memoryBytes(), 2u * 3 * 5 * 4);
    EXPECT_EQ(canvas->uploadedAsRGBA8888(), px);
    canvas->release();
}

}  // namespace
