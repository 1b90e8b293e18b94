#include "walk.h"

#include <fstream>

#include "app/AppEntry.h"
#include "app/Toolkit.h"
#include "engine/director.h"
#include "engine/trace.h"
#include "host/runner.h"
#include "paint/BoardOpener.h"
#include "screens/LevelScreen.h"

namespace bwtest {

Walk playWalk(const std::string& name) {
    Walk walk;
    BoardOpener::setFactory({});  // the game's own boards, whatever they are
    std::ifstream in(std::string(BW_FIXTURES_DIR) + "/scripts/" + name);
    if (!in.good()) {
        walk.error = "cannot read " + name;
        return walk;
    }
    std::vector<bwhost::ScriptCommand> commands;
    if (!bwhost::parseScript(in, commands, walk.error)) return walk;
    walk.app = createGameApplication();
    walk.exitCode = bwhost::runCommands(commands, *walk.app);
    return walk;
}

std::vector<std::string> lastScenes(size_t n) {
    std::vector<std::string> scenes;
    for (const auto& e : bw::Trace::instance().find("scene")) scenes.push_back(e["name"].get<std::string>());
    if (scenes.size() > n) scenes.erase(scenes.begin(), scenes.end() - static_cast<long>(n));
    return scenes;
}

::testing::AssertionResult levelIconDone(int n) {
    bw::Scene* scene = bw::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return ::testing::AssertionFailure() << "no running scene";
    auto* level = dynamic_cast<LevelScreen*>(scene->getChildren().front());
    if (!level) return ::testing::AssertionFailure() << "not the level screen";
    const std::string file = level->getIcon(n)->getFileName();
    const std::string done = getFormatedString("LevelScreen_View_%d_1.png", n);
    if (file.size() >= done.size() && file.substr(file.size() - done.size()) == done)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "icon " << n << " shows " << file;
}

}  // namespace bwtest
