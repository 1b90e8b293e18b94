#include "screens/LevelScreen.h"

#include <new>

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

bool LevelScreen::init() {
    return bw::Layer::init();
}
