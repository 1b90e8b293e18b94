/*
 * Assembles the title screen and turns its touches and keys into animations, popups and a scene
 * change. The initialiser builds the room first, because the sprite kept as the background carries
 * the busy lock that later steps and taps use; the title then goes into a layer of its own. Either
 * one localized picture or the set of English letters is built, and the tap code picks its branch
 * by which of them exists. A touch runs down one chain of hit tests, where only the play button
 * ends the chain early. The language popup is held by a reference of this screen's own, taken on
 * opening and given back on closing, replacing or destruction.
 */
#include "screens/MainScreen.h"

#include <algorithm>
#include <climits>
#include <new>

#include "app/Globals.h"
#include "app/MultiLanguage.h"
#include "app/ParticleSetup.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"
#include "host/host_bridge.h"
#include "screens/CharacterSelection.h"
#include "screens/LanguageSelection.h"
#include "screens/SettingPanel.h"

namespace {

const char* const kShadowFile = "ChooseCharacter_shadow.png";

// Busy times of the lock on the background.
constexpr float kEntryBusy = 4.0f;
// Just outlasts the English entrance, whose last move (the cap) ends at 2.5 s, so a replay cannot
// start while the previous one is still running.
constexpr float kTitleTapBusy = 2.55f;

// Room props, drawn in this order.
enum class Look { Plain, PopsIn, Behind, Background };
// For Behind and Background the x and y are ignored and the place comes from the window size. The
// shadow offsets are in the prop's own space, because the shadow is its child.
struct Prop {
    const char* file;
    float x, y;
    Look look;
    bool shadow;
    float shadowX, shadowY, shadowScale;
};
// Everything here goes in at z 0, so a later row covers an earlier one. The Background row must
// stay: it is what sets background_, which startBusy uses without a null check.
const Prop kRoom[] = {
    {"MainScreen_bg1.png", 0, 0, Look::Behind, false, 0, 0, 0},
    {"MainScreen_bg.png", 0, 0, Look::Background, false, 0, 0, 0},
    {"MainScreen_potty.png", 637, 285, Look::PopsIn, false, 0, 0, 0},
    {"MainScreen_soda.png", 859, 74, Look::Plain, true, 17, 2, 0.2f},
    {"MainScreen_trash.png", 348, 199, Look::PopsIn, true, 17, 2, 0.2f},
    {"MainScreen_ttrash1.png", 400, 196, Look::PopsIn, true, 17, 2, 0.2f},
    {"MainScreen_water.png", 431, 98, Look::Plain, false, 0, 0, 0},
    {"MainScreen_water1.png", 855, 25, Look::Plain, false, 0, 0, 0},
    {"MainScreen_ligh1.png", 452, 764, Look::Plain, false, 0, 0, 0},
    {"MainScreen_dustbin.png", 357, 247, Look::PopsIn, true, 43, 7, 0.35f},
    {"MainScreen_food.png", 464, 203, Look::PopsIn, false, 0, 0, 0},
};

// English title letters: design position and anchor.
struct Letter {
    // ax is the horizontal anchor only. The vertical anchor is set to 0 for every letter, so
    // letters grow and turn about their foot.
    float x, y, ax;
};
const Letter kTitle[MainScreen::kTitleLetters] = {
    {286, 600, 0.3f},  {328, 623, 0}, {367, 633, 0.15f}, {426, 641, 0.5f}, {442, 645, 0},
    {508, 647, 0.05f}, {548, 647, 0}, {571, 644, 0},     {609, 630, 0},    {654, 614, 0},
};
const Letter kSubtitle[MainScreen::kSubtitleLetters] = {
    {353, 583, 0.2f}, {370, 585, 0.4f}, {383, 585, 0.3f}, {399, 587, 0.3f}, {412, 592, 0.2f},
    {421, 593, 0},    {446, 595, 0},    {471, 598, 0},    {487, 600, 0},    {499, 592, 0},
    {521, 603, 0},    {537, 604, 0},    {552, 606, 0},
};

// 600 to the left of and 600 above the cap's resting place. With POSX and POSY at 1 that is (-326,
// 1291) for a rest at (274, 691).
bw::Vec2 capStart() {
    return bw::Vec2(POSX * 274 - 600, POSY * 691 + 600);
}

// After 5.0 s: grow to 1.05, back to 1.0, rest 3.0 s, for as long as the screen lives.
bw::Sequence* titlePulse() {
    // One cycle lasts 0.2 + 0.1 + 3.0 = 3.3 s. Repeat is used with a huge count because a sequence
    // needs finite actions, and RepeatForever could not follow the 5.0 s delay.
    auto* once = bw::Sequence::create(bw::ScaleTo::create(0.2f, 1.05f), bw::ScaleTo::create(0.1f, 1.0f),
                                      bw::DelayTime::create(3.0f));
    return bw::Sequence::create(bw::DelayTime::create(5.0f), bw::Repeat::create(once, UINT_MAX));
}

void playEffect(const char* file) {
    bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The title follows the language; an id outside the language table counts as English.
int titleLanguage() {
    return LanguageID >= 0 && LanguageID < kLanguageCount ? LanguageID : kEnglishLanguageID;
}

}  // namespace

// When the layer cannot be made the scene still comes back, only empty, so callers get no null
// from a failed layer.
bw::Scene* MainScreen::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = MainScreen::create()) scene->addChild(layer);
    return scene;
}

