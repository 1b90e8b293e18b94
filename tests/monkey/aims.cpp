#include "aims.h"

#include <map>

#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "paint/PaintView_1.h"
#include "paint/PaintView_2.h"
#include "paint/SpriteFloodFill.h"

namespace monkey {

namespace {

template <class T>
T* as(bw::Node* screen) {
    return dynamic_cast<T*>(screen);
}

// The boards (a popup over the chore that opened it): the panel's section icons, the items of the
// section shown, its page arrows, the stickers placed and the done button; painted and decorated
// on the canvas and the stickers. Items of hidden sections and pages have no box and drop out.
std::vector<bw::Node*> boardItems(bw::Node* screen) {
    std::vector<bw::Node*> out;
    auto* board = as<DecorationBoard>(screen);
    if (!board) return out;
    const PaintPanel& panel = board->getPanel();
    for (int i = 1; panel.getSectionIcon(i); ++i) out.push_back(panel.getSectionIcon(i));
    for (int s = 1; s <= panel.sectionCount(); ++s)
        for (int k = 1; k <= panel.itemCount(s); ++k) out.push_back(panel.getItem(s, k));
    out.push_back(panel.getUpArrow());
    out.push_back(panel.getDownArrow());
    panel.forEachSticker([&out](bw::Sprite* sticker) { out.push_back(sticker); });
    out.push_back(board->getDoneButton());
    return out;
}

std::vector<bw::Node*> boardPlaces(bw::Node* screen) {
    std::vector<bw::Node*> out;
    auto* board = as<DecorationBoard>(screen);
    if (!board) return out;
    out.push_back(board->getCanvas());
    board->getPanel().forEachSticker([&out](bw::Sprite* sticker) { out.push_back(sticker); });
    return out;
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

/// By layer class. A chore without a row aims at its visible nodes.
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
        // The boards, over the chores that open them.
        {"PaintView_1", {boardItems, boardPlaces}},
        {"PaintView_2", {boardItems, boardPlaces}},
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
        {1, "dinner table", "dinner"}, {2, "dish washing", "dishes"},    {3, "dog care", "dogcare"},
        {4, "fridge", "fridge"},       {5, "ironing", "ironing"},        {6, "toilet", "toilet"},
        {7, "cake", "cake"},           {8, "living room", "livingroom"}, {9, "coloring book", nullptr}};
    return all;
}

}  // namespace monkey
