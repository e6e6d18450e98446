#include "EngineFixture.h"

#include "engine/nodes/Node.h"

using namespace stagekit;

namespace {
// Counts its own callbacks and keeps the times passed to tick and update apart, so a test can
// check both how often a call came and how much time it was given.
struct Counter : Node {
    int ticks = 0, onces = 0, selfStops = 0, updates = 0;
    std::vector<float> dts, updateDts;
    // Points to a vector owned by the test and shared by several counters; null means no order is
    // recorded.
    std::vector<Counter*>* order = nullptr;  // where each update notes itself
    Counter* startsOnUpdate = nullptr;       // scheduled by this one's first update
    void update(float dt) override {
        ++updates;
        updateDts.push_back(dt);
        if (order) order->push_back(this);
        // Hands over from this node to the other: it stops its own updates in the same call, so
        // this branch runs once unless the node is scheduled again.
        if (startsOnUpdate) {
            startsOnUpdate->scheduleUpdate();
            unscheduleUpdate();
        }
    }
    void tick(float dt) { ++ticks; dts.push_back(dt); }
    void once(float) { ++onces; }
    void stopMyself(float) {
        ++selfStops;
        // The timer is removed while its own callback is still running, so the scheduler has to
        // tolerate its list changing in the middle of a pass.
        unschedule(&Counter::stopMyself);
        schedule(&Counter::once, 0.0f, 0, 0.0f);  // scheduling from a callback is safe too
    }
};

// The layer's reference keeps the node alive once the autorelease pool drops the one from new, so
// callers neither retain nor release the result.
Counter* runningCounter(stagekit::Layer* layer) {
    auto* c = new Counter;
    c->autorelease();
    layer->addChild(c);
    return c;
}
} // namespace

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, ALongFrameFiresOnceAndTheNextIntervalStartsAfresh) {
    Counter* c = runningCounter(runLayer());
    c->schedule(&Counter::tick, 0.1f);
    frames(1, 0.35f);  // one long frame: a single call, given the whole time since scheduling
    EXPECT_EQ(c->ticks, 1);
    EXPECT_NEAR(c->dts.back(), 0.35f, 1e-5);
    frames(5);  // 5/60 < 0.1: the missed intervals do not burst out
    EXPECT_EQ(c->ticks, 1);
    frames(1);
    EXPECT_EQ(c->ticks, 2);
    EXPECT_NEAR(c->dts.back(), 0.1f, 1e-5);
}

// A 0.19 s interval is 11.4 frames of 1/60 s: firings come 11 or 12 frames
// apart and keep to 0.19 s on average, instead of every 12 frames (0.2 s).
TEST_F(SchedulerTest, ARepeatingTimerCarriesItsRemainderIntoTheNextInterval) {
    Counter* c = runningCounter(runLayer());
    c->schedule(&Counter::tick, 0.19f);
    std::vector<int> firedOn;
    for (int frame = 1; frame <= 1140; ++frame) {  // 19 s
        const int before = c->ticks;
        frames(1);
        ASSERT_LE(c->ticks - before, 1) << "frame " << frame;
        if (c->ticks > before) firedOn.push_back(frame);
    }
    EXPECT_EQ(c->ticks, 100);
    ASSERT_FALSE(firedOn.empty());
    EXPECT_EQ(firedOn.front(), 12);  // 11 frames fall just short of the first 0.19 s
    for (std::size_t i = 1; i < firedOn.size(); ++i) {
        const int gap = firedOn[i] - firedOn[i - 1];
        EXPECT_TRUE(gap == 11 || gap == 12) << "firing " << i << " came " << gap << " frames after the one before";
        // Each firing lands within a frame after its ideal time of (i + 1) x 0.19 s.
        EXPECT_NEAR(firedOn[i] / 60.0, (i + 1) * 0.19, 1.0 / 60 + 1e-6) << "firing " << i;
    }
    double given = 0;
    for (float dt : c->dts) given += dt;
    EXPECT_NEAR(given, firedOn.back() / 60.0, 1e-4);  // callbacks are given real time, nothing counted twice
}

