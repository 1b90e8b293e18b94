/*
 * Runs the side panel of a paint screen: section icons, pages of items, and the brush, bucket and
 * stickers those items control. table() picks the layout of one screen and build() creates the
 * nodes from it, so build() has to come before sections, items or stickers are used. chooseSection
 * and tapItem record the choice in MainTag and SubTag and set Selected_Section and isMultiColorOn,
 * which later decide whether a touch fills and with which colour. Panel icons and items are hidden
 * by scale 0 rather than by visibility, and the hit tests on them skip that scale. Stickers are
 * children of the screen, found again by tags that count up from 0; a hold runs from grabSticker
 * through moveHeldSticker to releaseSticker.
 */
#include "paint/PaintPanel.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/random.h"
#include "engine/touch.h"
#include "engine/trace.h"
#include "paint/SpriteFloodFill.h"

namespace {

// Section numbers start at 1 and do several jobs: they are the values of MainTag, they index
// itemCounts after subtracting 1, and they are printed into picture names such as
// paint_view_2_Brush.png. Changing one changes which files are loaded.
constexpr int kBrush = 1;
constexpr int kBucket = 2;
constexpr int kStickers = 3;

/// Page slots of one kind of section: the first page's and the later pages' (panel coordinates,
/// before the screen's x shift).
struct SlotLayout {
    // The two lists may differ in length, because the first page can have a different number of
    // places from the later ones. Their sizes alone set how many items a page holds, so adding a
    // point here also changes the paging.
    std::vector<bw::Vec2> first;
    std::vector<bw::Vec2> later;
};

// Every section above 3 shares the last layout. The tables are built once and returned by
// reference, so callers may keep the reference.
const SlotLayout& slotsFor(int s) {
    static const SlotLayout brush{{{217, 655}, {221, 540}, {221, 400}, {221, 260}, {221, 130}},
                                  {{221, 590}, {221, 450}, {221, 310}, {221, 180}}};
    static const SlotLayout bucket{{{217, 655}, {225, 560}, {225, 450}, {225, 340}, {225, 230}, {225, 120}},
                                   {{225, 610}, {225, 500}, {225, 390}, {225, 280}, {225, 170}}};
    static const SlotLayout stickers{{{218, 595}, {218, 480}, {218, 360}, {218, 240}, {218, 120}},
                                     {{218, 595}, {218, 480}, {218, 360}, {218, 240}, {218, 120}}};
    static const SlotLayout extra{{{218, 620}, {218, 490}, {218, 370}, {218, 240}, {218, 110}},
                                  {{218, 620}, {218, 490}, {218, 370}, {218, 240}, {218, 110}}};
    switch (s) {
        case kBrush:
            return brush;
        case kBucket:
            return bucket;
        case kStickers:
            return stickers;
        default:
            return extra;
    }
}

// Item 1 of the brush and bucket sections is the multicolour choice and has no entry, so item k
// takes entry k - 2: item 2 is the first colour and item 21 the last.
const bw::Color3B kPalette[20] = {{253, 205, 80}, {136, 98, 0},   {253, 80, 80},  {253, 80, 222},
                                  {253, 80, 166}, {255, 0, 0},    {198, 42, 204}, {104, 253, 80},
                                  {169, 0, 0},    {229, 0, 86},   {0, 98, 119},   {255, 60, 0},
                                  {127, 3, 120},  {157, 60, 253}, {124, 9, 205},  {80, 231, 253},
                                  {80, 253, 178}, {19, 153, 9},   {192, 255, 0},  {255, 228, 0}};

const std::vector<bw::Vec2> kFiveIconPoints = {{72, 627}, {72, 496}, {78, 365}, {78, 234}, {72, 103}};

// Scale 0 on either axis means hidden. Hit tests ask this first, because hidden items of other
// pages and sections sit on the same places as the shown ones.
bool scaled(const bw::Node* node) {
    return node->getScaleX() != 0 && node->getScaleY() != 0;
}

/// TapEffect's pulse under the item-pulse tag: TapEffect tags only its inner sequence, which
/// stopActionByTag does not reach.
void pulseItem(bw::Node* item) {
    tagItemPulse(TapPulse(item));
}

}  // namespace

// ---- the per-screen table -----------------------------------------------------------------------

PaintPanelTable PaintPanel::table(PaintScreen screen) {
    return table(screen, Runningview);
}

