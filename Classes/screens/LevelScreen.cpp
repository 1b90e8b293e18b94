/*
 * Shows nine activity icons with an idling Santa and leads to the activity that is tapped. init
 * builds the nodes in drawing order, marks finished icons and starts the timers for Santa's loop,
 * the icon pulses and the delayed setup. A tap runs from onTouchBegan through tapIcon to the
 * delayed Navigation, with the choice carried in the global Runningview. Navigation either opens
 * the coloring picker on top of this screen or fades to another scene. RecentlyOpenPhase and
 * CompletePhase bring progress in from outside.
 */
#include "screens/LevelScreen.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/SceneActions.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "app/demoClass.h"
#include "chores/cake/CookingView.h"
#include "chores/dinner/DinnerView.h"
#include "chores/dishes/Phase2_DishCleaning_1.h"
#include "chores/dogcare/DogCareView.h"
#include "chores/fridge/Phase4_FridgeView.h"
#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/livingroom/Phase8_Livingroom.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "paint/PaintView_selection.h"
#include "screens/CharacterSelection.h"
#include "screens/LanguageSelection.h"

namespace {

// Icon positions in design units, icon 1 first.
const bw::Vec2 kIconPoints[LevelScreen::kIcons] = {
    {143, 495}, {301, 659}, {769, 657}, {874, 481}, {143, 274}, {330, 143}, {617, 141}, {842, 273}, {867, 92},
};

// Santa's idle choices, c = 1..6, and the one that speaks.
const char* const kSantaAnimations[6] = {"Idle_EB", "First",          "Happy_Continue_EB",
                                         "Happy",   "Looking_Around", "Idle"};
// Choices count from 1, so 4 is array entry 3, "Happy".
constexpr int kSantaHappyChoice = 4;

// A fresh 32-bit draw as the single-precision number the pauses are computed from.
double randomFraction() {
    // Single precision rounds large draws. The highest, 4294967295, becomes 4294967296, so the
    // result runs from 0 to a hair above 1 and must not be used where a value below 1 is required.
    const float r = static_cast<float>(bw::Random::next());
    return static_cast<double>(r) / 4294967295.0;
}

bw::EventDispatcher* dispatcher() {
    return bw::Director::getInstance()->getEventDispatcher();
}

// The scene of a chore's number, 1..8; null for any other number.
bw::Scene* choreScene(int n) {
    // The numbers are icon numbers and need not match those in the class names: 7 opens
    // CookingView. Only the requested scene is built. Navigation deals with 0 and kColoringBook
    // before it calls this.
    switch (n) {
        case 1:
            return DinnerView::createScene();
        case 2:
            return Phase2_DishCleaning_1::createScene();
        case 3:
            return DogCareView::createScene();
        case 4:
            return Phase4_FridgeView::createScene();
        case 5:
            return Phase5_Ironview_1::createScene();
        case 6:
            return Phase6_ToiletView::createScene();
        case 7:
            return CookingView::createScene();
        case 8:
            return Phase8_Livingroom::createScene();
        default:
            return nullptr;
    }
}

}  // namespace

bw::Scene* LevelScreen::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = LevelScreen::create()) scene->addChild(layer);
    return scene;
}

