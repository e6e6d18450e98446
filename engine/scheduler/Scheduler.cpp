#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace stagekit {

Scheduler::Timer* Scheduler::find(Ref* target, const SelectorKey& key) const {
    Entry* e = table_.find(target);
    if (!e) return nullptr;
    // Removed timers are skipped, so a key that finished during a pass can be scheduled again
    // while its old timer still waits to be freed.
    for (auto& t : e->timers)
        if (!t->removed && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Ref* target, SelectorKey key, TimerCallback fn, float interval, unsigned repeat,
                         float delay) {
    if (Timer* t = find(target, key)) {
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0;
    table_.entry(target).timers.push_back(std::move(t));
}

void Scheduler::unschedule(Ref* target, SelectorKey key) {
    if (Timer* t = find(target, key)) {
        t->removed = true;
        sweep(*table_.find(target));
    }
}

bool Scheduler::isScheduled(Ref* target, SelectorKey key) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority) {
    Entry& e = table_.entry(target);
    if (e.hasUpdate) return;
    e.hasUpdate = true;
    // upper_bound lands after equal priorities: with 0, 0, 5 in the list, a new 0 goes to index 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<Update>& x) { return p < x->priority; });
    updates_.insert(pos, std::make_unique<Update>(Update{target, std::move(fn), priority, false}));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Entry* e = table_.find(target);
    if (!e || !e->hasUpdate) return;
    e->hasUpdate = false;
    for (auto& u : updates_)
        if (u->target == target) u->removed = true;
    // The update sits in updates_, outside the entry, so sweeping the entry does not free it; the
    // pending mark makes update() purge it.
    table_.markPending();
    sweep(*e);
}

void Scheduler::unscheduleAll(Ref* target) {
    Entry* e = table_.find(target);
    if (!e) return;
    for (auto& t : e->timers) t->removed = true;
    if (e->hasUpdate) unscheduleUpdate(target);
    // Looked up again because unscheduleUpdate() sweeps too and may have dropped the entry.
    if (Entry* again = table_.find(target)) sweep(*again);
}

void Scheduler::removeTarget(Ref* target) {
    Entry* e = table_.find(target);
    if (!e) return;
    e->paused = false;
    unscheduleAll(target);
}

void Scheduler::pauseTarget(Ref* target) { table_.entry(target).paused = true; }

void Scheduler::resumeTarget(Ref* target) {
    if (Entry* e = table_.find(target)) {
        e->paused = false;
        sweep(*e);
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    Entry* e = table_.find(target);
    return e && e->paused;
}

void Scheduler::fire(Timer& t, float dt) {
    t.elapsed += dt;
    const float due = t.useDelay ? t.delay : t.interval;
    // Due within a microsecond is due: an interval written as a float (1.2) may
    // lie a hair above the frames that make it up.
    if (t.elapsed + 1e-6 < due) return;
    const auto elapsed = static_cast<float>(t.elapsed - t.carried);  // the frames since the last firing
    // The time past this firing counts towards the next one (a hair below zero
    // stays too, so intervals written as floats do not drift). After a stall of
    // a whole interval or more the next one starts afresh: one firing, not a
    // burst. A timer of every frame carries nothing.
    double left = t.elapsed - due;
    if (!(left < t.interval)) left = 0;
    t.elapsed = t.carried = left;
    t.useDelay = false;
    ++t.fired;
    // A timer that has fired its first time plus `repeat` more is done; removing it
    // before the call lets the callback schedule the same method afresh.
    if (t.repeat != kRepeatForever && t.fired > t.repeat) {
        t.removed = true;
        table_.markPending();
    }
    t.fn(elapsed);  // timers are freed only after the pass, so the callback may unschedule itself
}

void Scheduler::update(float dt) {
    table_.beginPass();
    // Entries added during the pass wait for the next frame.
    const std::size_t nUpdates = updates_.size();
    for (std::size_t i = 0; i < nUpdates; ++i) {
        Update* u = updates_[i].get();
        if (u->removed) continue;
        Entry* e = table_.find(u->target);
        if (e && e->paused) continue;
        u->fn(dt);
    }
    const std::size_t nTargets = table_.size();
    for (std::size_t i = 0; i < nTargets; ++i) {
        Entry& e = table_.at(i);
        // Timers that a callback adds land past this count. The loop checks paused before each
        // timer, so a callback that pauses its own target holds back the rest.
        const std::size_t nTimers = e.timers.size();
        for (std::size_t j = 0; j < nTimers && !e.paused && !e.dead; ++j) {
            Timer* t = e.timers[j].get();
            if (!t->removed) fire(*t, dt);
        }
    }
    table_.endPass();
    if (table_.pending()) purge();
}

bool Scheduler::tidy(Entry& e) {
    std::erase_if(e.timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    return e.timers.empty() && !e.hasUpdate;
}

void Scheduler::sweep(Entry& e) { table_.sweep(e, tidy); }

void Scheduler::purge() {
    table_.sweepAll(tidy);
    std::erase_if(updates_, [](const std::unique_ptr<Update>& u) { return u->removed; });
}

std::size_t Scheduler::liveTimers(const Entry& e) {
    return static_cast<std::size_t>(
        std::count_if(e.timers.begin(), e.timers.end(), [](const std::unique_ptr<Timer>& t) { return !t->removed; }));
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    table_.forEachLive([&n](const Entry& e) { n += liveTimers(e); });
    return n;
}

std::size_t Scheduler::timerCount(Ref* target) const {
    Entry* e = table_.find(target);
    return e ? liveTimers(*e) : 0;
}

bool Scheduler::hasUpdate(Ref* target) const {
    Entry* e = table_.find(target);
    return e && e->hasUpdate;
}

} // namespace stagekit
