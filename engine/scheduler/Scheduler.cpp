#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace stagekit {

Scheduler::~Scheduler() {
    for (auto& e : order_)
        for (Timer* t : e->timers) delete t;
    for (Update* u : updates_) delete u;
}

Scheduler::Entry* Scheduler::findEntry(Ref* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second;
}

Scheduler::Entry& Scheduler::entry(Ref* target) {
    if (Entry* e = findEntry(target)) return *e;
    order_.push_back(std::make_unique<Entry>());
    Entry* e = order_.back().get();
    e->target = target;
    entries_.emplace(target, e);
    return *e;
}

Scheduler::Timer* Scheduler::find(Ref* target, const SelectorKey& key) const {
    Entry* e = findEntry(target);
    if (!e) return nullptr;
    for (Timer* t : e->timers)
        if (!t->removed && t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(Ref* target, SelectorKey key, TimerCallback fn, float interval, unsigned repeat,
                         float delay) {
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
        sweep(*findEntry(target));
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
    Entry* e = findEntry(target);
    if (!e || !e->hasUpdate) return;
    e->hasUpdate = false;
    for (Update* u : updates_)
        if (u->target == target) u->removed = true;
    needsPurge_ = true;
    sweep(*e);
}

void Scheduler::unscheduleAll(Ref* target) {
    Entry* e = findEntry(target);
    if (!e) return;
    for (Timer* t : e->timers) t->removed = true;
    if (e->hasUpdate) unscheduleUpdate(target);
    if (Entry* again = findEntry(target)) sweep(*again);
}

void Scheduler::removeTarget(Ref* target) {
    Entry* e = findEntry(target);
    if (!e) return;
    e->paused = false;
    unscheduleAll(target);
}

void Scheduler::pauseTarget(Ref* target) { entry(target).paused = true; }

void Scheduler::resumeTarget(Ref* target) {
    if (Entry* e = findEntry(target)) {
        e->paused = false;
        sweep(*e);
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    Entry* e = findEntry(target);
    return e && e->paused;
}

void Scheduler::fire(Timer& t, float dt) {
    t.elapsed += dt;
    const float due = t.useDelay ? t.delay : t.interval;
    if (t.elapsed < due) return;
    const float elapsed = t.elapsed;
    t.elapsed = 0;
    t.useDelay = false;
    ++t.fired;
    // A timer that has fired its first time plus `repeat` more is done; removing it
    // before the call lets the callback schedule the same method afresh.
    if (t.repeat != kRepeatForever && t.fired > t.repeat) {
        t.removed = true;
        needsPurge_ = true;
    }
    t.fn(elapsed);  // timers are freed only after the pass, so the callback may unschedule itself
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries added during the pass wait for the next frame.
    const std::size_t nUpdates = updates_.size();
    for (std::size_t i = 0; i < nUpdates; ++i) {
        Update* u = updates_[i];
        if (u->removed) continue;
        Entry* e = findEntry(u->target);
        if (e && e->paused) continue;
        u->fn(dt);
    }
    const std::size_t nTargets = order_.size();
    for (std::size_t i = 0; i < nTargets; ++i) {
        Entry* e = order_[i].get();
        const std::size_t nTimers = e->timers.size();
        for (std::size_t j = 0; j < nTimers && !e->paused && !e->dead; ++j) {
            Timer* t = e->timers[j];
            if (!t->removed) fire(*t, dt);
        }
    }
    updating_ = false;
    if (needsPurge_) purge();
}

void Scheduler::sweep(Entry& e) {
    if (updating_) {
        needsPurge_ = true;
        return;
    }
    std::erase_if(e.timers, [](Timer* t) {
        if (!t->removed) return false;
        delete t;
        return true;
    });
    if (e.timers.empty() && !e.hasUpdate && !e.paused && !e.dead) {
        e.dead = true;
        entries_.erase(e.target);
        needsPurge_ = true;
    }
}

void Scheduler::purge() {
    needsPurge_ = false;
    for (auto& e : order_)
        if (!e->dead) sweep(*e);
    needsPurge_ = false;
    std::erase_if(order_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    std::erase_if(updates_, [](Update* u) {
        if (!u->removed) return false;
        delete u;
        return true;
    });
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (auto& e : order_)
        if (!e->dead)
            for (Timer* t : e->timers) n += t->removed ? 0 : 1;
    return n;
}

std::size_t Scheduler::timerCount(Ref* target) const {
    Entry* e = findEntry(target);
    if (!e) return 0;
    std::size_t n = 0;
    for (Timer* t : e->timers) n += t->removed ? 0 : 1;
    return n;
}

} // namespace stagekit