MainScreen* MainScreen::create() {
    auto* layer = new (std::nothrow) MainScreen();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

MainScreen::~MainScreen() {
    // Gives back the reference taken in openLanguagePopup. closeLanguagePopup nulls the pointer
    // after its own release, so the reference is not given back twice.
    if (languagePopup_) languagePopup_->release();
}

bool MainScreen::init() {
    if (!bw::Layer::init()) return false;
    // Both stay off for the first second; ShowMore turns them on again.
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    // The panel picks its layout from this flag when it is created.
    isMainScreen = true;
    settingPanel_ = SettingPanel::create();
    if (settingPanel_) addChild(settingPanel_, 1000);
    scheduleOnce([this](float) { ShowMore(); }, 1.0f, "MainScreen::ShowMore");

    buildRoom();
    // Must come after buildRoom, which sets background_. Titles and characters are therefore deaf
    // from the first frame.
    startBusy(kEntryBusy);
    buildCharacters();
    buildButtons();

    // A separate layer lets the English title pulse as one piece while each letter runs its own
    // scale action. At z 1 it lies above the room props.
    titleLayer_ = bw::Layer::create();
    addChild(titleLayer_, 1);
    buildTitle();

    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "MainScreen::Start_Vocal");
    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "MainScreen::EnabledKeyBack");

    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    if (isIphone5) {
        // Wide layout: the room is widened and the whole screen squeezed about the window centre.
        background_->setScaleX(1.35f);
        // The two factors multiply for the background: 1.35 * 0.8 = 1.08 of its own width, while
        // the other children end at 0.8 of theirs. Hit tests still fit, because touches are
        // converted into this layer's space first.
        setScaleX(0.8f);
    }
    return true;
}

// ---- building -----------------------------------------------------------------------------------

void MainScreen::buildRoom() {
    bw::Size win = bw::Director::getInstance()->getWinSize();
    for (const Prop& p : kRoom) {
        bw::Vec2 at = P(p.x, p.y);
        if (p.look == Look::Behind)
            at = bw::Vec2(win.width / 2 + 1.2f * static_cast<float>(I5_Width), win.height / 2);
        if (p.look == Look::Background) at = bw::Vec2(win.width / 2, win.height / 2);
        bw::Sprite* sprite = createSprite(this, p.file, at, 0);
        if (p.look == Look::Background) background_ = sprite;
        // With the anchor at the bottom centre, x and y name the prop's foot, and the prop rises
        // from the floor instead of swelling from its middle.
        if (p.look == Look::PopsIn) {
            sprite->setScale(0);
            sprite->setAnchorPoint(bw::Vec2(0.5f, 0));
            sprite->runAction(bw::EaseBackOut::create(bw::ScaleTo::create(1.0f, 1.0f)));
        }
        if (p.shadow) {
            // As a child the shadow grows together with its prop, and z -1 draws it behind the
            // prop.
            bw::Sprite* shadow = createSprite(sprite, kShadowFile, p.shadowX, p.shadowY, -1);
            shadow->setScale(p.shadowScale);
        }
    }
}