// The running view is passed in, so a table can be made without reading the global; it changes
// only the drag limits and voices of PaintView_1.
PaintPanelTable PaintPanel::table(PaintScreen screen, int runningview) {
    PaintPanelTable t;
    t.screen = screen;
    t.panelFile = "paint_view_Main_panel.png";
    // build() multiplies this point by POSX and POSY because the panel hangs on the screen. The
    // icon, arrow and item points are positions inside the panel and are used as they stand.
    t.panelPoint = bw::Vec2(145, 382);
    t.upArrowPoint = bw::Vec2(219, 709);
    t.downArrowPoint = bw::Vec2(219, 10);
    t.clickSound = "Other button.mp3";
    switch (screen) {
        case PaintScreen::MainPaintView:
            t.iconFiles = {"paint_view_MainIcon_1.png", "paint_view_MainIcon_2.png",
                           "paint_view_MainIcon_3.png", "paint_view_MainIcon_4_1.png",
                           "paint_view_MainIcon_5.png"};
            t.iconPoints = kFiveIconPoints;
            t.cameraIcon = 4;
            t.clearIcon = 5;
            // One count per section, in section order: here 21 brushes, 21 buckets and 10
            // stickers. The camera and clear icons come after the section icons and have no count.
            t.itemCounts = {21, 21, 10};
            t.deletePoint = bw::Vec2(358, 80);
            t.deleteZ = 7;
            t.deleteScale = 0.7f;
            t.brushSizes = {{0.5f, 1.0f, 1.5f}};
            t.itemLock = 0.2f;
            t.stickerScale = 0.7f;
            t.dragNeedsFinger = true;
            // Limits for the position of a dragged sticker. std::clamp needs left <= right and
            // bottom <= top, so keep each pair in order when changing them.
            t.clampLeft = 290, t.clampRight = 975, t.clampBottom = 50, t.clampTop = 717;
            t.bucket = BucketFill::MoveAndEnd;
            t.touchEndLogWithFactors = true;
            t.sectionVoices = {"Use your imagination to paint.mp3", "Be Creative and use the colors.mp3",
                               "Choose Your Favorite Shape.mp3"};
            break;
        case PaintScreen::PaintView_1:
            for (int i = 1; i <= 5; ++i)
                t.iconFiles.push_back(getFormatedString("paint_view_MainIcon_%d.png", i));
            t.iconPoints = kFiveIconPoints;
            t.clearIcon = 5;
            t.itemCounts = {21, 21, 10, 10};
            // The first pattern belongs to section 4, the next to section 5 and so on; %d receives
            // the item number.
            t.extraItemFiles = {"paint_view_4_%d.png"};
            t.deletePoint = bw::Vec2(358, 60);
            t.deleteZ = 700;
            t.deleteScale = isIphone5 ? 1.0f : 0.7f;
            t.brushSizes = {{0.5f, 1.0f, 1.5f}};
            t.itemLock = 0.6f;
            t.stickerSectionMultiTouch = true;
            t.stickerScale = 0.6f;
            t.dragNeedsFinger = false;
            // The drag area depends on the running view; any value other than 1 and 8 gets the
            // last set.
            if (runningview == 1)
                t.clampLeft = 457, t.clampRight = 780, t.clampBottom = 357, t.clampTop = 460;
            else if (runningview == 8)
                t.clampLeft = 432, t.clampRight = 830, t.clampBottom = 256, t.clampTop = 524;
            else
                t.clampLeft = 472, t.clampRight = 824, t.clampBottom = 283, t.clampTop = 497;
            t.bucket = BucketFill::EndOnly;
            t.clickSound = "Tap Button.mp3";
            t.touchEndLogWithFactors = false;
            if (runningview == 1)
                t.sectionVoices = {"Use your favorite color.mp3", "Be Creative and use the colors.mp3",
                                   "Use a sticker.mp3", "Select your favorite Design.mp3"};
            else
                t.sectionVoices = {"Use your imagination to paint.mp3", "Be Creative and use the colors.mp3",
                                   "Choose Your Favorite Shape.mp3", "Select your favorite Design.mp3"};
            break;
        case PaintScreen::PaintView_2:
            t.panelFile = "paint_view2_Panel.png";
            for (int i = 1; i <= 7; ++i)
                t.iconFiles.push_back(getFormatedString("paint_view2_MainIcon_%d.png", i));
            // Icons 6 and 7 share the places of icons 1 and 2, which is why they start hidden. If
            // both icons at a place were shown, iconAt would report the lower number.
            t.iconPoints = {{70, 627}, {70, 496}, {70, 365}, {70, 234}, {70, 103}, {70, 627}, {70, 496}};
            t.iconsHiddenAtStart = {6, 7};
            t.iconCircleFile = "MainIconBackCircle.png";
            t.iconCircleShiftedIcon = 7;
            t.clearIcon = 7;
            t.itemCounts = {21, 21, 10, 8, 8, 8};
            t.extraItemFiles = {"paint_view2_4_Thumb_%d.png", "paint_view2_5_Thumb_%d.png",
                                "paint_view2_6_Thumb_%d.png"};
            // Added to the x of every item slot, so a brush slot at 221 ends up at 206 on this
            // screen.
            t.itemShiftX = -15;
            t.upArrowPoint = bw::Vec2(209, 709);
            t.downArrowPoint = bw::Vec2(209, 10);
            t.deletePoint = bw::Vec2(358, 60);
            t.deleteZ = 700;
            t.deleteScale = 0.7f;
            t.brushSizes = {{1.0f, 1.5f, 2.0f}};
            t.sectionLock = 0.6f;
            t.clearLock = 0.5f;
            t.itemLock = 0.5f;
            t.stickerScale = 0.6f;
            t.dragNeedsFinger = false;
            t.clampLeft = 472, t.clampRight = 824, t.clampBottom = 283, t.clampTop = 497;
            t.bucket = BucketFill::EndOnly;
            t.touchEndLogWithFactors = true;
            t.sectionVoices = {"Use your imagination to paint.mp3", "Be Creative and use the colors.mp3",
                               "Choose Your Favorite Shape.mp3",    "Select a nice title.mp3",
                               "Select your favorite Design.mp3",   "Select a frame.mp3"};
            break;
    }
    return t;
}

// ---- building -----------------------------------------------------------------------------------

