#include "record/PracticeSummary.h"

#include "record/FactStates.h"
#include "record/RecordSnapshot.h"
#include "record/Sqlite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

using stagekit::Value;

namespace tallydoo {

namespace {

constexpr int kDays = 30;
// The game never writes a time longer than a day; a damaged or edited record
// may hold any number, which is left out rather than added up.
constexpr std::int64_t kLongestMs = 24 * 3600 * 1000;
constexpr double kLongestSeconds = 24 * 3600;

struct Tally {
    std::int64_t asked = 0, right = 0, hits = 0;
    std::vector<std::int64_t> times;  // to a right answer, ms

    void add(const std::string& outcome, sqlite3_stmt* row, int msColumn) {
        ++asked;
        if (outcome == "hit") ++hits;
        if (outcome != "right") return;
        ++right;
        if (sqlite3_column_type(row, msColumn) == SQLITE_NULL) return;
        const std::int64_t ms = sqlite3_column_int64(row, msColumn);
        if (ms >= 0 && ms <= kLongestMs) times.push_back(ms);
    }
    Value median() {
        if (times.empty()) return Value();
        auto mid = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), mid, times.end());
        if (times.size() % 2) return Value(*mid);
        const std::int64_t upper = *mid;
        const std::int64_t lower = *std::max_element(times.begin(), mid);
        return Value(lower + (upper - lower) / 2);
    }
};

struct Day {
    std::int64_t answers = 0, right = 0;
    double seconds = 0;
};

// Questions count under the adventure they were asked in; a coin count ("#")
// is part of its adventure but no fact of an operation.
constexpr const char* kOperations[] = {"+", "-", "x", "/", "mixed"};
const char* operationOf(int op) { return op >= 1 && op <= 5 ? kOperations[op - 1] : "mixed"; }
bool isFact(const std::string& sign) { return sign != "#"; }

