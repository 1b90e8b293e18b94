/*
 * Builds and runs the second decoration board, whose title, design and frame overlays can lie over
 * the picture together. A touch goes through onTouchesBegan to the panel, the icon arrows and the
 * done button in a fixed order, and a chosen item of sections 4 to 6 ends in chooseOverlay. Each
 * of those sections pairs an overlay sprite with a selection number, where 0 means that nothing is
 * shown, so the two have to change together. captureParts gathers the canvas, overlays, sticker
 * tags and mask for handing the picture back.
 */
#include "paint/PaintView_2.h"

#include <algorithm>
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

bool hasLayout(int runningview) {
    return runningview == 2 || runningview == 4;
}

}  // namespace

PaintView_2* PaintView_2::create() {
    // Tested before anything is allocated, so an unsupported Runningview never costs the large
    // touch-point table; init makes the same test again.
    if (!hasLayout(Runningview)) {
        bw::logf("PaintView_2: no board for Runningview %d", Runningview);
        return nullptr;
    }
    auto* board = new (std::nothrow) PaintView_2();
    if (!board) return nullptr;
    board->stickerTouchPoints_.reset(new (std::nothrow) bw::Vec2[kStickerTouchPoints]());
    if (!board->stickerTouchPoints_) {
        bw::logf("PaintView_2: no memory for the sticker touch points");
        // The board has not been given to the autorelease pool yet, so it is deleted directly
        // here.
        delete board;
        return nullptr;
    }
    return bw::autoreleased(board, board->init());
}

bw::Scene* PaintView_2::createScene() {
    auto* scene = bw::Scene::create();
    // When no board can be made, the caller still gets a scene, just an empty one.
    if (PaintView_2* board = create()) scene->addChild(board);
    return scene;
}

bool PaintView_2::init() {
    if (!hasLayout(Runningview)) return false;
    if (!initBoard("brindlewick : PaintView_2", 1.0f)) return false;
    // MainTag is a global that onTouchesBegan compares with kStickers, so a value left by an
    // earlier board must not carry over.
    MainTag = 1;
    SubTag = 1;

    board_ = createSprite(this, "paint_view_bord.png", P(640, 392), 2);
    doneButton_ = createSprite(this, "paint_view_right.png", P(968, 665), 10);
    addCanvas("Drawpaper.png", "Drawpaper.png", "paint_view_bord.png", 1.0f, P(381, 196), 1.5f);
    addMask("Drawpaper.png", P(642, 392), 1.0f);
    designOverlay_ = createSprite(this, "paint_view2_5_Use_1.png", P(641, 391), 6);
    titleOverlay_ = createSprite(this, "paint_view2_4_Use_1.png", P(644, 504), 6);
    frameOverlay_ = createSprite(this, "paint_view2_6_Use_1.png", P(641, 391), 6);
    // Hidden to agree with the selections, which start at 0; the item 1 textures are replaced by
    // chooseOverlay before an overlay is shown.
    for (bw::Sprite* overlay : {designOverlay_, titleOverlay_, frameOverlay_}) overlay->setVisible(false);
    sparkles_ = AddParticle(this, "bigSuccessSparkles.plist", P(642, 340), true, false, 15);
    sparkles_->setScale(1.0f);
    // The panel has to exist before the two icon arrows, which are added as children of its
    // sprite.
    buildPanel(PaintScreen::PaintView_2);
    // The icon column's own pages: icons 1 to 5, or the frames and the clear icon in their place.
    iconUpArrow_ = createSprite(panel_.getPanelSprite(), "paint_view_up.png", bw::Vec2(75, 709), 1);
    // The first icon page is showing, so there is nothing to go up to: tapIconArrow takes an arrow
    // only at kArrowActive opacity.
    iconUpArrow_->setOpacity(PaintPanel::kArrowDimmed);
    iconDownArrow_ = createSprite(panel_.getPanelSprite(), "paint_view_down.png", bw::Vec2(75, 10), 1);

    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    addTouchListener();
    return true;
}

void PaintView_2::Start_Vocal() {
    setMasking();
}

bw::Vec2 PaintView_2::getStickerTouchPoint(int tag) const {
    if (tag < 0 || tag >= kStickerTouchPoints) return {};
    return stickerTouchPoints_[tag];
}

bw::Sprite* PaintView_2::overlayOf(int section) const {
    switch (section) {
        case 4:
            return titleOverlay_;
        case 5:
            return designOverlay_;
        default:
            return frameOverlay_;
    }
}

// Returned by reference so that chooseOverlay can both compare and overwrite the selection.
int& PaintView_2::selectionOf(int section) {
    switch (section) {
        case 4:
            return selectedTitle_;
        case 5:
            return selectedDesign_;
        default:
            return selectedFrame_;
    }
}