void PaintPanel::build(bw::Node* screen, SpriteFloodFill* canvas, const PaintPanelTable& table, Hooks hooks) {
    // The screen and canvas are kept as plain pointers and not owned, so both must outlive any use
    // of the panel.
    screen_ = screen;
    canvas_ = canvas;
    table_ = table;
    hooks_ = std::move(hooks);
    // Taking the smaller size can only shorten the list. Together with the clamp on the next line
    // it keeps every section and item number within the limits that items_ and palette_ are
    // indexed by, whatever the table says.
    table_.itemCounts.resize(std::min<size_t>(table_.itemCounts.size(), kMaxSections - 1));
    for (int& n : table_.itemCounts) n = std::clamp(n, 0, kMaxItems);
    panelPage_ = 0;
    // State 2 is the middle entry of brushSizes. The first choice of the brush section steps on
    // from here, so it selects the third size.
    brushSizeState_ = 2;
    stickerNextTag_ = 0;
    stickersOnBoard_ = 0;
    heldSticker_ = nullptr;
    lastPinchAngle_ = 0;
    // The pinch limits follow the screen scale: with SCALE_XY at 1 a sticker can be pinched
    // between 0.5 and 1.2.
    stickerScaleMin_ = 0.5f * SCALE_XY;
    stickerScaleMax_ = 1.2f * SCALE_XY;
    MainTag = 1;
    SubTag = 1;

    // The palette has to be filled before the items are made, because their shades are coloured
    // from it below.
    SetBrushColor();
    panel_ = createSprite(screen_, table_.panelFile,
                          bw::Vec2(POSX * table_.panelPoint.x, POSY * table_.panelPoint.y), 10);
    icons_.clear();
    for (size_t i = 0; i < table_.iconFiles.size(); ++i) {
        const bw::Vec2 at = i < table_.iconPoints.size() ? table_.iconPoints[i] : bw::Vec2();
        bw::Sprite* icon = createSprite(panel_, table_.iconFiles[i], at, 1);
        const int n = static_cast<int>(i) + 1;
        if (!table_.iconCircleFile.empty()) {
            const bw::Size size = icon->getContentSize();
            const float shift = n == table_.iconCircleShiftedIcon ? 5.0f : 0.0f;
            // The circle is a child of the icon with a negative z order, so it is drawn behind the
            // icon and shrinks away with it when the icon is scaled to 0.
            createSprite(icon, table_.iconCircleFile, bw::Vec2(size.width / 2 + shift, size.height / 2), -1);
        }
        if (std::find(table_.iconsHiddenAtStart.begin(), table_.iconsHiddenAtStart.end(), n) !=
            table_.iconsHiddenAtStart.end())
            icon->setScale(0);
        icons_.push_back(icon);
    }
    if (!icons_.empty()) wiggle(icons_[0]);

    for (int s = 1; s <= sectionCount(); ++s) {
        for (int k = 1; k <= itemCount(s); ++k) {
            bw::Sprite* item = nullptr;
            if (s == kBrush || s == kBucket) {
                if (k == 1) {
                    item = bw::Sprite::create(bw::formatString("paint_view_%d_%d.png", s, 1));
                } else {
                    // Items from 2 on share one picture; only the grey shade laid over it is
                    // tinted, with the colour that choosing the item will select.
                    item = bw::Sprite::create(bw::formatString("paint_view_%d_Brush.png", s));
                    const bw::Size size = item->getContentSize();
                    const bw::Vec2 at = s == kBrush ? bw::Vec2(size.width / 2, size.height / 2 + 2)
                                                    : bw::Vec2(size.width / 2 - 4, size.height / 2 + 8);
                    bw::Sprite* shade =
                        createSprite(item, bw::formatString("paint_view_%d_Grey.png", s), at, 1);
                    shade->setColor(palette_[k]);
                }
            } else if (s == kStickers) {
                item = bw::Sprite::create(bw::formatString("paint_view_%d_%d.png", s, k));
            } else {
                // Section 4 gives 0, the first extra pattern.
                const size_t extra = static_cast<size_t>(s - kStickers - 1);
                const std::string pattern =
                    extra < table_.extraItemFiles.size() ? table_.extraItemFiles[extra] : std::string();
                item = bw::Sprite::create(getFormatedString(pattern, k));
            }
            item->setPosition(0, 0);
            // Every item starts hidden, whatever its section; the first brush page is brought up
            // after the loop.
            item->setScale(0);
            panel_->addChild(item, 1);
            // Only entries from 1 up to the section's count are filled, so loops over items_ must
            // stop at itemCount(s).
            items_[s][k] = item;
        }
    }
    // The five places of the first brush page, matching MainTag 1 and page 0 set above.
    for (int k = 1; k <= std::min(5, itemCount(kBrush)); ++k) items_[kBrush][k]->setScale(1);
    if (itemCount(kBrush) >= 1) wiggle(items_[kBrush][1]);
    // Runs only now because it moves the items through items_, which the loops above fill.
    SetSubPosition();

    upArrow_ = createSprite(panel_, "paint_view_up.png", table_.upArrowPoint, 1);
    // Opacity is also the arrow's on/off state: tapArrow accepts an arrow only at kArrowActive. On
    // page 0 there is nothing above, so this one starts dimmed.
    upArrow_->setOpacity(kArrowDimmed);
    downArrow_ = createSprite(panel_, "paint_view_down.png", table_.downArrowPoint, 1);
    downArrow_->setOpacity(kArrowActive);
    // The delete button hangs on the screen, not on the panel, so touches are compared with it
    // without converting them to panel coordinates.
    deleteButton_ =
        createSprite(screen_, "common_paint_delete.png",
                     bw::Vec2(POSX * table_.deletePoint.x, POSY * table_.deletePoint.y), table_.deleteZ);
    deleteButton_->setScale(table_.deleteScale);
    deleteButton_->setVisible(false);
}

