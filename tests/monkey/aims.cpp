#include "aims.h"

#include <map>

#include "chores/livingroom/Phase8_Livingroom.h"

namespace monkey {

namespace {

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
