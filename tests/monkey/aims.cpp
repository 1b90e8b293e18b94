#include "aims.h"

#include <map>

namespace monkey {

namespace {

/// By layer class. Today's chores are placeholders: they aim at their visible nodes (no row).
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {};
    return rows;
}

}  // namespace

const ScreenAims* aimsFor(const std::string& screenClass) {
    auto it = table().find(screenClass);
    return it == table().end() ? nullptr : &it->second;
}

const std::vector<Destination>& destinations() {
    static const std::vector<Destination> all = {
        {1, "dinner table"}, {2, "dish washing"}, {3, "dog care"},    {4, "fridge"},       {5, "ironing"},
        {6, "toilet"},       {7, "cake"},         {8, "living room"}, {9, "coloring book"}};
    return all;
}

}  // namespace monkey
