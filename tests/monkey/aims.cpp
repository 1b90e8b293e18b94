#include "aims.h"

#include <map>

#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"

namespace monkey {

namespace {

/// By layer class. A chore without a row (a placeholder) is aimed at through its visible nodes.
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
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