void PaintPanel::SetBrushColor() {
    // Entry k - 2 must exist for every k up to kMaxItems, so raising kMaxItems above 21 needs more
    // colours in kPalette.
    for (int k = 2; k <= kMaxItems; ++k) palette_[k] = kPalette[k - 2];
}

// Gives the first and last item number of a page, both inclusive. With 21 brushes, five places on
// page 0 and four on later pages, page 0 is 1 to 5, page 1 is 6 to 9 and page 4 is 5 + 3 * 4 + 1 =
// 18 to 21. Past the last page, or in an empty section, the first number exceeds the last, so
// loops over the range do nothing.
std::pair<int, int> PaintPanel::pageItems(int s, int page) const {
    const SlotLayout& slots = slotsFor(s);
    const int first = static_cast<int>(slots.first.size());
    const int later = static_cast<int>(slots.later.size());
    const int n = itemCount(s);
    if (page <= 0) return {1, std::min(first, n)};
    const int from = first + (page - 1) * later + 1;
    return {from, std::min(from + later - 1, n)};
}

// Rounds the items left after the first page up to whole pages: 21 brushes give 1 + (16 + 3) / 4 =
// 5 pages, 21 buckets 1 + (15 + 4) / 5 = 4 and 10 stickers 1 + (5 + 4) / 5 = 2. An empty section
// still counts as one page.
int PaintPanel::pageCount(int s) const {
    const SlotLayout& slots = slotsFor(s);
    const int first = static_cast<int>(slots.first.size());
    const int later = static_cast<int>(slots.later.size());
    const int n = itemCount(s);
    if (n <= first) return 1;
    return 1 + (n - first + later - 1) / later;
}

// Places each item once for good; paging later changes only scales. Items of different pages
// therefore lie on top of one another, and no more than one page may be shown at a time.
void PaintPanel::SetSubPosition() {
    for (int s = 1; s <= sectionCount(); ++s) {
        const SlotLayout& slots = slotsFor(s);
        for (int page = 0; page < pageCount(s); ++page) {
            const auto [from, to] = pageItems(s, page);
            const std::vector<bw::Vec2>& row = page == 0 ? slots.first : slots.later;
            for (int k = from; k <= to; ++k) {
                // k - from stays inside the row because pageItems never returns more items than
                // the page has places.
                const bw::Vec2 slot = row[static_cast<size_t>(k - from)];
                items_[s][k]->setPosition(slot.x + table_.itemShiftX, slot.y);
            }
        }
    }
}

void PaintPanel::resetpanel() {
    // The item lock can end before a chosen item's pulse does; a pulse left running would scale
    // the hidden item back into sight. Its wiggle and tint may go on: they do not show it.
    for (int s = 1; s <= sectionCount(); ++s)
        for (int k = 1; k <= itemCount(s); ++k) hidePanelItem(items_[s][k]);
}

// Only shows the current page and never hides another, so callers run resetpanel() first and set
// MainTag and panelPage_ before calling. In a section with a single page both arrows end up
// dimmed.
void PaintPanel::ChangePanel() {
    const int s = MainTag;
    if (s < 1 || s > sectionCount()) return;
    const auto [from, to] = pageItems(s, panelPage_);
    for (int k = from; k <= to; ++k) items_[s][k]->setScale(1);
    upArrow_->setOpacity(panelPage_ == 0 ? kArrowDimmed : kArrowActive);
    downArrow_->setOpacity(panelPage_ >= pageCount(s) - 1 ? kArrowDimmed : kArrowActive);
}

// ---- touch began --------------------------------------------------------------------------------

bw::Vec2 PaintPanel::toPanel(const bw::Vec2& p) const {
    // Goes through world coordinates because p is in the screen's space while the boxes of icons,
    // arrows and items are in the panel's.
    return panel_->convertToNodeSpace(screen_->convertToWorldSpace(p));
}

// Returns the icon number counted from 1, or 0 when no shown icon is hit or the panel is not built
// yet.
int PaintPanel::iconAt(const bw::Vec2& p) const {
    if (!panel_) return 0;
    const bw::Vec2 q = toPanel(p);
    for (size_t i = 0; i < icons_.size(); ++i)
        if (scaled(icons_[i]) && icons_[i]->getBoundingBox().containsPoint(q)) return static_cast<int>(i) + 1;
    return 0;
}

// Does nothing for icons that are not sections, such as camera and clear, whose numbers lie above
// the section count.
void PaintPanel::chooseSection(int s) {
    if (s < 1 || s > sectionCount()) return;
    lock(table_.sectionLock);
    click();
    resetpanel();
    upArrow_->setOpacity(kArrowDimmed);
    downArrow_->setOpacity(kArrowActive);
    panelPage_ = 0;
    MainTag = s;
    SubTag = 1;
    // Delete mode ends with every change of section; the button returns below only for the sticker
    // section, and only while stickers are on the board.
    hideCloseButtons();
    deleteButton_->setVisible(false);
    // Stops the previous icon's wiggle. It must come before the new icon's actions start, since it
    // stops all actions on every icon.
    calmIcons();
    if (bw::Sprite* icon = getSectionIcon(s)) {
        pausedWiggle(icon);
        TapEffect(icon);
    }
    ChangePanel();
    if (s == kBrush || s == kBucket) {
        // Selected_Section has its own numbering, different from the section numbers: 2 paints
        // with the brush, 1 fills with the bucket and 0 does neither.
        Selected_Section = s == kBrush ? 2 : 1;
        // Goes with SubTag 1 above: a newly chosen section starts on its multicolour item.
        isMultiColorOn = true;
        canvas_->setEnabledDrawing(s == kBrush);
        calmSection(s);
        if (itemCount(s) >= 1) pausedWiggle(items_[s][1]);
        // Runs on every choice of the brush section, so tapping the brush icon again is how the
        // size is changed.
        if (s == kBrush) stepBrushSize();
    } else if (s == kStickers) {
        Selected_Section = 0;
        if (table_.stickerSectionMultiTouch) demoClass::setMultiTouchOn(true);
        if (stickersOnBoard_ > 0) deleteButton_->setVisible(true);
    } else {
        Selected_Section = 0;
        if (hooks_.sectionChosen) hooks_.sectionChosen(s);
    }
    // The flag is set before playing and not cleared here or in build(), so each section's voice
    // is heard once in the life of this object.
    if (!sectionVoicePlayed_[s]) {
        sectionVoicePlayed_[s] = true;
        const size_t v = static_cast<size_t>(s - 1);
        playVoice(v < table_.sectionVoices.size() ? table_.sectionVoices[v] : std::string());
    }
}

