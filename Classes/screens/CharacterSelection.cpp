/*
 * Builds the character choice screen and drives it through timers and touches. init creates the
 * nodes, registers one touch listener and schedules the delayed work. From then on PlayAnimations
 * keeps track 0 of each skeleton supplied through refill, while onTouchBegan routes a touch to the
 * back button, the language popup or pick. Both pick and the back button leave through a short
 * delayed callback, whereas the back key replaces the scene directly. The result reaches other
 * screens through globals: Rand_char holds the choice and is_intro records that the first pick has
 * happened.
 */
#include "screens/CharacterSelection.h"

#include <new>

#include "app/Globals.h"
#include "app/GoogleAnalytics.h"
#include "app/MultiLanguage.h"
#include "app/SceneProtocol.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/random.h"
#include "engine/skeleton_state.h"
#include "screens/LanguageSelection.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/OverViewScreen.h"

namespace {

struct CharacterPlace {
    const char* name;
    // Only Boy_1's x is a design number times POSX; the others are used as written, which under
    // the fixed design size is the same place.
    bool scaledX;
    float x;
};

// The row index is shared with kTapPositions, characters_ and shadows_, and pick derives Rand_char
// from it, so a reordered row must be reordered there too. Each name is also the stem of the
// skeleton's .json and .atlas files.
const CharacterPlace kPlaces[CharacterSelection::kCharacters] = {
    {"Boy_1", true, 130},
    {"Boy_2", false, 640},
    {"Girl_1", false, 380},
    {"Girl_2", false, 880},
};
// The skeleton's origin lies below the layer's bottom edge. Offsets elsewhere build on it: shadows
// land at -50 + 120 = 70 and the pick burst at -50 + 180 = 130.
constexpr float kCharacterY = -50;

// Positions in a batch of ten that take a lively (tap) animation, per character.
const std::vector<int> kTapPositions[CharacterSelection::kCharacters] = {
    {1, 3, 5},
    {2, 3},
    {6, 7, 8},
    {1, 4, 6},
};

// Positions count from 0. Entry 0 gets true at 1, 3 and 5, so three of its ten draws are lively.
// Positions 0 and 9 are in no list, so each batch starts and ends with an idle draw.
bool takesTapAnimation(int entry, int position) {
    for (int p : kTapPositions[entry])
        if (p == position) return true;
    return false;
}

bw::EventDispatcher* dispatcher() {
    return bw::Director::getInstance()->getEventDispatcher();
}

}  // namespace

// If the layer cannot be made the caller still gets a scene, just an empty one.
bw::Scene* CharacterSelection::createScene() {
    bw::Scene* scene = bw::Scene::create();
    if (auto* layer = CharacterSelection::create()) scene->addChild(layer);
    return scene;
}

