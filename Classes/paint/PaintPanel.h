#pragma once
// The paint panel: the tool column at the left of the coloring screen and of both decoration
// boards. Section icons (brush, bucket, stickers, a screen's own sections, the clear icon), the
// items of the open section one page at a time between an up and a down arrow, the 20-colour
// palette with its rainbow item, three brush sizes, and stickers that the child places on the
// picture, grabs, drags, turns and resizes with two fingers and deletes.
//
// One class serves the three screens; what differs between them is a PaintPanelTable, taken from
// PaintPanel::table() for the screen (`PaintScreen`). The panel is a plain object that the screen
// owns as a member; its nodes (the panel sprite, the sticker delete button and the stickers) are
// children of the screen layer and die with it, so the panel must not outlive its screen. It
// keeps no touch listener: the screen registers its own and calls the panel's tests in the order
// its touch handling gives, which differs between the screens.
//
// Building it, after the canvas exists:
//
//     panel_.build(this, canvas_, PaintPanel::table(PaintScreen::PaintView_1),
//                  {[this](float s) { SetTouchWithDuration(s); },   // lockInput
//                   [this] { sound_vocal(); },                       // cheer
//                   [this](int s) { chooseDesigns(s); },             // sectionChosen (4 and up)
//                   [this](int s, int k) { chooseDesign(s, k); }});  // itemChosen (4 and up)
//
// Touch began, with `p` the touch in the screen layer's coordinates (`touchPoint`):
//
//     int icon = panel_.iconAt(p);
//     if (icon == panel_.getTable().clearIcon) { panel_.clear(); ... }
//     else if (icon >= 1 && icon <= panel_.sectionCount()) panel_.chooseSection(icon);
//     else if (!panel_.tapArrow(p)) {
//         panel_.tapItem(p);
//         panel_.tapDeleteButton(p);
//         if (panel_.tapSticker(p)) return;
//         ...  // the screen's own buttons
//     }
//
// Touch moved: `panel_.moveHeldSticker(touches, p)` turns, scales and drags a held sticker (and
// says whether one is held); `panel_.fill(world, r)` fills with the bucket. Touch ended:
// `panel_.tintItemsUnder(p)`, the fill, `panel_.releaseSticker()`, `panel_.logTouchEnd(p)`.
//
// Callbacks the screen gives (`PaintPanel::Hooks`, each may be empty):
// - lockInput(seconds): the screen's SetTouchWithDuration, for the item, section and clear locks.
// - cheer(): the screen's sound_vocal, when a sticker is placed.
// - sectionChosen(s): a section of the screen's own (4 and up) was chosen; the panel has run the
//   common steps, set Selected_Section 0 and shown the section's first page. The section voice
//   plays after the hook.
// - itemChosen(s, k): item k of a section of the screen's own was chosen, after the common steps
//   (click, SubTag, lock, calm, paused wiggle, pulse and tint flash).
//
// Globals read and written: MainTag, SubTag, Selected_Section, isMultiColorOn (app/Globals.h).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace bw {
class Touch;
}
class SpriteFloodFill;

/// The three screens that carry the panel.
enum class PaintScreen { MainPaintView, PaintView_1, PaintView_2 };

/// When the bucket fills and when its rainbow colour is drawn.
enum class BucketFill {
    /// Fills on touch-moved outside the panel and on touch-ended; one rainbow colour per gesture,
    /// drawn at touch-began (the coloring screen).
    MoveAndEnd,
    /// Fills on touch-ended only, drawing a rainbow colour for each fill (the boards).
    EndOnly
};

