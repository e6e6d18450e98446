// The practice record: rows that survive a restart, the bound on answers, files
// that are not a record set aside, and what the parents' report reads of it.
#include "GameFixture.h"
#include "minigames/MiniGameSteps.h"

#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "record/Sqlite.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using tallydoo::AnsweredQuestion;
using tallydoo::PracticeRecord;
using tallydoo::Resolution;
using stagekit::Value;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they lie on disk, so two reads can be compared for equality. A
// file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A question of the adventure of its own sign, unless `op` names another (5: mixed).
AnsweredQuestion question(int a, char sign, int b, Resolution r, std::int64_t ms = -1, int op = 0) {
    AnsweredQuestion q;
    // The sign's place in the string, counted from 1, is the operation: '+' is 1 and 'x' is 3. A
    // non-zero `op` wins, so 9 x 9 can be filed under the mixed adventure while its sign stays
    // 'x'.
    q.op = op ? op : 1 + static_cast<int>(std::string("+-x/").find(sign));
    q.operand1 = a;
    q.operand2 = b;
    q.sign = sign;
    // Only 'x' multiplies and any other sign adds, so this helper is for '+' and 'x' questions.
    q.expected = sign == 'x' ? a * b : a + b;
    q.resolution = r;
    q.msToRight = ms;
    // Only a right answer carries typed entries: 7 x 8 answered right gives "56", while a hit or a
    // pick-up gives an empty string.
    q.entries = r == Resolution::Right ? std::to_string(q.expected) : "";
    return q;
}

// Writes through its own `record_` and reads back through `practiceSummary`, which is given only
// the path. A test can therefore read the report while the record is open, after it is closed, or
// when it was never opened.
class RecordTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        file_ = dataDir() + "/" + PracticeRecord::kFile;
        // The clock stands still at the day `summary()` takes as today, so rows added without
        // moving it land on the last day of the window.
        stagekit::Clock::setLocal("2027-01-29 10:00:00");
    }
    void TearDown() override {
        // Runs for every test, also those that closed the record themselves or never opened it,
        // and comes before the base fixture's own teardown.
        record_.close();
        // The set time is shared by the whole process and would otherwise carry over into the next
        // test.
        stagekit::Clock::useSystem();
        GameFixture::TearDown();
    }
    Value summary(const std::string& today = "2027-01-29") {
        Value v;
        std::string why;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns
        // nothing. On failure the reason is printed and the test goes on with whatever is in `v`.
        EXPECT_TRUE(tallydoo::practiceSummary(file_, today, v, why)) << why;
        return v;
    }
    // Returns a reference into the summary passed in, so that summary must be a named value that
    // outlives the result. A question that is not among the facts gives a null value, which is how
    // the tests check for absence.
    static const Value& fact(const Value& summary, const std::string& q) {
        for (const Value& f : summary["facts"].asArray())
            if (f["question"].asString() == q) return f;
        // Static, so the reference is still good after the return.
        static const Value none;
        return none;
    }

    std::string file_;
    PracticeRecord record_;
};

TEST_F(RecordTest, RowsAreKeptAcrossAReopenAndCountedAsTheyGoIn) {
    ASSERT_TRUE(record_.open(file_, "Sam"));
    record_.add(question(7, 'x', 8, Resolution::Right, 4000));
    record_.add(question(7, 'x', 8, Resolution::Hit));
    record_.add(tallydoo::PlayedLevel{.op = 3, .level = 2, .character = 1, .outcome = "won", .stars = 3, .seconds = 90});
    record_.add(tallydoo::PlayedMiniGame{.game = "SumOn_Playarea", .mode = "highscore", .score = 12, .ticks = 60, .seconds = 75});
    // Both answers count here, the hit as well as the right one, and the level and the mini-game
    // go into counts of their own.
    EXPECT_EQ(record_.counts().answers, 2);
    record_.close();
    ASSERT_TRUE(record_.open(file_, "Sam"));
    const PracticeRecord::Counts c = record_.counts();
    EXPECT_EQ(c.answers, 2);
    EXPECT_EQ(c.levels, 1);
    EXPECT_EQ(c.miniGames, 1);
}