// Cycles 2, 3, 1, 2. With sizes 0.5, 1.0 and 1.5 the brush goes from 1.0 to 1.5, then 0.5, then
// 1.0 again. The picture numbers do not match the states: state 1 shows picture 1_2 and state 3
// shows 1_3.
void PaintPanel::stepBrushSize() {
    bw::Sprite* icon = getSectionIcon(kBrush);
    std::string picture;
    if (brushSizeState_ == 2) {
        brushSizeState_ = 3;
        picture = getFormatedString("paint_view_MainIcon_1_%d.png", 3);
    } else if (brushSizeState_ == 3) {
        brushSizeState_ = 1;
        picture = getFormatedString("paint_view_MainIcon_1_%d.png", 2);
    } else {
        brushSizeState_ = 2;
        picture = getFormatedString("paint_view_MainIcon_%d.png", 1);
    }
    if (icon) icon->setTexture(picture);
    canvas_->setBrushSize(table_.brushSizes[static_cast<size_t>(brushSizeState_ - 1)]);
}

bool PaintPanel::tapArrow(const bw::Vec2& p) {
    if (!panel_) return false;
    const bw::Vec2 q = toPanel(p);
    for (bw::Sprite* arrow : {downArrow_, upArrow_}) {
        if (!arrow->getBoundingBox().containsPoint(q)) continue;
        // A dimmed arrow is refused, which is what keeps panelPage_ within the pages. An arrow
        // still running its tap effect is refused too, so a quick second tap does not turn another
        // page.
        if (arrow->getOpacity() != kArrowActive || arrow->getNumberOfRunningActions() > 0) continue;
        TapEffect(arrow);
        SceneProtocol::playEffect("Other button.mp3");
        // The old page is hidden before the number changes and the new one is shown after it,
        // because ChangePanel reads panelPage_.
        resetpanel();
        panelPage_ += arrow == downArrow_ ? 1 : -1;
        ChangePanel();
        return true;
    }
    return false;
}

// Does not stop at the first hit: where boxes overlap, every shown item under the point is chosen
// in turn and the last one stays in SubTag. The original p is passed on because a sticker's flight
// starts there in screen coordinates.
bool PaintPanel::tapItem(const bw::Vec2& p) {
    const int s = MainTag;
    if (!panel_ || s < 1 || s > sectionCount()) return false;
    const bw::Vec2 q = toPanel(p);
    bool chosen = false;
    for (int k = 1; k <= itemCount(s); ++k) {
        bw::Sprite* item = items_[s][k];
        if (!scaled(item) || !item->getBoundingBox().containsPoint(q)) continue;
        chooseItem(s, k, p);
        chosen = true;
    }
    return chosen;
}

void PaintPanel::chooseItem(int s, int k, const bw::Vec2& p) {
    bw::Sprite* item = items_[s][k];
    click();
    SubTag = k;
    lock(table_.itemLock);
    // Stops the previously chosen item's wiggle, and must precede the new actions because it would
    // stop them as well.
    calmSection(s);
    if (s != kStickers) pausedWiggle(item);
    pulseItem(item);
    tintFlash(item);
    if (s == kBrush || s == kBucket) {
        demoClass::setMultiTouchOn(false);
        canvas_->setEnabledDrawing(s == kBrush);
        Selected_Section = s == kBrush ? 2 : 1;
        // Item 1 has no colour of its own: it only switches multicolour on, while any other item
        // switches it off and hands its palette colour to the canvas.
        if (k == 1) {
            isMultiColorOn = true;
        } else {
            isMultiColorOn = false;
            canvas_->change_color(paletteColour(k));
        }
    } else if (s == kStickers) {
        placeSticker(k, p);
    } else if (hooks_.itemChosen) {
        hooks_.itemChosen(s, k);
    }
}

