#include "aims.h"

#include <map>

#include "chores/fridge/Phase4_FridgeView.h"

namespace monkey {

namespace {

template <class Table>
void addAll(std::vector<bw::Node*>& out, const Table& table) {
    for (size_t i = 1; i < table.size(); ++i) out.push_back(table[i]);
}

// The fridge: the spoiled and fresh foods, the two tools, the door, the paper, the letter button
// and the letter layer's buttons; they go into the bins, onto the spots and silhouettes, and onto
// the door.
std::vector<bw::Node*> fridgeItems(bw::Node* screen) {
    auto* f = dynamic_cast<Phase4_FridgeView*>(screen);
    if (!f) return {};
    std::vector<bw::Node*> items;
    addAll(items, f->sorting().foods);
    items.push_back(f->cleaning().spray_bottle);
    items.push_back(f->cleaning().sponge);
    addAll(items, f->restocking().fresh_foods);
    items.push_back(f->door().door_open);
    items.push_back(f->paper().draw_paper);
    const auto& l = f->letters();
    items.push_back(l.abc_button);
    addAll(items, l.abc_thumbs);
    items.push_back(l.abc_prev);
    items.push_back(l.abc_next);
    items.push_back(l.abc_tick);
    return items;
}

std::vector<bw::Node*> fridgePlaces(bw::Node* screen) {
    auto* f = dynamic_cast<Phase4_FridgeView*>(screen);
    if (!f) return {};
    std::vector<bw::Node*> places = {f->sorting().bin_right_back, f->sorting().bin_left_back,
                                     f->door().fridge_inside};
    addAll(places, f->cleaning().spray_stains);
    addAll(places, f->restocking().fresh_silhouettes);
    return places;
}

/// By layer class. The chores still placeholders aim at their visible nodes (no row).
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
        {"Phase4_FridgeView", {fridgeItems, fridgePlaces}},
    };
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