void MainScreen::buildButtons() {
    playButton_ = createSprite(this, "MainScreen_play.png", P(435, 451));
    playButton_->setScale(0);
    // Pops in from 0.3 s to 1.3 s. The loop below runs beside it, and its 1.0 s delay is inside
    // the repeated sequence, so the pause comes before every squash and not just the first.
    playButton_->runAction(bw::Sequence::create(bw::DelayTime::create(0.3f),
                                                bw::EaseBackOut::create(bw::ScaleTo::create(1.0f, 1.0f))));
    playButton_->runAction(
        bw::RepeatForever::create(bw::Sequence::create(bw::DelayTime::create(1.0f), squashAndStretch())));

    languageButton_ = createSprite(this, "Setting_multi.png",
                                   bw::Vec2(POSX * 175 - static_cast<float>(I5_Width), POSY * 700));
    // One draw per screen: every squash of this button waits the same time.
    wobbleForever(languageButton_);
    languageButton_->runAction(bw::Sequence::create(
        bw::DelayTime::create(0.15f), bw::EaseBackOut::create(bw::ScaleTo::create(1.0f, 1.0f))));
}

void MainScreen::buildTitle() {
    // A missing localized picture falls through to the letters, so some title is always built. For
    // a non-English id 3 the file asked for is UI_Title_3.png.
    const int language = titleLanguage();
    if (language != kEnglishLanguageID && buildLocalizedTitle(getFormatedString("UI_Title_%d.png", language)))
        return;
    buildEnglishTitle();
}

void MainScreen::buildEnglishTitle() {
    backings_[0] = createSprite(titleLayer_, "Mainscreen_back_1.png", P(379, 659));
    backings_[1] = createSprite(titleLayer_, "Mainscreen_back_2.png", P(608, 669));
    for (int i = 0; i < kTitleLetters; ++i) {
        const Letter& l = kTitle[i];
        titleLetters_[i] =
            createSprite(titleLayer_, getFormatedString("Title_Character_%d.png", i + 1), P(l.x, l.y));
        titleLetters_[i]->setAnchorPoint(bw::Vec2(l.ax, 0));
    }
    for (int i = 0; i < kSubtitleLetters; ++i) {
        const Letter& l = kSubtitle[i];
        subtitleLetters_[i] =
            createSprite(titleLayer_, getFormatedString("Sub_Character_%d.png", i + 1), P(l.x, l.y));
        subtitleLetters_[i]->setAnchorPoint(bw::Vec2(l.ax, 0));
    }
    cap_ = createSprite(titleLayer_, "Title_cap.png", capStart());
    runEnglishTitleEntrance();
    // Started here and not in the entrance, because a tap replays the entrance and would otherwise
    // stack another pulse on the layer each time.
    titleLayer_->runAction(titlePulse());
}

// Puts every piece back to its start state before moving it, which is what makes the entrance
// repeatable after a tap.
void MainScreen::runEnglishTitleEntrance() {
    for (bw::Sprite* backing : backings_) {
        backing->setScale(0);
        backing->runAction(bw::EaseElasticOut::create(bw::ScaleTo::create(1.0f, 1.0f)));
    }
    auto letterIn = [](bw::Sprite* letter, float delay) {
        letter->setScale(0);
        letter->setRotation(-90);
        letter->runAction(bw::Sequence::create(
            bw::DelayTime::create(delay),
            bw::Spawn::create(bw::EaseElasticOut::create(bw::ScaleTo::create(2.0f, 1.0f)),
                              bw::EaseElasticOut::create(bw::RotateTo::create(2.0f, 0)))));
    };
    // The delays make a wave. The last title letter starts at 9 * 0.02 = 0.18 s and settles at
    // 2.18 s; the last subtitle letter starts at 12 * 0.04 = 0.48 s and settles at 2.48 s.
    for (int i = 0; i < kTitleLetters; ++i) letterIn(titleLetters_[i], static_cast<float>(i) * 0.02f);
    for (int i = 0; i < kSubtitleLetters; ++i) letterIn(subtitleLetters_[i], static_cast<float>(i) * 0.04f);
    cap_->setPosition(capStart());
    cap_->runAction(bw::Sequence::create(bw::DelayTime::create(1.5f), bw::MoveTo::create(1.0f, P(274, 691))));
}

