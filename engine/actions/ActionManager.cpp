#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace stagekit {

ActionManager::~ActionManager() {
    for (auto& [node, e] : entries_)
        for (auto& s : e.actions) s.action->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = entries_.try_emplace(target);
    if (inserted) {
        order_.push_back(target);
        it->second.paused = paused;
    }
    action->retain();
    it->second.actions.push_back({action, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    auto it = entries_.find(action->getOriginalTarget());
    if (it == entries_.end()) return;
    for (auto& s : it->second.actions)
        if (s.action == action && !s.removed) {
            s.removed = true;
            action->stop();
            needsPurge_ = true;
            break;
        }
    if (!updating_) purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    for (auto& s : it->second.actions)
        if (!s.removed && s.action->getTag() == tag) {
            s.removed = true;
            s.action->stop();
            needsPurge_ = true;
            break;
        }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    // Mark all first: stopping one may run code that looks at the others.
    std::vector<Action*> stopping;
    for (auto& s : it->second.actions)
        if (!s.removed) {
            s.removed = true;
            stopping.push_back(s.action);
        }
    it->second.paused = false;
    for (Action* a : stopping) a->stop();
    it = entries_.find(target);
    if (it == entries_.end()) return;
    needsPurge_ = true;
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end()) return nullptr;
    for (auto& s : it->second.actions)
        if (!s.removed && s.action->getTag() == tag) return s.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second.actions.begin(), it->second.actions.end(),
                                                  [](const Slot& s) { return !s.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    auto [it, inserted] = entries_.try_emplace(target);
    if (inserted) order_.push_back(target);
    it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = entries_.find(target);
    if (it != entries_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    auto it = entries_.find(target);
    return it != entries_.end() && it->second.paused;
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (auto& [node, e] : entries_) n += numberOfRunningActionsInTarget(node);
    return n;
}

void ActionManager::update(float dt) {
    updating_ = true;
    const std::size_t nTargets = order_.size();
    for (std::size_t i = 0; i < nTargets; ++i) {
        auto it = entries_.find(order_[i]);
        if (it == entries_.end()) continue;
        Entry& e = it->second;  // stays put: nothing is erased while updating
        const std::size_t n = e.actions.size();
        for (std::size_t j = 0; j < n && !e.paused; ++j) {
            if (e.actions[j].removed) continue;
            Action* a = e.actions[j].action;
            a->step(dt);
            // The step may have stopped this action (or all of them) through a callback.
            if (!e.actions[j].removed && a->isDone()) {
                e.actions[j].removed = true;
                needsPurge_ = true;
                a->stop();
            }
        }
    }
    updating_ = false;
    if (needsPurge_) purge();
}

void ActionManager::purge() {
    needsPurge_ = false;
    // Releasing an action can release the last reference to nodes that hold actions;
    // collect first, release after the containers are consistent.
    std::vector<Action*> dead;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& v = it->second.actions;
        for (auto& s : v)
            if (s.removed) dead.push_back(s.action);
        std::erase_if(v, [](const Slot& s) { return s.removed; });
        if (v.empty() && !it->second.paused)
            it = entries_.erase(it);
        else
            ++it;
    }
    std::erase_if(order_, [this](Node* n) { return !entries_.contains(n); });
    for (Action* a : dead) a->release();
}

} // namespace stagekit
