/*
 * Builds small asset files in memory and saves them to the writable folder. A skeleton is made by
 * giving its slots one common size and passing them to the rig writer, which assembles the JSON, a
 * one-region atlas and that atlas's page picture. A failed ASSERT_TRUE ends only the function it
 * stands in, so the calling test runs on with the failure recorded.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/file_utils.h"
#include "engine/trace.h"
#include "pictures.h"

namespace bwtest {

namespace {

std::string writable() {
    return bw::FileUtils::instance().getWritablePath();
}

}  // namespace

void writePng(const std::string& name, int width, int height, const bw::Color4B& c) {
    writePicture(writable() + name, width, height, [c](int, int) { return c; });
}

void writeWav(const std::string& name, double seconds) {
    // One byte per sample at 8000 samples a second, so n is both the sample count and the data
    // size: 0.5 s gives 4000.
    auto n = static_cast<uint32_t>(std::lround(seconds * 8000));
    std::string b;
    auto u32 = [&b](uint32_t v) {
        // Low byte first, as WAV wants: 8000 (0x1F40) goes out as 40 1F 00 00.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<char>(v));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    u32(36 + n);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    b += "data";
    u32(n);
    // Unsigned 8-bit samples rest at 0x80; zeros would be full negative swing.
    b.append(n, static_cast<char>(0x80));
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(writable() + name, b));
}

void writeSkeleton(const std::string& base, float size, const std::vector<std::string>& slots,
                   const std::vector<FixtureAnim>& anims) {
    std::vector<FixtureSlot> sized;
    for (const std::string& s : slots) sized.push_back({s, size});
    writeRig(base, {}, sized, anims);
}

void writeRig(const std::string& base, const std::vector<FixtureBone>& bones,
              const std::vector<FixtureSlot>& slots, const std::vector<FixtureAnim>& anims) {
    std::string boneList = "{\"name\":\"root\"}", slotList, skin, animations;
    for (const FixtureBone& b : bones)
        boneList += bw::formatString(",{\"name\":\"%s\",\"parent\":\"root\",\"x\":%g,\"y\":%g}",
                                     b.name.c_str(), static_cast<double>(b.x), static_cast<double>(b.y));
    for (const FixtureSlot& s : slots) {
        // Both lists gain one entry per pass, so one test serves for the two commas.
        if (!slotList.empty()) slotList += ",", skin += ",";
        slotList += "{\"name\":\"" + s.name + "\",\"bone\":\"root\",\"attachment\":\"body\"}";
        // The box is placed by its centre, so half the size puts its bottom edge on the origin:
        // size 100 gives y 50.
        skin += bw::formatString("\"%s\":{\"body\":{\"y\":%g,\"width\":%g,\"height\":%g}}", s.name.c_str(),
                                 static_cast<double>(s.size / 2), static_cast<double>(s.size),
                                 static_cast<double>(s.size));
    }
    for (const FixtureAnim& a : anims) {
        if (!animations.empty()) animations += ",";
        // Both keys hold angle 0; the second is there only to make the animation last `seconds`.
        animations += bw::formatString(
            "\"%s\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":%g,\"angle\":0}]}}}",
            a.name.c_str(), static_cast<double>(a.seconds));
    }
    const std::string json = "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[" + boneList + "],\"slots\":[" +
                             slotList + "],\"skins\":[{\"name\":\"default\",\"attachments\":{" + skin +
                             "}}],\"animations\":{" + animations + "}}";
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(writable() + base + ".json", json));
    const std::string atlas =
        base +
        ".png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "body\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
        "  index: -1\n";
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(writable() + base + ".atlas", atlas));
    writePng(base + ".png", 4, 4, bw::Color4B(200, 200, 200, 255));
}

}  // namespace bwtest
