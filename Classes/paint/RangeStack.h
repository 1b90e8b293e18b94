#pragma once
// The span stack of the canvas's bucket fill: horizontal runs of painted pixels still to be
// explored, last in, first out.
//
// The block is made once per picture, big enough for every ordinary fill, so a fill allocates
// nothing. A picture can still need more (tiny pictures, whose block holds no slot at all, or
// pictures of many one-pixel spans), so every push is checked: a full stack doubles its block,
// and when even that fails the push is refused and the fill ends with what it has painted.
// Nothing is ever written outside the block.
//
//     RangeStack stack;
//     initStack(stack, width * height);
//     pushRange(stack, {0, 9, 3});
//     while (!checkStack(stack)) { PixelRange r = popRange(stack); ... }
//     freeStack(stack);
#include <cstddef>
#include <cstdint>

/// One horizontal run of painted pixels: columns left to right (inclusive) of one row, and the
/// run it was found from on the row above or below (its parent), whose pixels are painted already,
/// so the fill need not look at them again. No parent: parentLeft > parentRight. Columns and rows
/// are kept in 16 bits, so a range takes 12 bytes.
struct PixelRange {
    PixelRange() = default;
    PixelRange(int left, int right, int row, int parentLeft = 1, int parentRight = 0, int parentRow = 0)
        : left(static_cast<int16_t>(left)),
          right(static_cast<int16_t>(right)),
          row(static_cast<int16_t>(row)),
          parentLeft(static_cast<int16_t>(parentLeft)),
          parentRight(static_cast<int16_t>(parentRight)),
          parentRow(static_cast<int16_t>(parentRow)) {}
    int16_t left = 0;
    int16_t right = 0;
    int16_t row = 0;
    int16_t parentLeft = 1;
    int16_t parentRight = 0;
    int16_t parentRow = 0;
};
static_assert(sizeof(PixelRange) == 12, "a range is three four-byte units");

struct RangeStack {
    /// Start of the slots; the slot at `base` is never used.
    PixelRange* base = nullptr;
    /// The topmost slot in use; equal to `base` while the stack is empty.
    PixelRange* top = nullptr;
    /// The block, owned by the stack (std::calloc / std::realloc).
    void* memory = nullptr;
    /// Whole slots the block holds; the stack holds count - 1 ranges before it grows.
    size_t count = 0;
    /// Times the block had to grow since initStack (each growth is one allocation).
    size_t growths = 0;
};

/// Makes a zero-filled block of `units` four-byte units for the stack, releasing any block it
/// had; false (one log line) when it cannot be allocated, and the stack is then empty and grows
/// on its first push.
bool initStack(RangeStack& stack, size_t units);
/// Empties the stack; the block stays.
void resetStack(RangeStack& stack);
/// True when the stack holds no range.
inline bool checkStack(const RangeStack& stack) {
    return stack.top == stack.base;
}
/// Grows the block to hold at least one more range; false when it cannot.
bool growStack(RangeStack& stack);
/// Pushes a range; a full stack grows first. False when it cannot grow: the range is dropped.
inline bool pushRange(RangeStack& stack, const PixelRange& range) {
    if (stack.count == 0 || stack.top == stack.base + (stack.count - 1)) {
        if (!growStack(stack)) return false;
    }
    *++stack.top = range;
    return true;
}
/// The top range, taken off. Only on a stack that is not empty (checkStack first).
inline PixelRange popRange(RangeStack& stack) {
    return *stack.top--;
}
/// Releases the block and clears all pointers.
void freeStack(RangeStack& stack);
