#include "aims.h"

#include <map>

#include "chores/fridge/Phase4_FridgeView.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"

namespace monkey {

namespace {

template <class T>
T* as(bw::Node* screen) {
    return dynamic_cast<T*>(screen);
}

// Ironing: the iron and the clothes in the basket onto the board; the shirt and the hint hand's
// spot; the glove pair onto the shelves, and the paper on the door.
std::vector<bw::Node*> ironingItems(bw::Node* screen) {
    std::vector<bw::Node*> out;
    if (auto* v = as<Phase5_Ironview_1>(screen)) {
        out.push_back(v->getIron());
        for (int i = 1; i <= 4; ++i) out.push_back(v->getBasketCloth(i));
    } else if (auto* v2 = as<Phase5_Ironview_2>(screen)) {
        out = {v2->currentShirt(), v2->getFoldHand()};
    } else if (auto* v3 = as<Phase5_Ironview_3>(screen)) {
        out = {v3->currentPair(), v3->getDoorPaper()};
    }
    return out;
}

std::vector<bw::Node*> ironingPlaces(bw::Node* screen) {
    if (auto* v = as<Phase5_Ironview_1>(screen))
        return {v->getIronTable(), v->getBoardCloth(v->getClothOnBoard())};
    if (auto* v3 = as<Phase5_Ironview_3>(screen)) return {v3->getStandBack()};
    return {};
}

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

/// By layer class. A chore without a row aims at its visible nodes.
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
        {"Phase4_FridgeView", {fridgeItems, fridgePlaces}},
        {"Phase5_Ironview_1", {ironingItems, ironingPlaces}},
        {"Phase5_Ironview_2", {ironingItems, {}}},
        {"Phase5_Ironview_3", {ironingItems, ironingPlaces}},
        // The sink: the tools, the taps and the dishes; the sink (drain, soap, water and rinse
        // areas lie on it) and the hand that takes the clean dish.
        {"Phase2_DishCleaning_1",
         {[](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_1*>(screen);
              if (!v) return {};
              return {v->getPlug(),  v->getSoapBottle(), v->getTap(1),  v->getTap(2),  v->getDish(1),
                      v->getDish(2), v->getDish(3),      v->getDish(4), v->getSponge()};
          },
          [](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_1*>(screen);
              if (!v) return {};
              return {v->getBasin(), v->getSinkWater(), v->getReceivingHand()};
          }}},
        // The rack: the item in play and the paper; the rack and the glass table.
        {"Phase2_DishCleaning_2",
         {[](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_2*>(screen);
              if (!v) return {};
              return {v->getItemInPlay(), v->getDrawingPaper()};
          },
          [](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_2*>(screen);
              if (!v) return {};
              return {v->getRack(), v->getGlassTable()};
          }}},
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
