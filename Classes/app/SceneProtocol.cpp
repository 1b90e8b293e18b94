#include "app/SceneProtocol.h"

#include "app/Globals.h"
#include "app/SceneActions.h"
#include "app/Toolkit.h"
#include "app/TransitionRoundFade.h"
#include "app/demoClass.h"
#include "engine/actions.h"
#include "engine/actions_ease.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "screens/LevelScreen.h"

namespace {

bw::EventDispatcher* dispatcher() {
    return bw::Director::getInstance()->getEventDispatcher();
}

void scheduleUnlock(bw::Node* layer, float seconds) {
    layer->scheduleOnce([](float) { SceneProtocol::Touch_Enable(); }, seconds, SceneProtocol::kUnlockKey);
}

}  // namespace

// ---- input lock ---------------------------------------------------------------------------------

void SceneProtocol::Touch_Disable() {
    dispatcher()->setEnabled(false);
}

void SceneProtocol::Touch_Enable() {
    dispatcher()->setEnabled(true);
}

void SceneProtocol::Touch_Method(bw::Node* layer, float seconds) {
    Touch_Disable();
    // Scheduling a pending key again would keep its old deadline: unschedule so this call decides.
    layer->unschedule(kUnlockKey);
    scheduleUnlock(layer, seconds);
}

void SceneProtocol::SetTouchWithDuration(bw::Node* layer, float seconds) {
    Touch_Disable();
    scheduleUnlock(layer, seconds);
}

// ---- sounds -------------------------------------------------------------------------------------

