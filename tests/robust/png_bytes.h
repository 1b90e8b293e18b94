#pragma once
// PNG files of any size written by hand (stored deflate blocks, no compression library): a huge
// picture costs only its 1-bit rows, and sizes a PNG encoder would refuse (0 x 0) can be made.
#include <cstdint>
#include <string>

namespace robusttest {

namespace detail {

inline uint32_t crc32(const std::string& bytes, size_t from) {
    static uint32_t table[256] = {};
    if (table[1] == 0)
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline void be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out += type;
    out += data;
    be32(out, crc32(out, start));
}

}  // namespace detail

/// A `width` x `height` PNG of palette colour 0 (opaque white), one bit per pixel.
inline std::string pngBytes(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    detail::be32(ihdr, width);
    detail::be32(ihdr, height);
    ihdr += std::string("\x01\x03\x00\x00\x00", 5);  // depth 1, palette, deflate, filter 0, no interlace
    detail::chunk(png, "IHDR", ihdr);
    detail::chunk(png, "PLTE", std::string("\xff\xff\xff\x00\x00\x00", 6));

    // Each row: filter byte 0, then the bits, all zero.
    const size_t rowBytes = 1 + (width + 7) / 8;
    const size_t raw = width && height ? rowBytes * height : 0;
    std::string z("\x78\x01", 2);
    uint32_t a = 1, b = 0;  // Adler-32 of zero bytes: a stays 1, b grows by a per byte
    size_t left = raw;
    do {
        size_t n = left < 65535 ? left : 65535;
        left -= n;
        z += static_cast<char>(left == 0 ? 1 : 0);  // stored block, final when nothing is left
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(n, '\0');
        b = static_cast<uint32_t>((b + static_cast<uint64_t>(a) * n) % 65521);
    } while (left > 0);
    detail::be32(z, (b << 16) | a);
    detail::chunk(png, "IDAT", z);
    detail::chunk(png, "IEND", "");
    return png;
}

}  // namespace robusttest
