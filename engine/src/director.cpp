/*
 * Drives the program frame by frame and owns the running scene, the active touches, and the
 * scheduler, action manager and event dispatcher. Each step advances the clock, runs queued work,
 * updates actions and timers, then performs a requested scene change, updates audio and drains the
 * autorelease pool. Scene requests are therefore only queued while a scene is running. Touch and
 * key input arrives through separate handlers, which convert coordinates where needed and pass
 * events to the dispatcher.
 */
#include "engine/director.h"

#include <algorithm>

#include "engine/action_manager.h"
#include "engine/audio_engine.h"
#include "engine/engine_thread.h"
#include "engine/event_dispatcher.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/touch.h"
#include "engine/trace.h"
#include "engine/transition.h"

namespace bw {

Director* Director::getInstance() {
    static Director* d = new Director();  // never destroyed: nodes may outlive static destruction
    return d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

namespace {
std::string sceneName(Scene* s) {
    if (!s) return std::string();
    // Tested before the children, so a transition is reported under its own class and not under
    // that of its first child.
    if (dynamic_cast<TransitionScene*>(s)) return s->getClassName();
    // A screen is a layer wrapped in a scene: name the scene after its first child.
    if (!s->getChildren().empty()) return s->getChildren().front()->getClassName();
    return s->getClassName();
}
}  // namespace

// With nothing running, the scene enters at once instead of waiting for a step, and the replace
// hook sees null as the outgoing scene. Otherwise the call becomes an ordinary replacement.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    if (replaceHook_) replaceHook_(nullptr, scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    Trace::instance().record("scene", {{"name", sceneName(scene)}});
    if (sceneChangedHook_) sceneChangedHook_(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == next_) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Retained before the earlier pending scene is dropped, since that release could otherwise
    // free the new scene if the old one held it.
    scene->retain();
    if (next_) dropPending();
    next_ = scene;
    if (replaceHook_) replaceHook_(running_, scene);
}

void Director::dropPending() {
    // A scene replaced before it ran never enters; its initialiser may have started actions and
    // timers, which only a cleanup takes away again.
    Scene* dropped = next_;
    next_ = nullptr;
    // A pending scene that is already running, such as the incoming scene of a transition, skips
    // the cleanup and only loses this reference.
    if (!dropped->isRunning()) dropped->cleanup();
    dropped->release();
}

void Director::switchScene() {
    Scene* old = running_;
    Scene* next = next_;
    // Cleared before any callback runs, so a replaceScene call made from onExit or onEnter is
    // queued for the next step and not lost.
    next_ = nullptr;
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    // A transition's incoming scene entered with the transition; it does not enter again.
    bool nextAlreadyRunning = next->isRunning();
    running_ = next;
    if (old) {
        // When a transition comes in, the old scene gets no exit calls or cleanup here; only the
        // director's reference to it is released.
        if (!nextIsTransition) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
        }
        old->release();
    }
    if (!nextAlreadyRunning) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    Trace::instance().record("scene", {{"name", sceneName(next)}});
    if (sceneChangedHook_) sceneChangedHook_(next);
}

// Scales from frame to design size and flips y, as view coordinates grow downwards. With a
// 2048x1536 frame and a 1024x768 design, view (200, 100) becomes (100, 718). An empty frame
// dimension falls back to scale 1.
Vec2 Director::convertToGL(const Vec2& view) const {
    float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    return Vec2(view.x * sx, (frame_.height - view.y) * sy);
}

Vec2 Director::convertToUI(const Vec2& gl) const {
    float sx = design_.width > 0 ? frame_.width / design_.width : 1;
    float sy = design_.height > 0 ? frame_.height / design_.height : 1;
    return Vec2(gl.x * sx, frame_.height - gl.y * sy);
}

