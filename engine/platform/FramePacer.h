#pragma once
#include <chrono>
#include <functional>

namespace stagekit {

// Keeps a window's frames to at most `fps` a second. Where the buffer swap
// waits for the display (a real vertical sync), the display sets the pace and
// the pacer only watches; where the swap returns at once (no vertical sync, a
// virtual display), it sleeps out the rest of each frame, so an idle screen
// costs a few per cent of a core instead of every core the drawing can take.
//
// The first frames tell the two apart: frames that come about one display
// refresh apart without the pacer's sleep mean the swap waited. Should the
// display stop waiting later (a window moved to a screen without vertical
// sync), a run of quick frames turns the sleep on.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // `refreshHz` is the display's refresh rate (0 when unknown: 60 is assumed).
    FramePacer(int fps, double refreshHz, Now now = Clock::now, SleepUntil sleepUntil = preciseSleepUntil);

    // Called right after the buffer swap: waits out what is left of the frame.
    void frameShown();
    // A frame that changed nothing on screen and was not swapped: always waits
    // out the frame, as nothing else holds the loop back.
    void frameSkipped();
    // After a pause (minimised, in the background): the next frame starts afresh.
    void restart();

    bool displayPaces() const { return decided_ && displayPaces_; }
    bool decided() const { return decided_; }
    Clock::duration period() const { return period_; }

    // Sleeps on the monotonic clock to the given moment, to well under a millisecond.
    static void preciseSleepUntil(Clock::time_point when);

    // Frames looked at before deciding, and quick frames in a row that end trust in the display.
    static constexpr int kProbeFrames = 20;
    static constexpr int kQuickFramesToDistrust = 30;

private:
    void learn(Clock::duration interval);

    Now now_;
    SleepUntil sleepUntil_;
    Clock::duration period_;   // one frame at the cap
    Clock::duration refresh_;  // one display refresh
    Clock::time_point last_{}, next_{};
    void waitForNext(Clock::time_point& now);

    bool started_ = false, decided_ = false, displayPaces_ = false;
    bool afterSkip_ = false;  // the swap after a skipped frame starts off a sleep: it tells nothing
    int waitedVotes_ = 0, quickVotes_ = 0, quickRun_ = 0;
};

} // namespace stagekit
