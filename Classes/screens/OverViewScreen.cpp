/*
 * Runs a timed intro on the engine's scheduler and actions, then hands over to the level screen.
 * init() builds the nodes and arms the timers, so the later methods rely on the pointers it sets.
 * changeFrame() drives the slides through picture_index_, starts the character's entrance and
 * finally arms ViewDone(). A skip tap, that timer and the back key compete for the exit, and
 * handed_over_ lets one of them through.
 */
#include "screens/OverViewScreen.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/MultiLanguage.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "screens/LevelScreen.h"

namespace {

constexpr const char* kViewDoneKey = "ViewDone";

}  // namespace

bw::Scene* OverViewScreen::createScene() {
    bw::Scene* scene = bw::Scene::create();
    // If the layer cannot be made, the scene is returned empty rather than null.
    if (auto* layer = OverViewScreen::create()) scene->addChild(layer);
    return scene;
}

OverViewScreen* OverViewScreen::create() {
    auto* layer = new (std::nothrow) OverViewScreen();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool OverViewScreen::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : OverViewScreen");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();

    const bw::Size win = bw::Director::getInstance()->getWinSize();
    overlay_ = createSprite(this, "Int_bg.png", bw::Vec2(win.width / 2, win.height / 2), 10);

    // The skip button is invisible and, for its first 2.0 s, busy: a running action closes the
    // touch gate, so early taps do nothing at all.
    skip_button_ = createSprite(this, "Int_skip_button.png",
                                bw::Vec2(win.width - 80 + static_cast<float>(I5_Width), win.height - 60), 15);
    skip_button_->runAction(bw::DelayTime::create(2.0f));
    // Opacity is the button's second state: onTouchBegan() takes 255 as ready to press and
    // anything else as not yet revealed.
    skip_button_->setOpacity(0);

    picture_strip_ = bw::Layer::create();
    addChild(picture_strip_, 0);
    picture_strip_->setScale(0.7f);
    for (int n = 1; n <= kPictures; ++n) {
        // Positions inside the strip shrink with its 0.7, while changeFrame() moves the strip in
        // its parent's units: at a win.width of 1000, neighbours lie 700 apart, the length of one
        // slide.
        const bw::Vec2 point(static_cast<float>(n - 1) * win.width + win.width / 2, win.height / 2 + 20);
        pictures_[n - 1] = createSprite(picture_strip_, getFormatedString("Int_%d.png", n), point);
    }

    // Eleven runs, at 0.1 s and then every second: seven slides, then four pushes of the end.
    picture_index_ = 0;
    schedule([this](float) { changeFrame(); }, 1.0f, 10, 0.1f, "changeFrame");

    santa_ = createSkeletonAnimation(this, "santa.json", "santa.atlas", 1.0f,
                                     bw::Vec2(POSX * 200 - static_cast<float>(I5_Width), POSY * 5), 15);
    PrintAllAnimation(santa_);
    santaAnimation();

    character_ = SceneProtocol::createCharacter(this, 15);

    speech_bubble_ = createSprite(this, "intro_popup.png", bw::Vec2(POSX * 635, POSY * 383), 15);
    speech_bubble_->setScale(0);
    // It grows out of its bottom-right corner, which sits at the point.
    speech_bubble_->setAnchorPoint(bw::Vec2(1, 0));
    caption_ = createLabelSystem(speech_bubble_, MultiLanguageString("Let's help santa"),
                                 "Arial Rounded MT BOLD", 102, 66, 15, bw::Color3B(61, 42, 29), 1);
    caption_->setDimensions(150, 200);

    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 3.0f, "EnabledKeyBack");

    // The whole layer is squeezed to 0.8; the overlay's 1.3 makes up for it, 0.8 * 1.3 = 1.04, so
    // it spans slightly more than its own width.
    if (isIphone5) {
        setScaleX(0.8f);
        overlay_->setScaleX(1.3f);
    }

    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void OverViewScreen::update(float) {}

void OverViewScreen::santaAnimation() {
    santa_->runAction(bw::Sequence::create(SetAnimation::create(santa_, "First", false),
                                           AddAnimation::create(santa_, "Sad_step_1", false),
                                           AddAnimation::create(santa_, "Happy_Continue", true)));
}

// ---- slide show and the end ---------------------------------------------------------------------

