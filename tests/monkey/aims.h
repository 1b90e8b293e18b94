#pragma once
// What a child aims at in each screen the monkey's tours visit: the items that can be taken, and
// the places they go. A chore fills in its row as it is built (its draggable tools and their
// targets); a screen without a row, or a row without a list, has the monkey aim at every visible
// node of the screen instead (a placeholder chore is aimed at that way).
//
//     {"DinnerView", {[](bw::Node* screen) { return chairsAndPlates(screen); },
//                     [](bw::Node* screen) { return tableSpots(screen); }}},
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"

namespace monkey {

struct ScreenAims {
    using Pick = std::function<std::vector<bw::Node*>(bw::Node* screen)>;
    /// Nodes a child takes: taps land on them and drags start from them. Empty: every visible node.
    Pick items;
    /// Where taken items go: drags end on them (now and then anywhere). Empty: anywhere.
    Pick places;
    /// What the screen asks for now, as the child sees it: an item to tap (no `to`), or to take
    /// to a place (`to`, design units on the screen: where the finger goes, the item riding above
    /// it where the chore draws it so), or to rub there (`rub`: the finger scrubs about `to`); no
    /// item: a tap in `to` (a handle drawn on a larger picture).
    /// Half of a stretch's events on such a screen do one of these, the other half are random
    /// play (a later view of a chore is played at random until it has had its share, see
    /// Tour::stretch in monkey.cpp).
    struct Ask {
        Ask(bw::Node* item_ = nullptr, bw::Rect to_ = {}, bool rub_ = false, bw::Rect from_ = {})
            : item(item_), to(to_), rub(rub_), from(from_) {}
        bw::Node* item = nullptr;
        bw::Rect to;
        bool rub = false;
        /// Where on the item the finger goes down, when not anywhere on its box (design units):
        /// the part that no other item covers.
        bw::Rect from;
    };
    using Asks = std::function<std::vector<Ask>(bw::Node* screen)>;
    Asks asks;
};

/// The row of a screen's layer class (the layer the running scene holds, or the popup over it);
/// null when the screen has none.
const ScreenAims* aimsFor(const std::string& screenClass);

/// One place the tours go from the level screen: a chore icon or the coloring book.
struct Destination {
    int icon;          ///< the level screen's icon, as Runningview numbers them (1..9)
    const char* name;  ///< for reports
    /// The chore's walk-through script is tests/fixtures/scripts/<walk>_walk.script, played from
    /// the level screen after the chore's first stretch where it exists; null for the coloring
    /// book, which has none.
    const char* walk;
    /// The screens a child plays on there, by class, the first one entered first (a chore's later
    /// views, the coloring screen), and the board the chore opens (null: none). A tour's stretch
    /// goes on until it has seen them.
    std::vector<const char*> views;
    const char* board;
    /// Frames the level screen has stood when the walk script reaches its "# from the level
    /// screen" line, played from launch: the walk starts on a level screen of that age, since the
    /// level screen's effects draw from the random source at set moments.
    int walkHubFrames;
};

/// Every chore and the coloring book, in the level screen's order.
const std::vector<Destination>& destinations();

}  // namespace monkey
