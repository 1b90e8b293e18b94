#include <gtest/gtest.h>

#include "paint/RangeStack.h"

namespace {

// Blocks from none at all to a few slots: every push lands, in memory the stack owns (the
// sanitizers check that), and comes back last in, first out.
TEST(RangeStack, AFullBlockGrowsAndKeepsItsRangesInOrder) {
    for (size_t units : {0u, 1u, 3u, 6u, 30u}) {
        SCOPED_TRACE(units);
        RangeStack stack;
        ASSERT_TRUE(initStack(stack, units));
        EXPECT_EQ(stack.count, units * 4 / sizeof(PixelRange));
        EXPECT_TRUE(checkStack(stack));
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(pushRange(stack, PixelRange{i, i + 1, -i}));
        EXPECT_GT(stack.growths, 0u);
        for (int i = 999; i >= 0; --i) {
            ASSERT_FALSE(checkStack(stack));
            PixelRange r = popRange(stack);
            EXPECT_EQ(r.left, i);
            EXPECT_EQ(r.right, i + 1);
            EXPECT_EQ(r.row, -i);
        }
        EXPECT_TRUE(checkStack(stack));
        pushRange(stack, PixelRange{1, 2, 3});
        resetStack(stack);
        EXPECT_TRUE(checkStack(stack));
        freeStack(stack);
        EXPECT_EQ(stack.memory, nullptr);
        EXPECT_TRUE(checkStack(stack));
    }
}

TEST(RangeStack, ABlockBigEnoughNeverGrows) {
    RangeStack stack;
    ASSERT_TRUE(initStack(stack, 12 * 4));  // 16 slots, 15 ranges
    for (int i = 0; i < 15; ++i) pushRange(stack, PixelRange{i, i, i});
    EXPECT_EQ(stack.growths, 0u);
    pushRange(stack, PixelRange{});
    EXPECT_EQ(stack.growths, 1u);
    freeStack(stack);
}

}  // namespace