void PaintPanel::placeSticker(int k, const bw::Vec2& p) {
    if (hooks_.cheer) hooks_.cheer();
    demoClass::setMultiTouchOn(true);
    Selected_Section = 0;
    const std::string file = bw::formatString("paint_view_%d_Use_%d.png", kStickers, k);
    const bw::Vec2 centre(kStickerX, kStickerY);
    // The tag is the sticker's identity and the base for its glow and close button tags. Deleting
    // a sticker does not free its tag: after placing 0, 1 and 2 and deleting 1, the next sticker
    // gets 3. Only build() and clear() start again from 0.
    const int tag = stickerNextTag_;
    bw::Sprite* sticker = bw::Sprite::create(file);
    sticker->setPosition(centre);
    sticker->setScale(0);
    screen_->addChild(sticker, 6, tag);
    sticker->runAction(SoundAction::create("Sparkle For Sticker.mp3", 1.38f, 0));
    // Hidden for 0.2 seconds, the time the flying copy needs, then set to full size at once by a
    // scale of zero duration. The two times must stay equal or a gap or a double picture shows.
    sticker->runAction(
        bw::Sequence::create(bw::DelayTime::create(0.2f), bw::ScaleTo::create(0, table_.stickerScale)));
    ++stickerNextTag_;

    const bw::Size size = sticker->getContentSize();
    bw::Sprite* glow = bw::Sprite::create(bw::formatString("paint_view_%d_Use_Glow_%d.png", kStickers, k));
    glow->setPosition(size.width / 2, size.height / 2);
    glow->setOpacity(0);
    sticker->addChild(glow, 6, tag + kGlowTagOffset);
    bw::Sprite* close = bw::Sprite::create("close.png");
    close->setPosition(size.width, size.height);
    // Present from the start but hidden; tapDeleteButton scales it up, and tapSticker ignores it
    // while its scale is 0.
    close->setScale(0);
    sticker->addChild(close, 6, tag + kCloseTagOffset);

    // A copy flies from the item to the centre and vanishes as the sticker itself shows.
    bw::Sprite* flying = bw::Sprite::create(file);
    flying->setPosition(p);
    flying->setScale(0);
    // The copy is not counted in stickersOnBoard_. It flies above the stickers, which lie at 6 or
    // 7, and removes itself at the end.
    screen_->addChild(flying, 16);
    flying->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::ScaleTo::create(0.2f, table_.stickerScale), bw::MoveTo::create(0.2f, centre)),
        bw::ScaleTo::create(0, 0), bw::RemoveSelf::create()));

    ++stickersOnBoard_;
    deleteButton_->setVisible(true);
}

bool PaintPanel::tapDeleteButton(const bw::Vec2& p) {
    if (!deleteButton_ || !deleteButton_->isVisible() || !deleteButton_->getBoundingBox().containsPoint(p))
        return false;
    TapButtonSound();
    // Deletes nothing yet: it brings up the close button of every sticker, and a later tap on one
    // of those removes its sticker.
    forEachSticker([](bw::Sprite* sticker) {
        if (bw::Node* close = closeButtonOf(sticker)) close->setScale(1);
    });
    return true;
}

// Searches from the newest tag down, so among overlapping stickers the later one wins. The first
// tag tried is the next free one, which finds no sticker and is skipped.
bool PaintPanel::tapSticker(const bw::Vec2& p) {
    if (!screen_) return false;
    const bw::Vec2 world = screen_->convertToWorldSpace(p);
    for (int tag = stickerNextTag_; tag >= 0; --tag) {
        bw::Sprite* sticker = getSticker(tag);
        if (!sticker) continue;
        bw::Node* close = closeButtonOf(sticker);
        // Tested before the sticker's own box, because the button sits on the corner and a tap on
        // it may also hit the sticker. Its box is in the sticker's coordinates, so the point is
        // converted through world space, which allows for the sticker's rotation and scale.
        if (close && scaled(close) &&
            close->getBoundingBox().containsPoint(sticker->convertToNodeSpace(world))) {
            TapButtonSound();
            deleteSticker(sticker);
            return true;
        }
        if (sticker->getBoundingBox().containsPoint(p)) {
            grabSticker(sticker);
            return true;
        }
    }
    return false;
}

void PaintPanel::deleteSticker(bw::Sprite* sticker) {
    // Another finger may be holding it: the hold ends with the sticker.
    if (heldSticker_ == sticker) heldSticker_ = nullptr;
    screen_->removeChild(sticker, true);
    --stickersOnBoard_;
    // Once the last sticker is gone there is nothing left to delete, so the button goes too; the
    // count is kept from falling below 0.
    if (stickersOnBoard_ <= 0) {
        stickersOnBoard_ = 0;
        deleteButton_->setVisible(false);
    }
}

void PaintPanel::grabSticker(bw::Sprite* sticker) {
    demoClass::setMultiTouchOn(true);
    forEachSticker([](bw::Sprite* each) {
        if (bw::Node* close = closeButtonOf(each)) {
            TapButtonSound();
            close->setScale(0);
        }
    });
    if (bw::Node* glow = glowOf(sticker)) {
        // Ends any glow still repeating, so that grabbing the same sticker again does not run two
        // at once.
        glow->stopAllActions();
        glow->runAction(bw::RepeatForever::create(bw::Sequence::create(
            bw::FadeIn::create(0.2f), bw::DelayTime::create(0.3f), bw::FadeOut::create(0.2f))));
    }
    TapButtonSound();
    heldSticker_ = sticker;
    // One angle is kept for the whole panel, not one per sticker, so a grabbed sticker takes the
    // angle of the latest pinch, or 0 if there has been none.
    sticker->setRotation(lastPinchAngle_);
    // Lifts it above the other stickers at 6 while it is held; releaseSticker puts it back.
    sticker->setLocalZOrder(7);
    // Stops the bucket from filling while a sticker is moved; fill() requires the value 1.
    Selected_Section = 0;
}

