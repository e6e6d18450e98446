// The rules of a level without a scene: what is asked for every operator and
// level, the typed entry, which objects may still hurt the character, the
// scores of right answers, the stars, and what a record of play hears.
#include "adventure/Round.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <deque>
#include <tuple>

using adventure::Contact;
using adventure::Outcome;
using adventure::Question;
using adventure::Round;
using adventure::Touch;

namespace {

// Kinds chosen in advance, then rockets.
class Kinds : public SingleOperatorQuestions {
public:
    explicit Kinds(std::deque<int> kinds) : kinds_(std::move(kinds)) {}
    int drawKind() override {
        if (kinds_.empty()) return 2;
        const int k = kinds_.front();
        kinds_.pop_front();
        return k;
    }

private:
    std::deque<int> kinds_;
};

Round round(std::deque<int> kinds, int op = 1, int level = 3) {
    stagekit::Random::seed(5);
    return Round({op, op, level, 1}, std::make_unique<Kinds>(std::move(kinds)));
}

// Types `answer` as a child would: one key below 10, the tens then the units above.
bool type(Round& r, int answer) {
    auto key = [](int d) { return d == 0 ? adventure::kZeroKey : d; };
    if (answer >= 10) r.press(key(answer / 10));
    return r.press(key(answer % 10));
}

const std::vector<Contact>& touchAll(Round& r) {
    return r.collide([](int) { return true; });
}

} // namespace

TEST(RoundTest, EveryOperatorAsksItsOwnQuestionInEitherLane) {
    struct Case {
        int op, level, lane, a, b, r;
        int operand1, operand2, answer;
    };
    const Case cases[] = {
        {1, 1, 1, 5, 2, 0, 5, 1, 6},    // up: a + L
        {1, 1, 2, 5, 2, 0, 1, 2, 3},    // down: L + b
        {2, 5, 1, 3, 0, 0, 5, 3, 2},    // the larger number first
        {2, 5, 2, 7, 0, 0, 7, 5, 2},
        {2, 5, 1, 5, 0, 0, 5, 5, 0},
        {3, 4, 1, 0, 6, 0, 0, 4, 0},    // 0 x L
        {3, 4, 2, 0, 6, 0, 4, 6, 24},
        {4, 7, 1, 0, 0, 0, 7, 7, 1},    // multiples of the level over the level
        {4, 7, 2, 0, 0, 9, 70, 7, 10},
        {1, 10, 1, 8, 8, 9, 8, 10, 18},
    };
    for (const Case& c : cases) {
        const Question q = Round::make(c.op, c.level, c.lane, 2, 0, c.a, c.b, c.r);
        EXPECT_EQ(std::tie(q.operand1, q.operand2, q.answer), std::tie(c.operand1, c.operand2, c.answer))
            << "operator " << c.op << " level " << c.level << " lane " << c.lane;
    }
    // A coin cluster asks how many coins there are: never 7 or 9.
    const int counts[] = {5, 4, 3, 4, 5, 6, 8, 8, 6, 10};
    for (int draw = 0; draw < 10; ++draw) {
        const Question q = Round::make(3, 4, 1, 5, draw, 2, 2, 2);
        EXPECT_EQ(q.coinCount, counts[draw]);
        EXPECT_EQ(q.answer, counts[draw]);
    }
}

TEST(RoundTest, TheEntryKeepsTheLastTwoDigitsAndNeedsAsManyAsTheAnswerHas) {
    struct Case {
        std::vector<int> keys;
        int answer;
        int acceptedOnKey;  // 0: never
    };
    const Case cases[] = {
        {{1, 2}, 12, 2},  {{2, 1, 2}, 12, 3}, {{10, 5}, 5, 0},   // "05" is no 5
        {{10, 7}, 7, 0},  {{1, 5}, 5, 0},     {{3, 11, 5}, 5, 3}, // the erase key starts afresh
        {{10}, 0, 1},     {{8, 10}, 80, 2},
    };
    for (const Case& c : cases) {
        Round r = round({});
        Question q = Round::make(1, 3, 2, 2, 0, 0, 0, 0);
        q.answer = c.answer;
        r.open(q);
        int accepted = 0;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            if (r.press(c.keys[i]) && !accepted) accepted = static_cast<int>(i) + 1;
        EXPECT_EQ(accepted, c.acceptedOnKey) << "answer " << c.answer;
    }
    // Once answered, nothing counts again: a 0 on a cleared entry is no answer.
    Round r = round({});
    Question q = Round::make(3, 3, 1, 2, 0, 0, 0, 0);  // 0 x 3
    r.open(q);
    EXPECT_TRUE(r.press(adventure::kZeroKey));
    EXPECT_EQ(r.Digit_Count, 0);  // the next question starts from an empty entry
    EXPECT_EQ(r.shown(), "0");    // while the right digits are still shown
    EXPECT_FALSE(r.press(adventure::kZeroKey));
}