LevelScreen* LevelScreen::create() {
    auto* layer = new (std::nothrow) LevelScreen();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

// Icons count from 1 and the table from 0, so icon 2 reads entry 1 and lands at (POSX * 301, POSY
// * 659). A number outside the range yields a default vector rather than reading past the table.
bw::Vec2 LevelScreen::iconPosition(int n) {
    if (n < 1 || n > kIcons) return bw::Vec2();
    return bw::Vec2(POSX * kIconPoints[n - 1].x, POSY * kIconPoints[n - 1].y);
}

bool LevelScreen::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : levelscreen");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    // Tells the language popup's close button not to bring up the home screen popup.
    isMainScreen = false;
    bw::AudioEngine::getInstance().playBackgroundMusic("LEVEL SCREEN.mp3", true);

    const bw::Size win = bw::Director::getInstance()->getWinSize();
    background_ = createSprite(this, "LevelScreen_bg.png", win.width / 2, win.height / 2);

    santa_ =
        createSkeletonAnimation(this, "santa.json", "santa.atlas", 1.0f, bw::Vec2(POSX * 519, POSY * 77), 0);
    santa_->setScale(0.75f);
    // Flattens Santa so that he can spring up to full height, a little past it at first because of
    // the back easing. It has to follow setScale, which would undo the flattening.
    santa_->setScaleY(0);
    santa_->runAction(bw::EaseBackOut::create(bw::ScaleTo::create(0.3f, 0.75f, 0.75f)));
    // Starts a loop in which IdleAnimationCall and IdleAnimation keep scheduling each other until
    // the callbacks are cleared.
    scheduleOnce([this](float) { IdleAnimationCall(); }, 0, "IdleAnimationCall");

    // Added after Santa, so drawn over him.
    foreground_ = createSprite(this, "LevelScreen_bg1.png", win.width / 2, win.height / 2);

    const CornerButtons corner = createCornerButtons(this);
    back_button_ = corner.back;
    language_button_ = corner.language;

    for (int n = 1; n <= kIcons; ++n) {
        bw::Sprite* icon =
            createSprite(this, getFormatedString("LevelScreen_View_%d.png", n), bw::Vec2(0, 0));
        // Zero scale keeps the icon unseen until its entrance, so it does not matter that its real
        // position is set only after this loop.
        icon->setScale(0);
        // Icons enter 0.3 s apart: the first starts at 0.3 s, the ninth at 0.3 * 8 + 0.3 = 2.7 s
        // and is done at 3.2 s. The full turn brings each one back upright.
        const float delay = 0.3f * static_cast<float>(n - 1) + 0.3f;
        icon->runAction(
            bw::Sequence::create(bw::DelayTime::create(delay),
                                 bw::EaseExponentialOut::create(bw::Spawn::create(
                                     bw::RotateBy::create(0.5f, 360), bw::ScaleTo::create(0.5f, 1.0f)))));
        icons_[n - 1] = icon;
    }
    // Needs the whole icons_ array, since it runs an action on any icon that is marked.
    markCompleted();
    for (int n = 1; n <= kIcons; ++n) icons_[n - 1]->setPosition(iconPosition(n));

    scheduleOnce([this](float) { Random_Effect(); }, 1.5f, "Random_Effect");
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");

    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    scheduleOnce([this](float) { ShowMore(); }, 1.0f, "ShowMore");

    if (isIphone5) {
        // Santa stands between these two pictures, and both get the same stretch so that they stay
        // aligned with each other while the layer is squeezed.
        background_->setScaleX(1.35f);
        foreground_->setScaleX(1.35f);
        setScaleX(0.8f);
    }

    // The hand waits hidden and far off the screen. Show_indication puts it in place with a
    // zero-length move before showing it, so it is not seen travelling from here.
    hint_hand_ = createSprite(this, "Common_Indication_Hand.png", bw::Vec2(100000, 100000), 1);
    hint_hand_->setScale(0.8f);
    hint_hand_->setVisible(false);
    return true;
}

void LevelScreen::markCompleted() {
    // RecentlyOpenPhase keeps its value until the picker resets it, so the same mark is written
    // again, with the same value, on every entry until then. Only 1..9 name an activity; -1 (none
    // yet) and 0 (the picker has opened) mark nothing, and nothing writes outside entries 0..8.
    const int v = RecentlyOpenPhase;
    // A value of 3 writes 3 into entry 2.
    if (v >= 1 && v <= kIcons) CompletePhase[v - 1] = v;
    for (int k = 0; k < kIcons; ++k) {
        // An entry holds the activity's number, or 0 while it is not done. An entry of 3 selects
        // the picture LevelScreen_View_3_1.png.
        const int w = CompletePhase[k];
        if (w == 0) continue;
        icons_[k]->runAction(ImageChange::create(getFormatedString("LevelScreen_View_%d_1.png", w)));
        // Pending once: one sparkle however many icons are marked.
        scheduleOnce([this](float) { Paint_particle(); }, 2.5f, "Paint_particle");
    }
}

// ---- Santa, pulses, sparkle ---------------------------------------------------------------------

