#pragma once
// Delivers touches and keys to listeners, with one global enabled switch.
//
// While the switch is off no touch or key event reaches any listener: events are dropped, not
// queued (a release during a lock is lost; later moves of a touch claimed before the lock reach
// their claimer again once input is back). Order of service: fixed priorities below 0 (lowest
// first), then scene-graph listeners with the node drawn on top first, then fixed priorities above
// 0. A scene-graph listener is inactive while its node is not running and is removed at its node's
// cleanup. A listener added during a dispatch first hears the next event; a listener removed
// during a dispatch hears nothing more.
#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/event_listener.h"

namespace bw {

class Node;

class EventDispatcher {
  public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// `priority` must not be 0 (that value belongs to scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeAllEventListeners();

    /// The global input switch, traced as `input` when it changes.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);

    /// Registered listeners (tests, leak checks).
    size_t listenerCount() const;
    /// The registered listeners, in no particular order (a watch that asks which can be served).
    std::vector<const EventListener*> getRegisteredListeners() const;
    /// Forgets every claim of a finger id (a new touch with that id is beginning).
    void forgetTouch(int id);

  private:
    // The order of service of one listener type, kept while neither the listeners, the running
    // scene nor the shape of its tree change. It holds every registered listener of the type whose
    // node is on stage (or that has a fixed priority); activity is decided at each dispatch.
    struct OrderCache {
        bool valid = false;
        uint64_t graphVersion = 0;
        uint64_t listenerVersion = 0;
        const void* scene = nullptr;
        std::vector<EventListener*> order;
    };
    static constexpr int kTypes = 3;

    std::vector<EventListener*> listeners_;
    std::vector<EventListener*> pendingAdds_;
    int dispatching_ = 0;
    bool enabled_ = true;
    uint64_t nextOrder_ = 0;
    uint64_t listenerVersion_ = 0;
    OrderCache orderCache_[kTypes];

    void add(EventListener* l);
    std::vector<EventListener*> ordered(EventListener::Type type);
    void buildOrder(EventListener::Type type, std::vector<EventListener*>& out) const;
    bool isActive(const EventListener* l) const;
    void finishDispatch();
};

}  // namespace bw
