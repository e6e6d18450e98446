#pragma once
// "Practise what's hard": the adventure asks what the child has not yet
// learned. The level still practises its family and every question keeps its
// shape (a + L or L + b, max(a, L) - min(a, L), a x L or L x b, L·k / L; a and
// b 0-8); only which of the level's facts is asked is weighed by what the
// child knows (record/FactStates.h):
//
// - a fact that is due comes first: one just missed most (one missed time
//   after time less, so it does not crowd out the rest of its level), then
//   one a single quick day short of known, then one being learned, then a
//   known one whose interval has run out;
// - a fact never asked is brought in beside them, before a learning one that
//   is not due yet, so every fact of the level gets its turn;
// - about one question in five is a known fact of the level, when it has one,
//   so the child keeps winning;
// - never the same fact twice in a row.
//
// The operator and the kind of object are still the wrapped policy's draws,
// and every draw comes from the game's one random source, so a seed with the
// same record gives the same questions. Chests and coin clusters ask no fact:
// their numbers are drawn as before.
#include "adventure/QuestionPolicy.h"

#include "record/FactStates.h"

#include <functional>
#include <optional>

class AdaptiveQuestions : public QuestionPolicy {
public:
    // `facts` is read at every question (the record updates it as answers
    // come in); `today` gives the day by the game's clock, counted from 1970-01-01.
    AdaptiveQuestions(std::unique_ptr<QuestionPolicy> draws, const tallydoo::FactStates& facts,
                      std::function<int()> today = {});

    int drawOperator(int current) override { return draws_->drawOperator(current); }
    int drawKind() override { return draws_->drawKind(); }
    Operands drawOperands(int op, int level, int lane, int kind) override;

    // How much the child needs fact `f` next, by its state; 0 never drawn.
    static int weightOf(const tallydoo::FactStates& facts, const tallydoo::Fact& f, int today);

private:
    std::unique_ptr<QuestionPolicy> draws_;
    const tallydoo::FactStates& facts_;
    std::function<int()> today_;
    std::optional<tallydoo::Fact> last_;  // the fact asked last
};
