#include "adventure/AdaptiveQuestions.h"

#include "adventure/Round.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

#include <algorithm>

using tallydoo::Fact;
using tallydoo::FactStates;
using tallydoo::Mastery;

namespace {

constexpr int kChestKind = 4, kCoinKind = 5;
// One question in this many is a known fact.
constexpr unsigned kKnownShare = 5;

// What a fact in each state weighs against the level's others.
constexpr int kMissedDue = 300;    // just missed: back within the level (missed again and again, less)
constexpr int kAlmostKnown = 150;  // right and quick on an earlier day: one more such day makes it known
constexpr int kLearningDue = 40;   // right but not yet known: a few questions later, then the next day
constexpr int kNever = 40;         // never asked: brought in beside the ones being learned
constexpr int kKnownDue = 10;      // known, its interval run out
constexpr int kWaiting = 1;        // learning or known, and not due

int below(unsigned n) { return static_cast<int>(stagekit::Random::next() % n); }

int gameToday() { return FactStates::dayOf(stagekit::Clock::localText()); }

} // namespace

AdaptiveQuestions::AdaptiveQuestions(std::unique_ptr<QuestionPolicy> draws, const FactStates& facts,
                                     std::function<int()> today)
    : draws_(std::move(draws)), facts_(facts), today_(today ? std::move(today) : gameToday),
      last_(facts.lastFact()) {}

int AdaptiveQuestions::weightOf(const FactStates& facts, const Fact& f, int today) {
    const tallydoo::FactState* s = facts.find(f);
    const bool due = FactStates::duenessOf(s, today, facts.lastSeq()) > 0;
    switch (FactStates::masteryOf(s)) {
    case Mastery::Never: return kNever;
    case Mastery::Learning:
        // A fact missed time after time gives way to the others, so one the
        // child cannot do yet does not crowd out the rest of its level.
        if (!due) return kWaiting;
        if (s->lastRight()) return s->fastDays >= 1 && s->lastFastDay < today ? kAlmostKnown : kLearningDue;
        return std::max(kLearningDue, kMissedDue / (s->streak * s->streak));
    case Mastery::Known: return due ? kKnownDue : kWaiting;
    }
    return kWaiting;
}

Operands AdaptiveQuestions::drawOperands(int op, int level, int lane, int kind) {
    if (kind == kChestKind || kind == kCoinKind || op < 1 || op > 4)
        return QuestionPolicy::drawOperands(op, level, lane, kind);
    // The level's facts for this lane, one for each draw of the number that
    // varies (a or b 0-8, or the quotient's r 0-9).
    struct Candidate {
        Fact fact;
        int weight = 0;
        bool known = false;
    };
    const int today = today_();
    const int count = op == 4 ? 10 : 9;
    Candidate candidates[10];
    for (int i = 0; i < count; ++i) {
        const adventure::Question q = adventure::Round::make(op, level, lane, 1, 0, i, i, i);
        Candidate& c = candidates[i];
        c.fact = {"+-x/"[op - 1], q.operand1, q.operand2};
        c.weight = c.fact == last_ ? 0 : weightOf(facts_, c.fact, today);
        c.known = facts_.mastery(c.fact) == Mastery::Known;
    }
    // About one question in five from the known facts; the others from the
    // rest, or from all when the level has none of the kind wanted.
    const bool known = below(kKnownShare) == 0;
    auto total = [&](bool any) {
        int sum = 0;
        for (int i = 0; i < count; ++i)
            if (any || candidates[i].known == known) sum += candidates[i].weight;
        return sum;
    };
    const bool any = total(false) == 0;
    int x = below(static_cast<unsigned>(total(any)));
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
        if (!any && candidates[i].known != known) continue;
        x -= candidates[i].weight;
        if (x < 0) {
            chosen = i;
            break;
        }
    }
    last_ = candidates[chosen].fact;
    return {chosen, chosen, chosen};
}
