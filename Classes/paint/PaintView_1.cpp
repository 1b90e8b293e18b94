/*
 * Builds a decoration board for Runningview 1, 5 or 8 and handles the start of touches on it. A
 * table row gives the pictures, positions and opening voice; creation picks the row from the
 * global Runningview, while later calls look it up again through the copy kept in mode_. Touches
 * go to the panel first, which handles icons, items and stickers itself and calls back through
 * itemChosen for the designs. The chosen design is held as selectedDesign_ (0 for none) together
 * with the visibility of designOverlay_, and the two must change together.
 */
#include "paint/PaintView_1.h"

#include <new>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/particle_system.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "paint/SpriteFloodFill.h"

namespace {

// One row of the board's mode table (design coordinates; a null file: the node does not exist).
struct Mode {
    int runningview;
    const char* boardFile;
    bw::Vec2 boardAt;
    const char* topFrameFile;
    bw::Vec2 topFrameAt;
    bw::Vec2 doneAt;
    // These two names are owned strings because mode 1 formats them at run time from
    // SelectedPlate; the const char* fields point at literals.
    std::string picture;  // canvas sprite and first name
    std::string item;     // second name
    float canvasScale;
    bw::Vec2 canvasAt;
    const char* maskFile;
    bw::Vec2 maskAt;
    float maskScale;
    const char* designPattern;  // with 4 and the design item
    bw::Vec2 designAt;
    float designScale;
    uint8_t designOpacity;
    bool plateLine;
    bool sparkles;
    // The rows write the size as right minus left and top minus bottom, so mode 1 spans x 457 to
    // 780 (width 323) and y 357 to 460 (height 103).
    bw::Rect stickerClamp;  // x, y, width, height in raw board coordinates
    const char* openingVoice;
    bool dinnerPrompts;
};

const char* const kLivingDesigns = "LivingView_paint_view_%d_Use_%d.png";

// Fills m afresh on each call, so the plate name follows SelectedPlate at that moment. For an
// unknown value it returns false and leaves m untouched, so callers must check the result before
// reading m.
bool modeFor(int runningview, Mode& m) {
    switch (runningview) {
        case 1:
            m = {1,
                 "paint_view_bord.png",
                 {644, 392},
                 nullptr,
                 {},
                 {972, 665},
                 bw::formatString("dinner_view_Plate_%d.png", SelectedPlate),
                 bw::formatString("dinner_view_Plate_%d.png", SelectedPlate),
                 1.0f,
                 {410, 305},
                 "dinner_view_Plate_1 copy.png",
                 {644, 400},
                 1.0f,
                 kLivingDesigns,
                 {644, 392},
                 0.96f,
                 180,
                 true,
                 false,
                 {457, 357, 780 - 457, 460 - 357},
                 "Let's design the plates.mp3",
                 true};
            return true;
        case 5:
            m = {5,
                 "paint_view_bord.png",
                 {640, 392},
                 "papertap.png",
                 {640, 392},
                 {968, 665},
                 "Drawpaper.png",
                 "paint_view_bord.png",
                 0.92f,
                 {363, 180},
                 "Drawpaper.png",
                 {642, 392},
                 0.92f,
                 "paint_view_%d_Use_%d.png",
                 {641, 391},
                 0.9175f,
                 255,
                 false,
                 true,
                 {472, 283, 824 - 472, 497 - 283},
                 "Hey kids it's painitng time.mp3",
                 false};
            return true;
        case 8:
            m = {8,
                 "LivingView_PaintBoard_Frame_1.png",
                 {644, 392},
                 "LivingView_PaintBoard_Frame_2.png",
                 {644, 392},
                 {972, 665},
                 "LivingView_Drawpaper.png",
                 "LivingView_PaintBoard_Frame_1.png",
                 0.98f,
                 {295, 98},
                 nullptr,
                 {},
                 1.0f,
                 kLivingDesigns,
                 {644, 392},
                 0.96f,
                 255,
                 false,
                 false,
                 {432, 256, 830 - 432, 524 - 256},
                 "Hey kids it's painitng time.mp3",
                 false};
            return true;
        default:
            return false;
    }
}

bw::Vec2 P(const bw::Vec2& design) {
    return {POSX * design.x, POSY * design.y};
}

}  // namespace

// Checks Runningview before allocating, so an unknown mode is logged and gives null without a
// board being constructed.
PaintView_1* PaintView_1::create() {
    Mode mode;
    if (!modeFor(Runningview, mode)) {
        bw::logf("PaintView_1: no board for Runningview %d", Runningview);
        return nullptr;
    }
    auto* board = new (std::nothrow) PaintView_1();
    if (!board) return nullptr;
    return bw::autoreleased(board, board->init());
}

// The scene is returned even when no board could be made; it is then empty rather than null.
bw::Scene* PaintView_1::createScene() {
    auto* scene = bw::Scene::create();
    if (PaintView_1* board = create()) scene->addChild(board);
    return scene;
}

