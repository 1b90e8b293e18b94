/*
 * Manages the memory block behind the fill's span stack: making, emptying, doubling and releasing
 * it, with base, top and count kept in step.
 */
#include "paint/RangeStack.h"

#include <cstdlib>
#include <limits>

#include "engine/trace.h"

bool initStack(RangeStack& stack, size_t units) {
    freeStack(stack);
    stack.growths = 0;
    size_t bytes = units * 4;
    // Only whole slots count: 10 units are 40 bytes, which hold 3 ranges of 12.
    size_t count = bytes / sizeof(PixelRange);
    if (count > 0) stack.memory = std::calloc(count, sizeof(PixelRange));
    if (!stack.memory) {
        if (count > 0) bw::logf("fill stack: cannot allocate %zu bytes", bytes);
        // No slots at all is a success, since the first push grows the stack.
        return count == 0;
    }
    stack.count = count;
    stack.base = stack.top = static_cast<PixelRange*>(stack.memory);
    return true;
}

void resetStack(RangeStack& stack) {
    stack.top = stack.base;
}

bool growStack(RangeStack& stack) {
    // The first slot is never used, so a working stack needs at least two.
    size_t count = stack.count < 8 ? 16 : stack.count * 2;
    if (count > std::numeric_limits<size_t>::max() / sizeof(PixelRange)) return false;
    // Taken as an offset because realloc may move the block.
    size_t used = stack.base ? static_cast<size_t>(stack.top - stack.base) : 0;
    void* grown = std::realloc(stack.memory, count * sizeof(PixelRange));
    // A failed realloc leaves the old block valid, so the stack stays unchanged.
    if (!grown) {
        bw::logf("fill stack: cannot grow to %zu ranges; the fill ends here", count);
        return false;
    }
    stack.memory = grown;
    stack.count = count;
    stack.base = static_cast<PixelRange*>(grown);
    stack.top = stack.base + used;
    ++stack.growths;
    return true;
}

void freeStack(RangeStack& stack) {
    std::free(stack.memory);
    stack.memory = nullptr;
    stack.base = stack.top = nullptr;
    stack.count = 0;
}