void Director::step(double dt) {
    ++frame_count_;
    time_ += dt;
    // Set before any work of the frame, so records made during it carry the new time.
    Trace::instance().setTime(time_);
    EngineThreadQueue::instance().drain();
    // Pausing holds back only actions and timers. The clock, queued work, scene changes, audio and
    // frame listeners go on.
    if (!paused_) {
        float fdt = static_cast<float>(dt);
        actions_->update(fdt, frame_count_);
        scheduler_->update(fdt, frame_count_);
    }
    // The swap waits until actions and timers have finished, so a scene is not torn down in the
    // middle of its own callbacks.
    if (next_) switchScene();
    AudioEngine::getInstance().update(time_);
    for (auto& f : frameListeners_) f(time_);
    // Drained last, so objects autoreleased during the frame stay alive until everything above has
    // run.
    AutoreleasePool::instance().drain();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

Touch* Director::findTouch(int id) const {
    for (Touch* t : touches_)
        if (t->getId() == id) return t;
    return nullptr;
}

void Director::dispatchTouches(int code, const std::vector<Touch*>& touches) {
    EventTouch ev(static_cast<EventTouch::EventCode>(code), touches);
    dispatcher_->dispatchTouchEvent(&ev);
}

void Director::handleTouchesBegin(int id, float x, float y) {
    if (next_) return;  // the running scene is on its way out: it takes no new touch
    if (Touch* stale = findTouch(id)) {
        // The host lost this finger's end; forget it before the new touch begins.
        touches_.erase(std::find(touches_.begin(), touches_.end(), stale));
        stale->release();
    }
    // With multi-touch off, a second finger is not recorded, so its later moves and end find no
    // touch and are ignored.
    if (!multiTouch_ && !touches_.empty()) return;
    Touch* t = Touch::create(id, convertToGL(Vec2(x, y)));
    // This reference belongs to touches_; it is given back in finishTouch, when a stale touch is
    // replaced, or in reset.
    t->retain();
    touches_.push_back(t);
    dispatcher_->forgetTouch(id);
    dispatchTouches(static_cast<int>(EventTouch::EventCode::BEGAN), {t});
}

void Director::handleTouchesMove(int id, float x, float y) { handleTouchesMove(std::vector<int>{id}, {Vec2(x, y)}); }

// Pairs ids with points up to the shorter list and skips unknown ids. All moved touches go out in
// one event, and none is sent if nothing matched.
void Director::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    std::vector<Touch*> moved;
    for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        if (Touch* t = findTouch(ids[i])) {
            t->moveTo(convertToGL(points[i]));
            moved.push_back(t);
        }
    }
    if (moved.empty()) return;
    // Holds the touches during dispatch, because a handler may end one or reset the director,
    // which releases the list's reference.
    for (Touch* t : moved) t->retain();
    dispatchTouches(static_cast<int>(EventTouch::EventCode::MOVED), moved);
    for (Touch* t : moved) t->release();
}

void Director::handleTouchesEnd(int id, float x, float y) {
    finishTouch(id, x, y, static_cast<int>(EventTouch::EventCode::ENDED));
}

void Director::handleTouchesCancel(int id, float x, float y) {
    finishTouch(id, x, y, static_cast<int>(EventTouch::EventCode::CANCELLED));
}

void Director::finishTouch(int id, float x, float y, int code) {
    Touch* t = findTouch(id);
    if (!t) return;
    Vec2 p = convertToGL(Vec2(x, y));
    if (p != t->getLocation()) t->moveTo(p);
    // Taken off the list before dispatch, so handlers no longer find the finger as active. The
    // list's reference keeps the object alive until the release below.
    touches_.erase(std::find(touches_.begin(), touches_.end(), t));
    dispatchTouches(code, {t});
    t->release();
}

void Director::handleKey(int keyCode, bool pressed) {
    if (next_) return;  // the running scene is on its way out: it takes no key
    EventKeyboard ev(static_cast<EventKeyboard::KeyCode>(keyCode), pressed);
    dispatcher_->dispatchKeyboardEvent(&ev);
}

// Tears down the scenes first, while the scheduler, actions and dispatcher they may use still hold
// their state, then empties those and restores the defaults. Remaining touches are released
// without a cancel event, and frameListeners_ keeps its entries.
void Director::reset() {
    if (next_) dropPending();
    if (running_) {
        Scene* r = running_;
        // Cleared before the exit calls, so the scene being torn down is no longer the running one
        // for its callbacks.
        running_ = nullptr;
        if (r->isRunning()) r->onExit();
        r->cleanup();
        r->release();
    }
    for (Touch* t : touches_) t->release();
    touches_.clear();
    EngineThreadQueue::instance().clear();
    AutoreleasePool::instance().drain();
    scheduler_->clear();
    actions_->clear();
    dispatcher_->removeAllEventListeners();
    dispatcher_->setEnabled(true);
    // A second drain frees objects that were autoreleased while the scheduler, actions and
    // listeners were being cleared.
    AutoreleasePool::instance().drain();
    replaceHook_ = nullptr;
    sceneChangedHook_ = nullptr;
    frame_count_ = 0;
    time_ = 0;
    Trace::instance().setTime(0);
    paused_ = false;
    multiTouch_ = true;
    design_ = Size(1024, 768);
    frame_ = Size(1024, 768);
    interval_ = 1.0 / 60.0;
    Scene::setDefaultAnchor(Vec2(0.5f, 0.5f));
}

}  // namespace bw
