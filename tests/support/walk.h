#pragma once
// Plays a walk-through script of tests/fixtures/scripts from launch, as the headless runner
// plays it, with the game's own boards.
//
//     bwtest::Harness h;
//     ASSERT_TRUE(bwtest::playWalkScript("dinner_walk.script"));
//     EXPECT_EQ(h.trace().count("sound", {{"file", "good work.mp3"}}), 1u);
#include <string>

namespace bwtest {

/// Parses and plays the script (the harness must exist); false, with a test failure naming
/// why, when it cannot be read or parsed or does not play to its end.
bool playWalkScript(const std::string& name);

/// Whether `file` ends with `tail` (an icon's picture after its done mark, say).
bool endsWith(const std::string& file, const std::string& tail);

}  // namespace bwtest
