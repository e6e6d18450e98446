#include "Simulate.h"

#include "SimulatedLearner.h"

#include "adventure/AdaptiveQuestions.h"
#include "adventure/Round.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tallydoo {

namespace {

constexpr const char* kUsage = "usage: tallydoo simulate [--children N] [--days N] [--seed N]";

// How a sitting runs, in seconds of play. A sign, house or rocket reaches
// the character 2.6 s after it appears (1100 → 420 at 260 points a second);
// a right answer moves the character (1 s) and the next question comes at
// once; a miss, a chest or a coin cluster waits for the next spawn (5 s).
constexpr double kSitting = 600;
constexpr double kArrives = 2.6;
constexpr double kMove = 1.0;
constexpr double kSpawn = 5.0;
constexpr double kBetweenLevels = 10.0;
constexpr int kReportDay = 10;
constexpr int kChestKind = 4, kCoinKind = 5;

enum class Policy { Uniform, Adaptive };

struct Run {
    std::int64_t questionsToKnowAll = -1;  // -1: not within the days simulated
    std::int64_t questionsAsked = 0;
    int knownAfterReportDay = 0;
};

// Questions until every fact was known; a run that did not get there counts
// as more than any that did, with what it had asked by its last day.
struct Needed {
    bool reached = false;
    std::int64_t questions = 0;
    bool operator<(const Needed& o) const {
        return reached != o.reached ? reached : questions < o.questions;
    }
    std::string text() const { return (reached ? "" : ">") + std::to_string(questions); }
};

// One child playing one operator's levels 1-10 in turn, one sitting a day,
// from its first day until every fact is known or the days run out.
Run play(int op, Policy policy, const SimulatedLearner::Child& child, std::uint64_t seed, int days) {
    stagekit::Random::seed(seed);
    SimulatedLearner learner(child, seed);
    FactStates states;
    const char sign = "+-x/"[op - 1];
    const std::vector<Fact>& facts = FactStates::levelFacts(sign);
    const int total = static_cast<int>(facts.size());
    int known = 0, level = 1, lane = adventure::kLowerLane, today = 0;
    std::int64_t questions = 0, seq = 0;
    Run run;
    for (; today < days && (run.questionsToKnowAll < 0 || today < kReportDay); ++today) {
        double t = 0;
        while (t < kSitting) {
            std::unique_ptr<QuestionPolicy> draws = std::make_unique<SingleOperatorQuestions>();
            if (policy == Policy::Adaptive)
                draws = std::make_unique<AdaptiveQuestions>(std::move(draws), states, [&today] { return today; });
            adventure::Round round({op, op, level, 1}, std::move(draws));
            const int target = adventure::Round::targetFor(level);
            int resolved = 0, hits = 0;
            while (resolved < target && hits < adventure::kLives && t < kSitting) {
                round.setLane(lane);
                const adventure::Question q = round.ask();
                ++questions;
                if (q.kind == kChestKind || q.kind == kCoinKind) {
                    t += kSpawn;
                    continue;
                }
                const Fact f{sign, q.operand1, q.operand2};
                const SimulatedLearner::Reply reply = learner.meet(f, today + t / 86400);
                const bool right = reply.answered && reply.seconds <= kArrives;
                const bool wasKnown = states.mastery(f) == Mastery::Known;
                states.apply({f, right, right ? static_cast<std::int64_t>(reply.seconds * 1000) : -1, today, ++seq});
                known += (states.mastery(f) == Mastery::Known) - wasKnown;
                ++resolved;
                if (right) {
                    lane = lane == adventure::kUpperLane ? adventure::kLowerLane : adventure::kUpperLane;
                    t += reply.seconds + kMove;
                } else {
                    ++hits;
                    t += kSpawn;
                }
                if (known == total && run.questionsToKnowAll < 0) run.questionsToKnowAll = questions;
            }
            // A won level opens the next (after level 10, level 1 again); a
            // failed one is played again, and one left unfinished at the end
            // of a sitting is played again the next day.
            if (resolved >= target && hits < adventure::kLives) level = level % 10 + 1;
            t += kBetweenLevels;
        }
        if (today + 1 == kReportDay) run.knownAfterReportDay = known;
    }
    run.questionsAsked = questions;
    return run;
}

template <class T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

bool number(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

} // namespace

int runSimulate(int argc, char** argv) {
    int children = 200, days = 200, seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        int* target = arg == "--children" ? &children : arg == "--days" ? &days : arg == "--seed" ? &seed : nullptr;
        if (!target) {
            std::fprintf(stderr, "tallydoo simulate: unknown option \"%s\" (%s)\n", argv[i], kUsage);
            return 2;
        }
        if (i + 1 >= argc || !number(argv[i + 1], *target)) {
            std::fprintf(stderr, "tallydoo simulate: %s needs a whole number above 0 (%s)\n", argv[i], kUsage);
            return 2;
        }
        ++i;
    }
    if (days < kReportDay) {
        std::fprintf(stderr, "tallydoo simulate: --days must be at least %d, the day the known facts are counted\n",
                     kReportDay);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::printf("Simulated learners: %d children, one 10-minute sitting a day for up to %d days,\n"
                "a level played until won, then the next.\n"
                "Questions until every fact of levels 1-10 is known, and facts known after %d days (medians).\n\n",
                children, days, kReportDay);
    std::printf("%-3s %5s | %14s %14s %6s | %8s %8s %6s\n", "op", "facts", "q: uniform", "what's hard", "ratio",
                "uniform", "hard", "ratio");
    for (int op = 1; op <= 4; ++op) {
        std::vector<Needed> needed[2];
        std::vector<int> known[2];
        for (int c = 0; c < children; ++c) {
            const std::uint64_t childSeed = static_cast<std::uint64_t>(seed) * 1'000'003u +
                                            static_cast<std::uint64_t>(c) * 7919u + static_cast<std::uint64_t>(op);
            std::mt19937_64 draw(childSeed);
            const SimulatedLearner::Child child = SimulatedLearner::draw(draw);
            for (Policy p : {Policy::Uniform, Policy::Adaptive}) {
                const Run r = play(op, p, child, childSeed, days);
                const int i = p == Policy::Adaptive;
                needed[i].push_back(r.questionsToKnowAll < 0 ? Needed{false, r.questionsAsked}
                                                             : Needed{true, r.questionsToKnowAll});
                known[i].push_back(r.knownAfterReportDay);
            }
        }
        const Needed q0 = median(needed[0]), q1 = median(needed[1]);
        const int k0 = median(known[0]), k1 = median(known[1]);
        char qRatio[16] = "-", kRatio[16] = "-";
        // Against a run that never got there, the ratio is a bound.
        if (q1.reached)
            std::snprintf(qRatio, sizeof qRatio, "%s%.2f", q0.reached ? "" : "<",
                          static_cast<double>(q1.questions) / static_cast<double>(q0.questions));
        if (k0 > 0) std::snprintf(kRatio, sizeof kRatio, "%.2f", static_cast<double>(k1) / k0);
        const char sign = "+-x/"[op - 1];
        std::printf("%-3c %5zu | %14s %14s %6s | %8d %8d %6s\n", sign, FactStates::levelFacts(sign).size(),
                    q0.text().c_str(), q1.text().c_str(), qRatio, k0, k1, kRatio);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n\">N\": the median child had not known every fact after N questions (%d days).\n"
                "Goal: at most 0.5x the questions and at least 1.5x the facts known. (%.1f s)\n",
                days, seconds);
    return 0;
}

} // namespace tallydoo
