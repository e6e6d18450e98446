#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace stagekit {

Scheduler::~Scheduler() {
    for (auto& [target, e] : entries_)
        for (Timer* t : e.timers) delete t;
    for (Update* u : updates_) delete u;
}

Scheduler::Entry& Scheduler::entry(Ref* target) {
    auto [it, inserted] = entries_.try_emplace(target);
    if (inserted) order_.push_back(target);
    return it->second;
}

Scheduler::Timer* Scheduler::find(Ref* target, const SelectorKey& key) const {
    auto it = entries_.find(target);
    if (it == entries_.end()) return nullptr;
    for (Timer* t : it->second.timers)
        if (!t->removed && t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(Ref* target, SelectorKey key, TimerCallback fn, float interval,
                         unsigned repeat, float delay) {
    if (Timer* t = find(target, key)) {
        t->interval = interval;
        return;
    }
    auto* t = new Timer;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0;
    entry(target).timers.push_back(t);
}

void Scheduler::unschedule(Ref* target, SelectorKey key) {
    if (Timer* t = find(target, key)) {
        t->removed = true;
        needsPurge_ = true;
        if (!updating_) purge();
    }
}

bool Scheduler::isScheduled(Ref* target, SelectorKey key) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority) {
    Entry& e = entry(target);
    if (e.hasUpdate) return;
    e.hasUpdate = true;
    auto* u = new Update{target, std::move(fn), priority, false};
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const Update* x) { return p < x->priority; });
    updates_.insert(pos, u);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = entries_.find(target);
    if (it == entries_.end() || !it->second.hasUpdate) return;
    it->second.hasUpdate = false;
    for (Update* u : updates_)
        if (u->target == target) u->removed = true;
    needsPurge_ = true;
    if (!updating_) purge();
}

void Scheduler::unscheduleAll(Ref* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    for (Timer* t : it->second.timers) t->removed = true;
    needsPurge_ = true;
    unscheduleUpdate(target);
    if (!updating_) purge();
}

void Scheduler::pauseTarget(Ref* target) { entry(target).paused = true; }

void Scheduler::removeTarget(Ref* target) {
    unscheduleAll(target);
    auto it = entries_.find(target);
    if (it != entries_.end()) it->second.paused = false;
    needsPurge_ = true;
    if (!updating_) purge();
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = entries_.find(target);
    if (it != entries_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = entries_.find(target);
    return it != entries_.end() && it->second.paused;
}

void Scheduler::fire(Entry& e, Timer& t, float dt) {
    t.elapsed += dt;
    float due = t.useDelay ? t.delay : t.interval;
    if (t.elapsed < due) return;
    float elapsed = t.elapsed;
    t.elapsed = 0;
    t.useDelay = false;
    ++t.fired;
    // A timer that has fired its first time plus `repeat` more is done; removing it
    // before the call lets the callback schedule the same method afresh.
    if (t.repeat != kRepeatForever && t.fired > t.repeat) {
        t.removed = true;
        needsPurge_ = true;
    }
    (void)e;
    t.fn(elapsed);  // timers are freed only after the pass, so the callback may unschedule itself
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added during the pass wait for the next frame.
    const std::size_t nUpdates = updates_.size();
    for (std::size_t i = 0; i < nUpdates && i < updates_.size(); ++i) {
        Update* u = updates_[i];
        if (u->removed) continue;
        auto it = entries_.find(u->target);
        if (it != entries_.end() && it->second.paused) continue;
        auto fn = u->fn;
        fn(dt);
    }
    // Map entries keep their addresses across rehashing, and none is erased while updating.
    const std::size_t nTargets = order_.size();
    for (std::size_t i = 0; i < nTargets; ++i) {
        auto it = entries_.find(order_[i]);
        if (it == entries_.end()) continue;
        Entry& e = it->second;
        const std::size_t nTimers = e.timers.size();
        for (std::size_t j = 0; j < nTimers && !e.paused; ++j) {
            Timer* t = e.timers[j];
            if (!t->removed) fire(e, *t, dt);
        }
    }
    updating_ = false;
    if (needsPurge_) purge();
}

void Scheduler::purge() {
    needsPurge_ = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& timers = it->second.timers;
        std::erase_if(timers, [](Timer* t) {
            if (!t->removed) return false;
            delete t;
            return true;
        });
        if (timers.empty() && !it->second.hasUpdate && !it->second.paused)
            it = entries_.erase(it);
        else
            ++it;
    }
    std::erase_if(order_, [this](Ref* r) { return !entries_.contains(r); });
    std::erase_if(updates_, [](Update* u) {
        if (!u->removed) return false;
        delete u;
        return true;
    });
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (auto& [target, e] : entries_)
        for (Timer* t : e.timers) n += t->removed ? 0 : 1;
    return n;
}

std::size_t Scheduler::timerCount(Ref* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end()) return 0;
    std::size_t n = 0;
    for (Timer* t : it->second.timers) n += t->removed ? 0 : 1;
    return n;
}

} // namespace stagekit
