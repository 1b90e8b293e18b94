#pragma once
// Playing a walk-through script of tests/fixtures/scripts from launch, as the headless runner
// plays it, with the game's own boards, and reading the level screen it ends on.
//
//     bwtest::Harness h;
//     ASSERT_TRUE(bwtest::playWalkScript("dinner_walk.script"));
//     ASSERT_TRUE(bwtest::scenesEndWith(h, {"DinnerView", "TransitionRoundFade", "LevelScreen"}));
//     EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 1));
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "host/runner.h"

class LevelScreen;

namespace bwtest {

/// The path of a walk script of tests/fixtures/scripts.
std::string walkScriptPath(const std::string& name);
/// Parses and plays the script (the harness must exist); false, with a test failure naming
/// why, when it cannot be read or parsed or does not play to its end.
bool playWalkScript(const std::string& name);
/// The line of a walk script after which it plays from the level screen: the front screens are
/// behind it, and the part after it begins with the script's seed, so that the chore draws the
/// numbers the script expects wherever the level screen was reached from.
inline constexpr const char* kFromTheLevelScreen = "# from the level screen";
/// The commands after that line; false with why in `error` when the script cannot be read or
/// parsed, has no such line, or its part does not begin with a seed.
bool walkFromLevelScreen(const std::string& name, std::vector<bwhost::ScriptCommand>& out,
                         std::string& error);
/// Whether the last scene events of the trace are `tail`, in order (the actual ones said when not).
::testing::AssertionResult scenesEndWith(const Harness& h, const std::vector<std::string>& tail);
/// The level screen running in the harness's scene, or null.
LevelScreen* runningLevelScreen(const Harness& h);
/// Whether icon n of the level screen shows its done picture.
bool iconShowsDone(const LevelScreen* level, int n);
/// Whether `file` ends with `tail` (an icon's picture after its done mark, say).
bool endsWith(const std::string& file, const std::string& tail);

}  // namespace bwtest
