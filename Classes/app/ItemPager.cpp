/*
 * Shows one page of a list at a time by scaling its nodes to 1 or 0, and marks a choice by making
 * one node rock. Item numbers are 1-based and pages start at 0. turnTo combines hideAll, showPage
 * and setArrows, while arrowTakes reads back the opacity the arrow functions wrote, so that
 * opacity is the record of whether an arrow works. The class keeps no state: page, choice and
 * voice flags belong to the caller, and openTab also writes the globals MainTag and SubTag.
 */
#include "app/ItemPager.h"

#include "app/ChoreKit.h"
#include "app/EffectPlayer.h"
#include "app/Globals.h"
#include "app/Toolkit.h"
#include "paint/PaintPanel.h"

void ItemPager::rock(bw::Node* node) {
    PaintPanel::wiggle(node);
}

void ItemPager::rockAfterPause(bw::Node* node) {
    PaintPanel::pausedWiggle(node);
}

void ItemPager::calm(bw::Node* node) {
    PaintPanel::calm(node);
}

void ItemPager::calmAll(const std::vector<bw::Node*>& items) {
    for (bw::Node* n : items) calm(n);
}

void ItemPager::hideAll(const std::vector<bw::Node*>& items) {
    for (bw::Node* n : items)
        if (n) n->setScale(0);
}

void ItemPager::showPage(const std::vector<bw::Node*>& items, int first, int last) {
    for (int i = first; i <= last; ++i)
        if (i >= 1 && i <= static_cast<int>(items.size()) && items[static_cast<size_t>(i - 1)])
            items[static_cast<size_t>(i - 1)]->setScale(1);
}

void ItemPager::turnTo(const std::vector<bw::Node*>& items, int page, int perPage, bw::Node* up,
                       bw::Node* down) {
    const int count = static_cast<int>(items.size());
    // With 10 items in pages of 4, page 2 starts at 8 and passes, while page 3 starts at 12 and is
    // refused. An empty list is refused at page 0 as well.
    if (perPage < 1 || page < 0 || page * perPage >= count) return;
    hideAll(items);
    showPage(items, page * perPage + 1, (page + 1) * perPage);
    // Subtracting 1 keeps a full last page from adding an empty one: 8 items in pages of 4 give 7
    // / 4 = 1.
    setArrows(up, down, page, (count - 1) / perPage);
}

void ItemPager::setArrows(bw::Node* up, bw::Node* down, int page, int lastPage) {
    if (up) up->setOpacity(page <= 0 ? kArrowDimmed : kArrowActive);
    if (down) down->setOpacity(page >= lastPage ? kArrowDimmed : kArrowActive);
}

void ItemPager::resetArrows(bw::Node* up, bw::Node* down) {
    if (up) up->setOpacity(kArrowDimmed);
    if (down) down->setOpacity(kArrowActive);
}

bool ItemPager::arrowTakes(const bw::Node* arrow, const bw::Vec2& point) {
    return ChoreKit::holds(arrow, point) && arrow->getOpacity() == kArrowActive && ChoreKit::isIdle(arrow);
}

int ItemPager::hitItem(const std::vector<bw::Node*>& items, const bw::Vec2& point) {
    for (size_t i = 0; i < items.size(); ++i)
        if (ChoreKit::holds(items[i], point)) return static_cast<int>(i) + 1;
    return 0;
}

void ItemPager::choose(const std::vector<bw::Node*>& items, int index) {
    // Calming comes before the range check, so an index of 0 just clears the mark.
    calmAll(items);
    if (index < 1 || index > static_cast<int>(items.size())) return;
    bw::Node* item = items[static_cast<size_t>(index - 1)];
    if (!item) return;
    TapEffect(item);
    rockAfterPause(item);
}

void ItemPager::openTab(const std::vector<bw::Node*>& tabs, int k, int& page, bw::Node* up, bw::Node* down) {
    resetArrows(up, down);
    page = 0;
    MainTag = k;
    SubTag = 1;
    calmAll(tabs);
    if (k >= 1 && k <= static_cast<int>(tabs.size())) rockAfterPause(tabs[static_cast<size_t>(k - 1)]);
}

void ItemPager::voiceOnce(int& played, EffectPlayer& voice, const std::string& file) {
    if (played != 0) return;
    played = 1;
    voice.play(file);
}

bool ItemPager::toggle(int& chosen, int index) {
    if (chosen == index) {
        chosen = 0;
        return false;
    }
    chosen = index;
    return true;
}
