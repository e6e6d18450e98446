// The practice part of the parents' report as a parent meets it: the JSON for
// tools, the page in a real browser (charts, facts grid and figures read back
// from its DOM), and `tallydoo forget`.
#include "CliFixture.h"

#include "record/PracticeRecord.h"

#include "engine/base/Clock.h"

#include <iterator>

namespace {

using namespace cli;
using tallydoo::AnsweredQuestion;
using tallydoo::PracticeRecord;
using tallydoo::Resolution;

class PracticeReportTest : public CliTest {
protected:
    static constexpr const char* kClock = "--clock \"2027-01-29 18:00:00\"";

    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories(dir_ / "child");
        std::ofstream(dir_ / "child" / "store.json") << R"({"Coin_store":{"int":45}})";
        PracticeRecord record;
        ASSERT_TRUE(record.open((dir_ / "child" / PracticeRecord::kFile).string(), "child"));
        // 7 x 8 right twice of four, 2 + 3 right once, one mixed question, on two days.
        stagekit::Clock::setLocal("2027-01-28 17:00:00");
        add(record, 2, '+', 3, Resolution::Right, 1200, 1);
        record.add(tallydoo::PlayedLevel{.op = 1, .level = 1, .character = 1, .outcome = "won", .stars = 3, .seconds = 120});
        stagekit::Clock::setLocal("2027-01-29 17:00:00");
        add(record, 7, 'x', 8, Resolution::Right, 6000, 3);
        add(record, 7, 'x', 8, Resolution::Hit, -1, 3);
        add(record, 7, 'x', 8, Resolution::Right, 8000, 3);
        add(record, 7, 'x', 8, Resolution::LeftAtEnd, -1, 3);
        add(record, 9, '-', 4, Resolution::Right, 3000, 5);
        record.add(tallydoo::PlayedMiniGame{.game = "SumOn_Playarea", .mode = "highscore", .score = 14, .ticks = 60, .seconds = 90});
        stagekit::Clock::useSystem();
    }
    static void add(PracticeRecord& r, int a, char sign, int b, Resolution res, std::int64_t ms, int op) {
        AnsweredQuestion q;
        q.op = op;
        q.operand1 = a;
        q.operand2 = b;
        q.sign = sign;
        q.expected = sign == 'x' ? a * b : sign == '-' ? a - b : a + b;
        q.resolution = res;
        q.msToRight = ms;
        r.add(q);
    }
    std::string recordFile() const { return (dir_ / "child" / PracticeRecord::kFile).string(); }
};

TEST_F(PracticeReportTest, TheJsonCountsEveryAnswerByOperationFactAndDay) {
    const std::string before = slurp(recordFile());
    Outcome r = play("", std::string("report --data child --format json ") + kClock);
    ASSERT_EQ(r.status, 0) << r.err;
    auto facts = stagekit::Value::fromJson(r.out);
    ASSERT_TRUE(facts);
    const stagekit::Value& p = (*facts)["practice"];
    EXPECT_EQ(p["answers"].asInt(), 6);
    EXPECT_EQ(p["byOperation"]["x"]["asked"].asInt(), 4);
    EXPECT_EQ(p["byOperation"]["x"]["right"].asInt(), 2);
    EXPECT_EQ(p["byOperation"]["x"]["hits"].asInt(), 1);
    EXPECT_EQ(p["byOperation"]["x"]["medianMs"].asInt(), 7000);
    EXPECT_EQ(p["byOperation"]["mixed"]["asked"].asInt(), 1);
    EXPECT_EQ(p["facts"][0]["question"].asString(), "7 x 8");
    ASSERT_EQ(p["days"].size(), 30u);
    EXPECT_EQ(p["days"][28]["answers"].asInt(), 1);
    EXPECT_EQ(p["days"][28]["seconds"].asInt(), 120);
    EXPECT_EQ(p["days"][29]["right"].asInt(), 3);
    EXPECT_EQ(p["days"][29]["seconds"].asInt(), 90);
    EXPECT_EQ(p["minigames"][0]["best"].asInt(), 14);
    EXPECT_EQ(slurp(recordFile()), before) << "the report only reads";
    EXPECT_EQ((*facts)["coins"].asInt(), 45);
}

TEST_F(PracticeReportTest, ADamagedRecordCostsThePageOnlyItsPracticePart) {
    std::ofstream(recordFile(), std::ios::trunc) << "not a record";
    fs::remove(recordFile() + "-wal");
    Outcome r = play("", "report --data child --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    auto facts = stagekit::Value::fromJson(r.out);
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->contains("practice"));
    EXPECT_EQ(slurp(recordFile()), "not a record");
}

TEST_F(PracticeReportTest, ForgetAsksOnATerminalAndKeepsTheStore) {
    const std::string store = slurp(dir_ / "child" / "store.json");
    Outcome refused = play("", "forget --data child < /dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::exists(recordFile()));
    EXPECT_EQ(play("", "forget --data child --yes --profile x").status, 2);
    Outcome done = play("", "forget --data child --yes");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_FALSE(fs::exists(recordFile()));
    EXPECT_FALSE(fs::exists(recordFile() + "-wal"));
    EXPECT_EQ(slurp(dir_ / "child" / "store.json"), store);
    Outcome report = play("", "report --data child --format json");
    EXPECT_EQ(stagekit::Value::fromJson(report.out).value_or(stagekit::Value())["practice"]["answers"].asInt(), 0);
}

TEST_F(PracticeReportTest, TheBrowserShowsTheChartsTheGridAndTheFigures) {
    if (std::system("command -v chromium > /dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
    ASSERT_EQ(play("", std::string("report --data child --out report.html ") + kClock).status, 0);
    const std::string cmd = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                            "' chromium --headless --no-sandbox --disable-gpu --window-size=412,900 --dump-dom 'file://" +
                            (dir_ / "report.html").string() + "' > dom.html 2> chromium-err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir_ / "chromium-err.txt");
    const std::string dom = slurp(dir_ / "dom.html");
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = dom.find(needle); at != std::string::npos; at = dom.find(needle, at + 1)) ++n;
        return n;
    };
    for (const char* id : {"<svg id=\"chart-answers\"", "<svg id=\"chart-minutes\"", "<table class=\"grid\" id=\"grid-add\"",
                           "<table class=\"grid\" id=\"grid-mul\""})
        EXPECT_EQ(count(id), 1u) << id;
    EXPECT_EQ(count("<rect class=\"day\""), 60u) << "30 days in each chart";
    EXPECT_EQ(count("class=\"part\""), 2u) << "right answers on two days";
    EXPECT_NE(dom.find("data-date=\"2027-01-29\" data-value=\"5\""), std::string::npos);
    EXPECT_NE(dom.find("<li>7 x 8: right 2 of 4 times, typically 7.0 s</li>"), std::string::npos);
    EXPECT_NE(dom.find("data-asked=\"4\" data-right=\"2\""), std::string::npos) << "7 x 8 in the grid";
    EXPECT_EQ(count("class=\"never\""), 2u * 121u - 2u) << "every other cell of both grids was never asked";
}

} // namespace
