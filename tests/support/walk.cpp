#include "walk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "app/AppEntry.h"
#include "app/Toolkit.h"
#include "host/runner.h"
#include "screens/LevelScreen.h"

namespace bwtest {

bool playWalkScript(const std::string& name) {
    std::ifstream in(std::string(BW_FIXTURES_DIR) + "/scripts/" + name);
    if (!in.good()) {
        ADD_FAILURE() << "no script " << name;
        return false;
    }
    std::vector<bwhost::ScriptCommand> commands;
    std::string error;
    if (!bwhost::parseScript(in, commands, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    std::unique_ptr<bw::Application> app = createGameApplication();
    const int rc = bwhost::runCommands(commands, *app);
    EXPECT_EQ(rc, 0) << name;
    return rc == 0;
}

LevelScreen* runningLevelScreen(const Harness& h) {
    bw::Scene* scene = h.scene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<LevelScreen*>(scene->getChildren().front());
}

bool iconShowsDone(const LevelScreen* level, int n) {
    if (!level || !level->getIcon(n)) return false;
    const std::string file = level->getIcon(n)->getFileName();
    const std::string done = getFormatedString("LevelScreen_View_%d_1.png", n);
    return file.size() >= done.size() && file.compare(file.size() - done.size(), done.size(), done) == 0;
}

}  // namespace bwtest
