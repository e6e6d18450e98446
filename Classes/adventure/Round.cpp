#include "adventure/Round.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace adventure {

namespace {
int randomBelow(unsigned mod) { return static_cast<int>(stagekit::Random::next() % mod); }
} // namespace

Round::Round(const Setup& setup, std::unique_ptr<QuestionPolicy> policy)
    : setup_(setup), policy_(std::move(policy)), operator_(setup.firstOperator) {
    Target_Count = targetFor(setup.level);
}

int Round::targetFor(int level) {
    if (level >= 1 && level <= 5) return 10;
    if (level >= 6 && level <= 10) return 15;
    return 0;
}

int Round::starsFor(int right) {
    switch (right) {
    case 10: case 15: return 3;
    case 9: case 14: return 2;
    case 8: case 13: return 1;
    default: return 0;
    }
}

Question Round::make(int op, int level, int lane, int kind, int coinDraw, int a, int b, int r) {
    // How many coins a cluster has, by the draw: never 7 or 9.
    static constexpr int coins[] = {5, 4, 3, 4, 5, 6, 8, 8, 6, 10};
    Question q;
    q.op = op;
    q.kind = kind;
    q.lane = lane;
    const bool up = lane == kUpperLane;
    switch (op) {
    case 2:
        // The larger number comes first, so a difference is never negative.
        q.operand1 = a < level ? level : a;
        q.operand2 = a < level ? a : level;
        q.answer = q.operand1 - q.operand2;
        break;
    case 3:
        q.operand1 = up ? a : level;
        q.operand2 = up ? level : b;
        q.answer = q.operand1 * q.operand2;
        break;
    case 4:
        // A multiple of the level over the level: the quotient is 1-10, exact.
        q.operand2 = level;
        q.operand1 = level * (r + 1);
        q.answer = r + 1;
        break;
    default:
        q.operand1 = up ? a : level;
        q.operand2 = up ? level : b;
        q.answer = q.operand1 + q.operand2;
        break;
    }
    if (kind == 5) {
        q.coinCount = coins[std::clamp(coinDraw, 0, 9)];
        q.answer = q.coinCount;
    }
    return q;
}

// ------------------------------------------------------------------ questions

const Question& Round::ask() {
    // The draws in the order the game has always made them.
    operator_ = policy_->drawOperator(operator_);
    const int kind = policy_->drawKind();
    const int coinDraw = kind == 5 ? randomBelow(10) : 0;
    const Operands o = policy_->drawOperands(operator_, setup_.level, askLane(), kind);
    return open(make(operator_, setup_.level, askLane(), kind, coinDraw, o.a, o.b, o.r));
}

const Question& Round::open(Question q, bool rides) {
    q.number = static_cast<int>(asked_.size());
    q.object = -1;
    if (rides && q.kind >= 1 && q.kind <= 4) {
        q.object = static_cast<int>(rides_.size());
        rides_.push_back(Ride::Riding);
        questionOf_.push_back(q.number);
        riding_.push_back(q.object);
    }
    asked_.push_back({q, now_, {}, false});
    current_ = q;
    Object_Kind = q.kind;
    Operand1 = q.operand1;
    Operand2 = q.operand2;
    Answer = q.answer;
    if (q.kind == 5) Coin_Count = q.coinCount;
    Question_Open = true;
    return current_;
}

Round::Asked* Round::openAsked() {
    if (!Question_Open || asked_.empty()) return nullptr;
    return &asked_.back();
}

// ------------------------------------------------------------------ the pad

std::string Round::entryText() const {
    if (Digit_Count == 0) return {};
    if (Digit_Count == 1) return std::to_string(First_Digit);
    return std::to_string(First_Digit) + std::to_string(Second_Digit);
}

void Round::record(int key) {
    if (Asked* a = openAsked()) a->entries.push_back({key, entryText()});
}

bool Round::press(int key) {
    // The pad keeps the last two digits; the erase key goes in as 11 and is
    // wiped straight after.
    const int d = key == kZeroKey ? 0 : key;
    if (Digit_Count == 0) {
        Digit_Count = 1;
        First_Digit = d;
    } else if (Digit_Count == 1) {
        Digit_Count = 2;
        Second_Digit = d;
    } else {
        First_Digit = Second_Digit;
        Second_Digit = d;
    }
    if (Digit_Count == 2) Answer_String = std::to_string(First_Digit) + std::to_string(Second_Digit);
    if (key == kEraseKey) Digit_Count = 0;
    record(key);
    Shown = entryText();

    if (!Question_Open) return false;
    // One digit for an answer below 10, two for the others: "07" is never 7.
    const bool right = Answer < 10 ? Digit_Count == 1 && First_Digit == Answer
                                   : Digit_Count == 2 && std::atoi(Answer_String.c_str()) == Answer;
    if (!right) return false;
    answered_ = current_;
    Answer = 0;
    Question_Open = false;
    // The next question starts from an empty entry, even while the digits
    // just typed are still shown growing and shrinking away.
    Digit_Count = 0;
    if (answered_.object >= 0 && rides_[static_cast<std::size_t>(answered_.object)] == Ride::Riding)
        rides_[static_cast<std::size_t>(answered_.object)] = Ride::Answered;
    resolve(asked_.back(), Outcome::Right);
    return true;
}

