// A level played as a child plays it, then read back as the parents' report
// reads it: every question counted once, right answers with their times and
// the entries typed (a wrong digit erased included), hits, and the level.
#include "adventure/AdventureSteps.h"

#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "record/Sqlite.h"

#include "engine/base/Clock.h"

#include <map>

namespace {

using stagekit::Value;

class RecordedLevel : public AdventureFixture {
protected:
    std::string recordFile() const { return dataDir() + "/" + tallydoo::PracticeRecord::kFile; }
    Value summary() {
        Value v;
        std::string why;
        EXPECT_TRUE(tallydoo::practiceSummary(recordFile(), stagekit::Clock::localText().substr(0, 10), v, why)) << why;
        return v;
    }
};

TEST_F(RecordedLevel, EveryQuestionOfAPlayedLevelIsInTheReport) {
    open({.op = 3, .level = 2, .seed = 7});
    std::map<std::string, int> answered;  // "a x b" → right answers given
    int right = 0, signs = 0;
    bool erasedOnce = false;
    for (int f = 0; f < 200 * 60 && get("Level_Done") != 1 && get("Lives") > 0; ++f) {
        const Value s = state();
        const int kind = static_cast<int>(s["Object_Kind"].asInt());
        if (!(s["Question_Open"].asBool() && s["Keypad_Open"].asInt() == 1 && s["Digit_Count"].asInt() == 0 &&
              settled() && AdventureFixture::hazards(kind))) {
            frames(1);
            continue;
        }
        ++signs;
        // The second sign, house or rocket rides on unanswered and hits.
        if (signs == 2) {
            until([] { return !state()["Question_Open"].asBool(); }, 12);
            continue;
        }
        if (!erasedOnce) {
            key(*shownAnswer() % 10 == 9 ? 1 : 9);  // a wrong digit first, then erased
            key(11);
            erasedOnce = true;
        }
        ++answered[s["Question"].asString()];
        ++right;
        answerShown();
    }
    ASSERT_EQ(get("Level_Done"), 1) << "the level is won";
    wait(7);  // the run-off and the win popup
    const int hits = 3 - get("Lives");
    EXPECT_GE(hits, 1);

    const Value dump = driver().dumpValue();
    const Value p = summary();
    EXPECT_EQ(p["answers"].asInt(), dump["record"]["answers"].asInt());
    EXPECT_EQ(dump["record"]["levels"].asInt(), 1);
    const Value& x = p["byOperation"]["x"];
    EXPECT_EQ(x["asked"].asInt(), p["answers"].asInt()) << "every question of the level under multiplication";
    EXPECT_EQ(x["right"].asInt(), right);
    EXPECT_EQ(x["hits"].asInt(), hits);
    EXPECT_FALSE(x["medianMs"].isNull());
    EXPECT_GT(x["medianMs"].asInt(), 0);
    for (const auto& [question, times] : answered) {
        bool found = false;
        for (const Value& f : p["facts"].asArray())
            if (f["question"].asString() == question) {
                found = true;
                EXPECT_GE(f["right"].asInt(), times) << question;
            }
        EXPECT_TRUE(found) << question << " is among the facts";
    }

    // The rows themselves: the erased digit is in the first answer's entries,
    // and the level's row says it was won with its stars.
    std::string why;
    tallydoo::sql::Connection db = tallydoo::sql::open(recordFile(), SQLITE_OPEN_READONLY, why);
    ASSERT_TRUE(db) << why;
    tallydoo::sql::Statement first = tallydoo::sql::prepare(
        db.get(), "SELECT entries FROM answers WHERE outcome = 'right' ORDER BY id LIMIT 1", why);
    ASSERT_EQ(sqlite3_step(first.get()), SQLITE_ROW);
    EXPECT_NE(tallydoo::sql::text(first.get(), 0).find("X:"), std::string::npos) << tallydoo::sql::text(first.get(), 0);
    tallydoo::sql::Statement level = tallydoo::sql::prepare(db.get(), "SELECT outcome, stars, operator, level FROM levels", why);
    ASSERT_EQ(sqlite3_step(level.get()), SQLITE_ROW);
    EXPECT_EQ(tallydoo::sql::text(level.get(), 0), "won");
    EXPECT_EQ(sqlite3_column_int(level.get(), 1), store().getInt("Level32"));
    EXPECT_EQ(sqlite3_column_int(level.get(), 2), 3);
    EXPECT_EQ(sqlite3_column_int(level.get(), 3), 2);
}

// A level left for the map mid-way still counts what was asked, as left.
TEST_F(RecordedLevel, ALevelLeftMidWayRecordsItsOpenQuestionsAsLeft) {
    open({.op = 1, .level = 3, .seed = 7});
    ASSERT_TRUE(nextOpenQuestion());
    answerShown();
    ASSERT_TRUE(nextOpenQuestion());
    back();
    wait(3);
    const Value p = summary();
    EXPECT_GE(p["answers"].asInt(), 2);
    EXPECT_EQ(p["byOperation"]["+"]["right"].asInt(), 1);
    EXPECT_EQ(driver().dumpValue()["record"]["levels"].asInt(), 1);
}

} // namespace
