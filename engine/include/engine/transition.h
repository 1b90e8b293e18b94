#pragma once
// Transition scenes: show the outgoing and the incoming scene together for a while, then hand
// over to the incoming one.
//
// On enter a transition turns the event dispatcher off, lets the incoming scene enter (its timers
// start counting then) and tells the outgoing scene that its exit transition starts; the outgoing
// scene keeps stepping until the finish. `finish` resets both scenes' position, scale and rotation
// and, one frame later, hands over to the incoming scene through the director's replacement. On
// exit the dispatcher is turned back on, whatever lock the old scene held.
//
// Subclasses run their animation from onEnter (calling TransitionScene::onEnter first) and end it
// with finish().
#include "engine/scene.h"

namespace bw {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* incoming);
    /// Takes the running scene as the outgoing one.
    virtual bool initWithDuration(float duration, Scene* incoming);
    ~TransitionScene() override;
    std::string getClassName() const override { return "TransitionScene"; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visitInDrawOrder(const std::function<void(Node*)>& f) override;

    /// The incoming scene visible, the outgoing one hidden.
    void hideOutShowIn();
    /// Resets both scenes and hands over to the incoming one on the next frame.
    void finish();

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    /// Whether the incoming scene is drawn over the outgoing one.
    bool isInSceneOnTop() const { return inOnTop_; }

protected:
    TransitionScene() = default;
    float duration_ = 0;
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    bool inOnTop_ = true;
};

/// The incoming scene slides in from the right edge over the outgoing one.
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float duration, Scene* incoming);
    std::string getClassName() const override { return "TransitionMoveInR"; }
    void onEnter() override;

protected:
    TransitionMoveInR() = default;
};

}  // namespace bw
