#include "aims.h"

#include <initializer_list>
#include <map>

#include "chores/cake/CookingView.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "chores/dogcare/DogCareView.h"
#include "chores/fridge/Phase4_FridgeView.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "paint/PaintView_1.h"
#include "paint/PaintView_2.h"
#include "paint/SpriteFloodFill.h"

namespace monkey {

namespace {

/// The non-null nodes of a list.
std::vector<bw::Node*> present(std::initializer_list<bw::Node*> nodes) {
    std::vector<bw::Node*> out;
    for (bw::Node* n : nodes)
        if (n) out.push_back(n);
    return out;
}

/// The cake: its tools, bowls, moulds and cakes in the kitchen, or the decoration panel's buttons
/// and the cake being painted while it is open.
std::vector<bw::Node*> cakeItems(bw::Node* screen) {
    auto* c = dynamic_cast<CookingView*>(screen);
    if (!c) return {};
    if (c->isDecoratingCake()) {
        std::vector<bw::Node*> out = present({c->getTabIcon(1), c->getTabIcon(2), c->getTabIcon(3),
                                              c->getTabIcon(4), c->getPageUpButton(), c->getPageDownButton(),
                                              c->getDoneButton(), c->getCakeNode(c->getCurrentCake())});
        for (int s = 1; s <= 2; ++s)
            for (int i = 1; c->getPanelItem(s, i); ++i)
                if (c->getPanelItem(s, i)->getScale() > 0) out.push_back(c->getPanelItem(s, i));
        return out;
    }
    return present({c->getFlourBag(), c->getWaterJug(), c->getEgg(), c->getCocoaSpoon(), c->getChipsBox(),
                    c->getSugarSpoon(), c->getHandBlender(), c->getShapeBowl(1), c->getShapeBowl(2),
                    c->getShapeBowl(3), c->getShapeBowl(4), c->getBowlBack(), c->getFilledMould(1),
                    c->getFilledMould(2), c->getFilledMould(3), c->getFilledMould(4), c->getOvenDoor(),
                    c->getOvenSwitch()});
}

/// Where the cake's items go: the bowl, the scoops, the moulds and the oven.
std::vector<bw::Node*> cakePlaces(bw::Node* screen) {
    auto* c = dynamic_cast<CookingView*>(screen);
    if (!c) return {};
    const int s = c->getCakeShape();
    return present({c->getBowlFront(), c->getCocoaJarCap(), c->getSugarBowlBack(), c->getMould(s, 1),
                    c->getMould(s, 2), c->getMould(s, 3), c->getMould(s, 4), c->getOvenDoor()});
}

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

// The living room: the vacuum's panel and buttons while its layer is open, else the trash, the
// bag, the table, the vacuum, the frame, the mopping tools and the props; drops go to the bag,
// the dustbin, the sofa, the floor, the bucket, the mop head and the puddles.
std::vector<bw::Node*> livingRoomItems(bw::Node* screen) {
    auto* r = dynamic_cast<Phase8_Livingroom*>(screen);
    if (!r) return {};
    std::vector<bw::Node*> out;
    if (r->isVacuumLayerOpen()) {
        for (int c = 1; c <= 4; ++c) {
            out.push_back(r->getCategoryIcon(c));
            for (int i = 1; i <= 8; ++i) out.push_back(r->getThumbnail(c, i));
        }
        for (bw::Node* n :
             {r->getPageUpButton(), r->getPageDownButton(), r->getDoneButton(), r->getSaveButton()})
            out.push_back(n);
        return out;
    }
    for (int i = 1; i <= 9; ++i) out.push_back(r->getTrash(i));
    for (bw::Node* n : {r->getBagFront(), r->getTable(), r->getHintButton(), r->getVacuum(), r->getFrame1(),
                        r->getCloth(), r->getMopStick(), r->getCushion(1), r->getCushion(2), r->getToy(),
                        r->getSofaCloth(), r->getLamp(), r->getFrame2(), r->getGift(), r->getTreeLights()})
        out.push_back(n);
    return out;
}

std::vector<bw::Node*> livingRoomPlaces(bw::Node* screen) {
    auto* r = dynamic_cast<Phase8_Livingroom*>(screen);
    if (!r || r->isVacuumLayerOpen()) return {};
    std::vector<bw::Node*> out{r->getBagBack(), r->getBagHand(),    r->getDustbinLid(),
                               r->getTable(),   r->getBucketBack(), r->getMopHead()};
    for (int i = 1; i <= 3; ++i) out.push_back(r->getPuddle(i));
    return out;
}

/// By layer class. A chore without a row aims at its visible nodes.
const std::map<std::string, ScreenAims>& table() {
    static const std::map<std::string, ScreenAims> rows = {
        // The boards, over the chores that open them.
        {"PaintView_1", {boardItems, boardPlaces}},
        {"PaintView_2", {boardItems, boardPlaces}},
        {"CookingView", {cakeItems, cakePlaces}},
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
        {"DogCareView", {dogCareItems, dogCarePlaces}},
        {"Phase6_ToiletView", {toiletItems, toiletPlaces}},
        {"Phase8_Livingroom", {livingRoomItems, livingRoomPlaces}},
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
        {1, "dinner table", "dinner", {"DinnerView"}, "PaintView_1", 93},
        {2, "dish washing", "dishes", {"Phase2_DishCleaning_1", "Phase2_DishCleaning_2"}, "PaintView_2", 93},
        {3, "dog care", "dogcare", {"DogCareView"}, nullptr, 93},
        {4, "fridge", "fridge", {"Phase4_FridgeView"}, "PaintView_2", 93},
        {5,
         "ironing",
         "ironing",
         {"Phase5_Ironview_1", "Phase5_Ironview_2", "Phase5_Ironview_3"},
         "PaintView_1",
         93},
        {6, "toilet", "toilet", {"Phase6_ToiletView"}, nullptr, 273},
        {7, "cake", "cake", {"CookingView"}, nullptr, 183},
        {8, "living room", "livingroom", {"Phase8_Livingroom"}, "PaintView_1", 243},
        {9, "coloring book", nullptr, {"PaintView_selection", "MainPaintView"}, nullptr, 0}};
    return all;
}

}  // namespace monkey