void PaintPanel::clear() {
    SceneProtocol::playEffect("delete tap.mp3");
    lock(table_.clearLock);
    // clearIcon is an icon number, not a section, and a number without an icon is skipped.
    if (bw::Sprite* icon = getSectionIcon(table_.clearIcon)) TapEffect(icon);
    // Must run before stickerNextTag_ is reset, since that value is where the search for stickers
    // starts.
    for (int tag = stickerNextTag_; tag >= 0; --tag)
        if (bw::Sprite* sticker = getSticker(tag)) screen_->removeChild(sticker, true);
    stickerNextTag_ = 0;
    stickersOnBoard_ = 0;
    // The held sticker was just removed, so the pointer must not survive it.
    heldSticker_ = nullptr;
    deleteButton_->setVisible(false);
    // Grabbing a sticker sets Selected_Section to 0; this gives the brush or bucket section its
    // tool back. In other sections the value stays as it is.
    if (MainTag == kBrush)
        Selected_Section = 2;
    else if (MainTag == kBucket)
        Selected_Section = 1;
    canvas_->clearTexture();
}

// ---- touch moved and ended ----------------------------------------------------------------------

bool PaintPanel::moveHeldSticker(const std::vector<bw::Touch*>& touches, const bw::Vec2& p) {
    // Returns true whenever a sticker is held and there is a touch, even if the sticker did not
    // move, so the caller can tell that the touch belongs to it.
    if (!heldSticker_ || touches.empty()) return false;
    bw::Sprite* sticker = heldSticker_;
    if (touches.size() >= 2) {
        bw::logf("Touchcounter=%d", static_cast<int>(touches.size()));
        const bw::Vec2 p0 = touches[0]->getLocation(), p1 = touches[1]->getLocation();
        const bw::Vec2 q0 = touches[0]->getPreviousLocation(), q1 = touches[1]->getPreviousLocation();
        // With x before y the angle is measured from the vertical: 0 when the first finger is
        // straight above the second, 90 when it is level and to the right. The factor turns
        // radians into degrees.
        lastPinchAngle_ = std::atan2(p0.x - p1.x, p0.y - p1.y) * 57.29578f;
        sticker->setRotation(lastPinchAngle_);
        const float now = std::hypot(p0.x - p1.x, p0.y - p1.y);
        const float before = std::hypot(q0.x - q1.x, q0.y - q1.y);
        // Coincident previous points give no finite scale; the strict bounds then fail too.
        const float s = sticker->getScaleX() * now / before;
        // A size outside the limits is dropped, not cut to the limit. With limits 0.5 and 1.2,
        // fingers moving from 100 to 110 apart take 0.7 to 0.77, but at 1.15 the result 1.265 is
        // refused and 1.15 stays.
        if (s > stickerScaleMin_ && s < stickerScaleMax_) sticker->setScale(s);
        return true;
    }
    if (table_.dragNeedsFinger && !sticker->getBoundingBox().containsPoint(p)) return true;
    // Moves by the finger's step instead of jumping to the finger, so the sticker keeps its offset
    // from where it was grabbed.
    const bw::Vec2 delta = touches[0]->getLocation() - touches[0]->getPreviousLocation();
    bw::Vec2 to = sticker->getPosition() + delta;
    // Limits the sticker's position point, not its edges, so part of the picture can reach beyond
    // the area.
    to.x = std::clamp(to.x, table_.clampLeft, table_.clampRight);
    to.y = std::clamp(to.y, table_.clampBottom, table_.clampTop);
    sticker->setPosition(to);
    sticker->setRotation(lastPinchAngle_);
    return true;
}

void PaintPanel::tintItemsUnder(const bw::Vec2& p) {
    const int s = MainTag;
    if (!panel_ || s < 1 || s > sectionCount()) return;
    const bw::Vec2 q = toPanel(p);
    for (int k = 1; k <= itemCount(s); ++k) {
        bw::Sprite* item = items_[s][k];
        // Sets the full colour at once and stops no other action, so an item's wiggle or pulse
        // goes on.
        if (scaled(item) && item->getBoundingBox().containsPoint(q))
            item->runAction(bw::TintTo::create(0, 255, 255, 255));
    }
}

void PaintPanel::releaseSticker() {
    if (!heldSticker_) return;
    heldSticker_->setLocalZOrder(6);
    // Covers every sticker, not only the held one: if a second was grabbed before the first was
    // released, the first one's glow is still repeating.
    forEachSticker([](bw::Sprite* sticker) {
        if (bw::Node* glow = glowOf(sticker)) {
            // Without the stop, the endless fade would bring the glow back after it was set to 0.
            glow->stopAllActions();
            glow->runAction(bw::FadeTo::create(0, 0));
        }
    });
    heldSticker_ = nullptr;
}

void PaintPanel::logTouchEnd(const bw::Vec2& p) const {
    if (table_.touchEndLogWithFactors)
        bw::logf("Vec2(POSX*%.0f,POSY*%.0f)", p.x, p.y);
    else
        bw::logf("Vec2(%.0f,%.0f)", p.x, p.y);
}

// ---- bucket -------------------------------------------------------------------------------------

int PaintPanel::drawRainbowIndex() {
    // Remainders 0 to 11 give items 2 to 13, so multicolour uses the first twelve palette colours.
    // The caller passes the index to fill(), so one draw can serve several fills.
    return 2 + static_cast<int>(bw::Random::next() % 12);
}

bw::Color4B PaintPanel::paletteColour(int k) const {
    // Item 1 and numbers outside the palette give opaque black instead of reading past the
    // colours.
    if (k < 2 || k > kMaxItems) return bw::Color4B(0, 0, 0, 255);
    const bw::Color3B& c = palette_[k];
    return bw::Color4B(c.r, c.g, c.b, 255);
}

bw::Color4B PaintPanel::bucketColour(int rainbowIndex) const {
    return paletteColour(isMultiColorOn ? rainbowIndex : SubTag);
}

