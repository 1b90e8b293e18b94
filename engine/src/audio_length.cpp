#include "engine/audio_length.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace bw {

namespace {

using Bytes = std::vector<uint8_t>;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const uint8_t* p) { return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32); }
uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
bool tagAt(const Bytes& d, size_t pos, const char* tag) {
    size_t n = std::strlen(tag);
    return pos + n <= d.size() && std::memcmp(d.data() + pos, tag, n) == 0;
}

// ---- WAV ----------------------------------------------------------------------------------------

double wavLength(const Bytes& d) {
    if (!tagAt(d, 0, "RIFF") || !tagAt(d, 8, "WAVE")) return -1;
    uint64_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const uint8_t* chunk = d.data() + pos;
        uint64_t size = le32(chunk + 4);
        size_t body = pos + 8;
        uint64_t avail = d.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return -1;
            uint64_t sampleRate = le32(chunk + 12);
            byteRate = le32(chunk + 16);
            if (byteRate == 0) byteRate = sampleRate * le16(chunk + 20);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            // Streamed or cut files declare more data than they hold; only what is there plays.
            uint64_t n = size < avail ? size : avail;
            return static_cast<double>(n) / static_cast<double>(byteRate);
        }
        pos = body + size + (size & 1);  // chunks are padded to an even size
    }
    return -1;
}

// ---- Ogg Vorbis ---------------------------------------------------------------------------------

double oggLength(const Bytes& d) {
    // Page header: "OggS", version, type, granule (8), serial (4), sequence (4), crc (4), segment
    // count, segment table; the first page carries the Vorbis identification packet.
    if (d.size() < 27 || !tagAt(d, 0, "OggS")) return -1;
    size_t body = 27 + d[26];
    if (body + 16 > d.size() || d[body] != 1 || !tagAt(d, body + 1, "vorbis")) return -1;
    uint32_t rate = le32(d.data() + body + 12);
    if (rate == 0) return -1;
    uint32_t serial = le32(d.data() + 14);
    for (size_t p = d.size() - 27 + 1; p-- > 0;) {
        if (d[p] != 'O' || !tagAt(d, p, "OggS") || le32(d.data() + p + 14) != serial) continue;
        uint64_t granule = le64(d.data() + p + 6);
        if (granule == ~static_cast<uint64_t>(0)) continue;  // a page on which no packet ends
        return static_cast<double>(granule) / rate;
    }
    return -1;
}

// ---- MP3 ----------------------------------------------------------------------------------------

struct MpegFrame {
    int sampleRate = 0;
    int samples = 0;     // per frame
    size_t size = 0;     // bytes, header included
    size_t sideInfo = 0; // bytes of side information after the header
    bool crc = false;
};

bool parseMpegHeader(const uint8_t* p, MpegFrame& f) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3;  // 0: MPEG 2.5, 1: reserved, 2: MPEG 2, 3: MPEG 1
    int layer = (p[1] >> 1) & 3;    // 1: layer III
    int bitrateIndex = p[2] >> 4;
    int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kMpeg1Kbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kMpeg2Kbps[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kMpeg1Rates[3] = {44100, 48000, 32000};
    bool mpeg1 = version == 3;
    bool mono = ((p[3] >> 6) & 3) == 3;
    int kbps = mpeg1 ? kMpeg1Kbps[bitrateIndex] : kMpeg2Kbps[bitrateIndex];
    f.sampleRate = kMpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    f.samples = mpeg1 ? 1152 : 576;
    f.size = static_cast<size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / f.sampleRate + ((p[2] >> 1) & 1));
    f.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    f.crc = (p[1] & 1) == 0;
    return true;
}

bool headerAt(const Bytes& d, size_t pos, MpegFrame& f) {
    return pos + 4 <= d.size() && parseMpegHeader(d.data() + pos, f);
}

// A header found by scanning counts only when the next frame's header follows it (or the data
// ends there), so stray 0xFF bytes in tags or garbage do not pass for frames.
bool confirmedHeaderAt(const Bytes& d, size_t pos, MpegFrame& f) {
    if (!headerAt(d, pos, f)) return false;
    MpegFrame next;
    return pos + f.size == d.size() || headerAt(d, pos + f.size, next);
}

size_t skipId3v2(const Bytes& d) {
    size_t pos = 0;
    while (pos + 10 <= d.size() && tagAt(d, pos, "ID3")) {
        const uint8_t* h = d.data() + pos;
        size_t size = (static_cast<size_t>(h[6] & 0x7F) << 21) | (static_cast<size_t>(h[7] & 0x7F) << 14) |
                      (static_cast<size_t>(h[8] & 0x7F) << 7) | static_cast<size_t>(h[9] & 0x7F);
        pos += 10 + size + ((h[5] & 0x10) ? 10 : 0);  // a footer repeats the header
    }
    return pos;
}

double mp3Length(const Bytes& d) {
    size_t pos = skipId3v2(d);
    MpegFrame first;
    while (pos + 4 <= d.size() && !confirmedHeaderAt(d, pos, first)) ++pos;
    if (pos + 4 > d.size()) return -1;

    // A Xing/Info frame (VBR and LAME files) sits after the first header's side information and is
    // silent itself; it may give the number of audio frames.
    bool infoFrame = false;
    for (size_t off : {4 + first.sideInfo, 6 + first.sideInfo}) {
        if (off == 6 + first.sideInfo && !first.crc) break;
        size_t at = pos + off;
        if (off + 8 > first.size || at + 8 > d.size() || !(tagAt(d, at, "Xing") || tagAt(d, at, "Info"))) continue;
        infoFrame = true;
        uint32_t flags = be32(d.data() + at + 4);
        if ((flags & 1) && at + 12 <= d.size()) {
            uint32_t frames = be32(d.data() + at + 8);
            if (frames > 0) return static_cast<double>(frames) * first.samples / first.sampleRate;
        }
        break;
    }

    double total = 0;
    bool skip = infoFrame;
    while (pos + 4 <= d.size()) {
        MpegFrame f;
        if (headerAt(d, pos, f)) {
            if (!skip) total += static_cast<double>(f.samples) / f.sampleRate;
            skip = false;
            pos += f.size;
            continue;
        }
        // Lost sync (trailing tags, junk): look for the next confirmed frame.
        do ++pos;
        while (pos + 4 <= d.size() && !confirmedHeaderAt(d, pos, f));
    }
    return total;
}

}  // namespace

double audioFileLength(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return -1;
    Bytes d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return -1;
    if (tagAt(d, 0, "RIFF")) return wavLength(d);
    if (tagAt(d, 0, "OggS")) return oggLength(d);
    return mp3Length(d);
}

}  // namespace bw
