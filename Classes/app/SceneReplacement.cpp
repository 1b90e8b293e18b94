#include "app/SceneReplacement.h"

#include "app/demoClass.h"
#include "engine/director.h"
#include "engine/scene.h"

void installSceneReplacement() {
    // The anchor is the pivot of the squeeze: a top-centre anchor keeps the top edge in place.
    bw::Scene::setDefaultAnchor(bw::Vec2(0.5f, 1.0f));
    bw::Director::getInstance()->setReplaceSceneHook(applySceneReplacement);
}

void applySceneReplacement(bw::Scene* running, bw::Scene* incoming) {
    if (running) {
        running->stopAllActions();
        running->setScaleY(1.0f);
    }
    if (incoming) incoming->setScaleY(demoClass::GetAdScaleRatio());
}
