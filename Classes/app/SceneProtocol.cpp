#include "app/SceneProtocol.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>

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
    bw::Director* director = bw::Director::getInstance();
    // Built first: the level screen starts its music while it is made, and this may run from a
    // timer of the scene being left, which is silenced next.
    bw::Scene* level = LevelScreen::createScene();
    // The chore goes on moving under the fade, but what it had scheduled is no longer heard.
    if (bw::Scene* leaving = director->getRunningScene()) leaving->setSilenced(true);
    director->replaceScene(TransitionRoundFade::create(fadeSeconds, level));
}

// ---- touch-handling frame -----------------------------------------------------------------------

bw::EventListenerTouchOneByOne* SceneProtocol::addTouchListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                                TouchHandler began, TouchHandler moved,
                                                                TouchHandler ended) {
    return addTouchListener(layer, lastPoint, std::move(began), std::move(moved), std::move(ended),
                            TouchForms());
}

namespace {

// The fingers of one listener: who owns the pick-up, and which fingers began while it was owned
// (they stay ignored to their end, even when the pick-up ends first). Without a `holding` form no
// finger is ever owned or ignored.
struct Fingers {
    bool owned = false;
    int owner = 0;
    std::set<int> ignored;
    // What layersHolding asks: the frame's listener and layer, and its `holding` form.
    const bw::EventListener* listener = nullptr;
    bw::Node* layer = nullptr;
    std::function<bool()> holding;
    // False for a frame whose `holding` only reports to layersHolding and never ignores a finger.
    bool ownsFinger = true;

    // However the pick-up ended (placed by a move, or by a timer), it frees the other fingers.
    bool ignores(int id) {
        if (!ownsFinger) return false;
        if (owned && !holding()) owned = false;
        return ignored.count(id) != 0 || (owned && id != owner);
    }
    // A finger that begins while another owns the pick-up is ignored to its own end.
    bool ignoresBegan(int id) {
        ignored.erase(id);
        if (!ignores(id)) return false;
        ignored.insert(id);
        return true;
    }
    // After each handler: a pick-up just made belongs to this finger; one that ended frees them all.
    void settle(int id) {
        if (!holding || !ownsFinger) return;
        if (!holding()) {
            owned = false;
        } else if (!owned) {
            owned = true;
            owner = id;
        }
    }
};

// The frames with a `holding` form; each lives as long as its listener's handlers.
std::vector<std::weak_ptr<Fingers>>& framesHolding() {
    static std::vector<std::weak_ptr<Fingers>> frames;
    return frames;
}

std::shared_ptr<Fingers> fingersOf(bw::EventListener* listener, bw::Node* layer,
                                   const SceneProtocol::TouchForms& forms) {
    auto fingers = std::make_shared<Fingers>();
    fingers->holding = forms.holding;
    fingers->ownsFinger = forms.holdingOwnsFinger;
    if (forms.holding) {
        fingers->listener = listener;
        fingers->layer = layer;
        framesHolding().push_back(fingers);
    }
    return fingers;
}

}  // namespace

