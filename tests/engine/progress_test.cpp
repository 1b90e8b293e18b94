/*
 * Checks the polygon a progress timer shows at a given percentage, its defaults and clamping, and
 * the actions that animate the percentage. Polygon cases come from a table: a fresh timer gets the
 * settings of a case, and the points it returns are compared in order with the expected ones. The
 * action test puts two timers on a running scene and steps the harness clock to chosen moments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "harness.h"

using namespace bw;

namespace {

using Poly = std::vector<Vec2>;

// A 100 x 50 sprite without a picture: the polygon depends on the size only.
ProgressTimer* timer100x50() {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, 100, 50));
    return ProgressTimer::create(s);
}

void expectPolygon(const Poly& got, const Poly& want) {
    // A size mismatch has to leave this helper at once, because the loop reads want[i] for each
    // index of got. The caller still goes on to its next case.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "point " << i;
    }
}

TEST(ProgressTimerTest, VisiblePolygon) {
    bwtest::Harness h;
    using T = ProgressTimer::Type;
    struct Case {
        const char* name;
        T type;
        float percent;
        Vec2 midpoint;
        Vec2 rate;
        bool reverse;
        Poly want;
    };
    const Vec2 centre(0.5f, 0.5f), full(1, 1);
    const Poly whole{{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    // The radial sweep starts straight above the midpoint and runs clockwise, with the angle taken
    // in points, not in fractions of the size: 12.5 % is 45 degrees, so from (50, 25) the ray
    // climbs 25, moves 25 right and leaves at (75, 50), not at the corner. A bar splits its hidden
    // part by the midpoint: at 50 % around x 0.5, 0.5 * 50 = 25 points are left out on the left,
    // so it spans 25 to 75.
    const std::vector<Case> cases = {
        {"radial 0", T::RADIAL, 0, centre, full, false, {}},
        {"radial 12.5", T::RADIAL, 12.5f, centre, full, false, {{50, 25}, {50, 50}, {75, 50}}},
        {"radial 25", T::RADIAL, 25, centre, full, false, {{50, 25}, {50, 50}, {100, 50}, {100, 25}}},
        {"radial 50", T::RADIAL, 50, centre, full, false, {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {50, 0}}},
        {"radial 75",
         T::RADIAL,
         75,
         centre,
         full,
         false,
         {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 25}}},
        {"radial 100", T::RADIAL, 100, centre, full, false, whole},
        {"radial 25 reversed", T::RADIAL, 25, centre, full, true, {{50, 25}, {50, 50}, {0, 50}, {0, 25}}},
        {"radial 25 around the bottom left",
         T::RADIAL,
         25,
         {0, 0},
         full,
         false,
         {{0, 0}, {0, 50}, {100, 50}, {100, 0}}},
        {"bar 0", T::BAR, 0, centre, full, false, {}},
        {"bar 25 from the left", T::BAR, 25, {0, 0.5f}, {1, 0}, false, {{0, 0}, {25, 0}, {25, 50}, {0, 50}}},
        {"bar 50 from the right",
         T::BAR,
         50,
         {1, 0.5f},
         {1, 0},
         false,
         {{50, 0}, {100, 0}, {100, 50}, {50, 50}}},
        {"bar 25 from the bottom",
         T::BAR,
         25,
         {0.5f, 0},
         {0, 1},
         false,
         {{0, 0}, {100, 0}, {100, 12.5f}, {0, 12.5f}}},
        {"bar 50 from the bottom middle, both axes",
         T::BAR,
         50,
         {0.5f, 0},
         full,
         false,
         {{25, 0}, {75, 0}, {75, 25}, {25, 25}}},
        {"bar 0 without change rate is whole", T::BAR, 0, centre, {0, 0}, false, whole},
        {"bar 100", T::BAR, 100, {0.5f, 0}, full, false, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* t = timer100x50();
        t->setType(c.type);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setReverseDirection(c.reverse);
        t->setPercentage(c.percent);
        expectPolygon(t->visiblePolygon(), c.want);
    }
}

TEST(ProgressTimerTest, DefaultsSizeAndClamping) {
    bwtest::Harness h;
    ProgressTimer* t = timer100x50();
    EXPECT_EQ(t->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(t->getContentSize(), Size(100, 50));
    EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(t->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(t->getBarChangeRate(), Vec2(1, 1));
    EXPECT_EQ(t->getPercentage(), 0.0f);
    EXPECT_EQ(t->getChildrenCount(), 0u);  // the timer draws the sprite itself
    t->setPercentage(150);
    EXPECT_EQ(t->getPercentage(), 100.0f);
    t->setPercentage(-5);
    EXPECT_EQ(t->getPercentage(), 0.0f);
    // A timer without a sprite has no size to cut from, and asking for its polygon must still give
    // an empty list.
    EXPECT_TRUE(ProgressTimer::create(nullptr)->visiblePolygon().empty());
}

TEST(ProgressTimerTest, ProgressActionsEndExactlyOnTheirTarget) {
    bwtest::Harness h;
    Scene* sc = Scene::create();
    ProgressTimer* fill = timer100x50();
    ProgressTimer* drain = timer100x50();
    sc->addChild(fill);
    sc->addChild(drain);
    h.runScene(sc);
    fill->setPercentage(10);
    fill->runAction(Sequence::create(DelayTime::create(0.2f), ProgressTo::create(1.3f, 100)));
    drain->runAction(ProgressFromTo::create(0.7f, 80, 33.3f));

    h.advance(0.2);
    EXPECT_EQ(fill->getPercentage(), 10.0f);
    // 0.2 s of 0.7 s have passed: 80 - 46.7 * 2 / 7 is about 66.66.
    EXPECT_NEAR(drain->getPercentage(), 80 - (80 - 33.3f) * 0.2f / 0.7f, 0.01);
    h.advance(0.65);
    // 0.85 s in, the delay has used 0.2 s and the rise is 0.65 / 1.3 = half done: 10 + 90 / 2 =
    // 55.
    EXPECT_NEAR(fill->getPercentage(), 55, 0.01);
    h.advance(1.0);
    EXPECT_EQ(fill->getPercentage(), 100.0f);
    // Compared exactly: the last step must land on the target itself, not on an interpolated value
    // with a rounding error.
    EXPECT_EQ(drain->getPercentage(), 33.3f);
}

}  // namespace
