// What the child knows of each fact, from its answers: never asked, learning,
// known; when each is due again; kept in the record beside the answers and
// built again from them when the table is missing or damaged; and the
// report's "mastery".
#include "GameFixture.h"

#include "record/FactStates.h"
#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "record/Sqlite.h"

#include "engine/base/Clock.h"

#include <gtest/gtest.h>

namespace {

using tallydoo::Fact;
using tallydoo::FactAnswer;
using tallydoo::FactStates;
using tallydoo::Mastery;

// Stands for day 0 in the tables below. Days are whole numbers counted from 1970-01-01, as the
// dayOf check shows. The base is well above zero so that a test can also step back from it, as
// kDay - 3 does.
constexpr int kDay = 20000;
// kQuick has to stay within FactStates::kFastMs and kSlow beyond it. If kSlow fell within the
// limit, "right but slow on the second day" would come out Known.
constexpr std::int64_t kQuick = 1200, kSlow = 3500;

// One answer of a made-up history, given to FactStates::apply in table order. A miss carries -1
// for its time, since there was no right answer to time.
struct Given {
    int day;       // days after kDay
    bool right;
    std::int64_t ms;
};

TEST(FactStatesTest, AFactIsKnownAfterQuickRightAnswersOnTwoDaysAndAMissSendsItBack) {
    struct Case {
        const char* what;
        std::vector<Given> answers;
        Mastery mastery;
    };
    // The last row pins down that a miss does not wipe out what came before: quick answers on days
    // 0 and 1 still count, so a single right answer after the miss, even a slow one on the same
    // day, makes the fact Known again.
    const Case cases[] = {
        {"never asked", {}, Mastery::Never},
        {"missed", {{0, false, -1}}, Mastery::Learning},
        {"right and quick once", {{0, true, kQuick}}, Mastery::Learning},
        {"right and quick twice the same day", {{0, true, kQuick}, {0, true, kQuick}}, Mastery::Learning},
        {"right and quick on two days", {{0, true, kQuick}, {2, true, kQuick}}, Mastery::Known},
        {"right but slow on the second day", {{0, true, kQuick}, {1, true, kSlow}}, Mastery::Learning},
        {"just within the time", {{0, true, FactStates::kFastMs}, {1, true, FactStates::kFastMs}}, Mastery::Known},
        {"known, then missed", {{0, true, kQuick}, {1, true, kQuick}, {2, false, -1}}, Mastery::Learning},
        {"known, missed, right again", {{0, true, kQuick}, {1, true, kQuick}, {2, false, -1}, {2, true, kSlow}},
         Mastery::Known},
    };
    for (const Case& c : cases) {
        FactStates s;
        std::int64_t seq = 0;
        // Numbers the answers 1, 2, 3 and so on within a case, and each case starts with fresh
        // states, so no history leaks into the next.
        for (const Given& g : c.answers) s.apply({{'+', 7, 8}, g.right, g.ms, kDay + g.day, ++seq});
        EXPECT_EQ(s.mastery({'+', 7, 8}), c.mastery) << c.what;
        EXPECT_EQ(s.mastery({'+', 8, 7}), Mastery::Never) << "7 + 8 and 8 + 7 are two facts";
    }
}

// When a fact is due again: `seq` the answers given since its own last one.
TEST(FactStatesTest, MissesComeBackWithinTheLevelRightAnswersLaterAndKnownFactsAfterGrowingIntervals) {
    struct Due {
        // The day asked about, counted from kDay like Given::day, not from the fact's last answer.
        int day;
        // Answers to other questions given since this fact's last one. They move the sequence
        // number on but are never applied.
        std::int64_t answersSince;
        bool due;
    };
    struct Case {
        const char* what;
        std::vector<Given> answers;
        std::vector<Due> checks;
    };
    // Follow one fact through the later rows: right on days 0 and 1 makes it known and due on day
    // 2; right on day 2 puts it off 3 days to day 5, then 7 days to day 12, then 21 days to day
    // 33. Right again on day 33 gives 21 once more, so day 54. The rows with 50 answers later show
    // that once a fact waits for another day, playing on does not bring it back sooner.
    const Case cases[] = {
        {"a miss: two answers later, or the next day", {{0, false, -1}}, {{0, 1, false}, {0, 2, true}, {1, 0, true}}},
        {"newly right: five answers later, or the next day", {{0, true, kQuick}},
         {{0, 4, false}, {0, 5, true}, {1, 0, true}}},
        {"right and quick twice today: tomorrow", {{0, true, kQuick}, {0, true, kQuick}},
         {{0, 50, false}, {1, 0, true}}},
        {"known: one day", {{0, true, kQuick}, {1, true, kQuick}}, {{1, 50, false}, {2, 0, true}}},
        {"known a day longer: three days", {{0, true, kQuick}, {1, true, kQuick}, {2, true, kQuick}},
         {{4, 0, false}, {5, 0, true}}},
        {"then seven", {{0, true, kQuick}, {1, true, kQuick}, {2, true, kQuick}, {5, true, kQuick}},
         {{11, 0, false}, {12, 0, true}}},
        {"then twenty-one, and no longer",
         {{0, true, kQuick}, {1, true, kQuick}, {2, true, kQuick}, {5, true, kQuick}, {12, true, kQuick},
          {33, true, kQuick}},
         {{53, 0, false}, {54, 0, true}}},
        {"a miss starts the intervals again", {{0, true, kQuick}, {1, true, kQuick}, {2, true, kQuick}, {5, false, -1},
                                               {5, true, kQuick}},
         {{5, 50, false}, {6, 0, true}}},
    };
    for (const Case& c : cases) {
        FactStates s;
        std::int64_t seq = 0;
        for (const Given& g : c.answers) s.apply({{'x', 7, 8}, g.right, g.ms, kDay + g.day, ++seq});
        // A result above zero means due. For the miss the fact's own answer is number 1, so it is
        // not yet due at number 2 and is due at number 3.
        for (const Due& d : c.checks)
            EXPECT_EQ(s.dueness({'x', 7, 8}, kDay + d.day, seq + d.answersSince) > 0, d.due)
                << c.what << ": day " << d.day << ", " << d.answersSince << " answers later";
    }
    // Most due first: a miss before a fact being learned before a known one.
    FactStates s;
    // Quick on two days makes 2 x 2 known with a one-day interval. Its last answer is two days
    // before kDay, so it is already due.
    s.apply({{'x', 2, 2}, true, kQuick, kDay - 3, 1});
    s.apply({{'x', 2, 2}, true, kQuick, kDay - 2, 2});
    s.apply({{'x', 3, 3}, true, kQuick, kDay, 3});
    s.apply({{'x', 4, 4}, false, -1, kDay, 4});
    // All three are asked about at the same moment, number 10 on kDay. By then 4 x 4 is six
    // answers old (it needs two) and 3 x 3 is seven (it needs five), so the comparison is between
    // facts that are all due.
    const std::int64_t missed = s.dueness({'x', 4, 4}, kDay, 10), learning = s.dueness({'x', 3, 3}, kDay, 10),
                       known = s.dueness({'x', 2, 2}, kDay, 10);
    EXPECT_GT(missed, learning);
    EXPECT_GT(learning, known);
    // The lowest of the three must still be above zero, or the order would be between a due fact
    // and one that is not.
    EXPECT_GT(known, 0);
}

// After the kind come two flags, right and missed; with both false the question was left open and
// yields no answer. Kinds 4 and 5 are turned away even with a plain sum such as 7 + 8, so the kind
// decides there and not the sign.
TEST(FactStatesTest, ChestsCoinCountsAndQuestionsLeftOpenAnswerNoFact) {
    EXPECT_TRUE(FactStates::answerOf('+', 7, 8, 1, true, false, kQuick, kDay, 1));
    EXPECT_TRUE(FactStates::answerOf('/', 63, 7, 3, false, true, -1, kDay, 1));
    EXPECT_FALSE(FactStates::answerOf('#', 6, 0, 5, true, false, kQuick, kDay, 1)) << "a coin count";
    EXPECT_FALSE(FactStates::answerOf('+', 7, 8, 4, true, false, kQuick, kDay, 1)) << "a chest's hidden sum";
    EXPECT_FALSE(FactStates::answerOf('+', 7, 8, 5, true, false, kQuick, kDay, 1)) << "a coin cluster";
    EXPECT_FALSE(FactStates::answerOf('+', 7, 8, 2, false, false, -1, kDay, 1)) << "left open at the level's end";
    EXPECT_EQ(FactStates::dayOf("1970-01-02 00:00:00"), 1);
    EXPECT_EQ(FactStates::dayOf("not a day"), -1);
}

TEST(FactStatesTest, EveryFactLevelsOneToTenAsk) {
    struct Case {
        char sign;
        std::size_t count;
        std::vector<Fact> in, out;
    };
    const Case cases[] = {
        {'+', 116, {{'+', 7, 8}, {'+', 8, 7}, {'+', 0, 10}, {'+', 10, 8}, {'+', 1, 0}}, {{'+', 9, 9}, {'+', 0, 0}}},
        {'-', 62, {{'-', 5, 3}, {'-', 5, 5}, {'-', 10, 0}, {'-', 8, 1}}, {{'-', 3, 5}, {'-', 0, 0}, {'-', 10, 9}}},
        {'x', 116, {{'x', 0, 1}, {'x', 8, 10}, {'x', 10, 8}}, {{'x', 9, 9}, {'x', 10, 10}}},
        {'/', 100, {{'/', 7, 7}, {'/', 70, 7}, {'/', 100, 10}, {'/', 1, 1}}, {{'/', 0, 7}, {'/', 77, 7}}},
    };
    // The count catches a fact added or dropped, the samples a list of the right length with the
    // wrong facts in it. The report test below relies on the same totals, so a change here has to
    // be made there too.
    for (const Case& c : cases) {
        const std::vector<Fact>& all = FactStates::levelFacts(c.sign);
        EXPECT_EQ(all.size(), c.count) << c.sign;
        for (const Fact& f : c.in) EXPECT_NE(std::find(all.begin(), all.end(), f), all.end()) << f.text();
        for (const Fact& f : c.out) EXPECT_EQ(std::find(all.begin(), all.end(), f), all.end()) << f.text();
    }
}

// ------------------------------------------------------------------ in the record

tallydoo::AnsweredQuestion row(int a, char sign, int b, tallydoo::Resolution r, int kind = 2) {
    tallydoo::AnsweredQuestion q;
    // The place of the sign in the string plus one: '+' gives 1, '-' 2, 'x' 3 and '/' 4. A coin
    // count's '#' is not found, and npos turned into an int is -1, so its op is 0.
    q.op = 1 + static_cast<int>(std::string("+-x/").find(sign));
    q.operand1 = a;
    q.operand2 = b;
    q.sign = sign;
    q.kind = kind;
    q.resolution = r;
    q.msToRight = r == tallydoo::Resolution::Right ? kQuick : -1;
    return q;
}

class FactTableTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        file_ = dataDir() + "/" + tallydoo::PracticeRecord::kFile;
        // Pins the date the answers are kept under. The mastery expected below depends on which
        // day each answer falls on.
        stagekit::Clock::setLocal("2027-01-28 10:00:00");
    }
    void TearDown() override {
        // The record is closed before the base fixture tears down, and the clock is put back
        // because it is shared: a date left pinned would reach the tests that follow.
        record_.close();
        stagekit::Clock::useSystem();
        GameFixture::TearDown();
    }
    // Two days of play: 7 x 8 right on both (known), 6 x 7 missed last,
    // 3 + 4 right once; a chest and a coin count beside them.
    void play() {
        using tallydoo::Resolution;
        // Seven rows go in, but only three facts come out of them. The order matters: the miss of
        // 6 x 7 is added last, which is what makes it the last fact.
        ASSERT_TRUE(record_.open(file_, "Sam"));
        record_.add(row(7, 'x', 8, Resolution::Right));
        record_.add(row(6, 'x', 7, Resolution::Right));
        record_.add(row(9, '+', 9, Resolution::PickedUp, 4));
        record_.add(row(6, '#', 0, Resolution::Right, 5));
        stagekit::Clock::setLocal("2027-01-29 10:00:00");
        record_.add(row(7, 'x', 8, Resolution::Right));
        record_.add(row(3, '+', 4, Resolution::Right));
        record_.add(row(6, 'x', 7, Resolution::Hit));
        record_.close();
    }
    // Works on the file through a connection of its own, so it can also be used while record_ is
    // open.
    void sql(const std::string& text) {
        std::string why;
        tallydoo::sql::Connection db = tallydoo::sql::open(file_, SQLITE_OPEN_READWRITE, why);
        ASSERT_TRUE(db) << why;
        ASSERT_TRUE(tallydoo::sql::exec(db.get(), text.c_str(), why)) << why;
    }
    std::int64_t single(const char* text) {
        std::string why;
        tallydoo::sql::Connection db = tallydoo::sql::open(file_, SQLITE_OPEN_READONLY, why);
        return tallydoo::sql::single(db.get(), text);
    }
    // Opening the record is the step that has to mend the table. The states are checked in memory
    // first, then the file is read after closing to see that the mended rows were stored as well.
    void expectPlayed(const char* what) {
        ASSERT_TRUE(record_.open(file_, "Sam")) << what;
        const FactStates& f = record_.facts();
        EXPECT_EQ(f.mastery({'x', 7, 8}), Mastery::Known) << what;
        EXPECT_EQ(f.mastery({'x', 6, 7}), Mastery::Learning) << what;
        EXPECT_EQ(f.mastery({'+', 3, 4}), Mastery::Learning) << what;
        EXPECT_EQ(f.mastery({'+', 9, 9}), Mastery::Never) << what << ": a chest's sum is no answer";
        EXPECT_EQ(f.all().size(), 3u) << what;
        ASSERT_TRUE(f.find({'x', 7, 8})) << what;
        EXPECT_EQ(f.find({'x', 7, 8})->asked, 2) << what;
        EXPECT_EQ(f.lastFact(), (Fact{'x', 6, 7})) << what;
        record_.close();
        EXPECT_EQ(single("SELECT count(*) FROM fact_states"), 3) << what << ": the table is whole again";
        EXPECT_EQ(single("PRAGMA user_version"), 1) << what;
    }

    std::string file_;
    tallydoo::PracticeRecord record_;
};

