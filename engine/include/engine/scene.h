#pragma once
// Scenes and layers.
//
// A scene is the root of what the director shows: window-sized, positioned by its bottom-left
// corner, scaled and rotated about its anchor (which the game sets; see setDefaultAnchor). A layer
// is window-sized too, positioned by its bottom-left corner and scaled and rotated about its
// anchor (0.5, 0.5), the window centre.
#include "engine/node.h"

namespace bw {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getClassName() const override { return "Scene"; }
    /// The anchor every scene gets at creation (the game keeps scenes anchored at their top centre).
    static void setDefaultAnchor(const Vec2& a);
    static Vec2 getDefaultAnchor();

protected:
    Scene() = default;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getClassName() const override { return "Layer"; }

protected:
    Layer() = default;
};

/// A layer filled with one colour (drawn by the renderer).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    std::string getClassName() const override { return "LayerColor"; }

protected:
    LayerColor() = default;
};

}  // namespace bw