TEST_F(RecordTest, OnlyTheNewestAnswersAreKeptPastTheBound) {
    ASSERT_TRUE(record_.open(file_, "Sam"));
    // A bound of five lets eight rows show the trimming.
    record_.setMostAnswersForTests(5);
    // The first operand runs from 0 to 7. With room for five, 0 + 1, 1 + 1 and 2 + 1 go and 3 + 1
    // to 7 + 1 stay, so the checks below sit on both sides of the cut.
    for (int a = 0; a < 8; ++a) record_.add(question(a, '+', 1, Resolution::Right, 1000));
    EXPECT_EQ(record_.counts().answers, 5);
    const Value s = summary();
    EXPECT_EQ(s["answers"].asInt(), 5);
    EXPECT_TRUE(fact(s, "2 + 1").isNull());
    EXPECT_EQ(fact(s, "3 + 1")["asked"].asInt(), 1);
    EXPECT_EQ(fact(s, "7 + 1")["asked"].asInt(), 1);
}

// What the report reads: counts by operation, medians of right answers only,
// the mixed adventure under "mixed", the days window and minutes from levels
// and mini-games alike.
TEST_F(RecordTest, TheSummaryCountsWhatTheChildDid) {
    ASSERT_TRUE(record_.open(file_, "Sam"));
    record_.add(question(7, 'x', 8, Resolution::Right, 6000));
    record_.add(question(7, 'x', 8, Resolution::Right, 2000));
    record_.add(question(7, 'x', 8, Resolution::Hit));
    // A question left at the end counts as asked but neither as right nor as a hit, which is why 7
    // x 8 has four asked, two right and one hit.
    record_.add(question(7, 'x', 8, Resolution::LeftAtEnd));
    record_.add(question(2, '+', 3, Resolution::Right, 1500));
    record_.add(question(2, '+', 3, Resolution::PickedUp));
    // Operation 5 with sign 'x': it must raise the figures under "mixed" and leave those under "x"
    // at four asked, yet still appear among the facts as 9 x 9.
    record_.add(question(9, 'x', 9, Resolution::Right, 3000, 5));
    record_.add(tallydoo::PlayedLevel{.op = 3, .level = 1, .character = 1, .outcome = "failed", .stars = 0, .seconds = 100});
    record_.add(tallydoo::PlayedMiniGame{.game = "Matching", .mode = "target", .score = 300, .ticks = 60, .seconds = 80});
    record_.add(tallydoo::PlayedMiniGame{.game = "Matching", .mode = "highscore", .score = 420, .ticks = 60, .seconds = 20});

    const Value s = summary();
    // Four of 7 x 8, two of 2 + 3 and one of 9 x 9.
    EXPECT_EQ(s["answers"].asInt(), 7);
    const Value& mul = s["byOperation"]["x"];
    EXPECT_EQ(mul["asked"].asInt(), 4);
    EXPECT_EQ(mul["right"].asInt(), 2);
    EXPECT_EQ(mul["hits"].asInt(), 1);
    // With an even number of right answers the median is the middle of the two central times: 2000
    // and 6000 give 4000. The hit and the question left open carry no time and take no part.
    EXPECT_EQ(mul["medianMs"].asInt(), 4000);
    // The pick-up counts as asked because it is not marked as hidden; a chest's sum, which is,
    // would be left out.
    EXPECT_EQ(s["byOperation"]["+"]["asked"].asInt(), 2);
    EXPECT_EQ(s["byOperation"]["mixed"]["right"].asInt(), 1);
    // With no right answer there is no median, and null keeps that apart from a time of zero.
    EXPECT_TRUE(s["byOperation"]["-"]["medianMs"].isNull());
    EXPECT_EQ(fact(s, "7 x 8")["asked"].asInt(), 4);
    EXPECT_EQ(fact(s, "9 x 9")["right"].asInt(), 1);
    EXPECT_EQ(s["facts"][0]["question"].asString(), "7 x 8");  // most asked first

    // The window is 30 days, oldest first, with today at index 29. Counting 29 days back from 29
    // January gives 31 December.
    ASSERT_EQ(s["days"].size(), 30u);
    EXPECT_EQ(s["days"][0]["date"].asString(), "2026-12-31");
    const Value& today = s["days"][29];
    EXPECT_EQ(today["date"].asString(), "2027-01-29");
    EXPECT_EQ(today["answers"].asInt(), 7);
    // The right answers of all operations together: two of 7 x 8, one of 2 + 3 and the mixed one.
    EXPECT_EQ(today["right"].asInt(), 4);
    // The failed level's 100 seconds and the two mini-games' 80 and 20. A level need not be won
    // for its time to count.
    EXPECT_EQ(today["seconds"].asInt(), 200);
    // The window ending on 15 March starts on 14 February, so nothing played on 29 January may
    // show up in its last day.
    EXPECT_EQ(summary("2027-03-15")["days"][29]["answers"].asInt(), 0);

    // Both modes of one game share an entry: two rows become one game played twice, with the
    // higher of 300 and 420 as its best.
    ASSERT_EQ(s["minigames"].size(), 1u);
    EXPECT_EQ(s["minigames"][0]["game"].asString(), "Matching");
    EXPECT_EQ(s["minigames"][0]["played"].asInt(), 2);
    EXPECT_EQ(s["minigames"][0]["best"].asInt(), 420);
}