/// What one screen sets differently. Positions written "design" are scaled by POSX and POSY when
/// built; the others are used as they stand, in the coordinates of the node's parent.
struct PaintPanelTable {
    PaintScreen screen = PaintScreen::MainPaintView;
    /// The panel sprite, child of the screen layer at z 10 (design point).
    std::string panelFile;
    bw::Vec2 panelPoint;
    /// Section icons 1 to n (index 0 is icon 1), children of the panel at z 1.
    std::vector<std::string> iconFiles;
    std::vector<bw::Vec2> iconPoints;
    /// Icons (1-based) that start at scale 0.
    std::vector<int> iconsHiddenAtStart;
    /// A circle under every icon (child at z -1 at the icon's centre), or empty for none.
    std::string iconCircleFile;
    /// Icon (1-based) whose circle lies 5 units right of its centre; 0 for none.
    int iconCircleShiftedIcon = 0;
    /// Icons 1 to sectionCount choose an item section; the clear icon and the camera (0: none)
    /// are further icons.
    int clearIcon = 0;
    int cameraIcon = 0;
    /// Items per section (index 0 is section 1).
    std::vector<int> itemCounts;
    /// Item picture pattern per section (one %d, the item), for the sections past the stickers.
    std::vector<std::string> extraItemFiles;
    /// Added to every item's x (the second board's narrower panel).
    float itemShiftX = 0;
    /// The item page arrows, in the panel.
    bw::Vec2 upArrowPoint, downArrowPoint;
    /// The sticker delete button (design point), child of the screen layer.
    bw::Vec2 deletePoint;
    int deleteZ = 7;
    float deleteScale = 0.7f;
    /// Brush scales for brushSizeState 1 (small), 2 (medium, at opening) and 3 (large).
    std::array<float, 3> brushSizes{{0.5f, 1.0f, 1.5f}};
    /// Input locks in seconds (0: none).
    float sectionLock = 0;
    float clearLock = 0;
    float itemLock = 0.2f;
    /// Whether choosing the sticker section switches the host's multi-touch on.
    bool stickerSectionMultiTouch = false;
    /// A placed sticker's scale.
    float stickerScale = 0.7f;
    /// Whether a one-finger drag moves the held sticker only while the finger is on it.
    bool dragNeedsFinger = true;
    /// Where a dragged sticker may go, in the screen layer (x from left to right, y from bottom to
    /// top, as they stand).
    float clampLeft = 290, clampRight = 975, clampBottom = 50, clampTop = 717;
    BucketFill bucket = BucketFill::MoveAndEnd;
    /// The screen's click sound.
    std::string clickSound;
    /// The touch-end log line: "Vec2(POSX*%.0f,POSY*%.0f)" when set, else "Vec2(%.0f,%.0f)".
    bool touchEndLogWithFactors = true;
    /// Voice of each section (index 0 is section 1), played the first time it is chosen.
    std::vector<std::string> sectionVoices;
};

class PaintPanel {
  public:
    /// Tag offsets of a sticker's glow and close button (children of the sticker).
    static constexpr int kGlowTagOffset = 500000;
    static constexpr int kCloseTagOffset = 100000;
    /// Opacity of an active and a dimmed arrow.
    static constexpr uint8_t kArrowActive = 255;
    static constexpr uint8_t kArrowDimmed = 150;
    /// Where a placed sticker lands, in the screen layer.
    static constexpr float kStickerX = 512, kStickerY = 384;
    /// Sections and items the panel holds at most.
    static constexpr int kMaxSections = 10;
    static constexpr int kMaxItems = 21;

    struct Hooks {
        std::function<void(float seconds)> lockInput;
        std::function<void()> cheer;
        std::function<void(int section)> sectionChosen;
        std::function<void(int section, int item)> itemChosen;
    };

    /// The values of a screen. The first board's sticker clamp and voices depend on its mode, read
    /// from `runningview` (1 dinner, 5 ironing, 8 living room).
    static PaintPanelTable table(PaintScreen screen, int runningview);
    /// The same with the current Runningview.
    static PaintPanelTable table(PaintScreen screen);

    PaintPanel() = default;
    PaintPanel(const PaintPanel&) = delete;
    PaintPanel& operator=(const PaintPanel&) = delete;