void Round::erase(int why) {
    if (Digit_Count > 0) {
        Digit_Count = 0;
        record(why);
    }
}

Score Round::score(int lane, bool oneDigit) {
    Score s;
    if (lane != kUpperLane && lane != kLowerLane) return s;  // on the line: no effect
    const bool up = lane == kUpperLane;
    switch (answered_.kind) {
    case 1:
        s = {true, true, up ? 1 : 0};  // up, the throw at the fish pays a coin
        break;
    case 2:
    case 3:
        s = {true, true, 0};
        break;
    case 4:
        // In the upper lane a one-digit chest moves the character without scoring.
        s = {false, !up || !oneDigit, 0};
        break;
    case 5:
        s = {false, false, answered_.coinCount};
        break;
    default:
        break;
    }
    if (s.resolved) ++Resolved_Count;
    if (s.right) scoreRight();
    return s;
}

void Round::scoreRight() {
    ++Right_Count;
    if (Target_Count > 0 && Right_Count >= Target_Count && lives_ > 0) Level_Done = 1;
}

// ------------------------------------------------------------------ the objects

Contact Round::touch(int object) {
    Contact c{object, Touch::Wipe, Lane, Object_Kind};
    erase(Keystroke::kCollision);
    Ride& ride = rides_[static_cast<std::size_t>(object)];
    if (ride != Ride::Riding) return c;  // answered, or it hit or was picked up already
    // The latest question's kind decides what touching does, whichever object it is.
    if (Object_Kind == 4) c.touch = Touch::PickUp;
    else if (Object_Kind >= 1 && Object_Kind <= 3) c.touch = Touch::Hit;
    else return c;
    ride = Ride::Spent;
    Asked& a = asked_[static_cast<std::size_t>(questionOf_[static_cast<std::size_t>(object)])];
    if (c.touch == Touch::Hit) hitBy(a);
    else resolve(a, Outcome::PickedUp);
    closeIfCurrent(a);
    return c;
}

void Round::hitBy(Asked& a) {
    ++Resolved_Count;
    Keypad_Open = 2;  // the pad waits for the character to recover
    if (lives_ > 0) --lives_;
    resolve(a, Outcome::Hit);
}

void Round::closeIfCurrent(const Asked& a) {
    if (a.q.number != current_.number) return;
    Answer = 0;
    Question_Open = false;
}

void Round::park(int object) {
    if (object < 0 || object >= static_cast<int>(rides_.size())) return;
    rides_[static_cast<std::size_t>(object)] = Ride::Parked;
    riding_.erase(std::remove(riding_.begin(), riding_.end(), object), riding_.end());
}

bool Round::spent(int object) const {
    return object >= 0 && object < static_cast<int>(rides_.size()) &&
           rides_[static_cast<std::size_t>(object)] != Ride::Riding;
}

// ------------------------------------------------------------------ the level

bool Round::checkResolved() {
    if (Target_Count <= 0 || Resolved_Count < Target_Count || lives_ == 0) return false;
    Level_Done = 1;
    return true;
}

void Round::resolve(Asked& a, Outcome outcome) {
    // Questions asked after the level's end (the spawn that finishes a last
    // lane change) are no part of it.
    if (a.resolved || ended_) return;
    a.resolved = true;
    if (!onQuestion) return;
    QuestionRecord r;
    r.op = a.q.op;
    r.level = setup_.level;
    r.character = setup_.character;
    r.operand1 = a.q.operand1;
    r.operand2 = a.q.operand2;
    r.kind = a.q.kind;
    r.expected = a.q.answer;
    r.entries = a.entries;
    r.outcome = outcome;
    r.lessonStep = a.q.lessonStep;
    if (outcome == Outcome::Right) r.millisToAnswer = static_cast<int>(std::lround((now_ - a.openedAt) * 1000));
    onQuestion(r);
}

void Round::end(LevelOutcome outcome) {
    if (ended_) return;
    for (Asked& a : asked_) resolve(a, Outcome::LeftAtLevelEnd);
    ended_ = true;
    if (onLevelEnd)
        onLevelEnd({setup_.operatorMode, setup_.level, setup_.character, outcome,
                    outcome == LevelOutcome::Won ? stars() : 0, Right_Count, Target_Count});
}

} // namespace adventure
