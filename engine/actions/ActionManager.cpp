/*
 * Keeps a table from node to its list of actions and steps the unpaused ones on each update.
 * Callbacks may add or remove actions while a list is being walked, so removal has two stages: a
 * slot is flagged, live is lowered and the action is stopped, and later tidy() erases flagged
 * slots and hands their references to releasing_. releaseRemoved() drops those references last.
 * live therefore counts the slots that aren't flagged.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

#include <algorithm>

namespace stagekit {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // The paused argument counts only for a target without an entry; an existing one keeps its own
    // state.
    const bool fresh = table_.find(target) == nullptr;
    Entry& e = table_.entry(target);
    if (fresh) e.paused = paused;
    e.actions.push_back({RefPtr<Action>(action), false});
    ++e.live;
    // The slot is stored and counted first, so code run by the start can already find the action.
    action->startWithTarget(target);
}

void ActionManager::markRemoved(Entry& e, Slot& s) {
    // Flagging before stop() keeps code run by stop() from removing the same slot twice and
    // lowering live again.
    s.removed = true;
    --e.live;
    s.action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // stop() clears target_ but leaves the original target, so that one serves as the key.
    Entry* e = table_.find(action->getOriginalTarget());
    if (!e) return;
    for (auto& s : e->actions)
        if (s.action.get() == action && !s.removed) {
            markRemoved(*e, s);
            break;
        }
    sweep(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = table_.find(target);
    if (!e) return;
    for (auto& s : e->actions)
        if (!s.removed && s.action->getTag() == tag) {
            markRemoved(*e, s);
            break;
        }
    sweep(*e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = table_.find(target);
    if (!e) return;
    e->paused = false;
    // Mark all first: stopping one may run code that looks at the others.
    std::vector<RefPtr<Action>> stopping;
    for (auto& s : e->actions)
        if (!s.removed) {
            s.removed = true;
            stopping.push_back(s.action);
        }
    e->live = 0;
    for (auto& a : stopping) a->stop();
    // Looked up again, because code run by the stops may have changed the table.
    if (Entry* again = table_.find(target)) sweep(*again);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* e = table_.find(target);
    if (!e) return nullptr;
    for (auto& s : e->actions)
        if (!s.removed && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Entry* e = table_.find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) { table_.entry(target).paused = true; }

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = table_.find(target)) {
        e->paused = false;
        sweep(*e);
    }
}

bool ActionManager::isTargetPaused(Node* target) const {
    Entry* e = table_.find(target);
    return e && e->paused;
}

std::size_t ActionManager::totalActions() const {
    std::size_t n = 0;
    table_.forEachLive([&n](const Entry& e) { n += e.live; });
    return n;
}

bool ActionManager::tidy(Entry& e) {
    // Fewer live actions than slots means some are flagged: 3 slots with live at 2 leave one to
    // move out.
    if (e.live != e.actions.size()) {
        for (auto& s : e.actions)
            if (s.removed) releasing_.push_back(std::move(s.action));
        std::erase_if(e.actions, [](const Slot& s) { return s.removed; });
    }
    return e.actions.empty();
}

void ActionManager::releaseRemoved() {
    std::vector<RefPtr<Action>> batch;
    // Swapping first leaves releasing_ empty, so a destructor that gets back here adds to it and
    // not to the batch being destroyed.
    batch.swap(releasing_);
}

void ActionManager::sweep(Entry& e) {
    table_.sweep(e, [this](Entry& x) { return tidy(x); });
    releaseRemoved();
}

// Large scenes outgrow the caches: start loading the next targets' entries and
// actions while this one runs.
void ActionManager::prefetchAhead(std::size_t i, std::size_t n) const {
    // The entry is fetched eight targets ahead, its array four ahead, and the action and node two
    // ahead, since each address is read from what an earlier stage loaded.
    if (i + 8 < n) __builtin_prefetch(&table_.at(i + 8));
    if (i + 4 < n) {
        const Entry& e = table_.at(i + 4);
        if (!e.actions.empty()) __builtin_prefetch(e.actions.data());
    }
    if (i + 2 < n) {
        const Entry& e = table_.at(i + 2);
        if (!e.actions.empty()) {
            __builtin_prefetch(e.actions.front().action.get());
            __builtin_prefetch(e.target);
        }
    }
}

void ActionManager::update(float dt) {
    table_.beginPass();
    const std::size_t n = table_.size();
    for (std::size_t i = 0; i < n; ++i) {
        prefetchAhead(i, n);
        Entry& e = table_.at(i);
        if (e.dead) continue;
        // Slots appended during the walk lie past count and wait for the next update. Slots are
        // indexed anew after the step because push_back may move the array.
        const std::size_t count = e.actions.size();
        for (std::size_t j = 0; j < count && !e.paused && !e.dead; ++j) {
            if (e.actions[j].removed) continue;
            Action* a = e.actions[j].action.get();
            a->step(dt);
            // The step may have stopped this action (or all of them) through a callback.
            if (!e.actions[j].removed && a->isDone()) {
                e.actions[j].removed = true;
                --e.live;
                a->stop();
                table_.markPending();
            }
        }
    }
    table_.endPass();
    if (table_.pending()) {
        table_.sweepAll([this](Entry& x) { return tidy(x); });
        releaseRemoved();
    }
}

} // namespace stagekit