CharacterSelection* CharacterSelection::create() {
    auto* layer = new (std::nothrow) CharacterSelection();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bool CharacterSelection::init() {
    if (!bw::Layer::init()) return false;
    GoogleAnalytics::sendScreen("brindlewick : CharacterSelection");
    demoClass::Promotion_ShowHomeScreenPopup(false);
    demoClass::Promotion_HideMoreButton();
    // Navigation cancels this if the player is quick: a pick at 0.3 s leaves at 0.75 s, before the
    // button would return.
    scheduleOnce([this](float) { showmore(); }, 1.0f, "showmore");
    // The language popup's close button reads this flag and brings the home screen popup back only
    // when it is true.
    isMainScreen = false;

    // Both lists must be filled before the first refill, which takes a remainder by the list's
    // size.
    tap_animations_ = {"Down", "Happy", "Happy_EB", "Left", "Right_Happy", "Laugh"};
    // "Idle" three times: it is drawn three times as often as "Idle_EB".
    idle_animations_ = {"Idle", "Idle", "Idle_EB", "Idle"};

    background_ = createBackground(this, "ChooseCharacter_bg.png", nullptr);

    const bw::Size win = bw::Director::getInstance()->getWinSize();
    const bw::Vec2 titlePoint(win.width / 2, 650);
    // Only the other languages get a label, so title_label_ stays null in English and users of
    // getTitleLabel must allow for that.
    if (LanguageID == kEnglishLanguageID) {
        title_ = createSprite(this, "ChooseCharacter_board.png", titlePoint);
    } else {
        title_ = createSprite(this, "ChooseCharacter_popup.png", titlePoint);
        title_label_ =
            createLabelSystem(this, MultiLanguageString("Choose Character"), "Arial Rounded MT BOLD",
                              POSX * 553, POSY * 597, 34, bw::Color3B(61, 42, 29), 1);
        title_label_->setDimensions(350, 200);
        title_label_->setRotation(-10);
    }

    for (int i = 0; i < kCharacters; ++i) {
        const CharacterPlace& place = kPlaces[i];
        const std::string name = place.name;
        const bw::Vec2 point(place.scaledX ? POSX * place.x : place.x, kCharacterY);
        characters_[i] = createSkeletonAnimation(this, name + ".json", name + ".atlas", 1.0f, point, 1);
    }
    // One unlooped "Idle" leaves track 0 with nothing after it, so the first PlayAnimations call
    // already refills every queue.
    for (bw::SkeletonAnimation* c : characters_) {
        c->setScale(0.7f);
        c->setAnimation(0, "Idle", false);
    }
    // Shadows copy the skeletons' positions, so this loop has to follow the one that creates them.
    for (int i = 0; i < kCharacters; ++i) {
        const bw::Vec2& at = characters_[i]->getPosition();
        shadows_[i] = createSprite(this, "ChooseCharacter_shadow.png", bw::Vec2(at.x, at.y + 120));
    }

    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");

    const CornerButtons corner = createCornerButtons(this);
    back_button_ = corner.back;
    language_button_ = corner.language;

    scheduleOnce([this](float) { EnabledKeyBack(); }, 1.0f, "EnabledKeyBack");
    schedule([this](float) { PlayAnimations(); }, "PlayAnimations");

    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](bw::Touch* t, bw::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](bw::Touch* t, bw::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](bw::Touch* t, bw::Event* e) { onTouchEnded(t, e); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // Scaling the layer squeezes all its children to 0.8 of their width. The background is
    // stretched to make up for it: 1.35 * 0.8 = 1.08 of its usual width.
    if (isIphone5) {
        background_->setScaleX(1.35f);
        setScaleX(0.8f);
    }
    return true;
}

void CharacterSelection::update(float) {}

// ---- animation queues ---------------------------------------------------------------------------

void CharacterSelection::PlayAnimations() {
    // A missing next means the track is empty or playing its last entry. Refilling while that
    // entry still plays leaves no gap between batches. If no drawn name was known, next stays
    // missing and the refill is tried again on the next frame.
    for (int i = 0; i < kCharacters; ++i) {
        bw::TrackEntry* current = characters_[i]->getCurrent(0);
        if (!current || !current->next) refill(i);
    }
}

void CharacterSelection::refill(int entry) {
    bw::SkeletonAnimation* character = characters_[entry];
    const std::vector<std::string> names = character->getAnimationNames();
    for (int i = 0; i < kBatch; ++i) {
        const std::vector<std::string>& list =
            takesTapAnimation(entry, i) ? tap_animations_ : idle_animations_;
        // A draw of 13 gives 13 % 6 = 1, "Happy", from the lively list, or 13 % 4 = 1, "Idle",
        // from the idle one.
        const std::string& name = list[bw::Random::next() % list.size()];
        // A skeleton without the animation (a missing or incomplete file) gets nothing queued
        // rather than a log line per name on every frame; the draw still happens, so the random
        // sequence is the same either way.
        bool known = false;
        for (const std::string& n : names) known = known || n == name;
        if (known) character->addAnimation(0, name, false, 0);
    }
}

// ---- scheduled callbacks ------------------------------------------------------------------------

void CharacterSelection::showmore() {
    demoClass::Promotion_ShowMoreButton();
}

void CharacterSelection::Start_Vocal() {
    SceneProtocol::Start_Vocal("");
}

void CharacterSelection::EnabledKeyBack() {
    SceneProtocol::EnabledKeyBack(
        this, [this](bw::EventKeyboard::KeyCode code, bw::Event* event) { onKeyReleased(code, event); });
}

// Timers are cleared first so that none fires on a screen that is being replaced. is_intro is a
// global, so the switch to the level screen holds for later instances of this screen as well.
void CharacterSelection::Navigation() {
    unscheduleAllCallbacks();
    bw::AudioEngine::getInstance().stopAllEffects();
    if (is_intro == 0) {
        is_intro = 1;
        bw::Director::getInstance()->replaceScene(OverViewScreen::createScene());
    } else {
        bw::Director::getInstance()->replaceScene(LevelScreen::createScene());
    }
}

void CharacterSelection::Navigation1() {
    unscheduleAllCallbacks();
    bw::AudioEngine::getInstance().stopAllEffects();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, MainScreen::createScene()));
}