void LevelScreen::IdleAnimationCall() {
    // Santa uses track 1 throughout. The queued "Idle" gives him something to play during the 1.5
    // s before the next random choice.
    santa_->addAnimation(1, "Idle", false, 0);
    scheduleOnce([this](float) { IdleAnimation(); }, 1.5f, "IdleAnimation");
}

void LevelScreen::IdleAnimation() {
    // A draw of 9 gives 9 % 6 + 1 = 4, so "Happy" plays together with its sound.
    const int c = static_cast<int>(bw::Random::next() % 6) + 1;
    const std::string name = kSantaAnimations[c - 1];
    if (c == kSantaHappyChoice) SceneProtocol::playEffect("Santa_Happy1.mp3");
    // setAnimation replaces whatever is still on the track, and the "Idle" queued behind it brings
    // him back to rest.
    santa_->setAnimation(1, name, false);
    santa_->addAnimation(1, "Idle", false, 0);
    // The wait covers both animations: 2.0 s for the chosen one and 1.0 s for "Idle" would make it
    // 3.0 s.
    const float next = GetAnimationDuration(santa_, name) + GetAnimationDuration(santa_, "Idle");
    scheduleOnce([this](float) { IdleAnimationCall(); }, next, "IdleAnimationCall");
}

void LevelScreen::Random_Effect() {
    for (bw::Sprite* icon : icons_) {
        // Pauses range from 0.3 s to about 2.5 s; a fraction of 0.5 gives 1.4 s. Each icon draws
        // once and keeps its pause, so its pulse repeats every pause plus 1.0 s and the icons
        // drift out of step.
        const float pause = static_cast<float>(0.3 + 2.2 * randomFraction());
        icon->runAction(bw::RepeatForever::create(bw::Sequence::create(bw::DelayTime::create(pause),
                                                                       bw::ScaleTo::create(0.5f, 1.05f),
                                                                       bw::ScaleTo::create(0.5f, 1.0f))));
    }
}

void LevelScreen::Paint_particle() {
    auto* sparkle = bw::ParticleSystem::create("smallSparkles.plist");
    // The position is read when the timer fires, long after init has placed the icons.
    sparkle->setPosition(icons_[kColoringBook - 1]->getPosition());
    addChild(sparkle, kSparkleZ);
    sparkle->resetSystem();
}

void LevelScreen::ShowMore() {
    demoClass::ShowFullScreenAd();
    demoClass::Promotion_ShowMoreButton();
}

void LevelScreen::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void LevelScreen::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

// The call names no layer, so the lock does not belong to this screen and can be lifted from
// elsewhere, as the round fade and the picker do.
void LevelScreen::Touch_Disable() {
    SceneProtocol::Touch_Disable();
}

void LevelScreen::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

// ---- hint ---------------------------------------------------------------------------------------

void LevelScreen::Show_indication(int n) {
    // A number without an icon is ignored. Otherwise the hand waits 0.5 s, appears on the coloring
    // icon, glides to icon n in 1.0 s and hides; two rounds take 3.0 s.
    if (n < 1 || n > kIcons) return;
    // Earlier actions of the hand are left running: two calls run their hints together.
    hint_hand_->runAction(bw::Repeat::create(
        bw::Sequence::create(bw::DelayTime::create(0.5f), bw::MoveTo::create(0, iconPosition(kColoringBook)),
                             bw::Show::create(), bw::MoveTo::create(1.0f, iconPosition(n)),
                             bw::Hide::create()),
        2));
}

// ---- leaving ------------------------------------------------------------------------------------

void LevelScreen::Navigation() {
    // Clearing the callbacks also stops Santa's loop and any timer from init that has not fired
    // yet.
    unscheduleAllCallbacks();
    bw::AudioEngine::getInstance().stopAllEffects();
    const int n = Runningview;
    if (n == kColoringBook) {
        openPicker();
        return;
    }
    // Runningview is 0 after the back button and an icon's number after a tap. A number without a
    // scene leaves the current one in place.
    bw::Scene* next = n == 0 ? CharacterSelection::createScene() : choreScene(n);
    if (!next) return;
    // Taken off before the fade starts, so touches during its 1.0 s cannot set off a second exit.
    dispatcher()->removeEventListenersForTarget(this);
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, next));
}

