/*
 * Turns the shared random source into operators, kinds and operands; each draw advances it, so
 * call order matters.
 */
#include "adventure/QuestionPolicy.h"

#include "engine/base/Random.h"

namespace {
int kindDraw() { return static_cast<int>(stagekit::Random::next() % 5u) + 1; }
} // namespace

// Draws all three even when the operator ignores some, keeping the draw count fixed.
Operands QuestionPolicy::drawOperands(int, int, int, int) {
    Operands o;
    o.a = static_cast<int>(stagekit::Random::next() % 9u);
    o.b = static_cast<int>(stagekit::Random::next() % 9u);
    o.r = static_cast<int>(stagekit::Random::next() % 10u);
    return o;
}

// A first 5 is redrawn once, and that second draw stands, even another 5.
int SingleOperatorQuestions::drawKind() {
    const int kind = kindDraw();
    return kind == 5 ? kindDraw() : kind;
}

int MixedQuestions::drawOperator(int) { return static_cast<int>(stagekit::Random::next() & 3u) + 1; }

int MixedQuestions::drawKind() { return kindDraw(); }
