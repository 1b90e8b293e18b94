#include "aims.h"

#include <map>

#include "chores/toilet/Phase6_ToiletView.h"

namespace monkey {

namespace {

/// The toilet: its tools and roll, the popups' colours, germs and buttons, the scents; the bin, the
/// dirt, spots and water on the toilet, the floor dusts, the big bin.
std::vector<bw::Node*> toiletItems(bw::Node* screen) {
    auto* t = dynamic_cast<Phase6_ToiletView*>(screen);
    if (!t) return {};
    std::vector<bw::Node*> items = {
        t->getOldRoll(),      t->getNewRoll(),    t->getBrush(),        t->getSponge(), t->getPlunger(),
        t->getFreshenerCan(), t->getMop(),        t->getFullBag(),      t->getNewBag(), t->getTissueClose(),
        t->getTissueDone(),   t->getGermsClose(), t->getFreshenerDone()};
    for (int i = 1; i <= 5; ++i) items.push_back(t->getColourPanel(i));
    for (int i = 1; i <= 5; ++i) items.push_back(t->getPopupGerm(i));
    for (int i = 1; i <= 3; ++i) items.push_back(t->getToiletGerm(i));
    for (int k = 1; k <= 7; ++k) items.push_back(t->getScentThumb(k));
    return items;
}

std::vector<bw::Node*> toiletPlaces(bw::Node* screen) {
    auto* t = dynamic_cast<Phase6_ToiletView*>(screen);
    if (!t) return {};
    std::vector<bw::Node*> places = {t->getSmallBin(2), t->getToiletDirt(), t->getDirtyWater(),
                                     t->getBigBin()};
    for (int i = 1; i <= 5; ++i) places.push_back(t->getSpongeSpot(i));
    for (int j = 1; j <= 3; ++j) places.push_back(t->getFloorDust(j));
    return places;
}

/// By layer class. A chore still a placeholder aims at its visible nodes (no row).
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
        {"Phase6_ToiletView", {toiletItems, toiletPlaces}},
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
