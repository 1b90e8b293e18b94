#pragma once
// A chore's walk-through script played from launch as the headless runner plays it, with the
// game's own boards, and what its end should show.
//
//     bwtest::Harness h;
//     bwtest::Walk walk = bwtest::playWalk("fridge_walk.script");
//     ASSERT_EQ(walk.exitCode, 0) << walk.error;
//     EXPECT_EQ(bwtest::lastScenes(4), (std::vector<std::string>{"TransitionRoundFade", "Phase4_FridgeView",
//                                                               "TransitionRoundFade", "LevelScreen"}));
//     EXPECT_TRUE(bwtest::levelIconDone(4));
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"

namespace bwtest {

struct Walk {
    std::unique_ptr<bw::Application> app;  ///< the game, alive until the test ends
    int exitCode = -1;                     ///< the runner's: 0 when every command played
    std::string error;                     ///< why the script could not be read
};

/// Plays tests/fixtures/scripts/`name` from launch.
Walk playWalk(const std::string& name);
/// The names of the last `n` scene events of the trace (fewer when there are fewer).
std::vector<std::string> lastScenes(size_t n);
/// Whether a level screen runs and shows icon `n` (1-based) with its done picture.
::testing::AssertionResult levelIconDone(int n);

}  // namespace bwtest
