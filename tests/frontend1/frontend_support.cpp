/*
 * Drives and inspects the launched game for the front-end tests and writes the small asset files
 * they need. The lookups start at the running scene and go down to the main screen and its panels,
 * giving null when a link is absent. The counters read the engine's trace, so they report what has
 * been recorded so far. The skeleton writer produces a matching set of json, atlas and picture.
 */
#include "frontend_support.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/AppEntry.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/trace.h"
#include "engine/user_default.h"
#include "pictures.h"
#include "screens/LanguageSelection.h"
#include "screens/MainScreen.h"
#include "screens/SettingPanel.h"

namespace fe1 {

void Game::launchToMainScreen() {
    launch();
    advance(0.2);
    // A fatal check leaves only this function, so a caller that needs the screen still has to cope
    // with a null one.
    ASSERT_NE(mainScreen(), nullptr);
}

MainScreen* Game::mainScreen() const {
    bw::Scene* s = scene();
    if (!s) return nullptr;
    // The main screen is found by type among the scene's direct children; null means that another
    // scene is running.
    for (bw::Node* child : s->getChildren())
        if (auto* m = dynamic_cast<MainScreen*>(child)) return m;
    return nullptr;
}

SettingPanel* Game::panel() const {
    MainScreen* m = mainScreen();
    return m ? m->getSettingPanel() : nullptr;
}

LanguageSelection* Game::popup() const {
    MainScreen* m = mainScreen();
    return m ? m->getLanguagePopup() : nullptr;
}

void Game::tapNode(const bw::Node* node) {
    bw::Vec2 p = worldPosition(node);
    tap(p.x, p.y);
}

std::vector<std::string> Game::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : trace().find("scene")) names.push_back(e["name"].get<std::string>());
    return names;
}

size_t Game::hostCount(const std::string& method) const {
    return trace().count("host", {{"method", method}});
}

size_t Game::logCount(const std::string& text) const {
    return trace().count("log", {{"text", text}});
}

size_t Game::soundCount(const std::string& file) const {
    return trace().count("sound", {{"file", file}});
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent is taken to be in world space already.
bw::Vec2 worldPosition(const bw::Node* node) {
    const bw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void writePng(const std::string& dir, const std::string& name, int width, int height,
              const bw::Color4B& colour) {
    // The folder and name are joined as they are, so the folder must end with a separator.
    bwtest::writePicture(dir + name, width, height, [colour](int, int) { return colour; });
}

void writeSkeleton(const std::string& dir, const std::string& base, float size,
                   const std::vector<Anim>& anims) {
    std::string animations;
    for (const Anim& a : anims) {
        if (!animations.empty()) animations += ",";
        // Two keys with the same angle move nothing, but the last key's time sets the animation's
        // length: 0.5 seconds gives keys at 0 and 0.5. Names go in unescaped, so they must not
        // contain quotes.
        animations += bw::formatString(
            "\"%s\":{\"bones\":{\"root\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":%g,\"angle\":0}]}}}",
            a.name.c_str(), static_cast<double>(a.seconds));
    }
    // The size given here is that of the body's box, so a tap area of 100 or 5000 works with the
    // same 4 by 4 picture.
    std::string json = bw::formatString(
        "{\"skeleton\":{\"spine\":\"3.8.99\"},\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"body\",\"bone\":\"root\",\"attachment\":\"body\"}],"
        "\"skins\":[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":{\"width\":%g,\"height\":%g}}}}"
        "],"
        "\"animations\":{%s}}",
        static_cast<double>(size), static_cast<double>(size), animations.c_str());
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir + base + ".json", json));
    std::string atlas = base +
                        ".png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                        "body\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n"
                        "  index: -1\n";
    ASSERT_TRUE(bw::FileUtils::writeFileAtomically(dir + base + ".atlas", atlas));
    writePng(dir, base + ".png", 4, 4, bw::Color4B(255, 255, 255, 255));
}

}  // namespace fe1
