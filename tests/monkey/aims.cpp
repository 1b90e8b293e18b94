#include "aims.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <unordered_set>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "chores/cake/CookingView.h"
#include "chores/dinner/DinnerView.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dishes/Phase2_DishCleaning_2.h"
#include "chores/dogcare/DogCareView.h"
#include "chores/fridge/Phase4_FridgeView.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/ironing/Phase5_Ironview_2.h"
#include "chores/ironing/Phase5_Ironview_3.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "paint/PaintView_1.h"
#include "paint/PaintView_2.h"
#include "paint/SpriteFloodFill.h"

namespace monkey {

namespace {

// A chore keeps pointers to nodes it has removed (an item let go and taken away, a tool gone); a
// row must not touch those. Every row runs with the nodes of the running scene at hand, hidden
// ones too, and looks at a node only when it is among them.
std::unordered_set<const bw::Node*>& liveNodes() {
    static std::unordered_set<const bw::Node*> nodes;
    return nodes;
}

void collectLive(const bw::Node* n) {
    liveNodes().insert(n);
    for (const bw::Node* c : n->getChildren()) collectLive(c);
}

void refreshLive() {
    liveNodes().clear();
    if (bw::Scene* s = bw::Director::getInstance()->getRunningScene()) collectLive(s);
}

/// The node when it is in the running scene, else null.
template <class T>
T* live(T* n) {
    return n && liveNodes().count(n) ? n : nullptr;
}

/// A row's function, run on the nodes of the running scene: what it gives is in the scene.
ScreenAims::Pick guarded(std::vector<bw::Node*> (*pick)(bw::Node*)) {
    return [pick](bw::Node* screen) {
        refreshLive();
        std::vector<bw::Node*> out;
        for (bw::Node* n : pick(screen))
            if (live(n)) out.push_back(n);
        return out;
    };
}

ScreenAims::Asks guarded(std::vector<ScreenAims::Ask> (*asks)(bw::Node*)) {
    return [asks](bw::Node* screen) {
        refreshLive();
        std::vector<ScreenAims::Ask> out;
        for (const ScreenAims::Ask& a : asks(screen))
            if (!a.item || live(a.item)) out.push_back(a);
        return out;
    };
}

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
                if (live(c->getPanelItem(s, i)) && c->getPanelItem(s, i)->getScale() > 0)
                    out.push_back(c->getPanelItem(s, i));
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

using Ask = ScreenAims::Ask;

/// A rectangle of the screen's own space on the screen.
bw::Rect onScreen(const bw::Node* screen, const bw::Rect& r) {
    const bw::Vec2 lo = screen->convertToWorldSpace({r.getMinX(), r.getMinY()});
    const bw::Vec2 hi = screen->convertToWorldSpace({r.getMaxX(), r.getMaxY()});
    return bw::Rect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y));
}

/// A node's box on the screen in design units (empty for none).
bw::Rect screenBoxOf(const bw::Node* n) {
    if (!live(n) || !n->getParent()) return {};
    return onScreen(n->getParent(), n->getBoundingBox());
}

/// Where the finger goes to bring an item that rides `lift` above it (in the screen's units) onto
/// `place`: the middle half of the place's box, moved down by the lift.
bw::Rect under(const bw::Node* screen, const bw::Node* place, float lift) {
    bw::Rect b = screenBoxOf(place);
    if (b.size.width <= 0 && b.size.height <= 0) return b;
    const float down = screen->convertToWorldSpace({0, lift}).y - screen->convertToWorldSpace({0, 0}).y;
    return bw::Rect(b.getMinX() + b.size.width / 4, b.getMinY() + b.size.height / 4 - down,
                    std::max(1.0f, b.size.width / 2), std::max(1.0f, b.size.height / 2));
}

/// A rectangle of the chore's design units (scaled as the chore scales its drop rectangles, moved
/// right by `shift` of the screen's units) on the screen.
bw::Rect designRect(const bw::Node* screen, float x, float y, float w, float h, float shift = 0) {
    bw::Rect r = SceneProtocol::targetRect(x, y, w, h);
    r.origin.x += shift;
    return onScreen(screen, r);
}

bool available(const bw::Node* n) {
    return live(n) && n->getOpacity() == kItemAvailable && n->getScaleX() != 0;
}

