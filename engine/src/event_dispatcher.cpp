/*
 * Delivers touch and keyboard events to registered listeners in priority order. A dispatch asks
 * for the ordered listeners of the event's type, taken from a cache that is rebuilt when the
 * scene, the node graph or the listener set changes, and then calls them one by one. Callbacks may
 * add or remove listeners, so while a dispatch runs, additions wait in a second list and removals
 * only clear a flag. When the outermost dispatch ends, both are settled and the references to
 * removed listeners are dropped.
 */
#include "engine/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "engine/trace.h"

namespace bw {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

// Takes a reference that finishDispatch gives back once the listener is unregistered. The growing
// order number breaks ties between equal priorities, first added first served.
void EventDispatcher::add(EventListener* l) {
    l->retain();
    l->registered_ = true;
    l->order_ = ++nextOrder_;
    ++listenerVersion_;
    // A listener added from a callback stays out of the delivery lists until the outermost
    // dispatch ends, so it does not see the event that caused it to be added.
    if (dispatching_ > 0)
        pendingAdds_.push_back(l);
    else
        listeners_.push_back(l);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        logLine("event listener already registered; ignored");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // Zero is refused because fixed priorities are split by sign: negative ones run before the
    // scene graph listeners, positive ones after them.
    if (listener->registered_ || priority == 0) {
        logLine("event listener with fixed priority 0 or already registered; ignored");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    ++listenerVersion_;
    // With no dispatch running the listener is released here, so the pointer may be dead on return
    // unless the caller holds a reference of its own.
    if (dispatching_ == 0) finishDispatch();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    ++listenerVersion_;
    for (auto* l : listeners_)
        if (l->node_ == node) l->registered_ = false;
    for (auto* l : pendingAdds_)
        if (l->node_ == node) l->registered_ = false;
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
    if (dispatching_ == 0) finishDispatch();
}

void EventDispatcher::removeAllEventListeners() {
    ++listenerVersion_;
    for (auto* l : listeners_) l->registered_ = false;
    for (auto* l : pendingAdds_) l->registered_ = false;
    if (dispatching_ == 0) finishDispatch();
}

void EventDispatcher::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Trace::instance().record("input", {{"enabled", enabled}});
}

size_t EventDispatcher::listenerCount() const {
    size_t n = 0;
    for (auto* l : listeners_)
        if (l->registered_) ++n;
    for (auto* l : pendingAdds_)
        if (l->registered_) ++n;
    return n;
}

std::vector<const EventListener*> EventDispatcher::getRegisteredListeners() const {
    std::vector<const EventListener*> out;
    for (auto* l : listeners_)
        if (l->registered_) out.push_back(l);
    for (auto* l : pendingAdds_)
        if (l->registered_) out.push_back(l);
    return out;
}

// Drops the claims that listeners in service hold on this id, so the rest of that touch does not
// reach them unless they claim the id again.
void EventDispatcher::forgetTouch(int id) {
    for (auto* l : listeners_)
        if (l->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(l)->claimed_.erase(id);
}

bool EventDispatcher::isActive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    return l->node_ == nullptr || l->node_->isRunning();
}

void EventDispatcher::buildOrder(EventListener::Type type, std::vector<EventListener*>& out) const {
    // Draw order of everything on stage: the later a node is drawn, the earlier it is served.
    std::unordered_map<const Node*, size_t> drawIndex;
    if (Scene* s = Director::getInstance()->getRunningScene()) {
        size_t i = 0;
        s->visitInDrawOrder([&](Node* n) { drawIndex[n] = i++; });
    }
    std::vector<EventListener*> neg, graph, pos;
    for (auto* l : listeners_) {
        if (l->type_ != type || !l->registered_) continue;
        if (l->node_) {
            // Nodes outside the running scene have no draw index, so their listeners are left out;
            // with no running scene that means all node listeners.
            if (drawIndex.count(l->node_)) graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            neg.push_back(l);
        } else {
            pos.push_back(l);
        }
    }
    auto byFixed = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->order_ < b->order_;
    };
    std::stable_sort(neg.begin(), neg.end(), byFixed);
    std::stable_sort(pos.begin(), pos.end(), byFixed);
    // Global z decides first, then draw position. With nodes A (z 0, index 5), B (z 0, index 2)
    // and C (z 1, index 0), the order is C, A, B. Listeners on the same node go by age, oldest
    // first.
    std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
        float za = a->node_->getGlobalZOrder(), zb = b->node_->getGlobalZOrder();
        if (za != zb) return za > zb;
        size_t ia = drawIndex[a->node_], ib = drawIndex[b->node_];
        if (ia != ib) return ia > ib;
        return a->order_ < b->order_;
    });
    out.clear();
    out.reserve(neg.size() + graph.size() + pos.size());
    out.insert(out.end(), neg.begin(), neg.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), pos.begin(), pos.end());
}

