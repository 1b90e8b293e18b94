/*
 * Pins down the edge rules of Rect: borders count as inside for points and overlaps, while a
 * rectangle with zero width or height contains and meets nothing.
 */
#include <gtest/gtest.h>

#include "engine/geometry.h"

using bw::Rect;
using bw::Vec2;

TEST(RectTest, EdgesAreInsideAndEmptyRectsHoldNothing) {
    struct Case {
        Rect r;
        Vec2 p;
        bool inside;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0}, true},     {{0, 0, 10, 10}, {10, 10}, true},
        {{0, 0, 10, 10}, {10.01f, 5}, false}, {{0, 0, 0, 10}, {0, 5}, false},
        {{0, 0, 10, 0}, {5, 0}, false},     {{5, 5, -0.0f, 3}, {5, 6}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(10, 10, 5, 5)));
    // The zero-width rectangle lies well within the other, yet does not intersect it.
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersectsRect(Rect(5, 5, 0, 5)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersectsRect(Rect(11, 0, 5, 5)));
}