// The dinner table, step by step: the chairs to tap; the cloth onto the table; a design of the
// open panel, or a tap beside it; the candles and bowls onto their free places; the plates,
// spoons and glasses from their panels onto the free places, the juice into the glasses. An item
// rides 50 above the finger.
std::vector<Ask> dinnerAsks(bw::Node* screen) {
    auto* v = dynamic_cast<DinnerView*>(screen);
    if (!v) return {};
    std::vector<Ask> out;
    for (int k = 1; k <= 4; ++k)
        if (available(v->getChair(k))) out.push_back({v->getChair(k), {}, false});
    if (!out.empty()) return out;
    out.push_back({v->getClothThumb(), under(v, v->getTableCloth(), 50), false});
    bool panelOpen = false;
    for (int k = 1; k <= 10; ++k)
        if (live(v->getClothDesign(k)) && v->getClothDesign(k)->getScaleX() > 0) {
            out.push_back({v->getClothDesign(k), {}, false});
            panelOpen = true;
        }
    if (panelOpen) out.push_back({v->getTableCloth(), {}, false});
    for (int k = 1; k <= 2; ++k) {
        for (int j = 1; j <= 2; ++j) {
            if (available(v->getCandle(k)) && live(v->getCandlePlace(j)) &&
                v->getCandlePlace(j)->getScaleX() == 1.0f)
                out.push_back({v->getCandle(k), under(v, v->getCandlePlace(j), 50), false});
            if (available(v->getBowl(k)) && v->getBowlPlace(j))
                out.push_back({v->getBowl(k), under(v, v->getBowlPlace(j), 50), false});
        }
    }
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 4; ++j) {
            if (available(v->getPlatePlace(j)))
                out.push_back({v->getPlateThumb(k), under(v, v->getPlatePlace(j), 50), false});
            if (available(v->getSpoonPlace(j)))
                out.push_back({v->getSpoonThumb(k), under(v, v->getSpoonPlace(j), 50), false});
            if (available(v->getGlassPlace(j)))
                out.push_back({v->getGlassThumb(k), under(v, v->getGlassPlace(j), 50), false});
            if (live(v->getGlass(j)) && v->getGlass(j)->isVisible())
                out.push_back({v->getJuiceThumb(k), under(v, v->getGlass(j), 50), false});
        }
    return out;
}

// The sink, step by step: the plug into the drain, the soap over the sink, a tap, the dishes into
// the sink; then the dish in play: the sponge rubbed over its dirt, the dish under the water, then
// into the hand. Drops are decided by the finger point; the sponge rides 60 above it.
std::vector<Ask> sinkAsks(bw::Node* screen) {
    auto* v = dynamic_cast<Phase2_DishCleaning_1*>(screen);
    if (!v) return {};
    auto rect = [v](float x, float y, float w, float h) { return designRect(v, x, y, w, h); };
    if (available(v->getPlug())) return {{v->getPlug(), rect(580, 225, 110, 60), false}};
    if (available(v->getSoapBottle())) return {{v->getSoapBottle(), rect(580, 243, 110, 60), false}};
    std::vector<Ask> out;
    constexpr int kSoapPoured = 2, kWaterRuns = 2;
    if (live(v->getSoapBottle()) && v->getSoapBottle()->getTag() == kSoapPoured && live(v->getSinkWater()) &&
        v->getSinkWater()->getTag() != kWaterRuns)
        for (int i = 1; i <= 2; ++i)
            if (available(v->getTap(i))) out.push_back({v->getTap(i), {}, false});
    if (v->getDishesInSink() < 4) {
        for (int k = 1; k <= 4; ++k)
            if (available(v->getDish(k))) out.push_back({v->getDish(k), rect(420, 240, 400, 160), false});
        return out;
    }
    bw::Sprite* dish = live(v->getCurrentDish());
    if (!dish) return out;
    constexpr int kDirty = 1, kScrubbed = 3, kRinsed = 5;
    if (dish->getTag() == kDirty) {
        bw::Sprite* dirt = v->getDirt(v->getDishOrder(v->getCurrentStep()));
        if (dirt) out.push_back({v->getSponge(), under(v, dirt, 60), true});
    } else if (dish->getTag() == kScrubbed) {
        out.push_back({dish, rect(585, 246, 120, 70), true});
    } else if (dish->getTag() == kRinsed) {
        out.push_back(
            {dish, onScreen(v, bw::Rect(775 * POSX + I5_Width, 438 * POSY, 115 * POSX, 80 * POSY)), false});
    }
    return out;
}

// The rack: the item in play over the glass table and on over the rack (a plate is placed at the
// one, a glass at the other), then the paper onto the wall. Drops are decided by the finger point.
std::vector<Ask> rackAsks(bw::Node* screen) {
    auto* v = dynamic_cast<Phase2_DishCleaning_2*>(screen);
    if (!v) return {};
    auto rect = [v](float x, float y, float w, float h) { return designRect(v, x, y, w, h); };
    if (v->getCurrentItem() <= 8)
        return {{v->getItemInPlay(), rect(700, 340, 180, 250), false},
                {v->getItemInPlay(), rect(300, 330, 240, 110), false}};
    return {{v->getDrawingPaper(), rect(329, 611, 160, 90), false}};
}

