/*
 * Carries a popup painting board from setup to close; a derived board supplies its voice, its
 * touch start, its own sections and the parts to capture. The builder methods fill the members
 * that later steps read, and buildPanel passes canvas_ on, so addCanvas has to run before it.
 * Touches then flow from the listener through boardPoint into the panel. Done button and back key
 * both end in closeBoard, whose closing_ flag shuts out further touches and keys.
 */
#include "paint/DecorationBoard.h"

#include <iterator>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/demoClass.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "paint/SpriteFloodFill.h"

bool DecorationBoard::initBoard(const std::string& screenName, float lockSeconds) {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen(screenName);
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    SetTouchWithDuration(lockSeconds);
    // Start_Vocal is pure virtual here; the delayed call reaches the derived board's version once
    // its setup is over.
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    cheerLatch_ = true;
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    backdrop_ = createSprite(this, "Complete_PopupBg.png", bw::Vec2(win.width / 2, win.height / 2), 1);
    backdrop_->setScaleX(1.3f);
    return true;
}

void DecorationBoard::addCanvas(const std::string& pictureFile, const std::string& backgroundFile,
                                const std::string& itemFile, float scale, const bw::Vec2& position,
                                float brushSize) {
    canvas_ = SpriteFloodFill::create();
    // Without a canvas nothing below runs, so canvas_ stays null and the two globals keep their
    // former values.
    if (!canvas_) return;
    canvas_->createTexture(bw::Sprite::create(pictureFile), backgroundFile, itemFile);
    canvas_->Change_Picture(backgroundFile, itemFile, bw::Color4B(255, 255, 255, 255));
    canvas_->setScale(scale);
    canvas_->setPosition(position);
    addChild(canvas_, 5);
    canvas_->setEnabledDrawing(true);
    isMultiColorOn = true;
    // Touch handling reads this global: onTouchesEnded fills only at 1, so a board that starts at
    // 2 does not fill on release.
    Selected_Section = 2;
    canvas_->setBrushSize(brushSize);
}

void DecorationBoard::addMask(const std::string& maskFile, const bw::Vec2& position, float scale) {
    const bw::Size win = bw::Director::getInstance()->getWinSize();
    // The texture takes whole sizes, so a fraction is cut off: a width of 1024.5 becomes 1024.
    maskTexture_ = bw::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (maskTexture_) {
        maskTexture_->setPosition(win.width / 2, win.height / 2);
        addChild(maskTexture_, 8);
    }
    maskSprite_ = createSprite(this, maskFile, position, -10);
    // Each channel becomes destination times one minus source. A mask value of 1 leaves 0, which
    // cuts the hole; 0 leaves the destination as it was, and 0.25 turns 0.8 into 0.6.
    maskSprite_->setBlendFunc({bw::BlendFunc::ZERO, bw::BlendFunc::ONE_MINUS_SRC_COLOR});
    if (scale != 1.0f) maskSprite_->setScale(scale);
}

void DecorationBoard::buildPanel(PaintScreen screen) {
    PaintPanel::Hooks hooks;
    hooks.lockInput = [this](float seconds) { SetTouchWithDuration(seconds); };
    // Cheers asked for by the panel pass through sound_vocal, so they share the board's one latch.
    hooks.cheer = [this] { sound_vocal(); };
    hooks.sectionChosen = [this](int section) { sectionChosen(section); };
    hooks.itemChosen = [this](int section, int k) { itemChosen(section, k); };
    panel_.build(this, canvas_, PaintPanel::table(screen), std::move(hooks));
}

void DecorationBoard::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) {
    // The list is indexed unchecked; the listener's lambdas drop empty lists before they call this
    // handler.
    touchPoint_ = boardPoint(touches[0]);
    panel_.moveHeldSticker(touches, touchPoint_);
}

void DecorationBoard::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    touchPoint_ = boardPoint(touches[0]);
    panel_.tintItemsUnder(touchPoint_);
    // The canvas takes a world location: the touch's own, since the opener squeezes the board.
    if (Selected_Section == 1) panel_.fill(touches[0]->getLocation(), PaintPanel::drawRainbowIndex());
    // Done in every section, since a sticker still held would follow the next drag.
    panel_.releaseSticker();
    panel_.logTouchEnd(touchPoint_);
}

void DecorationBoard::addTouchListener() {
    auto* listener = bw::EventListenerTouchAllAtOnce::create();
    // closing_ is tested at each event, not at registration, because touches can still arrive
    // while the board shrinks.
    listener->onTouchesBegan = [this](const std::vector<bw::Touch*>& touches, bw::Event* event) {
        if (!closing_ && !touches.empty()) onTouchesBegan(touches, event);
    };
    listener->onTouchesMoved = [this](const std::vector<bw::Touch*>& touches, bw::Event* event) {
        if (!closing_ && !touches.empty()) onTouchesMoved(touches, event);
    };
    listener->onTouchesEnded = [this](const std::vector<bw::Touch*>& touches, bw::Event* event) {
        if (!closing_ && !touches.empty()) onTouchesEnded(touches, event);
    };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bw::Vec2 DecorationBoard::boardPoint(const bw::Touch* touch) const {
    return SceneProtocol::touchPoint(this, touch);
}

bool DecorationBoard::doneButtonTapped(const bw::Vec2& point) {
    if (!doneButton_ || !doneButton_->getBoundingBox().containsPoint(point)) return false;
    // A running action means the button is still pulsing from a tap, so a second tap is refused.
    // The test has to come before TapEffect starts the pulse.
    if (doneButton_->getNumberOfRunningActions() > 0) return false;
    TapSound();
    TapEffect(doneButton_);
    closeBoard();
    return true;
}

void DecorationBoard::SetTouchWithDuration(float seconds) {
    SceneProtocol::SetTouchWithDuration(this, seconds);
}

void DecorationBoard::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

void DecorationBoard::Touch_Disable() {
    SceneProtocol::Touch_Disable();
}

void DecorationBoard::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void DecorationBoard::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    if (static_cast<int>(code) != kBackKeyCode || closing_) return;
    // The 0.4 s lock runs out before the removal at 0.5 s, so the unlock still finds the board
    // alive.
    SetTouchWithDuration(0.4f);
    closeBoard();
}

void DecorationBoard::sound_vocal() {
    // After a cheer the latch stays down for 1.5 s: a call 1.0 s later is silent, one 2.0 s later
    // cheers again.
    PaintPanel::cheer(this, cheerLatch_, 1.5f, [this] { sound_mange(); });
}

void DecorationBoard::setMasking() {
    BoardCapture::setMasking(maskTexture_, board_, maskSprite_);
}

void DecorationBoard::TakePhotoForParent() {
    BoardCapture::TakePhotoForParent(captureParts());
}

bw::Sprite* DecorationBoard::maskedSpriteWithSprite(bw::Sprite* captureSprite, bw::Sprite* maskSprite,
                                                    float x, float y) {
    return BoardCapture::maskedSpriteWithSprite(this, captureSprite, maskSprite, x, y);
}

void DecorationBoard::RemovePhase() {
    BoardCapture::RemovePhase(this);
}

void DecorationBoard::closeBoard() {
    if (closing_) return;
    // Set before the capture starts, so a close request raised during it returns at the check
    // above.
    closing_ = true;
    BoardCapture::close(this, captureParts());
}
