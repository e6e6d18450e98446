#pragma once
#include "engine/base/TargetTable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

namespace stagekit {

class Ref;

// Identifies a scheduled method of a target: the bytes of a member-function
// pointer, or any other key a caller chooses.
struct SelectorKey {
    std::array<unsigned char, 24> bytes{};
    bool operator==(const SelectorKey&) const = default;

    template <class M>
    static SelectorKey of(M method) {
        static_assert(sizeof(M) <= 16, "selector too large");
        SelectorKey k;
        std::memcpy(k.bytes.data(), &method, sizeof(M));
        const auto tag = typeid(M).hash_code();
        std::memcpy(k.bytes.data() + 16, &tag, sizeof(tag) < 8 ? sizeof(tag) : 8);
        return k;
    }
};

using TimerCallback = std::function<void(float)>;

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

// Timers and per-frame updates. A timer fires at most once per frame. A
// repeating timer carries the time past its interval into the next one, so a
// 0.19 s interval averages 0.19 s at 60 frames a second instead of rounding up
// to 12 frames (0.2 s); after a stall of a whole interval or more it fires
// once and starts the next interval afresh, so it never bursts. Its callback is
// given the time since it last fired. Everything may be changed from inside a callback.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame. repeat = extra firings after the first (kRepeatForever);
    // delay = time before the first firing. Rescheduling a known key only changes its interval.
    void schedule(Ref* target, SelectorKey key, TimerCallback fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void unschedule(Ref* target, SelectorKey key);
    bool isScheduled(Ref* target, SelectorKey key) const;

    void scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority = 0);
    void unscheduleUpdate(Ref* target);

    void unscheduleAll(Ref* target);
    // Forget a target that is going away (pause state included).
    void removeTarget(Ref* target);
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // One frame: per-frame updates first, then timers.
    void update(float dt);

    std::size_t timerCount() const;
    // Targets with an entry (timers, an update or paused), forgotten ones
    // included until the sweep frees them: what every frame walks.
    std::size_t targetCount() const { return table_.size(); }
    std::size_t updateCount() const { return updates_.size(); }
    std::size_t timerCount(Ref* target) const;
    // Whether `target` has a per-frame update.
    bool hasUpdate(Ref* target) const;

private:
    struct Timer {
        SelectorKey key;
        TimerCallback fn;
        // Time counted towards the next firing: what was left past the last one
        // plus the frames since. Summed in double: sixty frames of 1/60 s summed
        // in float fall just short of a second, and a one-second timer would
        // fire a frame late.
        double elapsed = 0;
        double carried = 0;  // the part of `elapsed` left from the last firing
        // The floats, counts and flags together: a timer takes no more room than
        // before the carry (10,000 of them are walked every frame).
        float interval = 0;
        float delay = 0;
        unsigned repeat = kRepeatForever;
        unsigned fired = 0;
        bool useDelay = false;
        bool removed = false;
    };
    struct Update {
        Ref* target = nullptr;
        std::function<void(float)> fn;
        int priority = 0;
        bool removed = false;
    };
    struct Timers {
        std::vector<std::unique_ptr<Timer>> timers;
        bool hasUpdate = false;
    };
    using Table = TargetTable<Ref, Timers>;
    using Entry = Table::Entry;

    Timer* find(Ref* target, const SelectorKey& key) const;
    void fire(Timer& t, float dt);
    // Drops removed timers; true when the target has nothing scheduled any more.
    static bool tidy(Entry& e);
    static std::size_t liveTimers(const Entry& e);
    // Frees removed timers of one target and forgets it when nothing is left.
    void sweep(Entry& e);
    void purge();

    Table table_;
    std::vector<std::unique_ptr<Update>> updates_;  // sorted by priority, then arrival
};

} // namespace stagekit
