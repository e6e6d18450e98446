#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace stagekit {
namespace {
FramePacer::Clock::duration secondsOver(double frequency) {
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / frequency));
}
} // namespace

FramePacer::FramePacer(int fps, double refreshHz, Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)), period_(secondsOver(std::max(fps, 1))),
      refresh_(secondsOver(refreshHz > 0 ? refreshHz : 60.0)) {}

void FramePacer::learn(Clock::duration interval) {
    const bool quick = interval < refresh_ * 3 / 4;
    if (!decided_) {
        // A frame slower than one and a half refreshes says nothing about the display.
        if (quick) ++quickVotes_;
        else if (interval <= refresh_ * 3 / 2) ++waitedVotes_;
        if (quickVotes_ + waitedVotes_ >= kProbeFrames) {
            decided_ = true;
            displayPaces_ = waitedVotes_ > quickVotes_;
        }
        return;
    }
    quickRun_ = quick ? quickRun_ + 1 : 0;
    if (quickRun_ >= kQuickFramesToDistrust) displayPaces_ = false;
}

void FramePacer::frameShown() {
    Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        last_ = now;
        next_ = now + period_;
        return;
    }
    // The pacer sleeps where the display does not wait, or where the cap is below its refresh rate.
    auto holdsBack = [&] { return decided_ && (!displayPaces_ || period_ > refresh_ + refresh_ / 20); };
    // Only frames the pacer did not hold back tell whether the display did.
    if (!holdsBack() && !afterSkip_) learn(now - last_);
    afterSkip_ = false;
    if (holdsBack()) waitForNext(now);
    else next_ = now + period_;
    last_ = now;
}

void FramePacer::frameSkipped() {
    Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    waitForNext(now);
    last_ = now;
    afterSkip_ = true;
}

void FramePacer::waitForNext(Clock::time_point& now) {
    if (now < next_) {
        sleepUntil_(next_);
        now = now_();
    }
    // A frame far behind (a slow scene, a stall) starts a new rhythm rather than rushing to catch up.
    next_ = now - next_ > period_ ? now + period_ : next_ + period_;
}

void FramePacer::restart() { started_ = false; }

void FramePacer::preciseSleepUntil(Clock::time_point when) {
    // Clock::time_point counts on CLOCK_MONOTONIC; an absolute deadline does not drift.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec until{};
    until.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    until.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

} // namespace stagekit