/// A rectangle clipped to the screen (empty when it lies off it).
bw::Rect onTheScreen(const bw::Rect& r) {
    const float x0 = std::max(r.getMinX(), 0.0f), y0 = std::max(r.getMinY(), 0.0f);
    const float x1 = std::min(r.getMaxX(), 1024.0f), y1 = std::min(r.getMaxY(), 768.0f);
    if (x1 <= x0 || y1 <= y0) return {};
    return bw::Rect(x0, y0, x1 - x0, y1 - y0);
}

/// The middle half of a rectangle.
bw::Rect middleOf(const bw::Rect& r) {
    return bw::Rect(r.getMinX() + r.size.width / 4, r.getMinY() + r.size.height / 4, r.size.width / 2,
                    r.size.height / 2);
}

// Ironing's board: a cloth from the basket into the board's square (the finger's point lands it);
// then the iron rubbed over the cloth, the finger 80 right of the ironing zone, since the iron's
// sole trails that far to the left of the point held. The view takes touches in its own space,
// zoomed play layer or not, so both places are the view's rectangles.
std::vector<Ask> ironingBoardAsks(bw::Node* screen) {
    auto* v = dynamic_cast<Phase5_Ironview_1*>(screen);
    if (!v) return {};
    if (v->getClothOnBoard()) {
        bw::Rect zone = live(v->getIroningZone()) ? v->getIroningZone()->getBoundingBox() : bw::Rect();
        zone.origin.x += 80 * POSX;
        return {{v->getIron(), onTheScreen(middleOf(onScreen(v, zone))), true}};
    }
    std::vector<Ask> out;
    for (int i = 1; i <= 4; ++i)
        if (live(v->getBasketCloth(i)) && v->getBasketCloth(i)->isVisible())
            out.push_back({v->getBasketCloth(i), designRect(v, 716, 274, 80, 80), false});
    return out;
}

// Ironing's folding: the fold zone whose turn it is (an invisible area: a tap in it), then the
// folded shirt.
std::vector<Ask> foldingAsks(bw::Node* screen) {
    auto* v = dynamic_cast<Phase5_Ironview_2*>(screen);
    if (!v || !v->currentShirt()) return {};
    if (v->getFoldStep() == 4) return {{v->currentShirt(), {}, false}};
    bw::Sprite* zone = live(v->getFoldZone(v->getFoldStep() + 1));
    if (!zone) return {};
    return {{nullptr, onTheScreen(middleOf(onScreen(v, zone->getBoundingBox()))), false}};
}

// Ironing's cupboard: the pair in play onto either shelf (the finger's point decides), then the
// paper on the closed door.
std::vector<Ask> cupboardAsks(bw::Node* screen) {
    auto* v = dynamic_cast<Phase5_Ironview_3*>(screen);
    if (!v) return {};
    if (v->getGloveTurn() > 6) return {{v->getDoorPaper(), {}, false}};
    auto rect = [v](float x, float y, float w, float h) { return designRect(v, x, y, w, h); };
    return {{v->currentPair(), rect(187, 195, 400, 50), false},
            {v->currentPair(), rect(240, 370, 305, 110), false}};
}

/// A node's box on the screen moved by (dx, dy) of the screen's units: where the finger goes for
/// a tool whose working spot stands that far from it.
bw::Rect shifted(const bw::Node* screen, const bw::Node* place, float dx, float dy) {
    bw::Rect b = screenBoxOf(place);
    const bw::Vec2 o = screen->convertToWorldSpace({0, 0}), d = screen->convertToWorldSpace({dx, dy});
    return bw::Rect(b.getMinX() + (d.x - o.x), b.getMinY() + (d.y - o.y), std::max(1.0f, b.size.width),
                    std::max(1.0f, b.size.height));
}

