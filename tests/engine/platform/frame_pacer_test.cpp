// A window's frame pacing, on a pretend display and a pretend clock.
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using stagekit::FramePacer;
using namespace std::chrono_literals;

namespace {

// A display whose buffer swap either waits for the next refresh or returns at once.
struct Display {
    FramePacer::Clock::time_point t{1s};
    FramePacer::Clock::duration refresh = std::chrono::microseconds(16'667);
    bool vsync = true;
    int sleeps = 0;

    FramePacer pacer(int fps) {
        return FramePacer(fps, 60.0, [this] { return t; }, [this](FramePacer::Clock::time_point when) {
            ++sleeps;
            if (when > t) t = when;
        });
    }
    // One frame: the game's work, the swap, then the pacer. Returns when the frame was shown.
    FramePacer::Clock::time_point frame(FramePacer& p, FramePacer::Clock::duration work = 2ms) {
        t += work;
        if (vsync) t += refresh - (t.time_since_epoch() % refresh);
        const auto shown = t;
        p.frameShown();
        return shown;
    }
    // The mean time between frames shown over `n` frames.
    double meanMs(FramePacer& p, int n, FramePacer::Clock::duration work = 2ms) {
        const auto from = frame(p, work);
        auto to = from;
        for (int i = 0; i < n; ++i) to = frame(p, work);
        return std::chrono::duration<double, std::milli>(to - from).count() / n;
    }
};

TEST(FramePacer, HoldsQuickSwapsToTheCapAndLeavesARealVerticalSyncAlone) {
    struct Case {
        const char* what;
        bool vsync;
        int fps;
        double wantMs;
        bool sleeps;
    };
    const Case cases[] = {
        {"no vertical sync, 60 a second", false, 60, 1000.0 / 60, true},
        {"no vertical sync, a weak machine asks for 20", false, 20, 1000.0 / 20, true},
        {"vertical sync at 60: the display paces", true, 60, 1000.0 / 60, false},
        {"vertical sync at 60, a cap of 240 changes nothing", true, 240, 1000.0 / 60, false},
        {"vertical sync at 60, a cap of 30", true, 30, 1000.0 / 30, true},
    };
    for (const Case& c : cases) {
        Display d;
        d.vsync = c.vsync;
        FramePacer p = d.pacer(c.fps);
        d.meanMs(p, FramePacer::kProbeFrames + 2);  // the pacer learns the display
        EXPECT_TRUE(p.decided()) << c.what;
        EXPECT_EQ(p.displayPaces(), c.vsync) << c.what;
        d.sleeps = 0;
        EXPECT_NEAR(d.meanMs(p, 120), c.wantMs, 0.05) << c.what;
        EXPECT_EQ(d.sleeps > 0, c.sleeps) << c.what;
    }
}

TEST(FramePacer, AStallStartsANewRhythmInsteadOfABurstOfFrames) {
    Display d;
    d.vsync = false;
    FramePacer p = d.pacer(60);
    d.meanMs(p, 40);
    d.frame(p, 500ms);  // the window was dragged
    std::vector<double> gaps;
    auto last = d.frame(p);
    for (int i = 0; i < 5; ++i) {
        const auto shown = d.frame(p);
        gaps.push_back(std::chrono::duration<double, std::milli>(shown - last).count());
        last = shown;
    }
    for (double g : gaps) EXPECT_NEAR(g, 1000.0 / 60, 0.05);
}

TEST(FramePacer, ADisplayThatStopsWaitingIsPacedAndSlowFramesAreNeverHeldBack) {
    Display d;
    FramePacer p = d.pacer(60);
    d.meanMs(p, 30);
    ASSERT_TRUE(p.displayPaces());
    d.vsync = false;  // the window moved to a screen without vertical sync
    d.meanMs(p, FramePacer::kQuickFramesToDistrust + 1);
    EXPECT_FALSE(p.displayPaces());
    EXPECT_NEAR(d.meanMs(p, 60), 1000.0 / 60, 0.05);
    // A scene slower than a frame is shown as fast as it comes.
    d.sleeps = 0;
    EXPECT_NEAR(d.meanMs(p, 30, 25ms), 25.0, 0.05);
    EXPECT_EQ(d.sleeps, 0);
}

TEST(FramePacer, AfterAPauseTheFirstFrameIsNotHeldToTheOldRhythm) {
    Display d;
    d.vsync = false;
    FramePacer p = d.pacer(60);
    d.meanMs(p, 40);
    p.restart();
    d.t += 3s;  // minimised, then restored
    d.sleeps = 0;
    d.frame(p);
    EXPECT_EQ(d.sleeps, 0);
    EXPECT_NEAR(d.meanMs(p, 30), 1000.0 / 60, 0.05);
}

} // namespace

namespace {

TEST(FramePacer, StillFramesThatAreNotSwappedAreHeldToTheCapAndTeachNothing) {
    for (const bool vsync : {false, true}) {
        Display d;
        d.vsync = vsync;
        FramePacer p = d.pacer(60);
        // A still splash: nothing is swapped, nothing waits but the pacer.
        const auto from = d.t;
        for (int i = 0; i < 60; ++i) {
            d.t += 1ms;
            p.frameSkipped();
        }
        EXPECT_NEAR(std::chrono::duration<double>(d.t - from).count(), 1.0, 0.02) << vsync;
        EXPECT_FALSE(p.decided()) << "skipped frames say nothing about the display";
        // Then the screen moves: the pacer learns from the swapped frames alone.
        for (int i = 0; i < FramePacer::kProbeFrames + 2; ++i) d.frame(p);
        EXPECT_EQ(p.displayPaces(), vsync);
    }
}

} // namespace
