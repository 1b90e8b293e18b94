#include "screens/MainScreen.h"

#include <new>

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

bool MainScreen::init() {
    return bw::Layer::init();
}