TEST_F(FactTableTest, StatesAreKeptWithEveryAnswerAndBuiltAgainWhenTheTableIsMissingOrDamaged) {
    play();
    EXPECT_EQ(single("SELECT asked FROM fact_states WHERE sign = 'x' AND operand1 = 7"), 2);
    expectPlayed("as kept");
    // Each entry spoils the table in another way while leaving the answers alone, since the states
    // are built again from those. For 3 + 4, asked once, the impossible row claims 6 right out of
    // 1.
    const std::pair<const char*, const char*> damage[] = {
        {"missing", "DROP TABLE fact_states"},
        {"a row lost", "DELETE FROM fact_states WHERE operand1 = 6"},
        {"behind the answers", "UPDATE fact_states SET last_answer = 1"},
        {"a row that cannot be", "UPDATE fact_states SET right = asked + 5 WHERE operand1 = 3"},
        {"another table of that name", "DROP TABLE fact_states; CREATE TABLE fact_states(x)"},
    };
    // Each damage starts from the table that the expectPlayed before it left whole, so the entries
    // do not add up.
    for (const auto& [what, text] : damage) {
        sql(text);
        expectPlayed(what);
    }
}

TEST_F(FactTableTest, AnAnswerThatIsNotKeptLeavesTheFactAsItWas) {
    play();
    ASSERT_TRUE(record_.open(file_, "Sam"));
    // The table refuses the write: the answer row goes back with it.
    sql("CREATE TRIGGER no_facts BEFORE INSERT ON fact_states BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger fires on INSERT only, so the test depends on the state being written with an
    // insert even though 3 + 4 already has its row.
    record_.add(row(3, '+', 4, tallydoo::Resolution::Hit));
    EXPECT_EQ(record_.facts().mastery({'+', 3, 4}), Mastery::Learning);
    // Mastery alone would not tell: 3 + 4 is Learning after one right answer and would be Learning
    // after a miss too.
    EXPECT_TRUE(record_.facts().find({'+', 3, 4})->lastRight()) << "the miss was not kept";
    EXPECT_EQ(record_.counts().answers, 7);
    record_.close();
    EXPECT_EQ(single("SELECT count(*) FROM answers"), 7);
}

TEST_F(FactTableTest, TheReportShowsWhatIsKnownLearningNeverAskedAndDue) {
    play();
    stagekit::Value v;
    std::string why;
    ASSERT_TRUE(tallydoo::practiceSummary(file_, "2027-01-29", v, why)) << why;
    const stagekit::Value& x = v["mastery"]["x"];
    EXPECT_EQ(x["known"].asInt(), 1);
    EXPECT_EQ(x["learning"].asInt(), 1);
    // The 116 facts of this sign less 7 x 8, which is known, and 6 x 7, which is being learned.
    EXPECT_EQ(x["neverAsked"].asInt(), 114);
    EXPECT_EQ(x["facts"].size(), 116u);
    for (const stagekit::Value& f : x["facts"].asArray())
        if (f["question"].asString() == "7 x 8") {
            EXPECT_EQ(f["a"].asInt(), 7);
            EXPECT_EQ(f["b"].asInt(), 8);
            EXPECT_EQ(f["state"].asString(), "known");
            EXPECT_EQ(f["asked"].asInt(), 2);
            EXPECT_EQ(f["right"].asInt(), 2);
        }
    // 6 x 7 was just missed: due two answers later, not yet.
    EXPECT_EQ(x["due"].size(), 0u);
    EXPECT_EQ(v["mastery"]["+"]["learning"].asInt(), 1);
    EXPECT_EQ(v["mastery"]["-"]["neverAsked"].asInt(), 62);
    EXPECT_EQ(v["mastery"]["/"]["neverAsked"].asInt(), 100);

    // The next day everything asked is due, the miss first, at most five.
    ASSERT_TRUE(tallydoo::practiceSummary(file_, "2027-01-30", v, why)) << why;
    // The day comes from the argument, while the clock still stands at the 29th. 6 x 7 is due
    // because a new day has begun, 7 x 8 because its first interval is one day.
    ASSERT_EQ(v["mastery"]["x"]["due"].size(), 2u);
    EXPECT_EQ(v["mastery"]["x"]["due"][0].asString(), "6 x 7");
    EXPECT_EQ(v["mastery"]["x"]["due"][1].asString(), "7 x 8");
    EXPECT_EQ(v["mastery"]["+"]["due"][0].asString(), "3 + 4");

    // No record: every fact never asked.
    ASSERT_TRUE(tallydoo::practiceSummary(dataDir() + "/none.sqlite", "2027-01-30", v, why)) << why;
    // v still held the report with 3 + 4 asked, which leaves 115 never asked. The full 116 shows
    // that a missing file succeeds and replaces the old contents.
    EXPECT_EQ(v["mastery"]["+"]["neverAsked"].asInt(), 116);
    EXPECT_EQ(v["mastery"]["+"]["due"].size(), 0u);
}

} // namespace