void CharacterSelection::Touch_Enable() {
    SceneProtocol::Touch_Enable();
}

// ---- input --------------------------------------------------------------------------------------

LanguageSelection* CharacterSelection::getLanguagePopup() const {
    return LanguageSelection::findOn(this, kLanguagePopupTag);
}

bool CharacterSelection::onTouchBegan(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
    const bw::Vec2 point = touch_point_;

    if (isObjectIntersect(point, back_button_, this)) {
        Runningview = 0;
        TapSound();
        ScaleInOutEffectOnce(back_button_);
        // Only input ends here. The scheduler keeps running, which is what lets Navigation1 fire.
        dispatcher()->removeEventListenersForTarget(this);
        scheduleOnce([this](float) { Navigation1(); }, 0.3f, "Navigation1");
        return true;
    }
    if (isObjectIntersect(point, language_button_, this)) {
        TapSound();
        ScaleInOutEffectOnce(language_button_);
        // Null also means that a popup is already open, and then lang1 keeps its value.
        if (LanguageSelection* popup = LanguageSelection::openOnce(this, kLanguagePopupZ, kLanguagePopupTag))
            lang1 = popup;
        return true;
    }
    // Every character whose box holds the point is picked, in entry order: where two boxes
    // overlap the later entry is the one chosen, and the second Navigation keeps the first one's
    // deadline.
    for (int i = 0; i < kCharacters; ++i)
        if (isObjectIntersect(point, characters_[i], this)) pick(i);
    return true;
}

void CharacterSelection::pick(int entry) {
    bw::SkeletonAnimation* character = characters_[entry];
    TapSound();
    // Entry 2, Girl_1, becomes 3. The value is set well before Navigation builds the next screen.
    Rand_char = entry + 1;
    demoClass::Promotion_HideMoreButton();
    const bw::Vec2& at = character->getPosition();
    AddParticle(this, "ToolCompleteParticle.plist", bw::Vec2(at.x, at.y + 180), false, true, 10);
    SceneProtocol::playEffect("PARTICLE 1.mp3");
    dispatcher()->removeEventListenersForTarget(this);
    scheduleOnce([this](float) { Navigation(); }, 0.45f, "Navigation");
}

void CharacterSelection::onTouchMoved(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
}

void CharacterSelection::onTouchEnded(bw::Touch* touch, bw::Event*) {
    touch_point_ = SceneProtocol::touchPoint(this, touch);
    SceneProtocol::logTouchPoint(touch_point_);
}

void CharacterSelection::onKeyReleased(bw::EventKeyboard::KeyCode code, bw::Event*) {
    if (static_cast<int>(code) != kBackKeyCode) return;
    // True means the press was used up by closing the popup, which is now removed, so the pointer
    // is dropped and the screen stays.
    if (LanguageSelection::closeByBackKey(this, kLanguagePopupTag)) {
        lang1 = nullptr;
        return;
    }
    SceneProtocol::Touch_Disable();
    bw::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, MainScreen::createScene()));
}