bool PaintView_1::init() {
    Mode m;
    if (!modeFor(Runningview, m)) return false;
    if (!initBoard("brindlewick : PaintView_1", 3.0f)) return false;
    // Kept because Start_Vocal and designFile run after init and must stay with this board's row
    // even if Runningview has changed.
    mode_ = m.runningview;
    MainTag = 1;
    SubTag = 1;

    board_ = createSprite(this, m.boardFile, P(m.boardAt), 2);
    if (m.topFrameFile) topFrame_ = createSprite(this, m.topFrameFile, P(m.topFrameAt), 9);
    doneButton_ = createSprite(this, "paint_view_right.png", P(m.doneAt), 10);
    // The canvas has to exist before buildPanel, since the panel is built over it and may not be
    // given null.
    addCanvas(m.picture, m.picture, m.item, m.canvasScale, P(m.canvasAt), 1.0f);
    if (m.maskFile) addMask(m.maskFile, P(m.maskAt), m.maskScale);
    // Starts with design 1 as a hidden placeholder, so chooseDesign only has to swap the texture
    // and show the sprite.
    designOverlay_ = createSprite(this, bw::formatString(m.designPattern, 4, 1), P(m.designAt), 6);
    designOverlay_->setScale(m.designScale);
    designOverlay_->setOpacity(m.designOpacity);
    designOverlay_->setVisible(false);
    if (m.sparkles) {
        sparkles_ = AddParticle(this, "bigSuccessSparkles.plist", P({642, 340}), true, false, 15);
        sparkles_->setScale(1.0f);
    }
    if (m.plateLine) plateLine_ = createSprite(this, "line.png", P({644, 400}), 9);
    buildPanel(PaintScreen::PaintView_1);

    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    addTouchListener();
    return true;
}

void PaintView_1::Start_Vocal() {
    Mode m;
    if (!modeFor(mode_, m)) return;
    // Modes 1 and 5 are the rows with a mask file; mode 8 has none, so there is nothing to set up.
    if (mode_ == 1 || mode_ == 5) setMasking();
    panel_.playVoice(m.openingVoice);
}

std::string PaintView_1::designFile(int k) const {
    Mode m;
    if (!modeFor(mode_, m)) return {};
    return bw::formatString(m.designPattern, 4, k);
}

// Works as a toggle: tapping design 3 shows it and stores 3, tapping 3 again hides it and stores
// 0, and a third tap shows it once more. Items count from 1, so the stored 0 never matches a tap.
void PaintView_1::chooseDesign(int k) {
    // The bucket fills only while Selected_Section is 1, so this keeps the touch from coloring the
    // canvas as well.
    Selected_Section = 0;
    demoClass::setMultiTouchOn(false);
    designOverlay_->setTexture(bw::TextureCache::getInstance().addImage(designFile(k)));
    designOverlay_->setVisible(true);
    if (k == selectedDesign_) {
        selectedDesign_ = 0;
        designOverlay_->setVisible(false);
        // The panel started the item's wiggle before calling here, so deselecting has to stop it
        // again.
        panel_.calmSection(kDesigns);
        return;
    }
    sound_vocal();
    SceneProtocol::playEffect("Sparkle For Pattern Design.mp3");
    // Only the mode 5 row creates the particle system; resetting it replays the burst for each
    // newly chosen design.
    if (sparkles_) sparkles_->resetSystem();
    selectedDesign_ = k;
}

BoardCapture::Parts PaintView_1::captureParts() const {
    BoardCapture::Parts parts;
    // The method is const but Parts takes a pointer to a mutable board, hence the cast.
    parts.board = const_cast<PaintView_1*>(this);
    parts.canvas = canvas_;
    parts.overlays = {designOverlay_};
    parts.stickerNextTag = panel_.getStickerNextTag();
    parts.maskSprite = maskSprite_;
    return parts;
}

void PaintView_1::sectionChosen(int) {
    // The panel has shown the first designs; they are not calmed, so the chosen one keeps wiggling.
}

void PaintView_1::itemChosen(int section, int k) {
    if (section == kDesigns) chooseDesign(k);
}

// The order of the tests matters, because a touch runs on through them until an arrow pages or a
// sticker is hit. Only the first touch of the event is used.
void PaintView_1::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    touchPoint_ = boardPoint(touches[0]);
    const bw::Vec2& p = touchPoint_;
    // The section icons and the clear icon are tested on every touch.
    const int icon = panel_.iconAt(p);
    if (icon >= 1 && icon <= panel_.sectionCount()) panel_.chooseSection(icon);
    // iconAt returns 0 for a miss and a table uses 0 for having no clear icon, so without the
    // first test a miss could match and wipe the board.
    if (icon != 0 && icon == panel_.getTable().clearIcon) {
        panel_.clear();
        // The panel's clear does not know the overlay, so it is reset here. If selectedDesign_
        // stayed at 3, the next tap on design 3 would count as deselecting and show nothing.
        designOverlay_->setVisible(false);
        selectedDesign_ = 0;
    }
    // Stops after paging, so the same touch cannot also choose an item on the page that has just
    // appeared.
    if (panel_.tapArrow(p)) return;
    panel_.tapItem(p);
    panel_.tapDeleteButton(p);
    // A sticker lying over the done button takes the touch, so grabbing it does not close the
    // board.
    if (panel_.tapSticker(p)) return;
    doneButtonTapped(p);
}
