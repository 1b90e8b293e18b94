#include "frontend2_support.h"

#include <cmath>
#include <cstdint>

#include "app/Globals.h"
#include "app/SceneReplacement.h"
#include "app/SkeletonDataCache.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"

namespace fe2 {

namespace {

std::string writable() {
    return bw::FileUtils::instance().getWritablePath();
}

}  // namespace

void writePng(const std::string& name, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 255);
    bw::Image image;
    ASSERT_TRUE(image.initWithRawData(width, height, px.data()));
    ASSERT_TRUE(image.saveToFile(writable() + name, true));
}

void writeSkeleton(const std::string& base, float size, const std::vector<Anim>& anims) {
    std::string animations;
    for (const Anim& a : anims) {
        if (!animations.empty()) animations += ",";
        animations += bw::formatString(
            "\"%s\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":%g,\"angle\":0}]}}}",
            a.name.c_str(), static_cast<double>(a.seconds));
    }
    const std::string json = bw::formatString(
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"body\",\"bone\":\"root\",\"attachment\":\"body\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":{\"y\":%g,\"width\":%g,"
        "\"height\":%g}}}}],"
        "\"animations\":{%s}}",
        static_cast<double>(size / 2), static_cast<double>(size), static_cast<double>(size),
        animations.c_str());
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(writable() + base + ".json", json));
    const std::string atlas =
        base +
        ".png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "body\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
        "  index: -1\n";
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(writable() + base + ".atlas", atlas));
    writePng(base + ".png", 4, 4);
}

void writeWav(const std::string& name, double seconds) {
    auto n = static_cast<uint32_t>(std::lround(seconds * 8000));
    std::string b;
    auto u32 = [&b](uint32_t v) {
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
    b.append(n, static_cast<char>(0x80));
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(writable() + name, b));
}

std::vector<Anim> characterAnims(float seconds) {
    std::vector<Anim> out;
    for (const char* name :
         {"Idle", "Idle_EB", "Down", "Happy", "Happy_EB", "Left", "Right_Happy", "Laugh", "Sad_Step_1"})
        out.push_back({name, seconds});
    return out;
}

std::vector<Anim> santaAnims(float seconds) {
    std::vector<Anim> out;
    for (const char* name : {"Idle", "Idle_EB", "First", "Happy_Continue_EB", "Happy", "Looking_Around",
                             "Sad_step_1", "Happy_Continue"})
        out.push_back({name, seconds});
    return out;
}

void ScreenTest::SetUp() {
    resetGlobals();
    I5_Width = 110;
    SkeletonDataCache::resetAtLaunch();
    installSceneReplacement();
    for (const char* name : {"Boy_1", "Boy_2", "Girl_1", "Girl_2"})
        writeSkeleton(name, 200, characterAnims(0.5f));
    writeSkeleton("santa", 100, santaAnims(1.0f));
}

double ScreenTest::now() const {
    return bw::Director::getInstance()->getTotalTime();
}

void ScreenTest::advanceTo(double origin, double t) {
    h.advance(origin + t - now());
}

double ScreenTest::timeOf(const std::string& ev, const bw::TraceFields& match, double from) const {
    for (const auto& e : h.trace().find(ev, match))
        if (e["t"].get<double>() >= from - 1e-9) return e["t"].get<double>();
    return -1;
}

std::vector<std::string> ScreenTest::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : h.trace().find("scene")) names.push_back(e["name"].get<std::string>());
    return names;
}

bw::Vec2 ScreenTest::worldPoint(const bw::Node* node) {
    const bw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void ScreenTest::tapNode(const bw::Node* node) {
    const bw::Vec2 p = worldPoint(node);
    h.tap(p.x, p.y);
}

}  // namespace fe2
