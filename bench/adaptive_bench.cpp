// "Practise what's hard" choosing a question, as a level asks it at a spawn:
// the game's clock read for today, the level's nine or ten facts weighed by
// their states, one drawn. The record behind it is a child's of some weeks:
// every fact of the four operators asked, a third known, some just missed.
// Goal: under 50 us a question (it runs at a spawn, never inside a frame's
// hot path). Beside it, the uniform draws it replaces.
#include "adventure/AdaptiveQuestions.h"
#include "adventure/Round.h"

#include "engine/base/Random.h"

#include <benchmark/benchmark.h>

namespace {

tallydoo::FactStates weeksOfPlay() {
    tallydoo::FactStates states;
    std::int64_t seq = 0;
    stagekit::Random::seed(11);
    const int today = tallydoo::FactStates::dayOf("2027-01-04");
    for (char sign : {'+', '-', 'x', '/'})
        for (const tallydoo::Fact& f : tallydoo::FactStates::levelFacts(sign))
            for (int day = today - 20; day <= today; day += 7) {
                const bool right = stagekit::Random::next() % 4 != 0;
                states.apply({f, right, right ? 1500 : -1, day, ++seq});
            }
    return states;
}

template <bool kAdaptive>
void BM_AskAQuestion(benchmark::State& state) {
    static const tallydoo::FactStates states = weeksOfPlay();
    stagekit::Random::seed(5);
    int op = 1, level = 1, lane = adventure::kUpperLane;
    std::unique_ptr<QuestionPolicy> policy = std::make_unique<SingleOperatorQuestions>();
    if (kAdaptive) policy = std::make_unique<AdaptiveQuestions>(std::move(policy), states);
    for (auto _ : state) {
        const Operands o = policy->drawOperands(op, level, lane, 2);
        benchmark::DoNotOptimize(o);
        // Round the operators, levels and lanes, so every table of facts is met.
        op = op % 4 + 1;
        level = level % 10 + 1;
        lane = 3 - lane;
    }
}
BENCHMARK(BM_AskAQuestion<false>)->Name("BM_AskAQuestion/uniform");
BENCHMARK(BM_AskAQuestion<true>)->Name("BM_AskAQuestion/practiseWhatsHard");

} // namespace
