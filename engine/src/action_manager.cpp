/*
 * Keeps running actions in one list of entries and steps them in update(), holding a reference to
 * both action and target until the entry is swept. Removal has two stages: drop() marks and
 * cancels an entry, and sweep() later takes it out and releases it. While updating_ is set,
 * removals only mark, so callbacks can add or remove actions without disturbing the loop.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/node.h"

namespace bw {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    auto e = std::make_shared<Entry>();
    e->action = action;
    e->target = target;
    e->addedFrame = Director::getInstance()->getFrameCount();
    entries_.push_back(e);
    // Started on the target's behalf, whoever runs it: a sound it starts belongs to the target.
    SoundSource source(target);
    action->startWithTarget(target);
}

// An entry whose action finished by itself is already marked removed, so it is not cancelled
// afterwards. Cancelling tells a composite in the middle of its update to go no further.
void ActionManager::drop(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->setCancelled();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_)
        if (e->action == action) drop(*e);
    if (!updating_) sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    // Dead entries are passed over, or the break could stop at one and leave the live action
    // running.
    for (auto& e : entries_)
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            drop(*e);
            break;
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    for (auto& e : entries_)
        if (e->target == target && e->action->getTag() == tag) drop(*e);
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_)
        if (e->target == target) drop(*e);
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto& e : entries_)
        if (!e->removed && e->target == target && e->action->getTag() == tag) return e->action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->removed && e->target == target) ++n;
    return n;
}

void ActionManager::update(float dt, uint64_t frame) {
    bool outer = !updating_;
    updating_ = true;
    // New entries appended while stepping belong to this frame and are skipped by addedFrame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        // The copied pointer keeps the entry alive even when a step appends to entries_ and the
        // vector reallocates.
        std::shared_ptr<Entry> e = entries_[i];
        // An action added in frame 7 is first stepped in frame 8; one whose target is not running
        // stays in the list and gains no time.
        if (e->removed || e->addedFrame >= frame || !e->target->isRunning()) continue;
        Action* a = e->action;
        SoundSource source(e->target);
        a->step(dt);
        if (!e->removed && a->isDone()) {
            e->removed = true;
            a->stop();
        }
    }
    if (outer) {
        updating_ = false;
        sweep();
    }
}

void ActionManager::sweep() {
    // Releasing can destroy nodes whose destructors come back here; take the list out first.
    std::vector<std::shared_ptr<Entry>> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; });
    dead.assign(it, entries_.end());
    entries_.erase(it, entries_.end());
    bool outer = !updating_;
    // Removals made by destructors during the releases only mark entries, and the check below
    // sweeps those in a further pass.
    updating_ = true;
    for (auto& e : dead) {
        e->action->release();
        e->target->release();
    }
    if (outer) {
        updating_ = false;
        if (std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; })) sweep();
    }
}

void ActionManager::clear() {
    for (auto& e : entries_) drop(*e);
    if (!updating_) sweep();
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e->removed) ++n;
    return n;
}

}  // namespace bw