void PaintView_2::chooseOverlay(int section, int k) {
    // The canvas draws brush strokes only while Selected_Section is 2, so choosing an overlay also
    // stops the brush.
    Selected_Section = 0;
    demoClass::setMultiTouchOn(false);
    bw::Sprite* overlay = overlayOf(section);
    overlay->setTexture(
        bw::TextureCache::getInstance().addImage(bw::formatString("paint_view2_%d_Use_%d.png", section, k)));
    overlay->setVisible(true);
    // All designs share one sprite, so the opacity is set on each choice: design 3 is translucent
    // at 100, and the next design must return to 255.
    if (section == 5) overlay->setOpacity(k == 3 ? 100 : 255);
    int& selection = selectionOf(section);
    // A second choice of the same item takes it off: with design 2 showing, k = 2 sets the
    // selection to 0 and hides the overlay, without cheer or sparkle.
    if (k == selection) {
        selection = 0;
        overlay->setVisible(false);
        panel_.calmSection(section);
        return;
    }
    sound_vocal();
    SceneProtocol::playEffect("Sparkle For Pattern Design.mp3");
    sparkles_->resetSystem();
    selection = k;
}

BoardCapture::Parts PaintView_2::captureParts() const {
    BoardCapture::Parts parts;
    // The method is const but the capture parts need a mutable board pointer.
    parts.board = const_cast<PaintView_2*>(this);
    parts.canvas = canvas_;
    parts.overlays = {designOverlay_, frameOverlay_, titleOverlay_};
    parts.stickerNextTag = panel_.getStickerNextTag();
    parts.maskSprite = maskSprite_;
    return parts;
}

void PaintView_2::sectionChosen(int) {}

void PaintView_2::itemChosen(int section, int k) {
    // Keeps other sections out, because overlayOf and selectionOf treat any number besides 4 and 5
    // as the frames.
    if (section >= kTitles && section <= kFrames) chooseOverlay(section, k);
}

bool PaintView_2::tapIconArrow(const bw::Vec2& p) {
    bw::Sprite* panel = panel_.getPanelSprite();
    // The arrows are children of the panel sprite, so the board point goes through world space
    // into the panel's space before their boxes are tested.
    const bw::Vec2 inPanel = panel->convertToNodeSpace(convertToWorldSpace(p));
    for (bool down : {true, false}) {
        bw::Sprite* arrow = down ? iconDownArrow_ : iconUpArrow_;
        if (!arrow->getBoundingBox().containsPoint(inPanel)) continue;
        // A dimmed arrow has no page to turn to, and one still running an action was tapped a
        // moment ago; both let the touch pass on.
        if (arrow->getOpacity() != PaintPanel::kArrowActive || arrow->getNumberOfRunningActions() > 0)
            continue;
        TapEffect(arrow);
        TapSound();
        arrow->setOpacity(PaintPanel::kArrowDimmed);
        (down ? iconUpArrow_ : iconDownArrow_)->setOpacity(PaintPanel::kArrowActive);
        // The second page shows the frames and the clear icon where the brush and the bucket were.
        for (int i = 1; i <= 7; ++i) {
            // Going down, icon 6 gives true == true and scale 1, while icon 5 gives false == true
            // and scale 0; going up reverses both.
            const bool onSecondPage = i >= kFrames;
            if (bw::Sprite* icon = panel_.getSectionIcon(i))
                icon->setScale(onSecondPage == down ? 1.0f : 0.0f);
        }
        return true;
    }
    return false;
}

void PaintView_2::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    touchPoint_ = boardPoint(touches[0]);
    const bw::Vec2& p = touchPoint_;
    const bw::Vec2 world = touches[0]->getLocation();
    // Capped at the last table index, so a next tag of 1000000 starts at 999999; tags without a
    // sticker keep their old point.
    for (int tag = std::min(panel_.getStickerNextTag(), kStickerTouchPoints - 1); tag >= 0; --tag)
        if (bw::Sprite* sticker = panel_.getSticker(tag))
            stickerTouchPoints_[tag] = sticker->convertToNodeSpace(world);

    const int icon = panel_.iconAt(p);
    if (icon >= 1 && icon <= panel_.sectionCount()) panel_.chooseSection(icon);
    if (icon != 0 && icon == panel_.getTable().clearIcon) {
        panel_.clear();
        for (bw::Sprite* overlay : {designOverlay_, titleOverlay_, frameOverlay_}) overlay->setVisible(false);
        // Without this reset, choosing the item that was showing before the clear would count as a
        // second choice and hide it.
        selectedTitle_ = selectedDesign_ = selectedFrame_ = 0;
    }
    // Sticker tags index the touch-point table: at its end no further sticker is placed.
    const bool stickersFull = MainTag == kStickers && panel_.getStickerNextTag() >= kStickerTouchPoints;
    if (!stickersFull) panel_.tapItem(p);
    // An arrow uses up the touch; the icon arrows are tried first, and the panel's own only when
    // neither of them took it.
    if (tapIconArrow(p) || panel_.tapArrow(p)) return;
    panel_.tapDeleteButton(p);
    // A sticker lying over the done button takes the touch, so the board does not close by
    // accident.
    if (panel_.tapSticker(p)) return;
    doneButtonTapped(p);
}
