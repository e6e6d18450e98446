#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace stagekit {

// What the scheduler and the action manager keep per target (per node): one
// entry for each target, in the order the targets first arrived, with the
// target's pause state. Callbacks run during a frame's pass may change any
// entry, so while a pass runs nothing is freed: an entry that is forgotten is
// only marked dead and dropped from the lookup, and the sweep that frees it
// waits until the pass is over.
//
// `Data` is the owner's own part of an entry (its timers, its actions).
// The owner's `tidy(entry)` drops the entry's removed items and says whether
// the entry holds nothing any more; such an entry, unless paused, is forgotten.
template <class Target, class Data>
class TargetTable {
public:
    struct Entry : Data {
        Target* target = nullptr;
        bool paused = false;
        bool dead = false;  // forgotten; freed at the next sweep
    };

    Entry* find(const Target* target) const {
        auto it = lookup_.find(target);
        return it == lookup_.end() ? nullptr : it->second;
    }
    // The target's entry, made at the end of the order when it has none.
    Entry& entry(Target* target) {
        if (Entry* e = find(target)) return *e;
        order_.push_back(std::make_unique<Entry>());
        Entry* e = order_.back().get();
        e->target = target;
        lookup_.emplace(target, e);
        return *e;
    }

    // Every entry in arrival order, dead ones included until the sweep.
    std::size_t size() const { return order_.size(); }
    Entry& at(std::size_t i) const { return *order_[i]; }
    // Live entries only, in arrival order.
    template <class F>
    void forEachLive(F&& f) const {
        for (const auto& e : order_)
            if (!e->dead) f(*e);
    }

    // A pass over the entries: entries made during it wait for the next one.
    void beginPass() { walking_ = true; }
    void endPass() { walking_ = false; }
    bool walking() const { return walking_; }
    // Something waits for the sweep (set by the owner when a pass removed items).
    void markPending() { pending_ = true; }
    bool pending() const { return pending_; }

    // Tidies one entry now, or marks the sweep pending while a pass runs.
    template <class Tidy>
    void sweep(Entry& e, Tidy&& tidy) {
        if (walking_) {
            pending_ = true;
            return;
        }
        if (tidy(e) && !e.paused && !e.dead) {
            e.dead = true;
            lookup_.erase(e.target);
            pending_ = true;
        }
    }
    // Tidies every live entry and frees the dead ones.
    template <class Tidy>
    void sweepAll(Tidy&& tidy) {
        pending_ = false;
        for (std::size_t i = 0; i < order_.size(); ++i)
            if (!order_[i]->dead) sweep(*order_[i], tidy);
        pending_ = false;
        std::erase_if(order_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
    }

private:
    std::unordered_map<const Target*, Entry*> lookup_;
    std::vector<std::unique_ptr<Entry>> order_;
    bool walking_ = false;
    bool pending_ = false;
};

} // namespace stagekit
