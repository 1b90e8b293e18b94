#include "app/TransitionRoundFade.h"

#include <new>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/sprite.h"

TransitionRoundFade* TransitionRoundFade::create(float duration, bw::Scene* scene) {
    return create(duration, scene, bw::Color3B(0, 0, 0));
}

TransitionRoundFade* TransitionRoundFade::create(float duration, bw::Scene* scene, const bw::Color3B& color) {
    auto* t = new (std::nothrow) TransitionRoundFade();
    if (!t) return nullptr;
    return bw::autoreleased(t, t->initWithDuration(duration, scene, color));
}

TransitionRoundFade::~TransitionRoundFade() = default;

bool TransitionRoundFade::initWithDuration(float duration, bw::Scene* scene, const bw::Color3B& color) {
    // A transition without a scene to go to (or to the running one) cannot run: report it.
    if (!bw::TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = bw::Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TransitionRoundFade::initWithDuration(float duration, bw::Scene* scene) {
    return initWithDuration(duration, scene, bw::Color3B(0, 0, 0));
}

void TransitionRoundFade::onEnter() {
    bw::TransitionScene::onEnter();
    bw::Size win = bw::Director::getInstance()->getWinSize();
    auto* iris = bw::Sprite::create("TransitionRoundFade.png");
    iris->setPosition(win.width / 2, win.height / 2);
    iris->setScale(kOpenScale);
    in_->setVisible(false);
    addChild(iris, 2, kIrisTag);
    float half = duration_ / 2;
    getChildByTag(kIrisTag)->runAction(bw::Sequence::create(
        bw::ScaleTo::create(half, 1.0f), bw::CallFunc::create([this] { hideOutShowIn(); }),
        bw::ScaleTo::create(half, kOpenScale), bw::CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit() {
    bw::TransitionScene::onExit();
    // With cleanup: a fade replaced before its end still has the iris's sequence running, which
    // would otherwise stay in the action manager (with the iris) for the rest of the run.
    removeChildByTag(kIrisTag, true);
}
