#pragma once
// Who decides what the next question of the adventure is about: the operator,
// the kind of object it rides on and the numbers it asks. The single-operator
// adventure keeps the operator the child chose and makes coin clusters rare;
// the mixed adventure draws an operator for every question and deals the five
// kinds evenly. Both draw the numbers uniformly; "Practise what's hard"
// (AdaptiveQuestions.h) weighs them by what the child has not yet learned.
//
// Every draw comes from the game's one random source, in the order the round
// asks for them (operator, kind, then the question's own numbers), so a seed
// replays a level exactly.
#include <memory>

// The draws a question's numbers are made from, as `adventure::Round::make`
// takes them: a and b 0-8, r 0-9 (which of them a question uses depends on its
// operator and lane).
struct Operands {
    int a = 0, b = 0, r = 0;
};

class QuestionPolicy {
public:
    virtual ~QuestionPolicy() = default;
    // The operator (1 +, 2 -, 3 x, 4 /) of the next question; `current` is the
    // operator of the last one (the one the child opened the level with at first).
    virtual int drawOperator(int current) = 0;
    // The kind 1-5 of the next object: 1 sign or house, 2 and 3 rockets, 4 chest, 5 coins.
    virtual int drawKind() = 0;
    // The numbers of the next question of operator `op` on `level`, asked with
    // the character in `lane`, on an object of `kind`. Uniform by default:
    // a, b, then r, in that order.
    virtual Operands drawOperands(int op, int level, int lane, int kind);
};

// One operator for the whole level; a coin cluster is drawn twice over, so it
// comes one time in 25 and every other kind six times in 25.
class SingleOperatorQuestions : public QuestionPolicy {
public:
    int drawOperator(int current) override { return current; }
    int drawKind() override;
};

// Any of the four operators for every question; each kind one time in five.
class MixedQuestions : public QuestionPolicy {
public:
    int drawOperator(int current) override;
    int drawKind() override;
};