    /// Builds the panel into `screen` over `canvas` (either may not be null): palette, panel
    /// sprite, icons (icon 1 wiggles), items (section 1's first page shown, item 1 wiggling),
    /// arrows and the hidden sticker delete button. Sticker state and brush size start afresh;
    /// MainTag and SubTag become 1.
    void build(bw::Node* screen, SpriteFloodFill* canvas, const PaintPanelTable& table, Hooks hooks);

    // ---- the panel's operations --------------------------------------------------------------------

    /// Fills the palette (entries 2 to 21).
    void SetBrushColor();
    /// Places every item of every section in its page slot.
    void SetSubPosition();
    /// Hides every item of every section (scale 0).
    void resetpanel();
    /// Shows the items of page `panelPage` of section MainTag and sets the arrows for that page.
    void ChangePanel();

    // ---- touch began -------------------------------------------------------------------------------
    // `p` is the touch in the screen layer's coordinates; the panel converts it into its own.

    /// The icon (1-based) whose box holds the point, 0 for none; an icon at scale 0 is not hit.
    int iconAt(const bw::Vec2& p) const;
    /// Chooses section `s` (1 to sectionCount()), as its icon's tap does.
    void chooseSection(int s);
    /// The down arrow, else the up arrow: pages when the arrow is active and not pulsing.
    /// True when an arrow paged.
    bool tapArrow(const bw::Vec2& p);
    /// Chooses every shown item of the open section under the point. True when one was chosen.
    bool tapItem(const bw::Vec2& p);
    /// The visible sticker delete button: shows every sticker's close button. True when tapped.
    bool tapDeleteButton(const bw::Vec2& p);
    /// Stickers, most recent first: a close button deletes its sticker, a body grabs it. True when
    /// a sticker was hit (the touch's handling ends).
    bool tapSticker(const bw::Vec2& p);
    /// The clear icon's common part: stickers removed, tags from 0 again, the canvas as loaded.
    void clear();

    // ---- touch moved and ended ---------------------------------------------------------------------

    /// Turns and scales the held sticker with two touches, drags it with one (clamped). False, and
    /// nothing done, when no sticker is held.
    bool moveHeldSticker(const std::vector<bw::Touch*>& touches, const bw::Vec2& p);
    /// Tints every item of the open section under the point white.
    void tintItemsUnder(const bw::Vec2& p);
    /// Lets go of the held sticker: z back to 6, every glow off.
    void releaseSticker();
    /// The touch-end log line of the screen.
    void logTouchEnd(const bw::Vec2& p) const;

    // ---- bucket ------------------------------------------------------------------------------------

    /// A rainbow bucket entry, 2 to 13 uniformly.
    static int drawRainbowIndex();
    /// Palette entry k (2 to 21) with alpha 255; black outside.
    bw::Color4B paletteColour(int k) const;
    /// The bucket's colour: palette entry SubTag, or `rainbowIndex` while isMultiColorOn.
    bw::Color4B bucketColour(int rainbowIndex) const;
    /// Fills from `world` (a world location, the touch's) while Selected_Section is 1.
    void fill(const bw::Vec2& world, int rainbowIndex);
    /// Whether the point lies in the panel sprite's box.
    bool inPanel(const bw::Vec2& p) const;

    // ---- voices ------------------------------------------------------------------------------------

    /// Stops the last opening or section voice and plays `file`, keeping its id.
    void playVoice(const std::string& file);
    /// A paint screen's cheer (its sound_vocal): while `latch` is set, one of the six cheer voices
    /// drawn uniformly; the latch is cleared and `rearm` (the screen's sound_mange, which sets it
    /// again) runs once on `screen` `rearmSeconds` later.
    static void cheer(bw::Node* screen, bool& latch, float rearmSeconds, std::function<void()> rearm);

    // ---- stickers ----------------------------------------------------------------------------------

