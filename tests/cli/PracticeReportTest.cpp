// The practice part of the parents' report as a parent meets it: the JSON for
// tools, the page in a real browser (charts, facts grid and figures read back
// from its DOM), the page in each of the game's languages, and `tallydoo forget`.
#include "CliFixture.h"

#include "adventure/Round.h"
#include "ReportTexts.h"
#include "record/PracticeRecord.h"
#include "shell/Language.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

namespace {

using namespace cli;
using tallydoo::AnsweredQuestion;
using tallydoo::PracticeRecord;
using tallydoo::Resolution;

// The tests here share one profile, "child", whose practice record is written directly through
// PracticeRecord, because playing could not give exact answer times. The figures the tests expect
// are worked out from the rows added in SetUp, so a row added or changed there changes totals,
// medians, charts and due lists in several tests at once.
class PracticeReportTest : public CliTest {
protected:
    // Today for the report, one hour after the newest row. The 30 days it covers then run from 31
    // December to 29 January, which puts the rows of SetUp on the last two of them.
    static constexpr const char* kClock = "--clock \"2027-01-29 18:00:00\"";

    // The base class goes first because dir_ is used straight after it. The record is a local
    // object, gone before any test starts the player on the same file.
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories(dir_ / "child");
        std::ofstream(dir_ / "child" / "store.json") << R"({"Coin_store":{"int":45}})";
        PracticeRecord record;
        ASSERT_TRUE(record.open((dir_ / "child" / PracticeRecord::kFile).string(), "child"));
        // 7 x 8 right twice of four, 2 + 3 right once, one mixed question, on two days.
        stagekit::Clock::setLocal("2027-01-28 17:00:00");
        // Right and quick, but on one day only, which is not enough for the fact to count as
        // known.
        add(record, 2, '+', 3, Resolution::Right, 1200, 1);
        // The 120 seconds of this level are the whole playing time of 28 January; the mini game's
        // 90 seconds below are that of the 29th.
        record.add(tallydoo::PlayedLevel{.op = 1, .level = 1, .character = 1, .outcome = "won", .stars = 3, .seconds = 120});
        stagekit::Clock::setLocal("2027-01-29 17:00:00");
        // The four askings of 7 x 8 each have their use. The two right ones, 6000 and 8000 ms,
        // give a median of 7000; the hit is a miss; the one left at the end counts as asked but
        // not as an answer to the fact.
        add(record, 7, 'x', 8, Resolution::Right, 6000, 3);
        add(record, 7, 'x', 8, Resolution::Hit, -1, 3);
        add(record, 7, 'x', 8, Resolution::Right, 8000, 3);
        add(record, 7, 'x', 8, Resolution::LeftAtEnd, -1, 3);
        // Operation 5 with a minus sign: the totals by operation count this question under
        // "mixed", while its fact, 9 - 4, belongs to subtraction.
        add(record, 9, '-', 4, Resolution::Right, 3000, 5);
        record.add(tallydoo::PlayedMiniGame{.game = "SumOn_Playarea", .mode = "highscore", .score = 14, .ticks = 60, .seconds = 90});
        // The clock is shared by the whole test process, so a time left set here would carry over
        // into later tests. The player runs as a process of its own and gets its time from
        // --clock.
        stagekit::Clock::useSystem();
    }
    // The operation is passed apart from the sign because a mixed level asks sums of several
    // kinds. The expected result is worked out for 'x' and '-', and any other sign is added, so a
    // division row would need a branch of its own. Questions not answered right pass -1 as their
    // time.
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
    // The file's bytes are kept to compare at the end: a report that changed the record in any
    // way, even without touching a row, would fail.
    const std::string before = slurp(recordFile());
    Outcome r = play("", std::string("report --data child --format json ") + kClock);
    ASSERT_EQ(r.status, 0) << r.err;
    auto facts = stagekit::Value::fromJson(r.out);
    ASSERT_TRUE(facts);
    const stagekit::Value& p = (*facts)["practice"];
    // Six questions were added, and the one left open at the level's end is among them. For 7 x 8
    // this gives 4 asked, 2 right and 1 hit, which do not add up to 4 because of that open one.
    EXPECT_EQ(p["answers"].asInt(), 6);
    EXPECT_EQ(p["byOperation"]["x"]["asked"].asInt(), 4);
    EXPECT_EQ(p["byOperation"]["x"]["right"].asInt(), 2);
    EXPECT_EQ(p["byOperation"]["x"]["hits"].asInt(), 1);
    EXPECT_EQ(p["byOperation"]["x"]["medianMs"].asInt(), 7000);
    EXPECT_EQ(p["byOperation"]["mixed"]["asked"].asInt(), 1);
    // 7 x 8 is the only question in the record with a miss, and it must head the list.
    EXPECT_EQ(p["facts"][0]["question"].asString(), "7 x 8");
    // The days run from oldest to newest with the empty ones kept, so index 29 is the day given by
    // --clock and 28 the day before. The three right answers on the last day are two of 7 x 8 and
    // one of 9 - 4.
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
    // A write-ahead log can hold pages newer than the main file's. It is removed so that the
    // damaged text is all the report finds.
    fs::remove(recordFile() + "-wal");
    Outcome r = play("", "report --data child --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    auto facts = stagekit::Value::fromJson(r.out);
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->contains("practice"));
    // The report must leave the damaged file where it is, with its bytes unchanged, since reading
    // a record is no occasion to repair or replace it.
    EXPECT_EQ(slurp(recordFile()), "not a record");
}

