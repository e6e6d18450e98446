// Frame costs of the engine's hot paths with the null renderer. The node frame runs
// with and without its drawing pass (second argument 1: actions only).
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

using namespace stagekit;

namespace {
// Three separate callbacks let one node carry three timers of different intervals; the counter
// gives each firing a small visible effect.
struct Timed : Node {
    int fired = 0;
    void a(float) { ++fired; }
    void b(float) { ++fired; }
    void c(float) { ++fired; }
};

// Resets the director so nothing from the previous benchmark is still running, then plays one
// frame so that bringing the scene in is not part of the measurement. The scene holds the returned
// layer, so callers must not use it after the next reset.
Layer* freshScene() {
    setLogEcho(false);
    Director& d = Director::instance();
    d.reset();
    auto* scene = Scene::create();
    auto* layer = Layer::create();
    scene->addChild(layer);
    d.runWithScene(scene);
    d.mainLoop(1.0f / 60);
    return layer;
}
} // namespace

static void BM_FrameNodesWithActions(benchmark::State& state) {
    Layer* layer = freshScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        // One round lasts 3.5 s. The two moves cancel out and the scale ends at 1 again, so nodes
        // stay near their starting places however many frames run; only the rotation adds up, 90
        // degrees a round.
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1.0f, {10, 0}), ScaleTo::create(0.5f, 1.5f), RotateBy::create(0.5f, 90),
             MoveBy::create(1.0f, {-10, 0}), ScaleTo::create(0.5f, 1.0f)})));
        layer->addChild(n);
    }
    if (state.range(1)) layer->setVisible(false);  // actions only, no drawing pass
    for (auto _ : state) Director::instance().mainLoop(1.0f / 60);
    state.counters["nodes"] = count;
    Director::instance().reset();
}
BENCHMARK(BM_FrameNodesWithActions)->Args({10000, 0})->Args({10000, 1})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

static void BM_Frame10kTimers(benchmark::State& state) {
    Layer* layer = freshScene();
    // A fixed seed gives the same intervals, and so the same load, on every run.
    Random::seed(3);
    // 3334 nodes with three timers each make 10,002 timers.
    for (int i = 0; i < 3334; ++i) {
        auto* t = new Timed;
        t->autorelease();
        layer->addChild(t);
        // Interval 0 fires on every update, the second timer every 0.1 to 1.09 s and the third
        // every 1 to 3.99 s, so most updates find many timers that are not yet due.
        t->schedule(&Timed::a, 0.0f);
        t->schedule(&Timed::b, 0.1f + static_cast<float>(Random::next() % 100) / 100.0f);
        t->schedule(&Timed::c, 1.0f + static_cast<float>(Random::next() % 300) / 100.0f);
    }
    Scheduler& s = Director::instance().getScheduler();
    // Updates the scheduler directly, which leaves actions and drawing out of the figure.
    for (auto _ : state) s.update(1.0f / 60);
    state.counters["timers"] = static_cast<double>(s.timerCount());
    Director::instance().reset();
}
BENCHMARK(BM_Frame10kTimers)->Unit(benchmark::kMicrosecond);
