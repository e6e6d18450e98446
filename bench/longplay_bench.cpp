// Long play: the seeded monkey on the real game from a first launch, and what a
// frame costs after 25,000 events and after many more. Nothing a child (or a
// script) does may leave entries behind that make later frames dearer: events a
// second over the last 25,000 stay near those over the first 25,000 (vs_first
// >= 0.8) and so does the memory held (rss_vs_first <= 1.2). The rates are
// counted in the process's CPU time (events_per_s gives the wall clock's too),
// so a machine busy with other work does not move them.
//
// Each row goes on playing where the row before stopped. CI plays to 25,000 and
// 50,000 events (about ten seconds); TALLYDOO_LONG_PLAY=1 plays to 25,000,
// 100,000 and 200,000 instead.
#include "BenchGame.h"
#include "shell/SoakChecks.h"

#include "engine/automation/EngineTables.h"
#include "engine/automation/Monkey.h"
#include "engine/director/Director.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr long kWindow = 25'000;  // the events each row times

std::vector<long> checkpoints() {
    const char* env = std::getenv("TALLYDOO_LONG_PLAY");
    if (env && std::string(env) == "1") return {25'000, 100'000, 200'000};
    return {25'000, 50'000};
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The game and its monkey, kept from one row to the next.
struct LongPlay {
    benchgame::Game game{"longplay", "2016-02-28 23:58:00", 1};
    stagekit::Monkey monkey{game.driver(), 1, tallydoo::SoakChecks::monkeyGame()};
    double firstRate = 0, firstRss = 0;

    struct Window {
        double seconds = 0, cpuSeconds = 0;
        long frames = 0;
    };
    // Plays up to `events` events, timing the last kWindow of them.
    Window playTo(long events) {
        const auto none = [] { return std::optional<std::string>(); };
        if (events - monkey.eventsPlayed() > kWindow) monkey.run(events - monkey.eventsPlayed() - kWindow, none);
        const long frames = monkey.framesPlayed();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        monkey.run(events - monkey.eventsPlayed(), none);
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC, monkey.framesPlayed() - frames};
    }
};
std::unique_ptr<LongPlay> play;

void BM_LongPlay(benchmark::State& state) {
    const long events = state.range(0);
    if (!play || play->monkey.eventsPlayed() >= events) {
        play.reset();
        play = std::make_unique<LongPlay>();
        play->game.driver().frames(1);
    }
    for (auto _ : state) {
        const LongPlay::Window w = play->playTo(events);
        // The row's time: a frame's mean CPU cost over the last 25,000 events.
        state.SetIterationTime(w.frames > 0 ? w.cpuSeconds / static_cast<double>(w.frames) : 0);
        const double rate = w.cpuSeconds > 0 ? static_cast<double>(kWindow) / w.cpuSeconds : 0;
        const double rss = residentMegabytes();
        if (play->firstRate == 0) play->firstRate = rate, play->firstRss = rss;
        state.counters["events_per_cpu_s"] = rate;
        state.counters["events_per_s"] = w.seconds > 0 ? static_cast<double>(kWindow) / w.seconds : 0;
        state.counters["vs_first"] = rate / play->firstRate;
        state.counters["rss_mb"] = rss;
        state.counters["rss_vs_first"] = rss / play->firstRss;
    }
    const stagekit::EngineTables t = stagekit::EngineTables::now();
    const auto count = [&](const char* name, std::size_t n) { state.counters[name] = static_cast<double>(n); };
    count("action_targets", t.actionTargets);
    count("actions", t.actions);
    count("timer_targets", t.timerTargets);
    count("timers", t.timers);
    count("updates", t.updates);
    count("touch_layers", t.touchLayers);
    count("key_layers", t.keyLayers);
    count("selectors", t.selectors);
    count("textures", t.textures);
    count("scenes", stagekit::Director::instance().sceneStack().size());
    if (events == checkpoints().back()) play.reset();
}

const bool registered = [] {
    auto* b = benchmark::RegisterBenchmark("BM_LongPlay", BM_LongPlay);
    for (long n : checkpoints()) b->Arg(n);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