void SceneProtocol::playEffect(const std::string& file) {
    bw::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// ---- back key and leaving -----------------------------------------------------------------------

bw::EventListenerKeyboard* SceneProtocol::EnabledKeyBack(
    bw::Node* layer, std::function<void(bw::EventKeyboard::KeyCode, bw::Event*)> onKeyReleased) {
    auto* listener = bw::EventListenerKeyboard::create();
    listener->onKeyReleased = std::move(onKeyReleased);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

void SceneProtocol::choreBackKey(bw::Node* layer, bw::EventKeyboard::KeyCode code,
                                 const std::function<bool()>& closeSubView) {
    if (static_cast<int>(code) != kBackKeyCode) return;
    // An open board handles the key itself.
    if (hasPopup(layer)) return;
    if (closeSubView && closeSubView()) return;
    leaveChore(layer);
}

void SceneProtocol::leaveChore(bw::Node* layer) {
    demoClass::Promotion_HideMoreButton();
    layer->unscheduleAllCallbacks();
    bw::AudioEngine::getInstance().stopAllEffects();
    toLevelScreen(1.0f);
}

void SceneProtocol::toLevelScreen(float fadeSeconds) {
    bw::Director::getInstance()->replaceScene(
        TransitionRoundFade::create(fadeSeconds, LevelScreen::createScene()));
}

// ---- touch-handling frame -----------------------------------------------------------------------

bw::EventListenerTouchOneByOne* SceneProtocol::addTouchListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                                TouchHandler began, TouchHandler moved,
                                                                TouchHandler ended) {
    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The point is stored before the popup test, so a touch over a board still counts as the last
    // touch point of the layer.
    listener->onTouchBegan = [layer, lastPoint, began](bw::Touch* touch, bw::Event*) {
        *lastPoint = touchPoint(layer, touch);
        if (!hasPopup(layer) && began) began(*lastPoint);
        return true;
    };
    listener->onTouchMoved = [layer, lastPoint, moved](bw::Touch* touch, bw::Event*) {
        *lastPoint = touchPoint(layer, touch);
        if (!hasPopup(layer) && moved) moved(*lastPoint);
    };
    listener->onTouchEnded = [layer, lastPoint, ended](bw::Touch* touch, bw::Event*) {
        *lastPoint = touchPoint(layer, touch);
        logTouchPoint(*lastPoint);
        if (!hasPopup(layer) && ended) ended(*lastPoint);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

bw::Vec2 SceneProtocol::touchPoint(const bw::Node* layer, const bw::Touch* touch) {
    // The engine hands touches over in GL coordinates already (the director converted the view
    // point); what is left is the layer's own space.
    return layer->convertToNodeSpace(touch->getLocation());
}

void SceneProtocol::logTouchPoint(const bw::Vec2& point) {
    bw::logf("Vec2(POSX*%.0f,POSY*%.0f)", point.x, point.y);
}

bool SceneProtocol::hasPopup(const bw::Node* layer) {
    return layer->getChildByTag(POPUP_TAG) != nullptr;
}

bool SceneProtocol::isGrabbable(const bw::Node* item, const bw::Vec2& point) {
    return item->getOpacity() == kItemAvailable && item->getBoundingBox().containsPoint(point);
}

bw::Rect SceneProtocol::targetRect(float left, float bottom, float width, float height) {
    return bw::Rect(POSX * left, POSY * bottom, POSX * width, POSY * height);
}

void SceneProtocol::Touch_End_MovingSprite(bw::Node* layer, bw::Node* sprite, const bw::Vec2& home,
                                           float lockSeconds, int z) {
    Touch_Method(layer, lockSeconds);
    sprite->runAction(bw::Sequence::create(bw::EaseBackOut::create(bw::MoveTo::create(0.45f, home)),
                                           ZorderLocal::create(static_cast<unsigned>(z))));
}

// ---- the chosen character -----------------------------------------------------------------------

std::string SceneProtocol::characterName() {
    static const char* const names[] = {"", "Boy_1", "Boy_2", "Girl_1", "Girl_2"};
    if (Rand_char < 1 || Rand_char > 4) return std::string();
    return names[Rand_char];
}

bw::Vec2 SceneProtocol::entryPoint() {
    return bw::Vec2(POSX * 757, POSY * -290);
}

bw::Vec2 SceneProtocol::parkingPoint() {
    return bw::Vec2(POSX * 1300 + static_cast<float>(I5_Width), POSY * -290);
}

bw::SkeletonAnimation* SceneProtocol::createCharacter(bw::Node* layer, int z) {
    const std::string name = characterName();
    return createSkeletonAnimation(layer, name + ".json", name + ".atlas", 1.0f, parkingPoint(), z);
}

void SceneProtocol::character_entry(bw::Node* layer, bw::SkeletonAnimation* character, float later) {
    const std::string name = characterName();
    if (character) {
        character->runAction(
            bw::Sequence::create(bw::DelayTime::create(1.0f + later),
                                 bw::Spawn::create(bw::JumpTo::create(0.4f, entryPoint(), 40, 1),
                                                   SoundAction::create("character entry.mp3", 0.16f, 0))));
        character->runAction(bw::Sequence::create(
            bw::DelayTime::create(1.4f + later), SetAnimation::create(character, "Happy", false),
            AddAnimation::create(character, "Sad_Step_1", false), bw::DelayTime::create(5.0f),
            bw::Spawn::create(bw::JumpTo::create(0.4f, parkingPoint(), 30, 1),
                              SoundAction::create("character entry.mp3", 0.16f, 0))));
    }
    layer->runAction(bw::Sequence::create(bw::DelayTime::create(1.4f + later),
                                          SoundAction::create(name + "_Happy.mp3", 2.06f, 0),
                                          SoundAction::create(name + "_Sad_Step_1.mp3", 1.75f, 0)));
}

// ---- praise -------------------------------------------------------------------------------------

void SceneProtocol::playPraise(const char* const* voices, size_t count) {
    if (count == 0) return;
    playEffect(voices[bw::Random::next() % count]);
}

void SceneProtocol::playLatchedPraise(bw::Node* layer, bool& latch, const char* const* voices, size_t count,
                                      const std::string& rearmKey, std::function<void()> rearm) {
    if (latch) return;
    latch = true;
    if (!rearm) rearm = [&latch] { latch = false; };
    layer->scheduleOnce([rearm](float) { rearm(); }, 2.5f, rearmKey);
    playPraise(voices, count);
}