// A chest's hidden sum and the first lesson's steps are kept, marked, and
// count in no figure; a record written before the mark reads the same, before
// and after the game first opens it again.
TEST_F(RecordTest, ChestsAndLessonStepsAreKeptButCountInNoFigure) {
    {
        // A record as the game wrote it before chests and lesson steps were marked.
        std::string why;
        // Written through plain SQLite, since opening it with `PracticeRecord` would bring the
        // tables up to date. The block's end closes the connection before the first read.
        tallydoo::sql::Connection db = tallydoo::sql::open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        ASSERT_TRUE(db) << why;
        // The answers table has no `asked` column. Row 1 is a right answer of kind 1; row 2 is a
        // pick-up of kind 4, and only its kind and outcome can tell the reader that its sum was
        // hidden.
        ASSERT_TRUE(tallydoo::sql::exec(db.get(), R"(
            CREATE TABLE answers(id INTEGER PRIMARY KEY, profile TEXT NOT NULL, played_at TEXT NOT NULL,
                operator INTEGER NOT NULL, level INTEGER NOT NULL, character INTEGER NOT NULL,
                operand1 INTEGER NOT NULL, operand2 INTEGER NOT NULL, sign TEXT NOT NULL, kind INTEGER NOT NULL,
                expected INTEGER NOT NULL, entries TEXT NOT NULL, outcome TEXT NOT NULL, ms INTEGER);
            CREATE TABLE levels(id INTEGER PRIMARY KEY, profile TEXT NOT NULL, played_at TEXT NOT NULL,
                operator INTEGER NOT NULL, level INTEGER NOT NULL, character INTEGER NOT NULL,
                outcome TEXT NOT NULL, stars INTEGER NOT NULL, seconds REAL NOT NULL);
            CREATE TABLE minigames(id INTEGER PRIMARY KEY, profile TEXT NOT NULL, played_at TEXT NOT NULL,
                game TEXT NOT NULL, mode TEXT NOT NULL, score INTEGER NOT NULL, ticks INTEGER NOT NULL,
                seconds REAL NOT NULL);
            PRAGMA user_version = 1;
            INSERT INTO answers VALUES(1, 'Sam', '2027-01-29 09:00:00', 3, 2, 1, 7, 2, 'x', 1, 14, '1:1 4:14', 'right', 3000);
            INSERT INTO answers VALUES(2, 'Sam', '2027-01-29 09:00:05', 3, 2, 1, 6, 2, 'x', 4, 12, '', 'picked', NULL);
        )", why)) << why;
    }
    // The same figures are expected both times and only the total of rows differs, so a lesson
    // step or chest that slipped into a count, a median or the facts would fail the second pass.
    auto check = [&](const char* when, std::int64_t answers) {
        SCOPED_TRACE(when);
        const Value s = summary();
        EXPECT_EQ(s["answers"].asInt(), answers) << "every row is still in the record";
        const Value& x = s["byOperation"]["x"];
        EXPECT_EQ(x["asked"].asInt(), 1);
        EXPECT_EQ(x["right"].asInt(), 1);
        EXPECT_EQ(x["medianMs"].asInt(), 3000);
        EXPECT_TRUE(fact(s, "6 x 2").isNull()) << "the chest's sum";
        EXPECT_EQ(fact(s, "7 x 2")["asked"].asInt(), 1);
        // The day counts only what was shown, unlike the total above: in the old record that is
        // one answer of two rows.
        EXPECT_EQ(s["days"][29]["answers"].asInt(), 1);
        EXPECT_EQ(s["days"][29]["right"].asInt(), 1);
        EXPECT_EQ(s["byOperation"]["+"]["asked"].asInt(), 0) << "the lesson's steps";
        EXPECT_TRUE(s["byOperation"]["+"]["medianMs"].isNull());
        EXPECT_TRUE(fact(s, "1 + 3").isNull());
    };
    // This must come before `open`, which adds the marks: it shows that the reader copes with the
    // old table by itself.
    check("the old record, read as it is", 2);

    // The game opens it, marks its chest and adds the lesson's steps and a chest of its own.
    ASSERT_TRUE(record_.open(file_, "Sam"));
    // A right answer with a time, so without its mark it would give "+" one asked, one right and a
    // median of 2000.
    AnsweredQuestion step = question(1, '+', 3, Resolution::Right, 2000);
    step.asked = tallydoo::Asked::Lesson;
    record_.add(step);
    AnsweredQuestion chest = question(5, 'x', 2, Resolution::PickedUp);
    chest.kind = 4;
    chest.asked = tallydoo::Asked::Hidden;
    record_.add(chest);
    record_.close();
    check("opened by the game", 4);

    std::string why;
    tallydoo::sql::Connection db = tallydoo::sql::open(file_, SQLITE_OPEN_READONLY, why);
    ASSERT_TRUE(db) << why;
    tallydoo::sql::Statement rows = tallydoo::sql::prepare(db.get(), "SELECT asked FROM answers ORDER BY id", why);
    ASSERT_TRUE(rows) << why;
    std::vector<std::string> marks;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) marks.push_back(tallydoo::sql::text(rows.get(), 0));
    // In the order the rows went in: the first two were stored without a mark and got theirs when
    // the game opened the record, the last two were added with one.
    EXPECT_EQ(marks, (std::vector<std::string>{"shown", "hidden", "lesson", "hidden"}));
}

