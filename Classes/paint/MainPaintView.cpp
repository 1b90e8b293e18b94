/*
 * Runs the coloring page: init stacks the page, canvas, panel and exit button, then routes touches
 * to them. A touch start is offered to the icons, arrows, items, stickers and exit button in a
 * fixed order, while moves and releases drag a sticker or fill the canvas. The global
 * Selected_Section and rainbowBucketIndex_ link these handlers, the latter holding the color index
 * drawn at the start of a touch. Once leaving_ is set, touches no longer act on the page, and the
 * exit removes the screen after its animation.
 */
#include "paint/MainPaintView.h"

#include <new>
#include <vector>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/PhotoButton.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/touch.h"
#include "paint/SpriteFloodFill.h"

MainPaintView* MainPaintView::create() {
    auto* layer = new (std::nothrow) MainPaintView();
    if (!layer) return nullptr;
    // init runs while the arguments are evaluated, and its result decides whether the caller gets
    // the layer or null.
    return bw::autoreleased(layer, layer->init());
}

bool MainPaintView::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : MainPaintView");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();

    SetTouchWithDuration(3.0f);
    cheerLatch_ = true;
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");

    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background_ = createSprite(this, "Complete_PopupBg.png", bw::Vec2(win.width / 2, win.height / 2), 1);
    pictureBase_ = createSprite(this, "MainPaint_BG.png", bw::Vec2(POSX * 512, POSY * 384), 2);
    exitButton_ = createSprite(this, "paint_view_right.png", bw::Vec2(POSX * 970, POSY * 700), 10);

    // SelectedPaint is read only here, so it must be set before create: 3 gives
    // "MainPaint_Level_3.png", and a later change does not switch the page.
    const std::string page = getFormatedString("MainPaint_Level_%d.png", SelectedPaint);
    canvas_ = SpriteFloodFill::create();
    if (!canvas_) return false;
    // pictureBase_ is both the visible sprite at z 2 and the source of the canvas texture, so it
    // has to exist by now.
    canvas_->createTexture(pictureBase_, "MainPaint_BG.png", page);
    canvas_->Change_Picture("MainPaint_BG.png", page, bw::Color4B(255, 0, 0, 255));
    canvas_->setPosition(POSX * 0, POSY * 0);
    addChild(canvas_, 5);
    canvas_->setEnabledDrawing(true);
    isMultiColorOn = true;
    Selected_Section = 2;
    canvas_->setBrushSize(1.0f);

    // The last two hooks stay empty because this screen has no sections or items of its own to
    // handle.
    panel_.build(
        this, canvas_, PaintPanel::table(PaintScreen::MainPaintView),
        {[this](float seconds) { SetTouchWithDuration(seconds); }, [this] { sound_vocal(); }, {}, {}});

    flashSprite_ = createSprite(this, "MainPaint_BG.png", bw::Vec2(win.width / 2, win.height / 2), 100);
    // The sprite lies above everything else at z 100, so it is faded out at once and stays that
    // way until takePhoto flashes it.
    flashSprite_->runAction(bw::FadeTo::create(0, 0));

    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    auto* listener = bw::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<bw::Touch*>& t, bw::Event* e) {
        onTouchesBegan(t, e);
    };
    listener->onTouchesMoved = [this](const std::vector<bw::Touch*>& t, bw::Event* e) {
        onTouchesMoved(t, e);
    };
    listener->onTouchesEnded = [this](const std::vector<bw::Touch*>& t, bw::Event* e) {
        onTouchesEnded(t, e);
    };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void MainPaintView::update(float) {}

void MainPaintView::cleanup() {
    // Must come before the base cleanup, which drops the timers and the pending unlock with them.
    // If the screen goes 1 s after init, the 3 s lock has 2 s left and input would stay off.
    if (isScheduled(SceneProtocol::kUnlockKey)) Touch_Enable();
    bw::Layer::cleanup();
}

// ---- protocol -----------------------------------------------------------------------------------

void MainPaintView::sound_vocal() {
    PaintPanel::cheer(this, cheerLatch_, 1.0f, [this] { sound_mange(); });
}

void MainPaintView::sound_mange() {
    cheerLatch_ = true;
}

void MainPaintView::Start_Vocal() {
    panel_.playVoice("Hey kids it's painitng time.mp3");
}

void MainPaintView::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void MainPaintView::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

void MainPaintView::Touch_Disable() {
    SceneProtocol::Touch_Disable();
}

void MainPaintView::Tap_Sound() {
    SceneProtocol::playEffect("Other button.mp3");
}

void MainPaintView::RemovePhase() {
    removeFromParentAndCleanup(true);
}

void MainPaintView::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void MainPaintView::onKeyReleased(bw::EventKeyboard::KeyCode, bw::Event*) {}

// ---- touches ------------------------------------------------------------------------------------

