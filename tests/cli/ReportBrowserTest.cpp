// The parents' page as a browser shows it: headless Chromium lays it out at a
// phone's and a desk's width and reads it back from its DOM. The child is
// named by --data with a whole path; its record holds chests, the first
// lesson's rows and a level left by the back key among ordinary answers.
#include "CliFixture.h"

#include "record/PracticeRecord.h"
#include "record/Sqlite.h"

#include "engine/base/Clock.h"

#include <regex>

namespace {

using namespace cli;
using tallydoo::AnsweredQuestion;
using tallydoo::PracticeRecord;
using tallydoo::Resolution;

// One hour after the later of the two seeded days, so both fall within the report's week whatever
// today's date is. The inner quotes keep date and time together as one argument.
constexpr const char* kClock = "--clock \"2027-01-29 18:00:00\"";

// Seeds one child's store and practice record, has the player write report.html, and loads that
// page in Chromium. Tests then search the DOM text, or have measured() check the layout at a given
// width.
class ReportBrowserTest : public CliTest {
protected:
    // The base class goes first because child() is built on its dir_.
    void SetUp() override {
        CliTest::SetUp();
        // Leaves SetUp at once, and GoogleTest then does not run the test body, so nothing is
        // seeded for a test that cannot be carried out.
        if (std::system("command -v chromium > /dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
        fs::create_directories(child());
        // Gives five levels stars: two with 3, one with 2 and two with 1. The star and lock counts
        // at the end of the JSON comparison depend on exactly these entries.
        std::ofstream(child() / "store.json")
            << R"({"Coin_store":{"int":345},"Level11":{"int":3},"Level12":{"int":1},"Level21":{"int":2},)"
               R"("Misc_Score1":{"int":1},"Misc_Score2":{"int":3},"RemainingMiniGameToPlay_2":{"int":1},)"
               R"("MatchingHighScore":{"int":27},"isPurchase3":{"bool":true}})";
        // Local to SetUp, so the record object is gone before a test starts the player on the same
        // file.
        PracticeRecord record;
        ASSERT_TRUE(record.open((child() / PracticeRecord::kFile).string(), "Sam"));
        // The same rows are added under two dates, which gives two days played, the last being 29
        // January. The clock has to be set before the adds, as they are given no time of their
        // own.
        for (const char* day : {"2027-01-25 17:00:00", "2027-01-29 17:00:00"}) {
            stagekit::Clock::setLocal(day);
            // The first lesson's steps, read while a hint waits.
            add(record, 1, 1, '+', 1, Resolution::Right, 2000, 1);
            add(record, 1, 2, '+', 1, Resolution::Right, 2000, 2);
            add(record, 1, 3, '+', 2, Resolution::Right, 1500, 1);
            // 7 + 8 is first met as a Hit and then answered right in 5200 ms. The -1 stands where
            // there was no right answer to time.
            add(record, 1, 7, '+', 8, Resolution::Hit, -1, 3);
            add(record, 1, 7, '+', 8, Resolution::Right, 5200, 2);
            add(record, 1, 5, '+', 5, Resolution::PickedUp, -1, 4);  // a chest, never shown
            add(record, 2, 9, '-', 2, Resolution::Right, 2500, 1);
            add(record, 3, 6, 'x', 3, Resolution::LeftAtEnd, -1, 2);
            add(record, 1, 4, '#', 0, Resolution::LeftAtEnd, -1, 5);  // a coin count left by the back key
            record.add(tallydoo::PlayedLevel{.op = 1, .level = 1, .character = 1, .outcome = "left", .stars = 0,
                                             .seconds = 200});
        }
        // Outside the loop, so the game is recorded once, under the later date. The page is
        // expected to say that it was played once.
        record.add(tallydoo::PlayedMiniGame{.game = "Matching", .mode = "highscore", .score = 27, .ticks = 60, .seconds = 100});
        // The clock is set through static calls and would otherwise stay at the last seeded day
        // for whatever runs next in this process.
        stagekit::Clock::useSystem();
    }
    // Fills in one question as the game would record it. The level is fixed at 1 and the expected
    // answer is worked out from the sign, so the rows above need to give just what differs.
    static void add(PracticeRecord& r, int op, int a, char sign, int b, Resolution res, std::int64_t ms, int kind) {
        AnsweredQuestion q;
        q.op = op;
        q.level = 1;
        q.operand1 = a;
        q.operand2 = b;
        q.sign = sign;
        q.kind = kind;
        // 6 x 3 expects 18 and 9 - 2 expects 7. Any other sign is added up, which gives the coin
        // count marked # its first operand, 4 + 0.
        q.expected = sign == 'x' ? a * b : sign == '-' ? a - b : a + b;
        q.resolution = res;
        q.msToRight = ms;
        r.add(q);
    }
    // The folder's name matters: the page's heading is taken from it, as the test that renames the
    // folder shows.
    fs::path child() const { return dir_ / "Sam"; }

    // Names the child by its whole path, so no data home is set for these runs. The quotes keep
    // the path together in the shell.
    Outcome report(const std::string& args) { return play("", "report --data '" + child().string() + "' " + args); }

    // The DOM of `file` as Chromium leaves it once loaded.
    std::string dom(const std::string& file = "report.html") {
        // HOME points into the test's folder so that the browser's own files stay away from the
        // user's. The window is 1024 wide, enough for the widest frame that measured() is asked
        // for.
        const std::string cmd = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                                "--window-size=1024,900 --dump-dom 'file://" + (dir_ / file).string() +
                                "' > dom.html 2> chromium-err.txt";
        // An EXPECT, because the ASSERT forms return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(dir_ / "chromium-err.txt");
        return slurp(dir_ / "dom.html");
    }
    // The page in a frame `width` pixels wide, and a script beside it (the page
    // itself runs none) that writes on <body> how wide the page lays out and
    // which of its elements run past its edges.
    std::string measured(int width) {
        // The page goes into a double-quoted srcdoc attribute, so & and the double quote must be
        // written as entities. Going character by character keeps the & of a new entity from being
        // escaped again.
        std::string quoted;
        for (char c : slurp(dir_ / "report.html")) quoted += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
        // A temporary stream, closed at the end of the statement, so the file is complete when
        // Chromium loads it. A srcdoc frame shares its parent's origin, which lets the script read
        // its document. Elements up to one pixel wide are passed over, and half a pixel is allowed
        // for rounding.
        std::ofstream(dir_ / "measure.html")
            << "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"page\" style=\"border:0;width:" << width
            << "px;height:900px\" srcdoc=\"" << quoted
            << "\"></iframe><script>"
               "document.getElementById('page').addEventListener('load', e => {"
               "  const d = e.target.contentDocument, w = d.documentElement.clientWidth, over = [];"
               "  for (const el of d.body.querySelectorAll('*')) {"
               "    const r = el.getBoundingClientRect();"
               "    if (r.width > 1 && (r.right > w + 0.5 || r.left < -0.5))"
               "      over.push(el.tagName + '#' + el.id + '.' + el.getAttribute('class'));"
               "  }"
               "  document.body.dataset.view = w;"
               "  document.body.dataset.page = d.documentElement.scrollWidth;"
               "  document.body.dataset.over = over.join(' ');"
               "});</script></body></html>";
        return dom("measure.html");
    }
    // Returns the first group of the first match. Without a match the result names the pattern, so
    // a comparison fails with a readable text and a missing attribute is not taken for a blank
    // one.
    static std::string attribute(const std::string& dom, const std::string& pattern) {
        std::smatch m;
        return std::regex_search(dom, m, std::regex(pattern)) ? m[1].str() : "(no " + pattern + ")";
    }
    // "7 x 8" as the page writes it.
    static std::string inSigns(std::string q) {
        // The JSON writes plain signs and the page typographic ones. Each plain sign is three
        // characters long with its blanks, hence the 3, so "9 - 2" keeps its numbers and gets a
        // true minus.
        for (const auto& [plain, shown] : {std::pair{" x ", " \u00d7 "}, {" / ", " \u00f7 "}, {" - ", " \u2212 "}})
            if (const std::size_t at = q.find(plain); at != std::string::npos) q.replace(at, 3, shown);
        return q;
    }
    // Moves on by one character after a match, so overlapping matches would count as well. The
    // needles used here cannot overlap themselves.
    static std::size_t count(const std::string& dom, const std::string& needle) {
        std::size_t n = 0;
        for (std::size_t at = dom.find(needle); at != std::string::npos; at = dom.find(needle, at + 1)) ++n;
        return n;
    }
};

// Writes the page in three languages and lays it out in a frame as wide as the screen in question.
// Neither the page as a whole nor a single element may reach past that frame.
TEST_F(ReportBrowserTest, NothingRunsPastAPhonesOrADesksWidth) {
    ASSERT_EQ(report(std::string("--out report.html ") + kClock).status, 0);
    EXPECT_NE(slurp(dir_ / "report.html").find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
              std::string::npos)
        << "the page may fetch nothing";
    // French and German say it longest: a phone's width is where they would run over.
    for (const auto& [lang, width] : {std::pair{"en", 390}, {"en", 1024}, {"fr", 390}, {"de", 390}}) {
        SCOPED_TRACE(std::string(lang) + " at " + std::to_string(width));
        ASSERT_EQ(report(std::string("--out report.html --lang ") + lang + " " + kClock).status, 0);
        const std::string shown = measured(width);
        // The view width shows that the script ran and that no scrollbar took up room. The page's
        // scroll width grows beyond it as soon as the content is too wide, and the last check
        // names the elements at fault.
        EXPECT_EQ(attribute(shown, "data-view=\"(\\d+)\""), std::to_string(width));
        EXPECT_EQ(attribute(shown, "data-page=\"(\\d+)\""), std::to_string(width));
        EXPECT_EQ(attribute(shown, "data-over=\"([^\"]*)\""), "");
    }
}

// Reads the same record at two dates. The child's name and the total of days stay the same, while
// the charts and the sentence about the last 30 days depend on the date.
TEST_F(ReportBrowserTest, TheHeaderNamesTheChildAndTheDaysSayWhenItPlayed) {
    struct Case {
        const char* clock;
        bool charts;
        const char* sentence;
    };
    // On 29 January both seeded days lie within the 30 days. By 1 June both are long past, so the
    // two charts give way to a sentence naming the last day played.
    const Case cases[] = {
        {"2027-01-29 18:00:00", true, "<p id=\"recent\">In the last 30 days: "},
        {"2027-06-01 09:00:00", false, "Sam has not played in these 30 days; the last day played was 29 January 2027."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        ASSERT_EQ(report(std::string("--out report.html --clock \"") + c.clock + "\"").status, 0);
        const std::string shown = dom();
        EXPECT_NE(shown.find("<title>Tallydoo progress: Sam</title>"), std::string::npos);
        EXPECT_NE(shown.find("<h1 id=\"name\">Sam</h1>"), std::string::npos);
        // The child was named by a whole path, of which just the last part may appear.
        EXPECT_EQ(shown.find(dir_.string()), std::string::npos) << "no path on the page";
        EXPECT_NE(shown.find("Played on 2 days, last on 29 January 2027."), std::string::npos);
        EXPECT_EQ(count(shown, "<svg id=\"chart-"), c.charts ? 2u : 0u);
        EXPECT_NE(shown.find(c.sentence), std::string::npos);
        for (const char* legend : {"</span> known</li>", "</span> learning</li>", "</span> not yet met</li>"})
            EXPECT_NE(shown.find(legend), std::string::npos) << legend;
    }
}

// Takes the figures from the JSON report and looks for them on the page, so the two forms cannot
// drift apart. Both runs need the same clock, because the week and the due questions depend on the
// date.
TEST_F(ReportBrowserTest, ThePageShowsTheFiguresOfTheJson) {
    Outcome json = report(std::string("--format json ") + kClock);
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(json.dumps.size(), 1u);
    const Value& f = json.dumps[0];
    const Value& p = f["practice"];
    ASSERT_EQ(report(std::string("--out report.html ") + kClock).status, 0);
    const std::string shown = dom();

    const Value& week = p["week"];
    EXPECT_GT(week["answers"].asInt(), 0);
    EXPECT_EQ(attribute(shown, "id=\"week-sums\"><b>(\\d+)<"), week["answers"].asString());
    // Adding half the divisor rounds to the nearest whole percent: 7 right of 9 gives (700 + 4) /
    // 9 = 78, where plain division would give 77.
    const std::int64_t share = (week["right"].asInt() * 100 + week["answers"].asInt() / 2) / week["answers"].asInt();
    EXPECT_EQ(attribute(shown, "id=\"week-right\"><b>(\\d+) %<"), std::to_string(share));
    // Rounds to the nearest minute in the same way: 200 seconds become 230 / 60 = 3.
    EXPECT_EQ(attribute(shown, "id=\"week-minutes\"><b>(\\d+)<"), std::to_string((week["seconds"].asInt() + 30) / 60));
    EXPECT_EQ(attribute(shown, "data-days=\"(\\d+)\""), p["daysPlayed"].asString());

    for (const char* op : {"+", "-", "x", "/"}) {
        SCOPED_TRACE(op);
        const Value& m = p["mastery"][op];
        // The operation and its three counts are searched for as one run of attributes, so finding
        // the place already proves the counts written there.
        const std::size_t from =
            shown.find("data-operation=\"" + std::string(op) + "\" data-known=\"" + m["known"].asString() +
                       "\" data-learning=\"" + m["learning"].asString() + "\" data-never=\"" + m["neverAsked"].asString() + "\"");
        ASSERT_NE(from, std::string::npos);
        // An operation with no question known or in learning has no table. It is a short idle
        // entry, whose opening tag must stand directly before the attributes found, so the
        // comparison steps back by that tag's length.
        if (m["known"].asInt() + m["learning"].asInt() == 0) {
            const std::string idle = "<span class=\"idle\" ";
            EXPECT_EQ(shown.compare(from - idle.size(), idle.size(), idle), 0) << "said among those not started";
            continue;
        }
        // Cut at the end of the article, so that cells of the operations after it are not counted.
        const std::string part = shown.substr(from, shown.find("</article>", from) - from);
        // The coloured cells must add up to the figures in the attributes, which a reader of the
        // page does not see.
        EXPECT_EQ(count(part, "<td class=\"known\""), static_cast<std::size_t>(m["known"].asInt()));
        EXPECT_EQ(count(part, "<td class=\"learning\""), static_cast<std::size_t>(m["learning"].asInt()));
        EXPECT_EQ(count(part, "<td class=\"never\""), static_cast<std::size_t>(m["neverAsked"].asInt()));
        EXPECT_EQ(count(part, "<span class=\"due\">"), m["due"].size());
        for (const Value& due : m["due"].asArray())
            EXPECT_NE(part.find("<span class=\"due\">" + inSigns(due.asString()) + "</span>"),
                      std::string::npos)
                << due.asString();
    }
    // Mixed appears here but not in the loop above, as mastery is looked up for the four signs
    // alone.
    for (const char* op : {"+", "-", "x", "/", "mixed"}) {
        const Value& o = p["byOperation"][op];
        EXPECT_NE(shown.find("<tr data-operation=\"" + std::string(op) + "\" data-asked=\"" + o["asked"].asString() +
                             "\" data-right=\"" + o["right"].asString() + "\">"),
                  std::string::npos)
            << op;
    }
    EXPECT_NE(shown.find("Sam has " + f["coins"].asString() + " coins"), std::string::npos);
    EXPECT_NE(shown.find("Bought in the shop: Subtraction."), std::string::npos);
    EXPECT_NE(shown.find("<b>Jumping-pig matching</b>: best score 27, played once"), std::string::npos);
    EXPECT_NE(shown.find("<b>Fall-down slide</b>: not tried yet"), std::string::npos);
    // Three stars come from Level11 and Misc_Score2, two from Level21, one from Level12 and
    // Misc_Score1.
    EXPECT_EQ(count(shown, "data-stars=\"3\""), 2u);
    EXPECT_EQ(count(shown, "data-stars=\"2\""), 1u);
    EXPECT_EQ(count(shown, "data-stars=\"1\""), 2u);
    // Five operations of ten levels make 50. Open are 3 + 2 + 1 + 1 + 3 = 10, which leaves 40
    // locked.
    EXPECT_EQ(count(shown, "class=\"lvl locked\""), 50u - 10u)
        << "open: addition 1-3, subtraction 1-2, the first of the rest, mixed 1-3";
}

// Puts markup into two texts that the program does not choose itself, the folder's name and a date
// in the record, and expects both on the page as plain text.
TEST_F(ReportBrowserTest, EveryTextFromOutsideIsEscaped) {
    // A folder's name and the record's own text (a day that is no date) reach the page.
    const fs::path odd = dir_ / "Sam<i>&\"x";
    // From here on child() names a folder that is gone, so report() cannot be used and the player
    // is started through play() below.
    fs::rename(child(), odd);
    {
        std::string why;
        // Opened for reading and writing but without the create flag, so a wrong path is an error
        // and not a new, empty database. The block around it ends the connection before the player
        // opens the file.
        tallydoo::sql::Connection db = tallydoo::sql::open((odd / PracticeRecord::kFile).string(), SQLITE_OPEN_READWRITE, why);
        ASSERT_TRUE(db) << why;
        // Written in plain SQL because the record's own add is given no date. The character <
        // sorts after the digits, so as text this day comes after the real ones, and the page is
        // expected to name it as the last.
        ASSERT_TRUE(tallydoo::sql::exec(db.get(),
                                        "INSERT INTO levels(profile, played_at, operator, level, character, outcome, "
                                        "stars, seconds) VALUES('Sam', '<b>day</b>', 1, 1, 1, 'won', 3, 10)",
                                        why))
            << why;
    }
    // The single quotes keep the shell from acting on <, & and the double quote. The relative name
    // works because the player is started in the test's folder.
    Outcome r = play("", "report --data 'Sam<i>&\"x' --out report.html " + std::string(kClock));
    ASSERT_EQ(r.status, 0) << r.err;
    // Reads the file and not Chromium's DOM, since a browser decodes entities and writes them
    // anew, which would hide what the player wrote.
    const std::string page = slurp(dir_ / "report.html");
    EXPECT_NE(page.find("<h1 id=\"name\">Sam&lt;i&gt;&amp;&quot;x</h1>"), std::string::npos);
    EXPECT_NE(page.find("last on &lt;b&gt;day&lt;/b&gt;."), std::string::npos);
    for (const char* raw : {"<i>", "<b>day"}) EXPECT_EQ(page.find(raw), std::string::npos) << raw;
}

} // namespace
