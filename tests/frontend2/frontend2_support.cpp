/*
 * Resets shared state and writes the small assets that the screen tests load. SetUp does the
 * resets first and then writes the five skeletons through writeSkeleton, which leaves a test body
 * free to add or overwrite files before it builds its scene. sceneNames works from the harness's
 * trace, so it reports what ran and not what is on screen now.
 */
#include "frontend2_support.h"

#include <cmath>
#include <cstdint>

#include "app/Globals.h"
#include "app/SceneReplacement.h"
#include "app/SkeletonDataCache.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "fixtures.h"

namespace fe2 {

namespace {

std::string writable() {
    return bw::FileUtils::instance().getWritablePath();
}

}  // namespace

void writePng(const std::string& name, int width, int height) {
    // Four bytes per pixel, all 255, which makes the picture opaque white. The cast comes first so
    // that the whole product is computed in size_t and not in int.
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 255);
    bw::Image image;
    ASSERT_TRUE(image.initWithRawData(width, height, px.data()));
    ASSERT_TRUE(image.saveToFile(writable() + name, true));
}

void writeSkeleton(const std::string& base, float size, const std::vector<Anim>& anims) {
    std::vector<bwtest::FixtureAnim> list;
    for (const Anim& a : anims) list.push_back({a.name, a.seconds});
    bwtest::writeSkeleton(base, size, {"body"}, list);
}

void writeWav(const std::string& name, double seconds) {
    bwtest::writeWav(name, seconds);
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
    // Set after resetGlobals so that the reset cannot undo it; expected positions such as the
    // intro's 1300 + 110 build on it.
    I5_Width = 110;
    SkeletonDataCache::resetAtLaunch();
    installSceneReplacement();
    for (const char* name : {"Boy_1", "Boy_2", "Girl_1", "Girl_2"})
        writeSkeleton(name, 200, characterAnims(0.5f));
    writeSkeleton("santa", 100, santaAnims(1.0f));
}

std::vector<std::string> ScreenTest::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : h.trace().find("scene")) names.push_back(e["name"].get<std::string>());
    return names;
}

}  // namespace fe2