TEST_F(PracticeReportTest, AFolderNamesTheChildByItsOwnNameNeverItsPath) {
    // The last case below reports on the test's own folder through ".", so that folder needs a
    // store too.
    std::ofstream(dir_ / "store.json") << R"({"Coin_store":{"int":1}})";
    // Taking the last part of the path as written would fail here: "child/" ends in an empty part,
    // "./child/." in a dot, and "." names nothing until it is resolved to the folder it stands
    // for.
    for (const auto& [data, name] : {std::pair<std::string, std::string>{"child", "child"},
                                     {"child/", "child"},
                                     {"./child/.", "child"},
                                     {(dir_ / "child").string(), "child"},
                                     {".", dir_.filename().string()}}) {
        Outcome r = play("", "report --format json --data '" + data + "'");
        ASSERT_EQ(r.status, 0) << data << ": " << r.err;
        ASSERT_EQ(r.dumps.size(), 1u) << data;
        EXPECT_EQ(r.dumps[0]["profile"].asString(), name) << data;
    }
}

TEST_F(PracticeReportTest, ForgetAsksOnATerminalAndKeepsTheStore) {
    const std::string store = slurp(dir_ / "child" / "store.json");
    // With /dev/null as its input, forget has no terminal to ask on. It must then refuse, point to
    // --yes and delete nothing.
    Outcome refused = play("", "forget --data child < /dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_TRUE(fs::exists(recordFile()));
    // Even with --yes, an option that forget does not know is a wrong command line and gives
    // status 2, while a refusal to delete gives 1.
    EXPECT_EQ(play("", "forget --data child --yes --profile x").status, 2);
    Outcome done = play("", "forget --data child --yes");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_FALSE(fs::exists(recordFile()));
    // The log goes with the record, because rows not yet moved into the main file would otherwise
    // survive in it.
    EXPECT_FALSE(fs::exists(recordFile() + "-wal"));
    EXPECT_EQ(slurp(dir_ / "child" / "store.json"), store);
    Outcome report = play("", "report --data child --format json");
    EXPECT_EQ(stagekit::Value::fromJson(report.out).value_or(stagekit::Value())["practice"]["answers"].asInt(), 0);
}

TEST_F(PracticeReportTest, TheBrowserShowsTheChartsTheGridAndTheFigures) {
    if (std::system("command -v chromium > /dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
    ASSERT_EQ(play("", std::string("report --data child --out report.html ") + kClock).status, 0);
    // HOME points into the test's folder, so the browser keeps its own files there and starts
    // without the user's settings. --dump-dom prints the page as the browser has parsed it, so the
    // checks below read the browser's view of the page and not the text the report wrote.
    const std::string cmd = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                            "' chromium --headless --no-sandbox --disable-gpu --window-size=412,900 --dump-dom 'file://" +
                            (dir_ / "report.html").string() + "' > dom.html 2> chromium-err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir_ / "chromium-err.txt");
    const std::string dom = slurp(dir_ / "dom.html");
    // Counts how often a text occurs in the page; the checks for "exactly once" and "not at all"
    // need more than a plain find.
    auto count = [&](const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = dom.find(needle); at != std::string::npos; at = dom.find(needle, at + 1)) ++n;
        return n;
    };
    for (const char* id : {"<svg id=\"chart-answers\"", "<svg id=\"chart-minutes\"",
                           "<table class=\"grid\" data-operation=\"+\"", "<table class=\"grid\" data-operation=\"-\"",
                           "<table class=\"grid\" data-operation=\"x\""})
        EXPECT_EQ(count(id), 1u) << id;
    EXPECT_EQ(count("<table class=\"grid\" data-operation=\"/\""), 0u) << "no division asked yet";
    EXPECT_EQ(count("<rect class=\"day\""), 60u) << "30 days in each chart";
    EXPECT_EQ(count("class=\"part\""), 2u) << "right answers on two days";
    // Five questions were asked on 29 January, four times 7 x 8 and once 9 - 4, and the day's bar
    // carries that number.
    EXPECT_NE(dom.find("data-date=\"2027-01-29\" data-value=\"5\""), std::string::npos);
    EXPECT_NE(dom.find("<li>7 \u00d7 8: right 2 of 4, typically 7.0 s</li>"), std::string::npos);
    // The question left open at the level's end is no answer to the fact.
    EXPECT_NE(dom.find("title=\"7 \u00d7 8: learning, right 2 of 3\""), std::string::npos) << "7 x 8 in the grid";
    // 2 + 3, right and quick yesterday, wants a second day; 7 x 8 was just met today.
    EXPECT_NE(dom.find("<b>Next to practise:</b> <span class=\"due\">2 + 3</span>"), std::string::npos);
}

// The fact states the page shows: known is right within 3 s on two different
// days and right the last time; a miss after that is learning again; a chest's
// hidden sum says nothing.
TEST_F(PracticeReportTest, TheFactStatesComeFromTheAnswers) {
    {
        // This opens the record SetUp has already filled and adds to it, so 2 + 3, 7 x 8 and 9 - 4
        // still count in the states and due lists below.
        PracticeRecord record;
        ASSERT_TRUE(record.open(recordFile(), "child"));
        for (const char* day : {"2027-01-27 17:00:00", "2027-01-28 17:00:00"}) {
            stagekit::Clock::setLocal(day);
            // The three facts differ in one point each. 3 + 4 is right within 3 s on both days and
            // becomes known; 4 + 4 is too, until the hit on the 29th makes it learning again; 6 +
            // 2 is right both times but takes 4 s, so it stays learning.
            add(record, 3, '+', 4, Resolution::Right, 2000, 1);
            add(record, 4, '+', 4, Resolution::Right, 2500, 1);
            add(record, 6, '+', 2, Resolution::Right, 4000, 1);  // right, but slow
        }
        stagekit::Clock::setLocal("2027-01-29 17:00:00");
        add(record, 4, '+', 4, Resolution::Hit, -1, 1);
        // A chest's sum, 5 + 5, that was picked up and not answered. It must leave the fact at
        // "never", as if the question had not been asked.
        AnsweredQuestion chest;
        chest.operand1 = chest.operand2 = 5;
        chest.kind = 4;
        chest.resolution = Resolution::PickedUp;
        record.add(chest);
        stagekit::Clock::useSystem();
    }
    Outcome r = play("", std::string("report --data child --format json ") + kClock);
    ASSERT_EQ(r.status, 0) << r.err;
    auto facts = stagekit::Value::fromJson(r.out);
    ASSERT_TRUE(facts);
    const stagekit::Value& mastery = (*facts)["practice"]["mastery"];
    // A fact missing from the list gets an answer of its own, so that a sum the game cannot ask is
    // told apart from one it has not asked yet, whose state is "never".
    auto stateOf = [&](const char* op, const std::string& question) {
        for (const stagekit::Value& f : mastery[op]["facts"].asArray())
            if (f["question"].asString() == question) return f["state"].asString();
        return std::string("(not a fact)");
    };
    struct Case {
        const char* op;
        const char* question;
        const char* state;
    };
    // 12 / 3 can be asked but has not been. 9 + 9, 3 - 7 and 3 / 12 must not be listed at all: the
    // levels do not produce them.
    for (const Case& c : {Case{"+", "3 + 4", "known"}, Case{"+", "4 + 4", "learning"}, Case{"+", "6 + 2", "learning"},
                          Case{"+", "2 + 3", "learning"}, Case{"+", "5 + 5", "never"}, Case{"x", "7 x 8", "learning"},
                          Case{"-", "9 - 4", "learning"}, Case{"/", "12 / 3", "never"}, Case{"+", "9 + 9", "(not a fact)"},
                          Case{"-", "3 - 7", "(not a fact)"}, Case{"/", "3 / 12", "(not a fact)"}})
        EXPECT_EQ(stateOf(c.op, c.question), c.state) << c.question;
    EXPECT_EQ(mastery["+"]["known"].asInt(), 1);
    // The three are 2 + 3 from SetUp, 4 + 4 and 6 + 2.
    EXPECT_EQ(mastery["+"]["learning"].asInt(), 3);
    EXPECT_EQ(mastery["x"]["due"][0].asString(), "7 x 8");
    // Due today, most due first: the learning facts right yesterday, then 3 + 4,
    // known, a day after its last answer; 4 + 4, missed a moment ago, comes back
    // two questions later.
    EXPECT_EQ(mastery["+"]["due"].toJson(), R"(["2 + 3","6 + 2","3 + 4"])");

    // Every fact levels 1-10 can ask is there once, as the adventure makes them.
    const char signs[] = {'+', '-', 'x', '/'};
    // The expected facts are not written out but collected from the adventure's own question
    // maker, by trying each combination of level, lane and the three last arguments: 10 x 2 x 9 x
    // 9 x 10, or 16200 calls for one operation. The set keeps one copy of each question. A change
    // to how the levels make their sums must be matched by the report's list, or this fails.
    for (int op = 1; op <= 4; ++op) {
        std::set<std::string> asked;
        for (int level = 1; level <= 10; ++level)
            for (int lane : {adventure::kUpperLane, adventure::kLowerLane})
                for (int a = 0; a <= 8; ++a)
                    for (int b = 0; b <= 8; ++b)
                        for (int rest = 0; rest <= 9; ++rest) {
                            const adventure::Question q = adventure::Round::make(op, level, lane, 1, 0, a, b, rest);
                            // Operations 1 to 4 pick their sign by position, so the signs must
                            // stay in that order. The text has to be spelled just as the report
                            // spells a question, for example "7 x 8".
                            asked.insert(std::to_string(q.operand1) + " " + signs[op - 1] + " " + std::to_string(q.operand2));
                        }
        const stagekit::Value& m = mastery[std::string(1, signs[op - 1])];
        std::set<std::string> listed;
        for (const stagekit::Value& f : m["facts"].asArray()) listed.insert(f["question"].asString());
        EXPECT_EQ(listed, asked) << signs[op - 1];
        // The sets above are equal even if the report lists a fact twice; only the length of the
        // list shows that.
        EXPECT_EQ(m["facts"].size(), asked.size()) << signs[op - 1] << ": each fact once";
        // Each fact must be in one of the three states and in no more than one, so their counts
        // add up to the number of facts.
        EXPECT_EQ(m["known"].asInt() + m["learning"].asInt() + m["neverAsked"].asInt(),
                  static_cast<std::int64_t>(asked.size()));
    }
}

} // namespace

// ------------------------------------------------------- the page's languages

namespace {

// Reads the two letters after the mark, which is enough because the game's language codes are all
// two letters long. A page without the mark gives a text that equals no code.
std::string langOf(const std::string& page) {
    const std::string mark = "<html lang=\"";
    const std::size_t at = page.find(mark);
    return at == std::string::npos ? "(no lang)" : page.substr(at + mark.size(), 2);
}

// Each "{hole}" of a text, in order.
std::vector<std::string> holesOf(std::string_view text) {
    std::vector<std::string> holes;
    // In "right {n} of {m}" the first brace is at 6 and its end at 8, so 8 + 1 - 6 takes the three
    // characters "{n}".
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1))
        holes.emplace_back(text.substr(at, text.find('}', at) + 1 - at));
    // Sorted because a translation may need its holes in another order than English. Repeated
    // holes are kept, so losing one of two still shows.
    std::sort(holes.begin(), holes.end());
    return holes;
}

} // namespace