void PaintPanel::fill(const bw::Vec2& world, int rainbowIndex) {
    // The bucket has to be the active tool; otherwise the call does nothing, so it may be made for
    // any touch.
    if (Selected_Section != 1 || !canvas_) return;
    canvas_->fillFromPoint(world, bucketColour(rainbowIndex));
}

bool PaintPanel::inPanel(const bw::Vec2& p) const {
    return panel_ && panel_->getBoundingBox().containsPoint(p);
}

// ---- voices -------------------------------------------------------------------------------------

void PaintPanel::playVoice(const std::string& file) {
    auto& audio = bw::AudioEngine::getInstance();
    // Voices never overlap: the one before is cut off, using the id kept from the last call.
    audio.stopEffect(voiceEffectId_);
    voiceEffectId_ = audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Plays praise at most once per latch. The latch is closed here and nothing in this method opens
// it again, so rearm has to do that when it runs after rearmSeconds. rearm must hold a function,
// since it is called without a check.
void PaintPanel::cheer(bw::Node* screen, bool& latch, float rearmSeconds, std::function<void()> rearm) {
    if (!latch) return;
    latch = false;
    SceneProtocol::random_appreciation(kPraiseVoices6);
    screen->scheduleOnce([rearm = std::move(rearm)](float) { rearm(); }, rearmSeconds, "sound_mange");
}

// ---- stickers -----------------------------------------------------------------------------------

bw::Sprite* PaintPanel::getSticker(int tag) const {
    if (!screen_ || tag < 0) return nullptr;
    // Gives null when no child has the tag or when the child is not a sprite.
    return dynamic_cast<bw::Sprite*>(screen_->getChildByTag(tag));
}

// Goes from the newest sticker to the oldest and skips tags already deleted. Each one is looked up
// by tag at its turn, so f may remove the sticker it is given.
void PaintPanel::forEachSticker(const std::function<void(bw::Sprite*)>& f) const {
    for (int tag = stickerNextTag_; tag >= 0; --tag)
        if (bw::Sprite* sticker = getSticker(tag)) f(sticker);
}

bw::Node* PaintPanel::closeButtonOf(bw::Node* sticker) {
    // The tag is relative to the sticker's own, so the sticker must keep the tag it was placed
    // with.
    return sticker ? sticker->getChildByTag(sticker->getTag() + kCloseTagOffset) : nullptr;
}

bw::Node* PaintPanel::glowOf(bw::Node* sticker) {
    return sticker ? sticker->getChildByTag(sticker->getTag() + kGlowTagOffset) : nullptr;
}

void PaintPanel::hideCloseButtons() {
    forEachSticker([](bw::Sprite* sticker) {
        if (bw::Node* close = closeButtonOf(sticker)) close->setScale(0);
    });
}

// ---- motions ------------------------------------------------------------------------------------

void PaintPanel::wiggle(bw::Node* node) {
    if (!node) return;
    // Swings to fixed angles, 5 and -5 degrees, and never ends by itself; calm() stops it.
    node->runAction(bw::RepeatForever::create(
        bw::Sequence::create(bw::RotateTo::create(0.5f, 5), bw::RotateTo::create(0.5f, -5))));
}

void PaintPanel::pausedWiggle(bw::Node* node) {
    if (!node) return;
    // The pause is part of the loop: the node waits half a second upright the first time, and at
    // -5 degrees in later rounds.
    node->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::DelayTime::create(0.5f), bw::RotateTo::create(0.5f, 5), bw::RotateTo::create(0.5f, -5))));
}

void PaintPanel::tintFlash(bw::Node* node) {
    if (!node) return;
    node->runAction(bw::Sequence::create(bw::TintTo::create(0, 180, 180, 180), bw::DelayTime::create(0.1f),
                                         bw::TintTo::create(0, 255, 255, 255)));
}

void PaintPanel::calm(bw::Node* node) {
    if (!node) return;
    node->stopAllActions();
    // A wiggle stopped halfway leaves the node tilted, so it is set upright again.
    node->setRotation(0);
}

void PaintPanel::calmSection(int s) {
    for (int k = 1; k <= itemCount(s); ++k) calm(items_[s][k]);
}

void PaintPanel::calmIcons() {
    for (bw::Sprite* icon : icons_) calm(icon);
}

// ---- state --------------------------------------------------------------------------------------

int PaintPanel::itemCount(int s) const {
    // Unknown sections count as empty, so loops up to itemCount(s) need no check of their own.
    if (s < 1 || s > sectionCount()) return 0;
    return table_.itemCounts[static_cast<size_t>(s - 1)];
}

bw::Sprite* PaintPanel::getSectionIcon(int i) const {
    if (i < 1 || i > static_cast<int>(icons_.size())) return nullptr;
    return icons_[static_cast<size_t>(i - 1)];
}

bw::Sprite* PaintPanel::getItem(int s, int k) const {
    // Also covers a wrong section number, for which itemCount gives 0 and every k is refused.
    if (k < 1 || k > itemCount(s)) return nullptr;
    return items_[s][k];
}

bool PaintPanel::wasSectionVoicePlayed(int s) const {
    return s >= 1 && s <= kMaxSections && sectionVoicePlayed_[s];
}

void PaintPanel::click() const {
    SceneProtocol::playEffect(table_.clickSound);
}

void PaintPanel::lock(float seconds) const {
    // A time of 0 means no lock, and a screen that supplies no lockInput hook is simply never
    // locked.
    if (seconds > 0 && hooks_.lockInput) hooks_.lockInput(seconds);
}
