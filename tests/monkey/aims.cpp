#include "aims.h"

#include <map>

#include "chores/dogcare/DogCareView.h"

namespace monkey {

namespace {

/// The dog care: the tools, the germs of the hair view and the dress-up's buttons and items are
/// taken; they go onto the puppy, the dirt, the potties, the bin, the bowls and the nails.
std::vector<bw::Node*> dogCareItems(bw::Node* screen) {
    auto* d = dynamic_cast<DogCareView*>(screen);
    if (!d) return {};
    std::vector<bw::Node*> items;
    for (int k = 0; k < DogCareView::kToolCount; ++k) items.push_back(d->getTool(k));
    for (int k = 0; k < 5; ++k) items.push_back(d->getZoomGerm(k));
    items.push_back(d->getGermViewClose());
    items.push_back(d->getDoneButton());
    items.push_back(d->getPanelUp());
    items.push_back(d->getPanelDown());
    for (int c = 1; c <= 4; ++c) {
        items.push_back(d->getCategoryIcon(c - 1));
        for (int j = 0; j < 8; ++j) items.push_back(d->getDressItem(c, j));
    }
    return items;
}

std::vector<bw::Node*> dogCarePlaces(bw::Node* screen) {
    auto* d = dynamic_cast<DogCareView*>(screen);
    if (!d) return {};
    return {d->getDog(),        d->getFloorDust(),    d->getPotty(0),       d->getPotty(1),
            d->getDustbin(),    d->getWaterBowl(),    d->getFoodBowl(),     d->getSmallNail(0),
            d->getSmallNail(1), d->getMagnifyNail(0), d->getMagnifyNail(1), d->getMagnifyNail(2)};
}

/// By layer class. A chore without a row aims at its visible nodes.
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
        {"DogCareView", {dogCareItems, dogCarePlaces}},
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
