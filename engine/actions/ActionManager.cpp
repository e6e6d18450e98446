#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace stagekit {

ActionManager::~ActionManager() {
    for (auto& e : order_)
        for (auto& s : e->actions) s.action->release();
}

ActionManager::Entry* ActionManager::find(Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second;
}

ActionManager::Entry& ActionManager::entry(Node* target) {
    if (Entry* e = find(target)) return *e;
    order_.push_back(std::make_unique<Entry>());
    Entry* e = order_.back().get();
    e->target = target;
    entries_.emplace(target, e);
    return *e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    const bool fresh = find(target) == nullptr;
    Entry& e = entry(target);
    if (fresh) e.paused = paused;
    action->retain();
    e.actions.push_back({action, false});
    ++e.live;
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& e, Slot& s) {
    s.removed = true;
    --e.live;
    s.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& s : e->actions)
        if (s.action == action && !s.removed) {
            markRemoved(*e, s);
            break;
        }
    sweep(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& s : e->actions)
        if (!s.removed && s.action->getTag() == tag) {
            markRemoved(*e, s);
            break;
        }
    sweep(*e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    e->paused = false;
    // Mark all first: stopping one may run code that looks at the others.
    std::vector<Action*> stopping;
    for (auto& s : e->actions)
        if (!s.removed) {
            s.removed = true;
            stopping.push_back(s.action);
        }
    e->live = 0;
    for (Action* a : stopping) a->stop();
    if (Entry* again = find(target)) sweep(*again);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& s : e->actions)
        if (!s.removed && s.action->getTag() == tag) return s.action;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Entry* e = find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) { entry(target).paused = true; }

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) {
        e->paused = false;
        sweep(*e);
    }
}

bool ActionManager::isTargetPaused(Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    for (auto& [node, e] : entries_) n += e->live;
    return n;
}

void ActionManager::sweep(Entry& e) {
    if (updating_) {
        needsCompact_ = true;  // the frame's pass is walking these vectors
        return;
    }
    if (e.live != e.actions.size()) {
        for (auto& s : e.actions)
            if (s.removed) releasing_.push_back(s.action);
        std::erase_if(e.actions, [](const Slot& s) { return s.removed; });
    }
    if (e.actions.empty() && !e.paused && !e.dead) {
        e.dead = true;
        entries_.erase(e.target);
        needsCompact_ = true;
    }
    // Releasing an action can free nodes that reach back here: do it last.
    std::vector<Action*> batch;
    batch.swap(releasing_);
    for (Action* a : batch) a->release();
}

// Large scenes outgrow the caches: start loading the next targets' entries and
// actions while this one runs.
void ActionManager::prefetchAhead(std::size_t i, std::size_t n) const {
    if (i + 8 < n) __builtin_prefetch(order_[i + 8].get());
    if (i + 4 < n) {
        const Entry* e = order_[i + 4].get();
        if (!e->actions.empty()) __builtin_prefetch(e->actions.data());
    }
    if (i + 2 < n) {
        const Entry* e = order_[i + 2].get();
        if (!e->actions.empty()) {
            __builtin_prefetch(e->actions.front().action);
            __builtin_prefetch(e->target);
        }
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        prefetchAhead(i, n);
        Entry* e = order_[i].get();
        if (e->dead) continue;
        const std::size_t count = e->actions.size();
        for (std::size_t j = 0; j < count && !e->paused && !e->dead; ++j) {
            if (e->actions[j].removed) continue;
            Action* a = e->actions[j].action;
            a->step(dt);
            // The step may have stopped this action (or all of them) through a callback.
            if (!e->actions[j].removed && a->isDone()) {
                e->actions[j].removed = true;
                --e->live;
                a->stop();
                needsCompact_ = true;
            }
        }
    }
    updating_ = false;
    if (needsCompact_) compact();
}

void ActionManager::compact() {
    needsCompact_ = false;
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (!order_[i]->dead) sweep(*order_[i]);
    std::erase_if(order_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

} // namespace stagekit