std::vector<EventListener*> EventDispatcher::ordered(EventListener::Type type) {
    // Walking the whole scene for every touch is most of a touch's cost; the walk is redone only
    // when something it depends on has changed. The keys the order is sorted on are fixed between
    // those changes, so the cached order filtered by activity is the order a fresh walk gives.
    OrderCache& cache = orderCache_[static_cast<int>(type) % kTypes];
    const void* scene = Director::getInstance()->getRunningScene();
    if (!cache.valid || cache.graphVersion != Node::getGraphVersion() ||
        cache.listenerVersion != listenerVersion_ || cache.scene != scene) {
        buildOrder(type, cache.order);
        cache.valid = true;
        cache.graphVersion = Node::getGraphVersion();
        cache.listenerVersion = listenerVersion_;
        cache.scene = scene;
    }
    std::vector<EventListener*> out;
    out.reserve(cache.order.size());
    // The enabled and running states are checked on each call, because buildOrder does not look at
    // them.
    for (auto* l : cache.order)
        if (isActive(l)) out.push_back(l);
    return out;
}

// Settles what a dispatch put off. It must run only at depth zero, since it changes the list and
// drops references a running dispatch counts on.
void EventDispatcher::finishDispatch() {
    // An order cached during the dispatch was built without the waiting listeners yet already
    // carries the current version, so the version must move on for them to be seen.
    if (!pendingAdds_.empty()) ++listenerVersion_;
    for (auto* l : pendingAdds_) listeners_.push_back(l);
    pendingAdds_.clear();
    std::vector<EventListener*> gone;
    // The stable split keeps the remaining listeners in the order they were added. One added and
    // removed within the same dispatch passes through here too, which is how its reference gets
    // released.
    auto it = std::stable_partition(listeners_.begin(), listeners_.end(),
                                    [](const EventListener* l) { return l->registered_; });
    gone.assign(it, listeners_.end());
    listeners_.erase(it, listeners_.end());
    if (!gone.empty()) ++listenerVersion_;
    for (auto* l : gone) {
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    if (!enabled_ || !event) return;
    // A depth count rather than a flag, so a dispatch started inside a callback does not settle
    // the lists under the outer one.
    ++dispatching_;
    auto oneByOne = ordered(EventListener::Type::TOUCH_ONE_BY_ONE);
    auto allAtOnce = ordered(EventListener::Type::TOUCH_ALL_AT_ONCE);
    for (auto* l : oneByOne) l->retain();
    for (auto* l : allAtOnce) l->retain();

    const auto code = event->getEventCode();
    std::vector<Touch*> remaining;
    for (Touch* touch : event->getTouches()) {
        bool swallowed = false;
        for (auto* base : oneByOne) {
            // Asked again for each touch, because an earlier callback may have removed or disabled
            // this listener, or stopped the event.
            if (!isActive(base) || event->isStopped()) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                // Returning true claims the touch id. Without a claim the listener hears nothing
                // more of this touch, and one with no onTouchBegan can never claim.
                if (l->onTouchBegan && l->onTouchBegan(touch, event)) {
                    l->claimed_.insert(touch->getId());
                    claimed = true;
                }
            } else if (l->claimed_.count(touch->getId())) {
                claimed = true;
                if (code == EventTouch::EventCode::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                } else {
                    l->claimed_.erase(touch->getId());
                    auto& f = code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (f) f(touch, event);
                }
            }
            // A swallowing listener hides the touch from later listeners and from the all-at-once
            // group. If touches 1 and 2 move and such a listener has claimed 1, the group gets a
            // list with only 2.
            if (claimed && l->swallow_) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) remaining.push_back(touch);
    }

    if (!remaining.empty()) {
        for (auto* base : allAtOnce) {
            if (!isActive(base) || event->isStopped()) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (l->onTouchesBegan) l->onTouchesBegan(remaining, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (l->onTouchesMoved) l->onTouchesMoved(remaining, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (l->onTouchesEnded) l->onTouchesEnded(remaining, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (l->onTouchesCancelled) l->onTouchesCancelled(remaining, event);
                    break;
            }
        }
    }

    for (auto* l : oneByOne) l->release();
    for (auto* l : allAtOnce) l->release();
    if (--dispatching_ == 0) finishDispatch();
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    if (!enabled_ || !event) return;
    ++dispatching_;
    auto keys = ordered(EventListener::Type::KEYBOARD);
    for (auto* l : keys) l->retain();
    // Keys have no claims: each active listener in turn gets the event until one stops it.
    for (auto* base : keys) {
        if (!isActive(base) || event->isStopped()) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        auto& f = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (f) f(event->getKeyCode(), event);
    }
    for (auto* l : keys) l->release();
    if (--dispatching_ == 0) finishDispatch();
}

}  // namespace bw