// The 30 dates up to and including `today`, oldest first.
std::vector<std::string> lastDays(const std::string& today) {
    int y = 0;
    unsigned m = 0, d = 0;
    std::vector<std::string> days;
    if (std::sscanf(today.c_str(), "%d-%u-%u", &y, &m, &d) != 3) return days;
    const std::chrono::sys_days last{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
    for (int i = kDays - 1; i >= 0; --i) {
        const std::chrono::year_month_day ymd{last - std::chrono::days{i}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        days.emplace_back(text);
    }
    return days;
}

// Only what the child was shown and asked counts: a chest's hidden sum and the
// first lesson's steps stay out of every figure. A record from before the
// "asked" mark (read-only here, so not yet marked) knows its chests by kind.
const char* countedColumn(sqlite3* db) {
    std::string ignored;
    return sql::prepare(db, "SELECT asked FROM answers LIMIT 0", ignored) ? "asked = 'shown'" : "kind <> 4";
}

// A read that ends on an error, not at the last row, is a record that could
// not be read whole.
bool finished(sqlite3* db, int rc, const char* what, std::string& why) {
    if (rc == SQLITE_DONE) return true;
    why = std::string("reading its ") + what + " failed: " + sqlite3_errmsg(db);
    return false;
}

bool readAnswers(sqlite3* db, std::map<std::string, Tally>& byOp, std::map<std::string, Tally>& facts,
                 std::map<std::string, Day>& days, std::int64_t& answers, std::string& why) {
    const std::string query =
        std::string("SELECT operator, sign, operand1, operand2, outcome, ms, substr(played_at, 1, 10), ") +
        countedColumn(db) + " FROM answers";
    sql::Statement s = sql::prepare(db, query.c_str(), why);
    int rc = s ? SQLITE_ROW : SQLITE_ERROR;
    while (s && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = s.get();
        ++answers;
        if (!sqlite3_column_int(row, 7)) continue;
        const std::string sign = sql::text(row, 1), outcome = sql::text(row, 4);
        const std::string question = std::to_string(sqlite3_column_int(row, 2)) + " " + sign + " " +
                                     std::to_string(sqlite3_column_int(row, 3));
        byOp[operationOf(sqlite3_column_int(row, 0))].add(outcome, row, 5);
        if (isFact(sign)) facts[question].add(outcome, row, 5);
        Day& day = days[sql::text(row, 6)];
        ++day.answers;
        if (outcome == "right") ++day.right;
    }
    return finished(db, rc, "answers", why);
}

bool readSeconds(sqlite3* db, const char* sqlText, std::map<std::string, Day>& days, std::string& why) {
    sql::Statement s = sql::prepare(db, sqlText, why);
    int rc = s ? SQLITE_ROW : SQLITE_ERROR;
    while (s && (rc = sqlite3_step(s.get())) == SQLITE_ROW) days[sql::text(s.get(), 0)].seconds += sqlite3_column_double(s.get(), 1);
    return finished(db, rc, "levels and mini-games", why);
}

bool miniGames(sqlite3* db, Value& list, std::string& why) {
    sql::Statement s =
        sql::prepare(db, "SELECT game, count(*), max(score) FROM minigames GROUP BY game ORDER BY game", why);
    int rc = s ? SQLITE_ROW : SQLITE_ERROR;
    while (s && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        Value g = Value::map();
        g.set("game", Value(sql::text(s.get(), 0)));
        g.set("played", Value(sqlite3_column_int64(s.get(), 1)));
        g.set("best", Value(sqlite3_column_int64(s.get(), 2)));
        list.push(g);
    }
    return finished(db, rc, "mini-games", why);
}

// ------------------------------------------------------------ the page's header

// The days with any row at all (an answer, a level or a mini-game), and the latest.
void addPlayedDays(const std::map<std::string, Day>& days, Value& out) {
    out.set("daysPlayed", Value(static_cast<std::int64_t>(days.size())));
    out.set("lastDay", days.empty() ? Value() : Value(days.rbegin()->first));
}

// The last kWeek of the 30 days: what a parent reads first.
constexpr std::size_t kWeek = 7;
Value weekOf(const Value& dayList) {
    std::int64_t answers = 0, right = 0, seconds = 0;
    for (std::size_t i = dayList.size() > kWeek ? dayList.size() - kWeek : 0; i < dayList.size(); ++i) {
        answers += dayList[i]["answers"].asInt();
        right += dayList[i]["right"].asInt();
        seconds += dayList[i]["seconds"].asInt();
    }
    Value week = Value::map();
    week.set("days", Value(static_cast<std::int64_t>(kWeek)));
    week.set("answers", Value(answers));
    week.set("right", Value(right));
    week.set("seconds", Value(seconds));
    return week;
}

Value tallyValue(Tally& t) {
    Value v = Value::map();
    v.set("asked", Value(t.asked));
    v.set("right", Value(t.right));
    v.set("hits", Value(t.hits));
    v.set("medianMs", t.median());
    return v;
}

} // namespace

bool practiceSummary(const std::string& path, const std::string& today, Value& out, std::string& why) {
    std::map<std::string, Tally> byOp, facts;
    std::map<std::string, Day> days;
    std::int64_t answers = 0;
    Value games = Value::array();
    Value mastery = masteryValue(nullptr, today);
    RecordSnapshot record;
    if (!record.open(path, why)) return false;
    // Figures from part of a record would read as the whole: a read that
    // fails says so instead.
    if (sqlite3* db = record.db();
        db && !(readAnswers(db, byOp, facts, days, answers, why) &&
                readSeconds(db, "SELECT substr(played_at, 1, 10), sum(seconds) FROM levels WHERE seconds BETWEEN 0 AND "
                                "86400 GROUP BY 1", days, why) &&
                readSeconds(db, "SELECT substr(played_at, 1, 10), sum(seconds) FROM minigames WHERE seconds BETWEEN 0 "
                                "AND 86400 GROUP BY 1", days, why) &&
                miniGames(db, games, why)))
        return false;
    if (sqlite3* db = record.db()) mastery = masteryValue(db, today);
    out = Value::map();
    out.set("answers", Value(answers));
    Value ops = Value::map();
    for (const char* op : kOperations) ops.set(op, tallyValue(byOp[op]));
    out.set("byOperation", ops);
    std::vector<std::pair<std::string, Tally*>> order;
    for (auto& [question, tally] : facts) order.emplace_back(question, &tally);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second->asked > b.second->asked; });
    Value factList = Value::array();
    for (auto& [question, tally] : order) {
        Value f = tallyValue(*tally);
        f.erase("hits");
        f.set("question", Value(question));
        factList.push(f);
    }
    out.set("facts", factList);
    Value dayList = Value::array();
    for (const std::string& date : lastDays(today)) {
        const Day d = days.count(date) ? days[date] : Day{};
        Value v = Value::map();
        v.set("date", Value(date));
        v.set("answers", Value(d.answers));
        v.set("right", Value(d.right));
        v.set("seconds", Value(static_cast<std::int64_t>(std::min(d.seconds, kLongestSeconds * 1e6) + 0.5)));
        dayList.push(v);
    }
    out.set("days", dayList);
    out.set("minigames", games);
    addPlayedDays(days, out);
    out.set("week", weekOf(dayList));
    out.set("mastery", mastery);
    return true;
}

} // namespace tallydoo
