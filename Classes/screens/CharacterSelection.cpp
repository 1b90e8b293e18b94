#include "screens/CharacterSelection.h"

#include <new>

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
    return bw::Layer::init();
}
