#pragma once
// A random order of the numbers 1..n, drawn the way the chores draw it: by rejection. Each draw is
// a number 1..n; one already taken is thrown away and drawn again, so the number of draws (and of
// values taken from the engine's seeded source) varies, and a seed replays the same order.
//
//     // the four t-shirts: (v & 3) + 1 until each number has come up once
//     std::vector<int> order = RandomOrder::byRejection(4, [] { return ChoreKit::drawFour() + 1; });
//     // order[1] .. order[4] is a permutation of 1..4; order[0] is unused
#include <functional>
#include <vector>

class RandomOrder {
  public:
    RandomOrder() = delete;

    /// n + 1 entries: entry 0 is 0, entries 1..n a permutation of 1..n in drawing order. A draw
    /// outside 1..n is thrown away like a taken one. n < 1 gives the single entry 0.
    static std::vector<int> byRejection(int n, const std::function<int()>& draw);
};
