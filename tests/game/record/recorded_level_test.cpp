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
    std::string why;
    tallydoo::sql::Connection db = tallydoo::sql::open(recordFile(), SQLITE_OPEN_READONLY, why);
    ASSERT_TRUE(db) << why;
    // Chests keep their sums hidden: they are in the record, not in its figures.
    const std::int64_t chests = tallydoo::sql::single(db.get(), "SELECT count(*) FROM answers WHERE kind = 4");
    EXPECT_EQ(x["asked"].asInt(), p["answers"].asInt() - chests) << "every question shown, under multiplication";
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

// The first lesson, then a chest that rides in unanswered and a sign answered
// right, then the back key: the report counts the sign alone, and the record
// keeps the lesson's steps and the chest, marked.
TEST_F(RecordedLevel, TheLessonAndAChestStayInTheRecordButOutOfTheFigures) {
    launch();
    frames(1);
    Which_Operator = 1;
    level_no = 1;
    Which_Character = 1;
    hint_display = 1;
    director().replaceScene(ScriptedKinds::with({4, 1}));
    frames(1);
    wait(2.6);
    key(4);  // the house's 1 + 3
    wait(2.2);
    key(4);  // the four coins
    wait(2.2);
    tap(512, 384);  // the wrong entry erased
    key(1);  // the rocket's 1 + 0
    wait(1.2);
    ASSERT_EQ(get("Tutorial_Step"), 5);
    ASSERT_EQ(get("Object_Kind"), 4);
    const int coins = Coin_earned;
    ASSERT_TRUE(until([&] { return Coin_earned == coins + 6; }, 10)) << "the chest is picked up";
    ASSERT_TRUE(until([] { return get("Object_Kind") == 1 && state()["Question_Open"].asBool() && settled(); }, 10));
    const std::string sign = state()["Question"].asString();
    answerShown();
    ASSERT_EQ(get("Right_Count"), 3);  // two lesson steps and the sign
    back();
    wait(1);

    const Value p = summary();
    EXPECT_EQ(p["answers"].asInt(), 5);
    const Value& add = p["byOperation"]["+"];
    EXPECT_EQ(add["asked"].asInt(), 1);
    EXPECT_EQ(add["right"].asInt(), 1);
    EXPECT_FALSE(add["medianMs"].isNull());
    EXPECT_NE(add["medianMs"].asInt(), 2000) << "the lesson's waits are no time to answer";
    ASSERT_EQ(p["facts"].size(), 1u);
    EXPECT_EQ(p["facts"][0]["question"].asString(), sign);
    EXPECT_EQ(p["days"][29]["answers"].asInt(), 1);
    EXPECT_EQ(p["days"][29]["right"].asInt(), 1);

    std::string why;
    tallydoo::sql::Connection db = tallydoo::sql::open(recordFile(), SQLITE_OPEN_READONLY, why);
    ASSERT_TRUE(db) << why;
    tallydoo::sql::Statement rows =
        tallydoo::sql::prepare(db.get(), "SELECT asked, outcome FROM answers ORDER BY id", why);
    std::vector<std::string> marks;
    while (sqlite3_step(rows.get()) == SQLITE_ROW)
        marks.push_back(tallydoo::sql::text(rows.get(), 0) + " " + tallydoo::sql::text(rows.get(), 1));
    EXPECT_EQ(marks, (std::vector<std::string>{"lesson right", "lesson right", "lesson right", "hidden picked",
                                               "shown right"}));
}

// In the frame the back key leaves, the level's spawner would still have
// asked one more question, recorded as left: the level is over when the key
// is pressed.
TEST_F(RecordedLevel, NoQuestionIsRecordedInTheFrameTheBackKeyLeaves) {
    open({.op = 1, .level = 3, .seed = 7});
    int spawnFrame = 0;
    while (playarea()->round().question().number < 1 && spawnFrame < 400) {
        frames(1);
        ++spawnFrame;
    }
    ASSERT_LT(spawnFrame, 400);
    for (int offset : {spawnFrame - 2, spawnFrame - 1, spawnFrame}) {
        reopen({.op = 1, .level = 3, .seed = 7});
        const std::int64_t before = driver().dumpValue()["record"]["answers"].asInt();
        frames(offset);
        // Every question the level asked is in the record once it is left, and no other.
        const int asked = playarea()->round().question().number + 1;
        back();
        frames(2);
        ASSERT_EQ(screenName(), "Map_Screen");
        EXPECT_EQ(driver().dumpValue()["record"]["answers"].asInt() - before, asked)
            << "back pressed " << offset << " frames in, the spawn due in frame " << spawnFrame;
    }
}

} // namespace
