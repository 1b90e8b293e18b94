// Faults the fuzz targets led to in the readers, kept fixed.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/skeleton_data.h"
#include "engine/skeleton_state.h"
#include "harness.h"

namespace {

const char* const kAtlas = "page.png\nsize: 16,16\nhead\n  xy: 0, 0\n  size: 16, 16\n";

// Event ints beyond the int range were cast from float to int, which is undefined (the sanitizer
// stops there); they are held to the range instead, and reals are cut toward zero as before.
TEST(ReaderFaultsTest, SkeletonEventIntsOutsideTheIntRangeAreHeldToIt) {
    bwtest::Harness h;
    const char* json = R"({
      "bones": [{"name": "root"}],
      "events": {"big": {"int": 1e30}, "small": {"int": -1e30}, "real": {"int": 3.7},
                 "edge": {"int": 2147483647}},
      "animations": {"a": {"events": [{"time": 0.5, "name": "big", "int": -5e20},
                                      {"time": 0.6, "name": "real"}]}}
    })";
    std::string error;
    auto sk = bw::SkeletonData::loadFromStrings(json, kAtlas, 1, &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(sk->events.size(), 4u);
    EXPECT_EQ(sk->events[sk->findEvent("big")].intValue, INT_MAX);
    EXPECT_EQ(sk->events[sk->findEvent("small")].intValue, INT_MIN);
    EXPECT_EQ(sk->events[sk->findEvent("real")].intValue, 3);
    EXPECT_EQ(sk->events[sk->findEvent("edge")].intValue, INT_MAX);
    const bw::AnimationData* a = sk->findAnimation("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->events.size(), 2u);
    EXPECT_EQ(a->events[0].intValue, INT_MIN);
    EXPECT_EQ(a->events[1].intValue, 3);  // the definition's value
}

// The duration walk went down an unsupported timeline as deep as the file nested, and a file
// nested a few hundred thousand levels overflowed the stack. Keys that deep count for nothing.
TEST(ReaderFaultsTest, DeeplyNestedUnsupportedTimelineLoadsWithoutOverflow) {
    bwtest::Harness h;
    const int depth = 300000;
    std::string nested = std::string(depth, '[') + std::string(depth, ']');
    std::string json = R"({"bones": [{"name": "root"}], "animations": {"a": {)"
                       R"("wobble": [{"time": 1.25}, )" +
                       nested + R"(]}}})";
    std::string error;
    auto sk = bw::SkeletonData::loadFromStrings(json, kAtlas, 1, &error);
    ASSERT_EQ(error, "");
    EXPECT_FLOAT_EQ(sk->getAnimationDuration("a"), 1.25f);
    EXPECT_EQ(h.trace().count("log", {{"text", "skeleton: wobble timelines are not supported, skipped"}}),
              1u);
}

}  // namespace

namespace {

TEST(ReaderFaultsTest, ALoopFarShorterThanAFrameReportsBoundedLoopEnds) {
    bwtest::Harness h;
    auto data = bw::SkeletonData::loadFromStrings(
        R"({"bones":[{"name":"root"}],"animations":{"a":{"bones":{"root":{"rotate":[{"time":1e-30,"angle":1}]}}}}})",
        "page.png\nsize: 1,1\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n", 1);
    bw::SkeletonState state(data);
    int completes = 0;
    state.setCompleteListener([&](bw::TrackEntry*) { ++completes; });
    ASSERT_NE(state.setAnimation(0, "a", true), nullptr);
    for (int i = 0; i < 3; ++i) state.update(1.0f / 60);
    EXPECT_EQ(completes, 3);  // one loop end reported per update
}

}  // namespace
