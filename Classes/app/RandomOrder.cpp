/*
 * Collects distinct draws until 1..n is complete.
 */
#include "app/RandomOrder.h"

std::vector<int> RandomOrder::byRejection(int n, const std::function<int()>& draw) {
    std::vector<int> order(1, 0);
    if (n < 1) return order;
    std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
    // Entry 0 counts too, so n = 4 loops until size 5; draw must eventually yield each number.
    while (static_cast<int>(order.size()) <= n) {
        const int d = draw();
        if (d < 1 || d > n || taken[static_cast<size_t>(d)]) continue;
        taken[static_cast<size_t>(d)] = true;
        order.push_back(d);
    }
    return order;
}
