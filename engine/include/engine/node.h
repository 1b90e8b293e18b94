#pragma once
// The scene-graph node: a tagged, transformable box with ordered children, actions and timers.
//
// A node owns its children (retained by addChild) and keeps them ordered by local z, then by
// arrival; `setLocalZOrder` counts as a new arrival, so the node goes after its siblings of equal
// z. Position, anchor, scale and rotation make the node-to-parent transform: the anchor is the
// pivot of scale and rotation and, unless the node ignores it for position (scenes, layers), the
// point that sits at the position. Rotation is in degrees, positive clockwise.
//
// Opacity does not pass to children; visibility and scale do. Timers and actions of a node that
// is not running (not in a running scene) are paused and start counting when it enters; cleanup
// stops the subtree's actions, timers and listeners.
//
//     auto* n = bw::Node::create();
//     n->setPosition(100, 200);
//     parent->addChild(n, 2, 77);
//     n->runAction(bw::MoveBy::create(0.5f, {10, 0}));
//     n->scheduleOnce([](float) { ... }, 1.0f, "later");
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace bw {

class Action;
class Scene;
class Touch;

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // Identity
    int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    /// Class name used by the trace and by tests to identify screens.
    virtual std::string getClassName() const { return "Node"; }

    // Order
    int getLocalZOrder() const { return localZ_; }
    /// Moves the node among its siblings: after every sibling of lower or equal z.
    virtual void setLocalZOrder(int z);
    float getGlobalZOrder() const { return globalZ_; }
    virtual void setGlobalZOrder(float z) {
        globalZ_ = z;
        ++graphVersion_;
    }
    uint64_t getOrderOfArrival() const { return arrival_; }
    /// Changes whenever any node gains, loses or reorders a child, changes its global z, enters
    /// or exits: what is cached from the shape of the tree (the touch order) is stale when it moves.
    static uint64_t getGraphVersion() { return graphVersion_; }

    // Geometry
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The x scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float s) { scaleX_ = s; }
    virtual void setScaleY(float s) { scaleY_ = s; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }

    // Appearance
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    /// 0..255, read back exactly as set.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in drawing order: local z, then arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// A pointer that is not a child is ignored (never dereferenced).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// The scene this node is in (walking up the parents), or null.
    Scene* getScene() const;

    // Life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops the subtree's actions, timers and listeners.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Transforms
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// Axis-aligned box of the transformed content rectangle, in the parent's space.
    virtual Rect getBoundingBox() const;

    // Actions
    /// Starts the action at once; it steps from the next frame on, while the node runs.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    /// Running actions of this node, delays included.
    size_t getNumberOfRunningActions() const;

    // Timers
    /// Runs `callback` once, `delay` seconds from now. A key already pending keeps its deadline.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    /// First run after `delay`, then every `interval`, repeat + 1 runs in all.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    /// Every `interval` seconds (0: every frame), until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key) { schedule(std::move(callback), 0, key); }
    void unschedule(const std::string& key);
    /// This node's timers and update only; children keep theirs.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    /// Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    /// Visits the subtree in drawing order (negative z children, the node, the others).
    virtual void visitInDrawOrder(const std::function<void(Node*)>& f);

    // Sound
    /// A silenced node and its subtree start no sound: the audio engine drops what their actions,
    /// timers and updates start (bw::SoundSource), while they go on running. For a scene on its
    /// way out, so nothing of it is heard over the one coming in.
    void setSilenced(bool silenced) { silenced_ = silenced; }
    /// Whether this node or one of its ancestors is silenced.
    bool isSilenced() const;

protected:
    Node();
    void insertChild(Node* child, int z);
    /// Calls f on each child present at the call that is still a child when its turn comes.
    void forEachChild(const std::function<void(Node*)>& f);

    int tag_ = INVALID_TAG;
    std::string name_;
    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    bool running_ = false;
    bool silenced_ = false;
    static inline uint64_t graphVersion_ = 0;
};

}  // namespace bw
