/*
 * Checks how interval and one-shot timers behave over whole frames: when they fire, and what
 * rescheduling, pausing, removing a node or stopping from within a callback does to them. Each
 * test schedules methods of a counting node under the layer from runLayer, advances time with
 * frames() and compares the counts.
 */
#include "EngineFixture.h"

#include "engine/nodes/Node.h"

using namespace stagekit;

namespace {
struct Counter : Node {
    int ticks = 0, onces = 0, selfStops = 0;
    std::vector<float> dts;
    void tick(float dt) { ++ticks; dts.push_back(dt); }
    void once(float) { ++onces; }
    void stopMyself(float) {
        ++selfStops;
        // Stopping comes from inside the callback being stopped, so the count stays at 1 however
        // many frames follow.
        unschedule(&Counter::stopMyself);
        schedule(&Counter::once, 0.0f, 0, 0.0f);  // scheduling from a callback is safe too
    }
};

// Returns a node owned by the layer: addChild holds it after the pool releases the reference from
// new.
Counter* runningCounter(stagekit::Layer* layer) {
    auto* c = new Counter;
    c->autorelease();
    layer->addChild(c);
    return c;
}
} // namespace

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, FiresAtMostOncePerFrameAndRestartsElapsed) {
    Counter* c = runningCounter(runLayer());
    c->schedule(&Counter::tick, 0.1f);
    frames(1, 0.35f);  // one long frame: still a single call, with the whole elapsed time
    EXPECT_EQ(c->ticks, 1);
    EXPECT_NEAR(c->dts.back(), 0.35f, 1e-5);
    frames(5);  // 5/60 < 0.1: the elapsed time restarted at zero
    EXPECT_EQ(c->ticks, 1);
    // Six frames of 1/60 s make 0.1 s, so the tick is due here.
    frames(1);
    EXPECT_EQ(c->ticks, 2);
}

TEST_F(SchedulerTest, SchedulingTwiceOnlyChangesTheInterval) {
    Counter* c = runningCounter(runLayer());
    c->schedule(&Counter::tick, 1.0f);
    // Replaces the 1.0 s interval on the existing timer, which is why three short frames are
    // enough for three ticks.
    c->schedule(&Counter::tick, 0.0f);
    EXPECT_EQ(c->numberOfTimers(), 1u);
    frames(3);
    EXPECT_EQ(c->ticks, 3);
}

TEST_F(SchedulerTest, OnceTimerRescheduledWhilePendingStaysOneCall) {
    Counter* c = runningCounter(runLayer());
    c->scheduleOnce(&Counter::once, 0.5f);
    frames(10);
    c->scheduleOnce(&Counter::once, 0.5f);
    // Runs well past 0.5 s from either request, so a duplicate timer would show up as a second
    // call.
    frames(60);
    EXPECT_EQ(c->onces, 1);
    EXPECT_FALSE(c->isScheduled(&Counter::once));
}

TEST_F(SchedulerTest, UnschedulingFromItsOwnCallback) {
    Counter* c = runningCounter(runLayer());
    c->schedule(&Counter::stopMyself, 0.0f);
    frames(5);
    EXPECT_EQ(c->selfStops, 1);
    EXPECT_EQ(c->onces, 1);
}

TEST_F(SchedulerTest, PauseActsOnOneNodeOnly) {
    Counter* parent = runningCounter(runLayer());
    auto* child = new Counter;
    child->autorelease();
    parent->addChild(child);
    parent->schedule(&Counter::tick, 0.0f);
    child->schedule(&Counter::tick, 0.0f);
    // The child is paused by neither its parent's pause nor its place in the tree, so it goes on
    // ticking.
    parent->pauseSchedulerAndActions();
    frames(3);
    EXPECT_EQ(parent->ticks, 0);
    EXPECT_EQ(child->ticks, 3);
    parent->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(parent->ticks, 1);
}

TEST_F(SchedulerTest, RemovingANodeStopsItsSubtreeTimers) {
    Counter* parent = runningCounter(runLayer());
    auto* child = new Counter;
    child->autorelease();
    parent->addChild(child);
    // Holds the child past its parent's removal so that the checks below read a live object.
    child->retain();
    child->schedule(&Counter::tick, 0.0f);
    parent->removeFromParent();
    frames(3);
    EXPECT_EQ(child->ticks, 0);
    EXPECT_EQ(child->numberOfTimers(), 0u);
    child->release();
}

TEST_F(SchedulerTest, TimerCountStaysFlatAcrossManyFrames) {
    Counter* c = runningCounter(runLayer());
    for (int i = 0; i < 100; ++i) {
        c->scheduleOnce(&Counter::once, 0.0f);
        frames(1);
    }
    EXPECT_EQ(c->onces, 100);
    // Fired one-shot timers must leave the scheduler, or a hundred would have piled up by now.
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}
