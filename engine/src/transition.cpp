/*
 * Runs a change of scene as a scene of its own, which holds a reference to both the outgoing and
 * the incoming scene and draws them together. Entering it turns event dispatch off and enters the
 * incoming scene; when the effect ends, finish has the director replace the transition with the
 * incoming scene. Leaving it turns events back on and takes the outgoing scene out.
 */
#include "engine/transition.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/trace.h"

namespace bw {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    auto* t = new TransitionScene();
    return autoreleased(t, t->initWithDuration(duration, incoming));
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) {
        logLine("transition without an incoming scene");
        return false;
    }
    Scene::init();
    duration_ = duration;
    Scene* running = Director::getInstance()->getRunningScene();
    if (running == incoming) {
        logLine("transition to the scene that is already running");
        return false;
    }
    in_ = incoming;
    in_->retain();
    // Without a running scene (a transition as the first scene) an empty scene goes out.
    out_ = running ? running : Scene::create();
    out_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    // Either may still be null when initWithDuration refused its input.
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    out_->onExitTransitionDidStart();
    if (!in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (out_->isRunning()) out_->onExit();
    out_->cleanup();
    // In a normal hand-over the director already counts the incoming scene as running, so it stays
    // entered and is only told that the transition is over.
    if (Director::getInstance()->getRunningScene() == in_) {
        in_->onEnterTransitionDidFinish();
    } else if (in_->isRunning()) {
        // Replaced by some other scene before the hand-over: the incoming scene leaves too.
        in_->onExit();
        in_->cleanup();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // A transition dropped before it ran takes its incoming scene with it.
    Director* d = Director::getInstance();
    if (!in_->isRunning() && d->getRunningScene() != in_ && d->getNextScene() != in_) in_->cleanup();
}

void TransitionScene::visitInDrawOrder(const std::function<void(Node*)>& f) {
    if (inOnTop_) {
        out_->visitInDrawOrder(f);
        in_->visitInDrawOrder(f);
    } else {
        in_->visitInDrawOrder(f);
        out_->visitInDrawOrder(f);
    }
    Scene::visitInDrawOrder(f);
}

void TransitionScene::hideOutShowIn() {
    in_->setVisible(true);
    out_->setVisible(false);
}

void TransitionScene::finish() {
    // Undoes whatever the effect did to the position, scale and rotation of either scene.
    for (Scene* s : {in_, out_}) {
        s->setPosition(0, 0);
        s->setScale(1);
        s->setRotation(0);
    }
    in_->setVisible(true);
    out_->setVisible(false);
    Scene* incoming = in_;
    // Replacing is left to the scheduler, so it does not happen inside the action that called
    // finish. The lambda holds a bare pointer; the transition's own reference keeps the scene
    // alive.
    scheduleOnce([incoming](float) { Director::getInstance()->replaceScene(incoming); }, 0, "TransitionScene::setNewScene");
}

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* incoming) {
    auto* t = new TransitionMoveInR();
    return autoreleased(t, t->initWithDuration(duration, incoming));
}

void TransitionMoveInR::onEnter() {
    TransitionScene::onEnter();
    // Starts one window width to the right: at width 960 the scene slides from x = 960 to 0.
    in_->setPosition(Director::getInstance()->getWinSize().width, 0);
    in_->runAction(MoveTo::create(duration_, Vec2(0, 0)));
    // The timer runs on the transition itself for the same duration as the move; finish sets the
    // final position, whatever point the move has reached.
    runAction(Sequence::create(DelayTime::create(duration_), CallFunc::create([this] { finish(); })));
}

}  // namespace bw