// Every text of every table is there and keeps the English one's holes: a
// text left out would be no word on the page, a hole lost a figure or a name.
TEST(ReportTextsTest, EveryLanguageHasEveryTextWithItsHoles) {
    // The table is viewed as a plain array of text pointers, so a text added to ReportTexts is
    // checked without any change here. This holds only while the struct consists of nothing but
    // such pointers: a member of another kind would be read as a pointer too.
    constexpr std::size_t kTexts = sizeof(tallydoo::ReportTexts) / sizeof(const char*);
    using Texts = std::array<const char*, kTexts>;
    const Texts english = std::bit_cast<Texts>(tallydoo::englishTexts());
    for (const tallydoo::LanguageRow& row : tallydoo::Language::all()) {
        SCOPED_TRACE(row.code);
        const tallydoo::ReportTexts& table = tallydoo::reportTexts(row.code);
        // reportTexts falls back to English for a code it has no table for, so without this check
        // a missing language would compare English with itself and pass.
        EXPECT_STREQ(table.language, row.code);
        const Texts texts = std::bit_cast<Texts>(table);
        for (std::size_t i = 0; i < kTexts; ++i) {
            // An entry left out of a table's initialiser is null. The assertion stops the test
            // before the next lines read through the pointer.
            ASSERT_NE(texts[i], nullptr) << "text " << i << " (English: " << english[i] << ")";
            // A text may be empty only where the English one is empty too.
            EXPECT_NE(*texts[i] == '\0', *english[i] != '\0') << english[i];
            EXPECT_EQ(holesOf(texts[i]), holesOf(english[i])) << texts[i];
        }
    }
    EXPECT_STREQ(tallydoo::reportTexts("nl").language, "en");
    // The first of a month as each language writes it.
    EXPECT_EQ(tallydoo::dateInWords(tallydoo::reportTexts("fr"), "2027-03-01"), "1er mars 2027");
    EXPECT_EQ(tallydoo::dateInWords(tallydoo::reportTexts("de"), "2027-03-01"), "1. M\u00e4rz 2027");
    EXPECT_EQ(tallydoo::dateInWords(tallydoo::reportTexts("es"), "2027-03-01"), "1 de marzo de 2027");
}

