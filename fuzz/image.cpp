// PNG bytes: decoding gives a picture or a reason, never a crash; a decoded picture has the bytes
// its size says, and survives encoding and decoding again unchanged. A size read from the header
// before any decode is the decoded picture's size.
#include "engine/image.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int headerW = 0, headerH = 0;
    const bool header = bw::Image::readPngSize(data, size, &headerW, &headerH);
    bw::Image img;
    std::string error;
    if (!img.initWithImageData(data, size, &error)) {
        fuzzsupport::check(!error.empty() && img.isEmpty(),
                           "a refusal has a reason and leaves the image empty");
        return 0;
    }
    const int w = img.getWidth(), h = img.getHeight();
    // The decoder passes over an unknown chunk before the header, which the size read does not.
    fuzzsupport::check(!header || (headerW == w && headerH == h), "a header read tells the decoded size");
    fuzzsupport::check(bw::Image::isAcceptableSize(w, h), "a decoded size within the limits");
    fuzzsupport::check(img.getDataLen() == static_cast<size_t>(w) * h * 4, "four bytes per pixel");
    (void)img.getPixel(w - 1, h - 1);
    // Encoding is slow for large pictures and tells nothing new about the reader.
    if (static_cast<size_t>(w) * h <= 256 * 256) {
        std::vector<uint8_t> png = img.encodePng(true);
        bw::Image again;
        fuzzsupport::check(again.initWithImageData(png.data(), png.size(), &error), "our own PNG decodes");
        fuzzsupport::check(again.getWidth() == w && again.getHeight() == h &&
                               std::memcmp(again.getData(), img.getData(), img.getDataLen()) == 0,
                           "a decoded picture survives encode and decode");
    }
    fuzzsupport::clearTrace();
    return 0;
}
