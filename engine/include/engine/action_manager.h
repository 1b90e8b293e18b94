#pragma once
// Steps the running actions of every node once a frame, in the order they were added.
//
// The manager retains a node while it has actions. An action added during frame N first steps in
// frame N + 1; actions of a node that is not running wait.
#include <memory>
#include <vector>

namespace bw {

class Action;
class Node;

class ActionManager {
public:
    /// Starts the action on the target at once (startWithTarget) and keeps it for stepping.
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void update(float dt, uint64_t frame);
    /// Drops everything (engine reset).
    void clear();
    size_t actionCount() const;

private:
    struct Entry {
        Action* action;
        Node* target;
        uint64_t addedFrame;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    bool updating_ = false;
    void drop(Entry& e);
    void sweep();
};

}  // namespace bw