TEST_F(RecordTest, ReadingTheRecordLeavesItsFilesAsTheyWere) {
    ASSERT_TRUE(record_.open(file_, "Sam"));
    // The remainder keeps the first operand between 0 and 10, so facts repeat while each row has a
    // time of its own.
    for (int i = 0; i < 50; ++i) record_.add(question(i % 11, '+', 2, Resolution::Right, 900 + i));
    // The game is still running (its log holds rows the file has not taken yet).
    const std::string before = slurp(file_), wal = slurp(file_ + "-wal");
    // The count has to include rows that are still only in the log, so the reader must take in the
    // log as well as the main file.
    EXPECT_EQ(summary()["answers"].asInt(), 50);
    EXPECT_EQ(slurp(file_), before);
    EXPECT_EQ(slurp(file_ + "-wal"), wal);
    record_.close();
    // With the game's connection gone, the reader is the only one on the file. That is when SQLite
    // would normally fold a log into the main file on closing, so the bytes are compared again.
    const std::string closed = slurp(file_);
    EXPECT_EQ(summary()["answers"].asInt(), 50);
    EXPECT_EQ(slurp(file_), closed);
}

TEST_F(RecordTest, AnAbsentRecordReadsAsEmpty) {
    // `record_` is never opened, so there is no file. That is a successful read with a full window
    // of empty days, unlike a file that is not a record, which fails with a reason.
    const Value s = summary();
    EXPECT_EQ(s["answers"].asInt(), 0);
    EXPECT_EQ(s["days"].size(), 30u);
    EXPECT_EQ(s["facts"].size(), 0u);
}

