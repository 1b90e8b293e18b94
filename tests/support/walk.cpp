/*
 * Plays recorded scripts against the game and checks where they led. A script runs either whole,
 * with a new application, or as the commands after a marker line, which are handed to the caller
 * to run. Script problems are reported as test failures in the first case and through `error` in
 * the second.
 */
#include "walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/AppEntry.h"
#include "app/Toolkit.h"
#include "host/runner.h"
#include "paint/BoardOpener.h"
#include "screens/LevelScreen.h"

namespace bwtest {

std::string walkScriptPath(const std::string& name) {
    return std::string(BW_FIXTURES_DIR) + "/scripts/" + name;
}

bool playWalkScript(const std::string& name) {
    BoardOpener::setFactory({});  // the game's own boards, whatever they are
    std::ifstream in(walkScriptPath(name));
    if (!in.good()) {
        ADD_FAILURE() << "cannot read " << name;
        return false;
    }
    std::vector<bwhost::ScriptCommand> commands;
    std::string error;
    if (!bwhost::parseScript(in, commands, error)) {
        ADD_FAILURE() << name << ": " << error;
        return false;
    }
    // Made only once the script has parsed, so a bad script launches nothing.
    std::unique_ptr<bw::Application> app = createGameApplication();
    const int rc = bwhost::runCommands(commands, *app);
    if (rc != 0) ADD_FAILURE() << name << " stopped with " << rc;
    return rc == 0;
}

bool walkFromLevelScreen(const std::string& name, std::vector<bwhost::ScriptCommand>& out,
                         std::string& error) {
    std::ifstream in(walkScriptPath(name));
    if (!in.good()) {
        error = "cannot read " + name;
        return false;
    }
    std::string text, line;
    int markerLine = 0;
    for (int n = 1; std::getline(in, line); ++n) {
        // Only the first marker counts, and 0 means none yet. Leading spaces are ignored, trailing
        // ones are not; the npos test keeps substr from throwing on a blank line.
        if (!markerLine && line.find_first_not_of(' ') != std::string::npos &&
            line.substr(line.find_first_not_of(' ')) == kFromTheLevelScreen)
            markerLine = n;
        // The whole text is kept and parsed, so that each command's line number can be compared
        // with markerLine.
        text += line + "\n";
    }
    if (!markerLine) {
        error = name + " has no line '" + kFromTheLevelScreen + "'";
        return false;
    }
    std::vector<bwhost::ScriptCommand> all;
    std::istringstream script(text);
    if (!bwhost::parseScript(script, all, error)) {
        error = name + ": " + error;
        return false;
    }
    // Earlier failures leave `out` untouched; the seed check below fails with it already filled.
    out.clear();
    for (const auto& c : all)
        if (c.line > markerLine) out.push_back(c);
    if (out.empty() || out.front().name != "seed") {
        error = name + ": the part from the level screen does not begin with its seed";
        return false;
    }
    return true;
}

::testing::AssertionResult scenesEndWith(const Harness& h, const std::vector<std::string>& tail) {
    // The size test must come first, or end() - tail.size() would point before the beginning.
    // Scenes A, B, C match the tail B, C, and an empty tail matches whatever was shown.
    std::vector<std::string> scenes;
    for (const auto& e : h.trace().find("scene")) scenes.push_back(e["name"].get<std::string>());
    if (scenes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), scenes.end() - tail.size()))
        return ::testing::AssertionSuccess();
    auto out = ::testing::AssertionFailure() << "the scenes were:";
    for (const std::string& name : scenes) out << " " << name;
    return out;
}

LevelScreen* runningLevelScreen(const Harness& h) {
    bw::Scene* scene = h.scene();
    // Only the scene's first child is looked at; a child of another type gives null through the
    // cast.
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<LevelScreen*>(scene->getChildren().front());
}

bool endsWith(const std::string& file, const std::string& tail) {
    return file.size() >= tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
}

bool iconShowsDone(const LevelScreen* level, int n) {
    if (!level || !level->getIcon(n)) return false;
    // Comparing the end ignores any folder in front: icon 3 is done when its file name ends with
    // LevelScreen_View_3_1.png.
    return endsWith(level->getIcon(n)->getFileName(), getFormatedString("LevelScreen_View_%d_1.png", n));
}

}  // namespace bwtest
