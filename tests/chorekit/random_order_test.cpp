// The rejection-drawn order: a permutation in drawing order, taken and out-of-range draws thrown
// away, and a seed replaying the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/ChoreKit.h"
#include "app/RandomOrder.h"
#include "engine/random.h"

namespace {

TEST(RandomOrderTest, TakenAndStrayDrawsAreDrawnAgainInOrder) {
    // Kept in turn are 3, 1, 4 and 2. The repeated 3s and 1 are already taken, and 0 and 7 lie
    // outside 1 to 4, so nine draws give four numbers.
    const std::vector<int> draws = {3, 3, 0, 1, 7, 3, 1, 4, 2};
    size_t next = 0;
    const std::vector<int> order = RandomOrder::byRejection(4, [&] { return draws[next++]; });
    EXPECT_EQ(order, (std::vector<int>{0, 3, 1, 4, 2}));
    EXPECT_EQ(next, draws.size()) << "every draw up to the last missing number is used";
    // Slot 0 is a filler that lets the order be read from index 1; with no numbers to draw it is
    // all that remains.
    EXPECT_EQ(RandomOrder::byRejection(0, [] { return 1; }), std::vector<int>{0});
}

TEST(RandomOrderTest, ASeedReplaysAPermutation) {
    auto drawSix = [] { return ChoreKit::drawEntry(6); };
    bw::Random::seed(11);
    const std::vector<int> first = RandomOrder::byRejection(6, drawSix);
    bw::Random::seed(11);
    EXPECT_EQ(RandomOrder::byRejection(6, drawSix), first);
    // Skips the filler in slot 0, which is not part of the permutation.
    std::vector<int> sorted(first.begin() + 1, first.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