// Frames of 1/60 s make up an interval exactly: a clock of 0.7 s, 1.0 s or 1.2 s
// ticks on its 42nd, 60th or 72nd frame, never a frame late.
TEST_F(SchedulerTest, FramesOfASixtiethAddUpToTheIntervalOnTime) {
    // Each count is the interval times 60, for example 5.1 * 60 = 306. Summed floats can land just
    // short of the interval, and three rounds show that no such error builds up from one tick to
    // the next.
    for (auto [interval, frameCount] : {std::pair{0.7f, 42}, {0.8f, 48}, {1.0f, 60}, {1.2f, 72}, {5.1f, 306}}) {
        Counter* c = runningCounter(runLayer());
        c->schedule(&Counter::tick, interval);
        for (int round = 1; round <= 3; ++round) {
            frames(frameCount - 1);
            EXPECT_EQ(c->ticks, round - 1) << interval;
            frames(1);
            EXPECT_EQ(c->ticks, round) << interval << " round " << round;
        }
    }
}

TEST_F(SchedulerTest, SchedulingTwiceOnlyChangesTheInterval) {
    Counter* c = runningCounter(runLayer());
    c->schedule(&Counter::tick, 1.0f);
    // With the interval now 0 the timer fires on each of the three frames; at 1.0 they would add
    // up to only 0.05 s and give no tick.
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
    // A full second is long enough for both requests to have fired, had the second one added a
    // timer of its own.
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
    // Keeps the child alive after its parent is removed and freed, so its counts can still be
    // read; the release at the end pairs with this.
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
        // A zero delay fires within this one frame, so each timer is spent before the next is
        // scheduled, and none may remain after the loop.
        frames(1);
    }
    EXPECT_EQ(c->onces, 100);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, ScheduleUpdateCallsUpdateEveryFrameWithTheFrameTime) {
    Counter* c = runningCounter(runLayer());
    c->scheduleUpdate();
    c->scheduleUpdate();  // a second time is still one call a frame
    frames(3, 0.02f);
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(c->updateDts, (std::vector<float>{0.02f, 0.02f, 0.02f}));
    c->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(c->updates, 3);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInTheOrderTheyWereScheduled) {
    Layer* layer = runLayer();
    std::vector<Counter*> order;
    Counter* first = runningCounter(layer);
    Counter* second = runningCounter(layer);
    Counter* early = runningCounter(layer);
    for (Counter* c : {first, second, early}) c->order = &order;
    first->scheduleUpdate();
    second->scheduleUpdate();
    // Scheduled last but with a lower priority value, so it runs first; the other two keep the
    // order of their calls.
    early->scheduleUpdateWithPriority(-1);
    frames(1);
    EXPECT_EQ(order, (std::vector<Counter*>{early, first, second}));
}

TEST_F(SchedulerTest, AnUpdateMayStopItselfAndStartAnotherThatRunsFromTheNextFrame) {
    Layer* layer = runLayer();
    Counter* first = runningCounter(layer);
    Counter* next = runningCounter(layer);
    first->startsOnUpdate = next;
    first->scheduleUpdate();
    frames(1);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(next->updates, 0);
    // The second node was scheduled during the first frame and missed it, so these two frames give
    // it exactly two updates.
    frames(2);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(next->updates, 2);
}

TEST_F(SchedulerTest, UpdatesWaitOffTheSceneAndWhilePausedAndEndWithTheNode) {
    Layer* layer = runLayer();
    auto* c = new Counter;
    c->autorelease();
    // Without a parent, the node would lose its last reference when the autorelease pool is
    // emptied during the frames below.
    RefPtr<Counter> keep(c);
    c->scheduleUpdate();
    frames(2);
    EXPECT_EQ(c->updates, 0);  // not on the running scene yet
    layer->addChild(c);
    frames(2);
    EXPECT_EQ(c->updates, 2);
    c->pauseSchedulerAndActions();
    frames(2);
    EXPECT_EQ(c->updates, 2);
    c->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(c->updates, 3);
    c->removeFromParent();
    // Adding the node back does not bring its update back; it would have to be scheduled again.
    layer->addChild(c);
    frames(2);
    EXPECT_EQ(c->updates, 3);  // leaving the tree cleaned it up
}