TEST_F(PracticeReportTest, ThePageSpeaksEachOfTheSixLanguages) {
    struct Case {
        const char* code;
        std::vector<std::string> says;  // a heading, a day in words, a fact's typical time, a chart's first day
    };
    // The texts for one language hold the parts that are formatted as well as translated: the
    // date, the decimal sign (7.0 in English, 7,0 elsewhere) and the short month name. The chart's
    // first day is 31 December, 29 days before the 29 January set by the clock.
    const Case cases[] = {
        {"en", {"What child knows", "last on 29 January 2027", "right 2 of 4, typically 7.0 s", ">31 Dec</text>"}},
        {"fr", {"Ce que child sait", "le 29 janvier 2027", "juste 2 fois sur 4, en g\u00e9n\u00e9ral 7,0\u00a0s",
                ">31 d\u00e9c.</text>"}},
        {"de", {"Was child kann", "am 29. Januar 2027", "2 von 4 richtig, meist 7,0\u00a0s", ">31. Dez.</text>"}},
        {"es", {"Lo que child sabe", "el 29 de enero de 2027", "bien 2 de 4, normalmente 7,0\u00a0s", ">31 dic</text>"}},
        {"pt", {"O que child sabe", "a 29 de janeiro de 2027", "certa 2 de 4, normalmente 7,0\u00a0s", ">31 dez</text>"}},
        {"it", {"Cosa sa child", "il 29 gennaio 2027", "giusto 2 volte su 4, di solito 7,0 s", ">31 dic</text>"}},
    };
    // Sentences of the English page, each in a different part of it.
    const char* const english[] = {"Played on", "What child knows", "Next to practise", "The adventure's stars",
                                   "The last 30 days", "How the sums went", "Most often missed", "coins to spend",
                                   "Bought in the shop", "Made on", "January", "typically", "not yet met"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Outcome r = play("", std::string("report --data child --lang ") + c.code + " " + kClock);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(langOf(r.out), c.code);
        EXPECT_NE(r.out.find("<title>Tallydoo progress: child</title>"), std::string::npos) << "the mark of our pages";
        for (const std::string& text : c.says) EXPECT_NE(r.out.find(text), std::string::npos) << text;
        // The search starts after the style sheet, whose rules are full of braces that would be
        // taken for open holes.
        const std::string body = r.out.substr(r.out.find("</style>"));
        EXPECT_EQ(body.find('{'), std::string::npos) << "a hole left open";
        // The remaining check looks for English sentences left on a translated page, and the
        // English page has them by right.
        if (std::string_view(c.code) == "en") continue;
        for (const char* text : english) EXPECT_EQ(body.find(text), std::string::npos) << text;
    }
}

