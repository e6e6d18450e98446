#pragma once
// Who decides what the next question of the adventure is about: the operator
// and the kind of object it rides on. The single-operator adventure keeps the
// operator the child chose and makes coin clusters rare; the mixed adventure
// draws an operator for every question and deals the five kinds evenly.
//
// Every draw comes from the game's one random source, in the order the round
// asks for them (operator, kind, then the question's own numbers), so a seed
// replays a level exactly.
#include <memory>

class QuestionPolicy {
public:
    virtual ~QuestionPolicy() = default;
    // The operator (1 +, 2 -, 3 x, 4 /) of the next question; `current` is the
    // operator of the last one (the one the child opened the level with at first).
    virtual int drawOperator(int current) = 0;
    // The kind 1-5 of the next object: 1 sign or house, 2 and 3 rockets, 4 chest, 5 coins.
    virtual int drawKind() = 0;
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