// The fridge, step by step: the door handle; each spoiled food into its bin (by the finger's
// point); the spray bottle over the hidden spots (its spray lands 80 right of and 100 above the
// finger); the sponge over the foam (60 above); the fresh food in play onto its silhouette (90
// above); the open door shut; the paper onto the door.
std::vector<Ask> fridgeAsks(bw::Node* screen) {
    auto* f = dynamic_cast<Phase4_FridgeView*>(screen);
    if (!f || f->letters().abc_layer_open) return {};
    auto rect = [f](float x, float y, float w, float h) {
        return designRect(f, x, y, w, h, static_cast<float>(I5_Width));
    };
    const auto& door = f->door();
    const auto& sorting = f->sorting();
    const auto& cleaning = f->cleaning();
    const auto& restock = f->restocking();
    std::vector<Ask> out;
    if (live(door.door_closed) && door.door_closed->getScaleX() != 0 && live(restock.bag_back) &&
        restock.bag_back->getTag() != 5)
        out.push_back({nullptr, rect(914, 207, 70, 160), false});
    // A touch takes the last food that holds it: the finger goes down where no later food lies.
    for (int i = 1; i <= 10; ++i) {
        bw::Sprite* food = sorting.foods[static_cast<size_t>(i)];
        if (!available(food)) continue;
        const bw::Rect box = screenBoxOf(food);
        bw::Rect from;
        for (float fx : {0.5f, 0.2f, 0.8f})
            for (float fy : {0.5f, 0.2f, 0.8f}) {
                if (from.size.width > 0) break;
                const bw::Vec2 p(box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height);
                bool covered = false;
                for (int j = i + 1; j <= 10; ++j)
                    covered =
                        covered || (available(sorting.foods[static_cast<size_t>(j)]) &&
                                    screenBoxOf(sorting.foods[static_cast<size_t>(j)]).containsPoint(p));
                if (!covered) from = bw::Rect(p.x - 1, p.y - 1, 2, 2);
            }
        if (from.size.width <= 0) continue;
        out.push_back(
            {food, food->getTag() == 2 ? rect(270, 195, 110, 80) : rect(82, 195, 70, 70), false, from});
    }
    if (!out.empty() && out.front().item) return out;
    for (int i = 1; i <= 12; ++i) {
        bw::Sprite* stain = live(cleaning.spray_stains[static_cast<size_t>(i)]);
        if (!stain) continue;
        if (stain->getTag() == 1)
            out.push_back({cleaning.spray_bottle, shifted(f, stain, -80, -100), true});
        else if (stain->getOpacity() >= 20)
            out.push_back({cleaning.sponge, shifted(f, stain, 0, -60), true});
    }
    if (restock.fresh_index >= 0 && static_cast<size_t>(restock.fresh_index) < restock.fresh_order.size()) {
        bw::Sprite* food = live(restock.fresh_foods[static_cast<size_t>(
            restock.fresh_order[static_cast<size_t>(restock.fresh_index)])]);
        for (int j = 1; j <= 10; ++j) {
            bw::Sprite* hint = live(restock.fresh_silhouettes[static_cast<size_t>(j)]);
            if (food && hint && hint->getTag() == food->getTag())
                out.push_back({food, under(f, hint, 90), false});
        }
    }
    if (live(restock.bag_back) && restock.bag_back->getTag() == 5 && live(door.door_closed) &&
        door.door_closed->getScaleX() == 0)
        out.push_back({door.door_open, {}, false});
    out.push_back({f->paper().draw_paper, rect(686, 359, 140, 90), false});
    return out;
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
        {"PaintView_1", {guarded(boardItems), guarded(boardPlaces), {}}},
        {"PaintView_2", {guarded(boardItems), guarded(boardPlaces), {}}},
        {"CookingView", {guarded(cakeItems), guarded(cakePlaces), {}}},
        {"Phase4_FridgeView", {guarded(fridgeItems), guarded(fridgePlaces), guarded(fridgeAsks)}},
        {"Phase5_Ironview_1", {guarded(ironingItems), guarded(ironingPlaces), guarded(ironingBoardAsks)}},
        {"Phase5_Ironview_2", {guarded(ironingItems), {}, guarded(foldingAsks)}},
        {"Phase5_Ironview_3", {guarded(ironingItems), guarded(ironingPlaces), guarded(cupboardAsks)}},
        {"DinnerView", {{}, {}, guarded(dinnerAsks)}},
        // The sink: the tools, the taps and the dishes; the sink (drain, soap, water and rinse
        // areas lie on it) and the hand that takes the clean dish.
        {"Phase2_DishCleaning_1",
         {guarded(+[](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_1*>(screen);
              if (!v) return {};
              return {v->getPlug(),  v->getSoapBottle(), v->getTap(1),  v->getTap(2),  v->getDish(1),
                      v->getDish(2), v->getDish(3),      v->getDish(4), v->getSponge()};
          }),
          guarded(+[](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_1*>(screen);
              if (!v) return {};
              return {v->getBasin(), v->getSinkWater(), v->getReceivingHand()};
          }),
          guarded(sinkAsks)}},
        // The rack: the item in play and the paper; the rack and the glass table.
        {"Phase2_DishCleaning_2",
         {guarded(+[](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_2*>(screen);
              if (!v) return {};
              return {v->getItemInPlay(), v->getDrawingPaper()};
          }),
          guarded(+[](bw::Node* screen) -> std::vector<bw::Node*> {
              auto* v = dynamic_cast<Phase2_DishCleaning_2*>(screen);
              if (!v) return {};
              return {v->getRack(), v->getGlassTable()};
          }),
          guarded(rackAsks)}},
        {"DogCareView", {guarded(dogCareItems), guarded(dogCarePlaces), {}}},
        {"Phase6_ToiletView", {guarded(toiletItems), guarded(toiletPlaces), {}}},
        {"Phase8_Livingroom", {guarded(livingRoomItems), guarded(livingRoomPlaces), {}}},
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
