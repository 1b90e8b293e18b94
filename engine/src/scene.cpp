/*
 * Builds scenes and layers in two steps: a static create allocates the object, then init sets its
 * anchor and window-based size, and autoreleased takes both the pointer and the init result.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace bw {

namespace {
Vec2 g_defaultAnchor(0.5f, 0.5f);
}

// Scene::init reads this value, so set it before creating scenes; Layer::init uses a fixed 0.5,
// 0.5 instead.
void Scene::setDefaultAnchor(const Vec2& a) { g_defaultAnchor = a; }
Vec2 Scene::getDefaultAnchor() { return g_defaultAnchor; }

Scene* Scene::create() {
    auto* s = new Scene();
    return autoreleased(s, s->init());
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(g_defaultAnchor);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    auto* l = new Layer();
    return autoreleased(l, l->init());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    return autoreleased(l, l->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    // Must follow Layer::init, which would otherwise overwrite the requested size with the window
    // size.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha is carried separately from the RGB color: (255, 0, 0, 128) gives red with opacity 128.
    setOpacity(color.a);
    return true;
}

}  // namespace bw
