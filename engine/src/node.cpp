/*
 * The base node of the scene graph: a tree in which a parent holds one reference to each child and
 * keeps the children sorted for drawing. Entering and exiting pass from a parent to its children,
 * with running_ telling which nodes are live. Actions, timers and listeners sit in the director's
 * managers, keyed by the node, so both cleanup and the destructor remove them there. Handlers may
 * change the tree while it is being walked, so lifecycle walks go through a retained copy of the
 * child list. Position, scale and rotation are combined into transforms on demand.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/touch.h"
#include "engine/trace.h"

namespace bw {

namespace {
// Shared by all nodes and only ever increased, so a later insertion gets a higher number than any
// earlier one.
uint64_t g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node* Node::create() {
    Node* n = new Node();
    return autoreleased(n, n->init());
}

Node::Node() {}

Node::~Node() {
    Director* d = Director::getInstance();
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* c : children_) {
        // A child may outlive its parent through other references, so its back pointer must not be
        // left dangling. No exit or cleanup handlers run here.
        c->parent_ = nullptr;
        c->release();
    }
}

// Only places the child; callers set the parent and the reference, and must have taken the child
// out of the list first. With siblings at z 0, 0 and 1, a new child at z 0 goes in third place,
// before the 1.
void Node::insertChild(Node* child, int z) {
    ++graphVersion_;
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    // After every sibling of lower or equal z: children stay sorted by (z, arrival).
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->localZ_; });
    children_.insert(it, child);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find(sib.begin(), sib.end(), this);
        // Taken out and put back with no exit, enter or reference change. The new arrival number
        // puts the node after its equals: with A and B both at z 0, setting A to 0 again gives B,
        // A.
        if (it != sib.end()) sib.erase(it);
        parent_->insertChild(this, z);
    } else {
        localZ_ = z;
        arrival_ = ++g_arrival;
        ++graphVersion_;
    }
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        logLine("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        logLine("addChild: the node already has a parent; ignored");
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZ);
    // Under a running parent the child has missed both entry calls, so it gets them now. Otherwise
    // they come when the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZ, int tag) {
    // Set before the child is added, because its onEnter may run inside addChild and look at the
    // tag.
    if (child) child->setTag(tag);
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZ);
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only; with duplicate tags the first in drawing order wins.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // Compare pointers only: the argument may be stale and must not be dereferenced unless found.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The child stays in the list with its parent set while its handlers run, so they can still
    // reach the tree above.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay registered, which suits a node that will be
    // added again.
    if (cleanup) child->cleanup();
    // Look again: exit handlers may have changed the children.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    ++graphVersion_;
    child->parent_ = nullptr;
    // Last, since giving up the parent's reference may destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> kids;
    // Emptying the list first means a handler that calls removeChild on one of these nodes finds
    // nothing, so no child is released twice. Children added by handlers go into the new list and
    // stay.
    kids.swap(children_);
    ++graphVersion_;
    for (Node* c : kids) {
        if (running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Climbs to the root and returns null when that root is not a Scene, as in a detached subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// Silencing a node silences its whole subtree, since every ancestor is checked.
bool Node::isSilenced() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->silenced_) return true;
    return false;
}

void Node::forEachChild(const std::function<void(Node*)>& f) {
    // Copy: a handler may add or remove children; each one is kept alive while it runs.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // Skips a child that an earlier handler has removed; it is still released to balance the
        // copy's retain.
        if (c->parent_ == this) f(c);
        c->release();
    }
}

void Node::onEnter() {
    // Set before the children are visited, so a child added by a handler enters at once through
    // addChild. The running_ test below keeps such a child from entering twice.
    running_ = true;
    ++graphVersion_;
    forEachChild([](Node* c) {
        if (!c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Cleared first, so a child added during the exit handlers is not entered.
    running_ = false;
    ++graphVersion_;
    forEachChild([](Node* c) {
        if (c->running_) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    forEachChild([](Node* c) { c->cleanup(); });
}

Affine Node::getNodeToParentTransform() const {
    // x' = T(pos [+ anchor when ignored]) * R * S * T(-anchor)
    Vec2 ap = getAnchorPointInPoints();
    // Negated because positive rotation_ turns clockwise. At 90 the sine is -1, so the direction
    // (1, 0) maps to (0, -1).
    float rad = -rotation_ * kPi / 180.0f;  // clockwise positive
    float cs = std::cos(rad), sn = std::sin(rad);
    if (rotation_ == 0) {
        cs = 1;
        sn = 0;
    }
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The translation is chosen so that the anchor lands on base. With size 100 by 50, a centred
    // anchor, position (200, 100) and scale 2, tx is 200 - 2 * 50 = 100 and ty is 100 - 2 * 25 =
    // 50. When the anchor is ignored, base moves by the anchor offset, so at scale 1 without
    // rotation the node's origin sits on its position.
    Vec2 base = ignoreAnchor_ ? position_ + ap : position_;
    t.tx = base.x - (t.a * ap.x + t.c * ap.y);
    t.ty = base.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// The box is in the parent's space and covers this node's own size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Action* Node::runAction(Action* action) {
    if (!action) {
        logLine("runAction: null action ignored");
        return nullptr;
    }
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats after the first call, so the callback runs once when the delay is over.
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(callback), 0, 0, delay);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(callback), interval, repeat, delay);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(this, key, std::move(callback), interval,
                                                      Scheduler::REPEAT_FOREVER, 0);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(this, key); }
void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, key);
}
void Node::scheduleUpdate() { Director::getInstance()->getScheduler()->scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

// Children below z 0 come before the node and the rest after it: z values -1, 0 and 2 give -1, the
// node, 0, 2. This relies on the sorted list. Unlike forEachChild it walks the live list, so f
// must not add, remove or reorder children.
void Node::visitInDrawOrder(const std::function<void(Node*)>& f) {
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visitInDrawOrder(f);
    f(this);
    for (; i < children_.size(); ++i) children_[i]->visitInDrawOrder(f);
}

}  // namespace bw