// Whatever lies where the record should be, the game gets a working record
// and the damaged file is kept aside for a look.
TEST_F(RecordTest, AFileThatIsNotARecordIsSetAsideAndANewOneStarts) {
    struct Shape {
        const char* name;
        std::string bytes;
    };
    // The length of 16 is needed for the second shape: without it the string would end before the
    // header's closing zero byte. The header then looks like SQLite's own, and only the 4000 junk
    // bytes after it show that this is no database.
    const Shape shapes[] = {
        {"text", "coins: 185\n"},
        {"a torn database", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Clears the copy set aside in the round before, so that number 1 is free again. In the
        // first round there is nothing to remove, which is no error.
        fs::remove(file_ + ".corrupt-1");
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the record is opened.
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << shape.bytes;
        ASSERT_TRUE(record_.open(file_, "Sam"));
        // Set aside byte for byte, with nothing repaired or cut.
        EXPECT_EQ(slurp(file_ + ".corrupt-1"), shape.bytes);
        record_.add(question(1, '+', 1, Resolution::Right, 800));
        EXPECT_EQ(record_.counts().answers, 1);
        record_.close();
        fs::remove(file_);
    }
    std::string why;
    Value v;
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << "coins: 185\n";
    // Called directly because `summary()` expects success. The report refuses the very bytes that
    // the game replaces with a new record.
    EXPECT_FALSE(tallydoo::practiceSummary(file_, "2027-01-29", v, why));
    EXPECT_FALSE(why.empty());
}

TEST_F(RecordTest, AFolderThatCannotHoldARecordLeavesTheGameWithoutOne) {
    // A plain file stands where the path needs a folder, so the record can be neither opened nor
    // created.
    std::ofstream(dataDir() + "/not-a-folder") << "x";
    EXPECT_FALSE(record_.open(dataDir() + "/not-a-folder/" + PracticeRecord::kFile, "Sam"));
    record_.add(question(1, '+', 1, Resolution::Right, 800));  // nothing kept, nothing broken
    EXPECT_EQ(record_.counts().answers, 0);
}

// The game opens the record beside the store; a damaged one costs the child
// nothing the store holds.
TEST_F(RecordTest, TheGameKeepsItsStoreWhenTheRecordIsDamaged) {
    launch();
    store().setInt("Coin_store", 185);
    // Written out before the shutdown, so the coins checked after the restart come from the disk.
    store().flush();
    driver().shutdown();
    // The file must be let go before it is overwritten, so that the restart opens the garbage
    // afresh.
    PracticeRecord::shared().close();  // as the app's end would
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << "garbage";
    restart();
    EXPECT_TRUE(logged("set aside as"));
    EXPECT_EQ(store().getInt("Coin_store"), 185);
    const Value dump = driver().dumpValue();
    // Open with no answers means a new record has taken the damaged one's place.
    EXPECT_TRUE(dump["record"]["open"].asBool());
    EXPECT_EQ(dump["record"]["answers"].asInt(), 0);
}

// Another program holding the record in a write transaction (a parent's
// database browser, say) costs the frame nothing: the rows wait in memory with
// the time they were played and go in once the file is free; past the bound
// they are dropped with one line, and closing says what was not kept.
TEST_F(RecordTest, RowsWaitWhileAnotherProgramHoldsTheRecord) {
    std::vector<std::string> lines;
    stagekit::setLogObserver([&](const std::string&, const std::string& line) { lines.push_back(line); });
    // Counts matching lines, so a test can ask for exactly one message and catch one repeated for
    // every row.
    auto saying = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    ASSERT_TRUE(record_.open(file_, "Sam"));
    std::string why;
    tallydoo::sql::Connection other = tallydoo::sql::open(file_, SQLITE_OPEN_READWRITE, why);
    // IMMEDIATE takes the write lock at once, before anything is written. Until the COMMIT no
    // other connection can write, though reading still works.
    ASSERT_TRUE(tallydoo::sql::exec(other.get(), "BEGIN IMMEDIATE", why)) << why;

    record_.add(question(7, 'x', 8, Resolution::Right, 4000));
    // Five minutes later, so a row stamped when it is stored could not carry the first answer's
    // 10:00:00.
    stagekit::Clock::setLocal("2027-01-29 10:05:00");
    record_.add(tallydoo::PlayedLevel{.op = 3, .level = 2, .outcome = "won", .stars = 3, .seconds = 90});
    EXPECT_EQ(record_.waiting(), 2u);
    // Waiting rows are not counted until they are in the file.
    EXPECT_EQ(record_.counts().answers, 0);
    EXPECT_EQ(saying("held by another program"), 1);

    ASSERT_TRUE(tallydoo::sql::exec(other.get(), "COMMIT", why)) << why;
    // The next row takes the waiting ones in with it: one answer waited and one is new, which
    // makes two, plus the level.
    record_.add(question(2, '+', 3, Resolution::Right, 1500));
    EXPECT_EQ(record_.waiting(), 0u);
    EXPECT_EQ(record_.counts().answers, 2);
    EXPECT_EQ(record_.counts().levels, 1);
    tallydoo::sql::Statement first =
        tallydoo::sql::prepare(other.get(), "SELECT played_at FROM answers ORDER BY id LIMIT 1", why);
    ASSERT_EQ(sqlite3_step(first.get()), SQLITE_ROW);
    EXPECT_EQ(tallydoo::sql::text(first.get(), 0), "2027-01-29 10:00:00") << "the time it was played";
    // A statement that has stepped to a row keeps its read open, so it is ended before the same
    // connection begins a new write.
    first.reset();

    ASSERT_TRUE(tallydoo::sql::exec(other.get(), "BEGIN IMMEDIATE", why)) << why;
    // Ten rows more than may wait. The queue stays at its bound and the ten drops share one line
    // in the log.
    for (std::size_t i = 0; i < PracticeRecord::kMostWaiting + 10; ++i) record_.add(question(1, '+', 1, Resolution::Hit));
    EXPECT_EQ(record_.waiting(), PracticeRecord::kMostWaiting);
    EXPECT_EQ(saying("are not kept until it is free"), 1);
    // The other program still holds the lock, so the queue cannot be stored. The number reported
    // is that of the rows still waiting, without the ten dropped earlier.
    record_.close();
    EXPECT_EQ(saying(std::to_string(PracticeRecord::kMostWaiting) + " rows were not kept"), 1);
    // The observer refers to the local `lines`, so it is taken off before they go out of scope.
    stagekit::setLogObserver(nullptr);
}

// Answers that waited together go in together, each fact building on the
// answer before it: two quick days of 2 + 3 make it known, in memory and in
// the table the next launch reads.
TEST_F(RecordTest, AnswersThatWaitedTogetherEachMoveTheirFact) {
    std::vector<std::string> lines;
    stagekit::setLogObserver([&](const std::string&, const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(record_.open(file_, "Sam"));
    std::string why;
    tallydoo::sql::Connection other = tallydoo::sql::open(file_, SQLITE_OPEN_READWRITE, why);
    ASSERT_TRUE(tallydoo::sql::exec(other.get(), "BEGIN IMMEDIATE", why)) << why;
    // The two answers need different days. If they were dated when stored, both would fall on the
    // 29th and the fact would have only one day behind it.
    stagekit::Clock::setLocal("2027-01-28 10:00:00");
    record_.add(question(2, '+', 3, Resolution::Right, 1500));
    stagekit::Clock::setLocal("2027-01-29 10:00:00");
    record_.add(question(2, '+', 3, Resolution::Right, 1400));
    ASSERT_EQ(record_.waiting(), 2u);
    ASSERT_TRUE(tallydoo::sql::exec(other.get(), "COMMIT", why)) << why;
    other.reset();
    // A different fact sets off the storing, so 2 + 3 moves only by its two waiting answers. If
    // both were worked out from the fact's state before the wait, the second would overwrite the
    // first.
    record_.add(question(7, 'x', 8, Resolution::Hit));
    ASSERT_EQ(record_.waiting(), 0u);
    const tallydoo::Fact fact{'+', 2, 3};
    EXPECT_EQ(record_.facts().mastery(fact), tallydoo::Mastery::Known);
    record_.close();

    ASSERT_TRUE(record_.open(file_, "Sam"));
    EXPECT_EQ(record_.facts().mastery(fact), tallydoo::Mastery::Known);
    // Without this check, a table with a missing or wrong row could be rebuilt from the answers on
    // opening and still give the right mastery.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("built again") != std::string::npos; }),
              0)
        << "the table was whole";
    stagekit::setLogObserver(nullptr);
    stagekit::Clock::useSystem();
}

// Rows the game never writes but an edited or damaged record may hold: the
// summary leaves out what no level or answer can take, and sums and medians
// never overflow.
TEST_F(RecordTest, OutOfRangeTimesAreLeftOutOfTheSummary) {
    ASSERT_TRUE(record_.open(file_, "Sam"));
    record_.add(question(7, 'x', 8, Resolution::Right, 4000));
    record_.add(question(7, 'x', 8, Resolution::Right, 6000));
    record_.add(tallydoo::PlayedLevel{.op = 3, .level = 2, .outcome = "won", .stars = 3, .seconds = 90});
    record_.close();
    std::string why;
    tallydoo::sql::Connection db = tallydoo::sql::open(file_, SQLITE_OPEN_READWRITE, why);
    // Written past `add`. Two times are the largest 64-bit integer, so adding them would overflow,
    // and one is negative. Of the levels' seconds, 1e19 is beyond that integer range and SQLite
    // reads 9e999 as infinity.
    ASSERT_TRUE(tallydoo::sql::exec(db.get(),
                                    "INSERT INTO answers(profile, played_at, operator, level, character, operand1,"
                                    " operand2, sign, kind, expected, entries, outcome, ms) VALUES"
                                    " ('Sam', '2027-01-29 10:00:00', 3, 1, 1, 7, 8, 'x', 0, 56, '', 'right',"
                                    "  9223372036854775807),"
                                    " ('Sam', '2027-01-29 10:00:00', 3, 1, 1, 7, 8, 'x', 0, 56, '', 'right', 9223372036854775807),"
                                    " ('Sam', '2027-01-29 10:00:00', 3, 1, 1, 7, 8, 'x', 0, 56, '', 'right', -5);"
                                    "INSERT INTO levels(profile, played_at, operator, level, character, outcome,"
                                    " stars, seconds) VALUES ('Sam', '2027-01-29 10:00:00', 3, 1, 1, 'won', 3, 1e19),"
                                    " ('Sam', '2027-01-29 10:00:00', 3, 1, 1, 'won', 3, 9e999);",
                                    why))
        << why;
    db.reset();
    const Value s = summary();
    // Only the times are left out, not the rows: two answers from the game and three inserted make
    // five asked and five right.
    EXPECT_EQ(s["answers"].asInt(), 5);
    EXPECT_EQ(fact(s, "7 x 8")["right"].asInt(), 5);
    // The median of 4000 and 6000 alone; any of the three inserted times would move it.
    EXPECT_EQ(fact(s, "7 x 8")["medianMs"].asInt(), 5000);
    // Of three levels only the first has a usable time.
    EXPECT_EQ(s["days"][29]["seconds"].asInt(), 90);
}

class RecordedMiniGame : public MiniGameFixture {};

TEST_F(RecordedMiniGame, AGamePlayedToTheEndAddsOneRow) {
    openChooser();
    startFromChooser(tallydoo::MiniGame::Bubblel_Shooter);
    playFromHelp();
    frame()->setScore(7);
    runOutTheClock();
    EXPECT_EQ(driver().dumpValue()["record"]["minigames"].asInt(), 1);
    // Two more seconds after the end must not record the same game again.
    wait(2);
    EXPECT_EQ(driver().dumpValue()["record"]["minigames"].asInt(), 1);
    Value s;
    std::string why;
    // The date is the first ten characters of the local time, as in "2027-01-29 10:00:00". The
    // game still has the record open while this reads it.
    ASSERT_TRUE(tallydoo::practiceSummary(dataDir() + "/" + PracticeRecord::kFile,
                                          stagekit::Clock::localText().substr(0, 10), s, why));
    ASSERT_EQ(s["minigames"].size(), 1u);
    EXPECT_EQ(s["minigames"][0]["game"].asString(), "Bubblel_Shooter");
    EXPECT_EQ(s["minigames"][0]["best"].asInt(), 7);
}

} // namespace