TEST(RoundTest, AnAnsweredObjectIsSpentAndOnlyAnUnansweredOneCostsALife) {
    Round r = round({2, 2, 4, 2});
    const int answered = r.ask().object;
    ASSERT_TRUE(type(r, r.question().answer));
    // The character climbs back into the object it answered: it only wipes the entry.
    r.press(3);
    auto contacts = touchAll(r);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].touch, Touch::Wipe);
    EXPECT_EQ(r.Digit_Count, 0);
    EXPECT_EQ(r.lives(), 3);
    EXPECT_TRUE(r.spent(answered));

    // An unanswered rocket hits once, locks the pad and closes its question.
    const int missed = r.ask().object;
    contacts = touchAll(r);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].object, missed);  // newest first
    EXPECT_EQ(contacts[0].touch, Touch::Hit);
    EXPECT_EQ(contacts[1].touch, Touch::Wipe);
    EXPECT_EQ(r.lives(), 2);
    EXPECT_EQ(r.Resolved_Count, 1);  // the answer above was never scored here
    EXPECT_EQ(r.Keypad_Open, 2);
    EXPECT_FALSE(r.keysAccepted(false));
    EXPECT_TRUE(r.keysAccepted(true));  // the first addition level takes keys even then
    EXPECT_FALSE(r.questionOpen());
    EXPECT_EQ(touchAll(r)[0].touch, Touch::Wipe);  // spent: it passes through
    EXPECT_EQ(r.lives(), 2);
    r.recovered();

    // While a chest is the latest question, what touches is picked up; a
    // touch by an older object leaves the newest question open.
    const int chest = r.ask().object;
    contacts = r.collide([&](int o) { return o == chest; });
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].touch, Touch::PickUp);
    EXPECT_EQ(r.lives(), 2);
    EXPECT_EQ(r.Resolved_Count, 1);  // a chest is no resolved question
    // A parked object touches nothing any more.
    r.park(chest);
    for (int o : r.riding()) EXPECT_NE(o, chest);

    // An older object that was never answered hits, but the newest question stays open.
    Round two = round({2, 2});
    const int first = two.ask().object;
    const Question newest = two.ask();
    two.collide([&](int o) { return o == first; });
    EXPECT_EQ(two.lives(), 2);
    EXPECT_TRUE(two.questionOpen());
    EXPECT_TRUE(type(two, newest.answer));
}

TEST(RoundTest, ANewQuestionIsAskedInTheLaneTheCharacterIsHeadingTo) {
    Round r = round({2, 2, 2});
    r.setLane(adventure::kUpperLane);
    EXPECT_EQ(r.ask().lane, adventure::kUpperLane);
    r.headTo(adventure::kLowerLane);  // still above the line, dropping
    EXPECT_EQ(r.ask().lane, adventure::kLowerLane);
    r.arrived();
    r.setLane(adventure::kLowerLane);
    EXPECT_EQ(r.ask().lane, adventure::kLowerLane);
}

TEST(RoundTest, ARightAnswerScoresByKindAndLane) {
    struct Case {
        int kind, lane;
        bool oneDigit;
        bool resolved, right;
        int coins;
    };
    const Case cases[] = {
        {1, 1, true, true, true, 1},    // the throw at the fish pays a coin
        {1, 2, true, true, true, 0},    // over the house
        {2, 1, false, true, true, 0},   {3, 2, true, true, true, 0},
        {4, 1, true, false, false, 0},  // a one-digit chest up moves without scoring
        {4, 1, false, false, true, 0},  {4, 2, true, false, true, 0},
        {5, 1, true, false, false, 6},  // the cluster's own count
        {2, 0, true, false, false, 0},  // exactly on the line: no effect
    };
    for (const Case& c : cases) {
        Round r = round({c.kind});
        Question q = Round::make(1, 3, 1, c.kind, 5, 0, 0, 0);
        r.open(q);
        ASSERT_TRUE(type(r, q.answer));
        const adventure::Score s = r.score(c.lane, c.oneDigit);
        EXPECT_EQ(std::tie(s.resolved, s.right, s.coins), std::tie(c.resolved, c.right, c.coins))
            << "kind " << c.kind << " lane " << c.lane;
        EXPECT_EQ(r.Resolved_Count, c.resolved ? 1 : 0);
        EXPECT_EQ(r.Right_Count, c.right ? 1 : 0);
    }
}

