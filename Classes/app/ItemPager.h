#pragma once
// The paged item panels of the decorating chores: a column of items shown a page at a time
// (an item off the page has scale 0, so it is never hit), two arrows that are dimmed where there
// is no page to turn to and refuse a tap while they still pulse, and the rocking that marks the
// chosen item. A choice that can be taken back (a topping, a sticker) is put on by the first
// choice of an item and taken off by choosing the same item again.
//
//     ItemPager::openTab(tabs, k, page, up, down);      // tab k open on its first page
//     ItemPager::voiceOnce(tabVoicePlayed[k], tabVoice, "Pick one.mp3");
//     ItemPager::showPage(items, 6, 9);                 // items 6..9 at scale 1
//     ItemPager::turnTo(items, page, 4, up, down);       // pages of 4: only page `page` shows
//     ItemPager::setArrows(up, down, page, lastPage);
//     if (ItemPager::arrowTakes(down, point)) { ... page + 1 ... }
//     ItemPager::choose(items, i);                       // calms all, pulses and rocks item i
//     if (ItemPager::toggle(chosenTopping, i)) { put it on } else { take it off }
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

class EffectPlayer;

class ItemPager {
  public:
    ItemPager() = delete;

    static constexpr uint8_t kArrowActive = 255;
    static constexpr uint8_t kArrowDimmed = 150;

    /// Rocks forever: rotate to 5 degrees in 0.5 s, then to -5 degrees in 0.5 s.
    static void rock(bw::Node* node);
    /// The same with a 0.5 s pause before each pair.
    static void rockAfterPause(bw::Node* node);
    /// Stops the node's actions and stands it upright.
    static void calm(bw::Node* node);
    /// calm() on every item (null entries are passed over).
    static void calmAll(const std::vector<bw::Node*>& items);

    /// Every item to scale 0.
    static void hideAll(const std::vector<bw::Node*>& items);
    /// Items `first` to `last` (1-based, in range) to scale 1.
    static void showPage(const std::vector<bw::Node*>& items, int first, int last);
    /// Page `page` (from 0) of `items` in pages of `perPage`: its items at scale 1, every other
    /// item at 0, and the arrows set for the last page (setArrows). A page outside the list
    /// changes nothing.
    static void turnTo(const std::vector<bw::Node*>& items, int page, int perPage, bw::Node* up,
                       bw::Node* down);
    /// The up arrow dimmed on page 0, the down arrow on `lastPage`, active otherwise.
    static void setArrows(bw::Node* up, bw::Node* down, int page, int lastPage);
    /// The arrows of a list shown from its first page: up dimmed, down active.
    static void resetArrows(bw::Node* up, bw::Node* down);
    /// Whether a tap at `point` (the arrow's parent's space) turns the page: the arrow holds it, is
    /// active and is not still pulsing from the last tap.
    static bool arrowTakes(const bw::Node* arrow, const bw::Vec2& point);
    /// 1-based index of the first item whose box holds `point`, 0 for none; off-page items never.
    static int hitItem(const std::vector<bw::Node*>& items, const bw::Vec2& point);

    /// Marks item `index` (1-based) as the choice: every item calmed, the chosen one pulsed
    /// (TapEffect) and rocking after a pause.
    static void choose(const std::vector<bw::Node*>& items, int index);
    /// Opens tab `k` (1-based) of a panel of tabs, one section of items each: the tab's section
    /// becomes the open one on its first item (MainTag = k, SubTag = 1), `page` = 0 with the
    /// arrows of a first page (resetArrows), every tab calmed and tab k rocking after a pause. The
    /// chore hides the items first, and pulses the tab and shows the section's first page itself.
    static void openTab(const std::vector<bw::Node*>& tabs, int k, int& page, bw::Node* up, bw::Node* down);
    /// A tab's voice once a visit: when `played` is 0 it becomes 1 and `voice` plays `file`.
    static void voiceOnce(int& played, EffectPlayer& voice, const std::string& file);

    /// Choose-again-to-remove: `chosen` becomes `index` and true is returned, unless it already was
    /// `index`, in which case it becomes 0 and false is returned.
    static bool toggle(int& chosen, int index);
};