bw::Vec2 MainPaintView::toLayer(const bw::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

void MainPaintView::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (touches.empty()) return;
    touchPoint_ = toLayer(touches[0]);
    // The point is recorded even on the way out, but nothing reacts to it.
    if (leaving_) return;
    const bw::Vec2 p = touchPoint_;
    const PaintPanelTable& table = panel_.getTable();

    const int icon = panel_.iconAt(p);
    // iconAt gives 0 for a miss. The test against 0 keeps a miss from matching a table whose
    // cameraIcon or clearIcon is 0.
    if (icon != 0 && icon == table.cameraIcon) return takePhoto();
    if (icon != 0 && icon == table.clearIcon) return clearPage();
    // Section icons are numbered from 1. With three sections, icon 3 opens one and icon 4 falls
    // through to the checks below.
    if (icon >= 1 && icon <= panel_.sectionCount()) return panel_.chooseSection(icon);
    if (panel_.tapArrow(p)) return;

    // The results of these two calls are not looked at, so the same tap still goes on to the
    // stickers and the exit button.
    panel_.tapItem(p);
    panel_.tapDeleteButton(p);
    if (panel_.tapSticker(p)) return;
    if (exitButton_->getBoundingBox().containsPoint(p) && exitButton_->getNumberOfRunningActions() == 0)
        exitScreen();
    // Drawn once per touch, so every fill of one stroke uses the same index; drawing it in the
    // move handler would change the color along the way.
    if (Selected_Section == 1) rainbowBucketIndex_ = PaintPanel::drawRainbowIndex();
}

void MainPaintView::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (touches.empty()) return;
    touchPoint_ = toLayer(touches[0]);
    if (leaving_) return;
    // A held sticker takes the whole move, so dragging it across the page does not paint.
    if (panel_.getHeldSticker()) {
        panel_.moveHeldSticker(touches, touchPoint_);
        return;
    }
    // The canvas takes a world location: the touch's own, which stays under the finger when the
    // banner squeezes the scene.
    if (!panel_.inPanel(touchPoint_)) panel_.fill(touches[0]->getLocation(), rainbowBucketIndex_);
}

void MainPaintView::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (touches.empty()) return;
    touchPoint_ = toLayer(touches[0]);
    if (!leaving_) {
        panel_.tintItemsUnder(touchPoint_);
        panel_.fill(touches[0]->getLocation(), rainbowBucketIndex_);
    }
    // Outside the leaving_ test on purpose: a sticker picked up before the exit began is still let
    // go.
    panel_.releaseSticker();
    panel_.logTouchEnd(touchPoint_);
}

// ---- camera, clear and exit ---------------------------------------------------------------------

void MainPaintView::takePhoto() {
    // The flash does not show in the photo, as savePhoto passes only the canvas and the stickers
    // to the capture.
    PhotoButton::flash(flashSprite_);
    panel_.hideCloseButtons();
    sound_vocal();
    TapEffect(panel_.getSectionIcon(panel_.getTable().cameraIcon));
    Tap_Sound();
    savePhoto();
}

bool MainPaintView::savePhoto() {
    // The photo holds the page and its stickers only, without their close buttons.
    const int stickers = panel_.getStickerNextTag();
    // Tags run from 0 to one below the next free tag, so a next tag of 3 covers 0, 1 and 2. A tag
    // without a close button is skipped.
    auto showCloseButtons = [this, stickers](bool visible) {
        for (int tag = 0; tag < stickers; ++tag)
            if (bw::Node* close = PaintPanel::closeButtonOf(panel_.getSticker(tag)))
                close->setVisible(visible);
    };
    std::vector<bw::Node*> drawn{canvas_};
    for (int tag = 0; tag < stickers; ++tag)
        if (bw::Sprite* sticker = panel_.getSticker(tag)) drawn.push_back(sticker);
    showCloseButtons(false);
    const bool saved = PhotoButton::capture(this, drawn);
    // Runs whether or not the capture worked, so a failed save does not leave the stickers without
    // their buttons.
    showCloseButtons(true);
    return saved;
}

void MainPaintView::clearPage() {
    panel_.clear();
    // The clear icon keeps its pulse; no section icon wiggles afterwards.
    for (int s = 1; s <= panel_.sectionCount(); ++s) {
        PaintPanel::calm(panel_.getSectionIcon(s));
        panel_.calmSection(s);
    }
    // Comes after the loop, so that calming section 1 does not stop this wiggle again.
    PaintPanel::pausedWiggle(panel_.getItem(1, 1));
}

void MainPaintView::exitScreen() {
    // Set first, so no touch during the animation can start a second exit or a new input lock.
    leaving_ = true;
    SceneProtocol::playEffect("Other button.mp3");
    TapEffect(exitButton_);
    runAction(
        bw::Sequence::create(bw::DelayTime::create(0.2f),
                             bw::Spawn::create(bw::ScaleTo::create(0.3f, 0),
                                               SoundAction::create("pop up Window close.mp3", 2.0f, 0))));
    // Matches the animation above: 0.2 s of waiting plus 0.3 s of shrinking make 0.5 s. A shorter
    // delay would cut the shrinking off.
    scheduleOnce([this](float) { RemovePhase(); }, 0.5f, "RemovePhase");
}
