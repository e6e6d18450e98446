// The adventure's rules alone, one frame of a level that has run ten minutes:
// the round's clock, the objects riding past the character tested against it,
// the check for the level's end, and, every two seconds, a question asked and
// answered half a second later (the pace of a child who knows the answers).
// About 300 questions lie behind it by then; only the few still riding are
// tested. Goal: at most 2 us a frame.
#include "adventure/Round.h"

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kAskEvery = 120;    // frames
constexpr int kAnswerAfter = 30;  // frames
constexpr int kRideFrames = 600;  // an object crosses the screen in 10 s

struct Level {
    Level() : round({1, 1, 11, 1}, std::make_unique<SingleOperatorQuestions>()) { stagekit::Random::seed(3); }

    void frame() {
        ++f;
        if (f % kAskEvery == 0) {
            const adventure::Question& q = round.ask();
            if (q.object >= 0) asked.resize(static_cast<std::size_t>(q.object) + 1, f);
        }
        if (f % kAskEvery == kAnswerAfter && round.questionOpen()) {
            const int a = round.question().answer;
            auto key = [](int d) { return d == 0 ? adventure::kZeroKey : d; };
            if (a >= 10) round.press(key(a / 10));
            if (round.press(key(a % 10))) round.score(adventure::kLowerLane, a < 10);
        }
        round.tick(kStep);
        // Objects ride in from x 1100 at 260 points a second and park at the far left.
        for (std::size_t i = 0; i < round.riding().size(); ++i) {
            const int o = round.riding()[i];
            if (f - asked[static_cast<std::size_t>(o)] >= kRideFrames) round.park(o);
        }
        const auto& contacts = round.collide([&](int o) {
            const float x = 1100 - 260 * kStep * static_cast<float>(f - asked[static_cast<std::size_t>(o)]);
            return character.intersectsRect(stagekit::Rect(x, 310, 100, 100));
        });
        benchmark::DoNotOptimize(contacts.data());
        round.checkResolved();
        round.recovered();
    }

    adventure::Round round;
    std::vector<int> asked;  // the frame each object was asked in
    stagekit::Rect character{200, 300, 100, 120};
    int f = 0;
};

void BM_RoundFrame(benchmark::State& state) {
    Level level;
    const int warm = static_cast<int>(state.range(0)) * 60;
    for (int i = 0; i < warm; ++i) level.frame();
    for (auto _ : state) level.frame();
    state.counters["questions"] = level.round.question().number + 1;
    state.counters["riding"] = static_cast<double>(level.round.riding().size());
}
// 10 s and 10 minutes of play; one more minute measured.
BENCHMARK(BM_RoundFrame)->Arg(10)->Arg(600)->Iterations(3600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace
