#pragma once
// Playing a walk-through script of tests/fixtures/scripts from launch, as the headless runner
// plays it, and reading the level screen it ends on.
//
//     bwtest::Harness h;
//     ASSERT_TRUE(bwtest::playWalkScript("dinner_walk.script"));
//     EXPECT_TRUE(bwtest::iconShowsDone(bwtest::runningLevelScreen(h), 1));
#include <string>

#include "harness.h"

class LevelScreen;

namespace bwtest {

/// Parses the script under tests/fixtures/scripts and plays it in a new game application;
/// false (with a test failure naming the fault) when it cannot be read or does not play to its end.
bool playWalkScript(const std::string& name);
/// The level screen running in the harness's scene, or null.
LevelScreen* runningLevelScreen(const Harness& h);
/// Whether icon n of the level screen shows its done picture.
bool iconShowsDone(const LevelScreen* level, int n);

}  // namespace bwtest
