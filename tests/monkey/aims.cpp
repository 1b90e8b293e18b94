#include "aims.h"

#include <map>

#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "chores/livingroom/Phase8_Livingroom.h"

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
        {"Phase5_Ironview_1", {ironingItems, ironingPlaces}},
        {"Phase5_Ironview_2", {ironingItems, {}}},
        {"Phase5_Ironview_3", {ironingItems, ironingPlaces}},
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
        {1, "dinner table"}, {2, "dish washing"}, {3, "dog care"},    {4, "fridge"},       {5, "ironing"},
        {6, "toilet"},       {7, "cake"},         {8, "living room"}, {9, "coloring book"}};
    return all;
}

}  // namespace monkey