void OverViewScreen::changeFrame() {
    // The index counts the slides started: runs 1 to 7 take it from 0 to 7, and runs 8 to 11 come
    // here. The last, at 10.1 s, sets the end for 11.1 s.
    if (picture_index_ > 6) {
        // The eighth picture is on show: each run pushes the end one second on.
        unschedule(kViewDoneKey);
        scheduleOnce([this](float) { ViewDone(); }, 1.0f, kViewDoneKey);
        return;
    }
    // Tested before the increment: the sixth run, at 5.1 s, finds 5 and brings in the seventh
    // picture.
    if (picture_index_ == 5) character_entry();
    ++picture_index_;
    picture_strip_->runAction(bw::MoveBy::create(0.3f, bw::Vec2(-700, 0)));
}

// The bubble waits 1.4 s, grows to 1.5 in 0.2 s, stays 1.4 s and shrinks in 0.2 s, 3.2 s in all.
// Started at 5.1 s, it is full at 6.7 s and gone at 8.3 s.
void OverViewScreen::character_entry() {
    SceneProtocol::character_entry(this, character_);
    speech_bubble_->runAction(
        bw::Sequence::create(bw::DelayTime::create(1.4f), bw::ScaleTo::create(0.2f, 1.5f),
                             bw::DelayTime::create(1.4f), bw::ScaleTo::create(0.2f, 0.0f)));
}

void OverViewScreen::ViewDone() {
    // The skip and the slide-show timer race: a skip shortly before a timer run leaves a re-armed
    // end that fires during the fade. One hand-over is all there is.
    if (handed_over_) return;
    handed_over_ = true;
    bw::AudioEngine::getInstance().stopAllEffects();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, LevelScreen::createScene()));
}

void OverViewScreen::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void OverViewScreen::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

void OverViewScreen::KeyBackOFF(float seconds) {
    key_back_blocked_ = true;
    // Dropping the pending timer first makes a second call start the wait afresh instead of ending
    // with the earlier one.
    unschedule(kKeyBackKey);
    scheduleOnce([this](float) { ManageKeyBack(); }, seconds, kKeyBackKey);
}

void OverViewScreen::ManageKeyBack() {
    key_back_blocked_ = false;
}

// ---- input --------------------------------------------------------------------------------------

bool OverViewScreen::onTouchBegan(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
    // A running action means the gate is closed: in the first 2.0 s, in the 0.2 s of the reveal,
    // and after a skip. The touch is still claimed, so its move and end events arrive.
    if (skip_button_->getNumberOfRunningActions() > 0) return true;
    if (skip_button_->getBoundingBox().containsPoint(touch_point_) && skip_button_->getOpacity() == 255) {
        ScaleInOutEffectOnce(skip_button_);
        unschedule(kViewDoneKey);
        SceneProtocol::playEffect("Other button.mp3");
        // From now on the button always has a running action, so every later touch is ignored.
        skip_button_->runAction(bw::RepeatForever::create(bw::DelayTime::create(1.0f)));
        // The exit comes 0.2 + 0.2 = 0.4 s after the tap, at the end of the pulse.
        skip_button_->runAction(bw::Sequence::create(bw::ScaleTo::create(0.2f, 0.95f),
                                                     bw::ScaleTo::create(0.2f, 1.0f),
                                                     bw::CallFunc::create([this] { ViewDone(); })));
    } else if (skip_button_->getOpacity() != 255) {
        // A tap reveals the button wherever it lands. The 0.2 s delay keeps the gate closed
        // meanwhile, and the fade of 0 s jumps to exactly 255, the value tested above.
        skip_button_->runAction(
            bw::Sequence::create(bw::DelayTime::create(0.2f), bw::FadeTo::create(0, 255)));
    }
    return true;
}

void OverViewScreen::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
}

void OverViewScreen::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
    SceneProtocol::logTouchPoint(touch_point_);
}

void OverViewScreen::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    if (static_cast<int>(code) != kBackKeyCode) return;
    if (key_back_blocked_ || handed_over_) return;
    KeyBackOFF(100);
    // The flag stops a slide-show end or a skip still under way from replacing the scene a second
    // time.
    handed_over_ = true;
    // No transition, and the effects play on: a voice runs to its end over the level screen.
    bw::Director::getInstance()->replaceScene(LevelScreen::createScene());
}