// --lang, then the profile's choice, then the locale, then English, as the
// player picks; the JSON for tools is the same whatever the language.
TEST_F(PracticeReportTest, TheReportPicksItsLanguageAsThePlayerDoes) {
    fs::create_directories(dir_ / "other");
    std::ofstream(dir_ / "other" / "store.json") << R"({"Coin_store":{"int":45},"Language":{"string":"xx"}})";
    std::ofstream(dir_ / "child" / "store.json") << R"({"Coin_store":{"int":45},"Language":{"string":"es"}})";
    struct Case {
        const char* data;
        const char* env;
        const char* args;
        const char* lang;
    };
    // The first three cases show --lang above the stored choice and the stored choice above the
    // locale. In the others the profile's code is not a language of the game and is passed over:
    // LC_ALL then wins over LANG, and a locale the game does not speak leads to English.
    for (const Case& c : {Case{"child", "LANG=fr_FR.UTF-8", "--lang de", "de"},
                          Case{"child", "LANG=fr_FR.UTF-8", "", "es"},
                          Case{"child", "", "--lang en", "en"},
                          Case{"other", "LC_ALL=it_IT.UTF-8 LANG=fr_FR.UTF-8", "", "it"},  // a stored code not ours
                          Case{"other", "LANG=nl_NL.UTF-8", "", "en"},
                          Case{"other", "", "", "en"}}) {
        Outcome r = play("", std::string("report --data ") + c.data + " " + c.args, c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(langOf(r.out), c.lang) << c.data << " " << c.env << " " << c.args;
    }
    // --lang takes the exact code in small letters. A locale's name such as fr_FR is understood in
    // LANG but refused here.
    for (const char* bad : {"xx", "fr_FR", "FR"}) {
        Outcome r = play("", std::string("report --data child --lang ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("is not a language of the game (en, fr, de, es, pt, it)"), std::string::npos) << r.err;
        // Nothing may go to the standard output on a refusal, or a caller who redirects it to a
        // file would save a broken page.
        EXPECT_EQ(r.out, "");
    }
    const std::string json = play("", std::string("report --data child --format json ") + kClock).out;
    // Without this, runs that all failed and printed nothing would count as the same JSON.
    ASSERT_NE(json, "");
    // The profile itself stores "es" and LANG asks for Portuguese, so all the ways of choosing a
    // language are present, and the output must still match byte for byte.
    for (const char* how : {"--lang fr", "--lang de", ""})
        EXPECT_EQ(play("", std::string("report --data child --format json ") + kClock + " " + how,
                       "LANG=pt_PT.UTF-8")
                      .out,
                  json)
            << how;
}