    /// The sticker of tag t, or null.
    bw::Sprite* getSticker(int tag) const;
    /// Calls f on every sticker, from the most recent down.
    void forEachSticker(const std::function<void(bw::Sprite*)>& f) const;
    /// The close button and the glow of a sticker (null when absent).
    static bw::Node* closeButtonOf(bw::Node* sticker);
    static bw::Node* glowOf(bw::Node* sticker);
    /// Every sticker's close button to scale 0.
    void hideCloseButtons();

    // ---- motions -----------------------------------------------------------------------------------

    /// Repeat-forever rotations to 5 and -5 degrees, 0.5 s each.
    static void wiggle(bw::Node* node);
    /// The same with a 0.5 s rest before each pair.
    static void pausedWiggle(bw::Node* node);
    /// Grey at once, white 0.1 s later.
    static void tintFlash(bw::Node* node);
    /// Stops the node's actions and turns it upright.
    static void calm(bw::Node* node);
    /// Calms every item of section s.
    void calmSection(int s);
    /// Calms every section icon.
    void calmIcons();

    // ---- state -------------------------------------------------------------------------------------

    const PaintPanelTable& getTable() const { return table_; }
    /// Number of item sections (icons 1 to this choose one).
    int sectionCount() const { return static_cast<int>(table_.itemCounts.size()); }
    int itemCount(int s) const;
    /// Pages of section s.
    int pageCount(int s) const;
    bw::Sprite* getPanelSprite() const { return panel_; }
    bw::Sprite* getSectionIcon(int i) const;
    bw::Sprite* getItem(int s, int k) const;
    bw::Sprite* getUpArrow() const { return upArrow_; }
    bw::Sprite* getDownArrow() const { return downArrow_; }
    bw::Sprite* getDeleteButton() const { return deleteButton_; }
    SpriteFloodFill* getCanvas() const { return canvas_; }
    int getPanelPage() const { return panelPage_; }
    int getBrushSizeState() const { return brushSizeState_; }
    int getStickerNextTag() const { return stickerNextTag_; }
    int getStickersOnBoard() const { return stickersOnBoard_; }
    bw::Sprite* getHeldSticker() const { return heldSticker_; }
    float getLastPinchAngle() const { return lastPinchAngle_; }
    float getStickerScaleMin() const { return stickerScaleMin_; }
    float getStickerScaleMax() const { return stickerScaleMax_; }
    unsigned getVoiceEffectId() const { return voiceEffectId_; }
    bool wasSectionVoicePlayed(int s) const;

  private:
    /// The point in the panel sprite's coordinates.
    bw::Vec2 toPanel(const bw::Vec2& p) const;
    void chooseItem(int s, int k, const bw::Vec2& p);
    void placeSticker(int k, const bw::Vec2& p);
    void deleteSticker(bw::Sprite* sticker);
    void grabSticker(bw::Sprite* sticker);
    void stepBrushSize();
    /// The first and last item (1-based) of page `page` of section s.
    std::pair<int, int> pageItems(int s, int page) const;
    void click() const;
    void lock(float seconds) const;

    PaintPanelTable table_;
    Hooks hooks_;
    bw::Node* screen_ = nullptr;
    SpriteFloodFill* canvas_ = nullptr;
    bw::Sprite* panel_ = nullptr;
    std::vector<bw::Sprite*> icons_;
    bw::Sprite* items_[kMaxSections][kMaxItems + 1] = {};
    bw::Sprite* upArrow_ = nullptr;
    bw::Sprite* downArrow_ = nullptr;
    bw::Sprite* deleteButton_ = nullptr;
    int panelPage_ = 0;
    int brushSizeState_ = 2;
    bool sectionVoicePlayed_[kMaxSections + 1] = {};
    unsigned voiceEffectId_ = 0;
    bw::Color3B palette_[kMaxItems + 1] = {};
    int stickerNextTag_ = 0;
    int stickersOnBoard_ = 0;
    bw::Sprite* heldSticker_ = nullptr;
    float lastPinchAngle_ = 0;
    float stickerScaleMin_ = 0;
    float stickerScaleMax_ = 0;
};