TEST(RoundTest, TheLevelIsWonAtTheTargetWithALifeLeftAndTheStarsFollowTheRightAnswers) {
    EXPECT_EQ(Round::targetFor(5), 10);
    EXPECT_EQ(Round::targetFor(6), 15);
    EXPECT_EQ(Round::targetFor(0), 0);
    EXPECT_EQ(Round::targetFor(11), 0);
    for (auto [right, stars] : {std::pair{10, 3}, {15, 3}, {9, 2}, {14, 2}, {8, 1}, {13, 1}, {7, 0}, {12, 0}, {11, 0}})
        EXPECT_EQ(Round::starsFor(right), stars) << right;

    Round r = round({});
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(r.won());
        r.ask();
        ASSERT_TRUE(type(r, r.question().answer));
        r.score(adventure::kLowerLane, true);
    }
    EXPECT_TRUE(r.won());
    EXPECT_EQ(r.stars(), 3);

    // Two hits and eight right answers: the resolved questions end it, one star.
    Round hits = round({});
    for (int i = 0; i < 2; ++i) {
        hits.ask();
        touchAll(hits);
        hits.recovered();
    }
    for (int i = 0; i < 8; ++i) {
        hits.ask();
        type(hits, hits.question().answer);
        hits.score(adventure::kLowerLane, true);
    }
    EXPECT_FALSE(hits.won());
    EXPECT_TRUE(hits.checkResolved());
    EXPECT_EQ(hits.stars(), 1);

    // The third hit fails it; nothing wins it after that.
    Round lost = round({});
    for (int i = 0; i < 3; ++i) {
        lost.ask();
        touchAll(lost);
    }
    EXPECT_TRUE(lost.failed());
    lost.Resolved_Count = 10;
    EXPECT_FALSE(lost.checkResolved());
}

TEST(RoundTest, EveryQuestionResolvesOnceAndTheRecordHoldsWhatTheChildTyped) {
    Round r = round({2, 2, 5, 2});
    std::vector<adventure::QuestionRecord> records;
    std::vector<adventure::LevelRecord> ends;
    r.onQuestion = [&](const adventure::QuestionRecord& q) { records.push_back(q); };
    r.onLevelEnd = [&](const adventure::LevelRecord& l) { ends.push_back(l); };

    const Question first = r.ask();
    r.tick(0.25f);
    r.press(first.answer == 9 ? 8 : 9);  // a wrong digit
    r.erase(adventure::Keystroke::kStageTap);
    r.tick(0.5f);
    ASSERT_TRUE(type(r, first.answer));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].outcome, Outcome::Right);
    EXPECT_EQ(records[0].millisToAnswer, 750);
    EXPECT_EQ(records[0].expected, first.answer);
    EXPECT_EQ(records[0].level, 3);
    ASSERT_GE(records[0].entries.size(), 3u);
    EXPECT_EQ(records[0].entries[1].key, adventure::Keystroke::kStageTap);
    EXPECT_EQ(records[0].entries[1].entry, "");

    r.ask();
    touchAll(r);  // the second one hits
    r.ask();      // a coin cluster that rides by
    r.ask();      // the newest, still open when the level ends
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].outcome, Outcome::Hit);
    EXPECT_EQ(records[1].millisToAnswer, -1);
    r.end(adventure::LevelOutcome::Failed);
    r.end(adventure::LevelOutcome::Left);  // told once
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2].kind, 5);
    EXPECT_EQ(records[2].outcome, Outcome::LeftAtLevelEnd);
    EXPECT_EQ(records[3].outcome, Outcome::LeftAtLevelEnd);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].outcome, adventure::LevelOutcome::Failed);
    EXPECT_EQ(ends[0].stars, 0);
    // A question asked after the end is no part of the level.
    r.ask();
    type(r, r.question().answer);
    EXPECT_EQ(records.size(), 4u);
}