bw::EventListenerTouchOneByOne* SceneProtocol::addTouchListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                                TouchHandler began, TouchHandler moved,
                                                                TouchHandler ended, const TouchForms& forms) {
    auto* listener = bw::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    std::shared_ptr<Fingers> fingers = fingersOf(listener, layer, forms);
    // The point is stored before the popup test, so a touch over a board still counts as the last
    // touch point of the layer.
    listener->onTouchBegan = [layer, lastPoint, began, fingers](bw::Touch* touch, bw::Event*) {
        const int id = touch->getId();
        if (fingers->ignoresBegan(id)) return true;
        *lastPoint = touchPoint(layer, touch);
        if (!hasPopup(layer) && began) began(*lastPoint);
        fingers->settle(id);
        return true;
    };
    listener->onTouchMoved = [layer, lastPoint, moved, fingers](bw::Touch* touch, bw::Event*) {
        const int id = touch->getId();
        if (fingers->ignores(id)) return;
        *lastPoint = touchPoint(layer, touch);
        if (!hasPopup(layer) && moved) moved(*lastPoint);
        fingers->settle(id);
    };
    const bool logEveryEnd = forms.logEveryEnd;
    auto finish = [layer, lastPoint, ended, fingers, logEveryEnd](bw::Touch* touch, bw::Event*) {
        const int id = touch->getId();
        if (fingers->ignores(id)) {
            fingers->ignored.erase(id);
            return;
        }
        *lastPoint = touchPoint(layer, touch);
        if (logEveryEnd) logTouchPoint(*lastPoint);
        if (!hasPopup(layer) && ended) ended(*lastPoint);
        fingers->settle(id);
    };
    listener->onTouchEnded = finish;
    if (forms.cancelAsRelease) listener->onTouchCancelled = finish;
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

bw::EventListenerTouchAllAtOnce* SceneProtocol::addTouchesListener(bw::Node* layer, bw::Vec2* lastPoint,
                                                                   TouchesHandler began, TouchesHandler moved,
                                                                   TouchesHandler ended,
                                                                   const TouchForms& forms) {
    auto* listener = bw::EventListenerTouchAllAtOnce::create();
    std::shared_ptr<Fingers> fingers = fingersOf(listener, layer, forms);
    // The touch an event of moves or ends is read by: the first of a finger not ignored.
    auto reader = [fingers](const std::vector<bw::Touch*>& touches) -> bw::Touch* {
        for (bw::Touch* t : touches)
            if (!fingers->ignores(t->getId())) return t;
        return nullptr;
    };
    listener->onTouchesBegan = [layer, lastPoint, began, fingers](const std::vector<bw::Touch*>& touches,
                                                                  bw::Event*) {
        if (touches.empty()) return;
        const int id = touches.front()->getId();
        if (fingers->ignoresBegan(id)) return;
        *lastPoint = touchPoint(layer, touches.front());
        if (!hasPopup(layer) && began) began(*lastPoint, touches);
        fingers->settle(id);
    };
    listener->onTouchesMoved = [layer, lastPoint, moved, fingers, reader](
                                   const std::vector<bw::Touch*>& touches, bw::Event*) {
        bw::Touch* touch = reader(touches);
        if (!touch) return;
        *lastPoint = touchPoint(layer, touch);
        if (!hasPopup(layer) && moved) moved(*lastPoint, touches);
        fingers->settle(touch->getId());
    };
    const bool logEveryEnd = forms.logEveryEnd;
    auto finish = [layer, lastPoint, ended, fingers, reader, logEveryEnd](
                      const std::vector<bw::Touch*>& touches, bw::Event*) {
        bw::Touch* touch = reader(touches);
        for (bw::Touch* t : touches) fingers->ignored.erase(t->getId());
        if (!touch) return;
        *lastPoint = touchPoint(layer, touch);
        if (logEveryEnd) logTouchPoint(*lastPoint);
        if (!hasPopup(layer) && ended) ended(*lastPoint, touches);
        fingers->settle(touch->getId());
    };
    listener->onTouchesEnded = finish;
    if (forms.cancelAsRelease) listener->onTouchesCancelled = finish;
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

std::vector<bw::Node*> SceneProtocol::layersHolding() {
    std::vector<bw::Node*> out;
    auto& frames = framesHolding();
    if (frames.empty()) return out;
    // A listener no longer registered may outlive its layer for the rest of a dispatch.
    const std::vector<const bw::EventListener*> registered = dispatcher()->getRegisteredListeners();
    for (auto it = frames.begin(); it != frames.end();) {
        std::shared_ptr<Fingers> f = it->lock();
        if (!f) {
            it = frames.erase(it);
            continue;
        }
        if (std::find(registered.begin(), registered.end(), f->listener) != registered.end() &&
            f->layer->isRunning() && f->holding())
            out.push_back(f->layer);
        ++it;
    }
    return out;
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

int SceneProtocol::chosenCharacter() {
    // Read as an index into the names: a value the character screen never set must not run off
    // the table.
    return Rand_char >= 1 && Rand_char <= 4 ? Rand_char : 1;
}

std::string SceneProtocol::characterName() {
    static const char* const names[] = {"", "Boy_1", "Boy_2", "Girl_1", "Girl_2"};
    return names[chosenCharacter()];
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

void SceneProtocol::character_entry(bw::Node* voices, bw::SkeletonAnimation* character, float later) {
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
    voices->runAction(bw::Sequence::create(bw::DelayTime::create(1.4f + later),
                                           SoundAction::create(name + "_Happy.mp3", 2.06f, 0),
                                           SoundAction::create(name + "_Sad_Step_1.mp3", 1.75f, 0)));
}

// ---- praise -------------------------------------------------------------------------------------

void SceneProtocol::playPraise(const char* const* voices, size_t count) {
    if (count == 0) return;
    playEffect(voices[bw::Random::next() % count]);
}

void SceneProtocol::playLatchedPraise(bw::Node* layer, bool& latch, const char* const* voices, size_t count,
                                      const std::string& rearmKey, std::function<void()> rearm,
                                      float rearmSeconds) {
    if (latch) return;
    latch = true;
    if (!rearm) rearm = [&latch] { latch = false; };
    layer->scheduleOnce([rearm](float) { rearm(); }, rearmSeconds, rearmKey);
    playPraise(voices, count);
}