void LevelScreen::openPicker() {
    // Navigation has just stopped all effects; this sound starts 0.1 s later and so is not cut
    // off.
    runAction(bw::Sequence::create(bw::DelayTime::create(0.1f),
                                   SoundAction::create("pop up Window open.mp3", 0.4f, 0)));
    // The screen keeps its listeners: the picker's tag makes them ignore input while it is here,
    // and its own initialiser lifts the icon's input lock 1.0 s after it opens.
    PaintView_selection* picker = PaintView_selection::create();
    if (!picker) return;
    addChild(picker, POPUP_Z);
    // Starts from nothing so that the picker grows to full size in 0.5 s.
    picker->setScale(0);
    picker->runAction(bw::ScaleTo::create(0.5f, 1.0f));
    picker->setTag(POPUP_TAG);
}

// ---- input --------------------------------------------------------------------------------------

LanguageSelection* LevelScreen::getLanguagePopup() const {
    return LanguageSelection::findOn(this, kLanguagePopupTag);
}

bool LevelScreen::onTouchBegan(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
    // With the picker open the touch is still claimed and its point recorded, but no button or
    // icon of this screen reacts.
    if (SceneProtocol::hasPopup(this)) return true;
    const bw::Vec2 point = touch_point_;

    if (isObjectIntersect(point, back_button_, this)) {
        demoClass::Promotion_HideMoreButton();
        // Zero is the value that sends Navigation to the character screen.
        Runningview = 0;
        TapSound();
        ScaleInOutEffectOnce(back_button_);
        dispatcher()->removeEventListenersForTarget(this);
        scheduleOnce([this](float) { Navigation(); }, 0.3f, "Navigation");
        return true;
    }
    if (isObjectIntersect(point, language_button_, this)) {
        TapSound();
        ScaleInOutEffectOnce(language_button_);
        if (LanguageSelection* popup = LanguageSelection::openOnce(this, kLanguagePopupZ, kLanguagePopupTag))
            lang2 = popup;
        return true;
    }
    // Every icon that holds the point runs its tap steps, in icon order; the first one locks
    // input, so only an overlap reaches a second one, and Navigation keeps the first deadline.
    for (int n = 1; n <= kIcons; ++n)
        if (isObjectIntersect(point, icons_[n - 1], this)) tapIcon(n);
    return true;
}

void LevelScreen::tapIcon(int n) {
    bw::Sprite* icon = icons_[n - 1];
    hint_hand_->setVisible(false);
    // Hiding alone would not last, because a running hint shows the hand again in its second
    // round.
    hint_hand_->stopAllActions();
    demoClass::Promotion_HideMoreButton();
    // Navigation reads this 0.45 s later to decide where to go.
    Runningview = n;
    // No timed unlock: the round fade switches input on at its end, the picker 1.0 s after it opens.
    Touch_Disable();
    SceneProtocol::playEffect("PARTICLE 1.mp3");
    ScaleInOutEffectOnce(icon);
    AddParticle(this, "ToolCompleteParticle.plist", icon->getPosition(), false, true, 10);
    scheduleOnce([this](float) { Navigation(); }, 0.45f, "Navigation");
}

void LevelScreen::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
}

void LevelScreen::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
    SceneProtocol::logTouchPoint(touch_point_);
}

void LevelScreen::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    if (static_cast<int>(code) != kBackKeyCode) return;
    // The picker acts on the key itself.
    if (SceneProtocol::hasPopup(this)) return;
    // A press that closes the popup goes no further, so leaving the screen takes another one.
    if (LanguageSelection::closeByBackKey(this, kLanguagePopupTag)) {
        lang2 = nullptr;
        return;
    }
    demoClass::Promotion_HideMoreButton();
    // This exit does not pass through Navigation, so it clears the timers and effects itself, and
    // it starts the fade at once instead of after the button's 0.3 s.
    unscheduleAllCallbacks();
    bw::AudioEngine::getInstance().stopAllEffects();
    bw::Director::getInstance()->replaceScene(
        TransitionRoundFade::create(1.0f, CharacterSelection::createScene()));
}