bool MainScreen::buildLocalizedTitle(const std::string& file) {
    // Checked before any node is created, so a false return leaves nothing behind for the English
    // title to clash with.
    bw::Texture2D* picture = bw::TextureCache::getInstance().addImage(file);
    // A title picture that is not there would show as the placeholder: the letters say more.
    if (!picture || picture->isPlaceholder()) {
        bw::logf("title picture %s not loaded: English title shown", file.c_str());
        return false;
    }
    localizedTitle_ = bw::Sprite::createWithTexture(picture);
    localizedTitle_->setPosition(491, 586);
    // Both factors come to 0, so the picture is invisible until the spin-in scales it up.
    localizedTitle_->setScale(POSX * 0, POSY * 0);
    localizedTitle_->setAnchorPoint(bw::Vec2(0.5f, 0));
    titleLayer_->addChild(localizedTitle_, 30);
    runLocalizedTitleActions();
    return true;
}

// Also run by a title tap. RotateBy adds one full turn and so ends at the same angle on every
// replay, and the move goes nowhere once the picture is in place. The spin-in is over at 2.0 s,
// well before the new pulse begins at 5.0 s.
void MainScreen::runLocalizedTitleActions() {
    localizedTitle_->runAction(bw::Sequence::create(
        bw::DelayTime::create(1.0f),
        bw::Spawn::create(bw::RotateBy::create(1.0f, 360), bw::MoveTo::create(1.0f, P(491, 586)),
                          bw::ScaleTo::create(1.0f, 1.0f, 1.0f))));
    localizedTitle_->runAction(titlePulse());
}

// ---- state --------------------------------------------------------------------------------------

bool MainScreen::isBusy() const {
    // Counts any action, so an animation put on the background for another purpose would also
    // block title and character taps. Without a background the answer is not busy.
    return background_ && background_->getNumberOfRunningActions() > 0;
}

// Delays on the same sprite run side by side and do not add up: the lock ends when the last of
// them does.
void MainScreen::startBusy(float seconds) {
    background_->runAction(bw::DelayTime::create(seconds));
}

bw::SkeletonAnimation* MainScreen::getCharacter(int i) const {
    return i >= 0 && i < kCharacters ? characters_[i] : nullptr;
}

// Reading the parent of a popup that has left the screen is valid only because languagePopup_ is
// retained.
LanguageSelection* MainScreen::getLanguagePopup() const {
    // The popup may have removed itself (a pick, its close button): only a child counts.
    return languagePopup_ && languagePopup_->getParent() == this ? languagePopup_ : nullptr;
}

void MainScreen::lockInputForOneSecond() {
    // This switch belongs to the shared dispatcher and stops keys as well as touches, so no input
    // could bring it back; the timer has to.
    bw::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    scheduleOnce([this](float) { Touch_Enable(); }, 1.0f, "MainScreen::Touch_Enable");
}

// ---- scheduled callbacks ------------------------------------------------------------------------

void MainScreen::Touch_Enable() {
    bw::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void MainScreen::ShowMore() {
    demoClass::Promotion_ShowHomeScreenPopup(true);
    demoClass::Promotion_ShowMoreButton();
    bw::AudioEngine::getInstance().playBackgroundMusic("MAIN SCREEN.mp3", true);
}

void MainScreen::Start_Vocal() {
    playEffect("brindlewick.mp3");
}

void MainScreen::EnabledKeyBack() {
    auto* listener = bw::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](bw::EventKeyboard::KeyCode code, bw::Event* e) {
        onKeyReleased(code, e);
    };
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// After a tap on the play button this runs with the dispatcher still disabled, and nothing here
// enables it.
void MainScreen::Navigation() {
    bw::Director::getInstance()->replaceScene(
        TransitionRoundFade::create(1.0f, CharacterSelection::createScene()));
}

// ---- input --------------------------------------------------------------------------------------

bool MainScreen::onTouchBegan(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    // While IsShare is set the touch is claimed but acts on nothing; onKeyReleased clears the
    // flag.
    if (IsShare) return true;

    // Tested in the title layer's own space because the pulse scales that layer. The result is not
    // used: a touch that hit the title still goes on to the buttons.
    titleTap(titleLayer_->convertToNodeSpace(touch->getLocation()));

    if (playButton_->getBoundingBox().containsPoint(touchPoint_)) {
        // Input stays off until the round fade to the character screen ends.
        bw::Director::getInstance()->getEventDispatcher()->setEnabled(false);
        if (auto* reward = ParticleSetup::create()) {
            addChild(reward, 100);
            reward->ResetParticle(false, playButton_->getPosition(), 0);
        }
        // Two full turns in the same 1.0 s that Navigation waits, so the spin ends as the scene
        // change starts.
        playButton_->runAction(bw::RotateTo::create(1.0f, 720));
        scheduleOnce([this](float) { Navigation(); }, 1.0f, "MainScreen::Navigation");
        return true;
    }

    if (languageButton_->getBoundingBox().containsPoint(touchPoint_)) {
        playEffect("Other button.mp3");
        float sx = languageButton_->getScaleX();
        float sy = languageButton_->getScaleY();
        // Grows and returns within 1.0 s to the scale read at the tap.
        languageButton_->runAction(
            bw::Sequence::create(bw::ScaleTo::create(0.5f, sx + 0.1f * POSX, sy + 0.1f * POSY),
                                 bw::ScaleTo::create(0.5f, sx, sy)));
        demoClass::Promotion_HideMoreButton();
        openLanguagePopup();
    }

    // Reached by every touch that missed the play button, including one on the language button. An
    // accepted title tap has already started the busy lock by now.
    characterTap(touchPoint_);
    return true;
}

void MainScreen::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
}

void MainScreen::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touchPoint_ = convertToNodeSpace(touch->getLocation());
    bw::logf("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint_.x, touchPoint_.y);
}

bool MainScreen::titleTap(const bw::Vec2& point) {
    if (isBusy()) return false;
    if (localizedTitle_) {
        if (!localizedTitle_->getBoundingBox().containsPoint(point)) return false;
        startBusy(kTitleTapBusy);
        Start_Vocal();
        // Jumps to one and a half size and stays there for the 1.0 s delay of the actions below,
        // which then shrink it back to 1.0 while it spins.
        localizedTitle_->setScale(1.5f * POSX, 1.5f * POSY);
        // Running actions stay: every accepted tap adds one more pulse cycle.
        runLocalizedTitleActions();
        return true;
    }
    // Only the two backings count as the English title's tap area; letters and cap are not tested.
    bool hit = std::any_of(std::begin(backings_), std::end(backings_),
                           [&](bw::Sprite* b) { return b && b->getBoundingBox().containsPoint(point); });
    if (!hit) return false;
    startBusy(kTitleTapBusy);
    Start_Vocal();
    runEnglishTitleEntrance();
    return true;
}

void MainScreen::openLanguagePopup() {
    // One popup at a time: with the popup's background over the screen a second tap cannot reach
    // the button, and a second popup would leave the first one with no opener to close it.
    if (getLanguagePopup()) return;
    LanguageSelection* popup = LanguageSelection::create();
    if (!popup) return;
    // A popup that removed itself is still held here, so its reference is dropped before the
    // pointer is overwritten. This comes after the creation check, so a failed creation leaves the
    // old state as it was.
    if (languagePopup_) languagePopup_->release();
    languagePopup_ = popup;
    languagePopup_->retain();
    addChild(languagePopup_, 10000000);
}

void MainScreen::closeLanguagePopup() {
    isMultiLanguagePopupOpen = false;
    // The removal must come before the pointer is cleared, since getLanguagePopup works from it. A
    // popup that has already left the screen skips this step and is only released.
    if (LanguageSelection* popup = getLanguagePopup()) removeChild(popup, true);
    if (languagePopup_) {
        languagePopup_->release();
        languagePopup_ = nullptr;
    }
}

void MainScreen::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    // The first key release during a share is used up by ending that state, whichever key it is,
    // and goes no further.
    if (IsShare) {
        IsShare = false;
        return;
    }
    bw::logLine("onKeyReleased");
    if (isMultiLanguagePopupOpen) {
        // Any key closes the popup.
        lockInputForOneSecond();
        // Brings back the promotion button that the language button's tap had hidden.
        demoClass::Promotion_ShowMoreButton();
        demoClass::Promotion_ShowHomeScreenPopup(true);
        closeLanguagePopup();
        return;
    }
    if (code != bw::EventKeyboard::KeyCode::KEY_BACK) return;
    lockInputForOneSecond();
    // The host's activity is asked for itself; the screen stays and relies on no answer.
    bwhost::host().call("AppActivity", "getInstance", "");
}
