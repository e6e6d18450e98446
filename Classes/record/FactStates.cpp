/*
 * Folds the recorded answers into one state per fact and judges from that state how well the fact
 * is known and how pressing it is to ask again. A full replay and a single new answer go through
 * the same folding function, so a rebuilt table and one written answer by answer agree. For a
 * writable record the order is `open`, then `note` inside each transaction, then `kept` or
 * `dropped`; the states in memory change only at `kept`. A reader takes the stored table or
 * replays the answers without writing, and the report is computed from those states.
 */
#include "record/FactStates.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

using stagekit::Value;

namespace tallydoo {

namespace {

// The order matters: `levelFacts` uses a sign's position here as the index into its own array of
// lists, so both must change together.
constexpr char kSigns[] = {'+', '-', 'x', '/'};
// The same two numbers stand as literals in `kLastFactAnswer`. If the two places differ, the
// newest answer in the table no longer matches the one the query finds, and the table is rebuilt
// at every open.
constexpr int kChestKind = 4, kCoinKind = 5;

const char* const kTable = R"(
CREATE TABLE IF NOT EXISTS fact_states(
    sign TEXT NOT NULL, operand1 INTEGER NOT NULL, operand2 INTEGER NOT NULL,
    asked INTEGER NOT NULL, right INTEGER NOT NULL, fast_days INTEGER NOT NULL, last_fast_day INTEGER NOT NULL,
    box INTEGER NOT NULL, last_day INTEGER NOT NULL, last_answer INTEGER NOT NULL, streak INTEGER NOT NULL,
    PRIMARY KEY(sign, operand1, operand2));
)";
// `loadTable` reads these columns by position, so a change of order here must be made there too.
const char* const kSelectStates =
    "SELECT sign, operand1, operand2, asked, right, fast_days, last_fast_day, box, last_day, last_answer, streak"
    " FROM fact_states";
// The primary key on sign and operands makes this replace a fact's row rather than add a second
// one. `writeState` binds the parameters by number.
const char* const kUpsert =
    "INSERT OR REPLACE INTO fact_states(sign, operand1, operand2, asked, right, fast_days, last_fast_day, box,"
    " last_day, last_answer, streak) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
const char* const kSelectAnswers =
    "SELECT id, sign, operand1, operand2, kind, outcome, ms, played_at FROM answers ORDER BY id";
// The last answer to a fact the table must have taken in (0 for none), read
// from the newest row back rather than over the whole record.
const char* const kLastFactAnswer =
    "SELECT id FROM answers WHERE sign IN ('+', '-', 'x', '/') AND kind NOT IN (4, 5)"
    " AND outcome IN ('right', 'hit') ORDER BY id DESC LIMIT 1";

bool isSign(char c) { return std::find(std::begin(kSigns), std::end(kSigns), c) != std::end(kSigns); }

void add(std::set<Fact>& facts, char sign, int a, int b) { facts.insert({sign, a, b}); }

// The set drops pairs reached twice and sorts the rest: for '-', level 5 with n = 3 and level 3
// with n = 5 both give 5 - 3.
std::vector<Fact> factsOf(char sign) {
    std::set<Fact> facts;
    for (int level = 1; level <= 10; ++level)
        for (int n = 0; n <= 9; ++n) {
            if (sign == '/') {
                // Built from the quotient, so every division comes out even and never divides by
                // zero: level 3 with n = 4 gives 15 / 3.
                add(facts, sign, level * (n + 1), level);
                continue;
            }
            // The tenth pass serves division alone, whose quotients run from 1 to 10; the other
            // signs stop at 8.
            if (n > 8) continue;
            if (sign == '-') add(facts, sign, std::max(n, level), std::min(n, level));
            else {
                add(facts, sign, n, level);
                add(facts, sign, level, n);
            }
        }
    return {facts.begin(), facts.end()};
}

// The table as it stands, when every row is sound and it has taken in the
// record's last answer to a fact.
bool loadTable(sqlite3* db, FactStates& out) {
    // On a false return `out` may hold the rows read so far; the replay that callers turn to
    // clears it first.
    out.clear();
    std::string why;
    sql::Statement s = sql::prepare(db, kSelectStates, why);
    if (!s) return false;
    std::int64_t newest = 0;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        sqlite3_stmt* r = s.get();
        const std::string sign = sql::text(r, 0);
        FactState st;
        st.asked = sqlite3_column_int(r, 3);
        st.right = sqlite3_column_int(r, 4);
        st.fastDays = sqlite3_column_int(r, 5);
        st.lastFastDay = sqlite3_column_int(r, 6);
        st.box = sqlite3_column_int(r, 7);
        st.lastDay = sqlite3_column_int(r, 8);
        st.lastSeq = sqlite3_column_int64(r, 9);
        st.streak = sqlite3_column_int(r, 10);
        // Relations that `after` maintains: a fast day needs a right answer, the box never
        // outgrows the fast days, and a streak cannot be longer than the right answers or the
        // misses behind it. With asked 5 and right 3, a streak of -3 is refused, as there were
        // only 2 misses.
        const bool sound = sign.size() == 1 && isSign(sign[0]) && st.asked >= 1 && st.right >= 0 &&
                           st.right <= st.asked && st.fastDays >= 0 && st.fastDays <= st.right && st.lastSeq > 0 &&
                           st.box >= 0 && st.box <= st.fastDays && st.streak <= st.right &&
                           -st.streak <= st.asked - st.right;
        if (!sound) return false;
        out.set({sign[0], sqlite3_column_int(r, 1), sqlite3_column_int(r, 2)}, st);
        newest = std::max(newest, st.lastSeq);
    }
    // A loop ended by an error must not pass for a complete table, hence the check of `rc`. A
    // table just created has newest 0, so it is accepted only if the record holds no answer to a
    // fact yet.
    return rc == SQLITE_DONE && newest == sql::single(db, kLastFactAnswer);
}

// Every answer of the record again, oldest first.
bool replayAnswers(sqlite3* db, FactStates& out, std::string& why) {
    out.clear();
    // The order by id matters, since streaks, boxes and fast days depend on which answer came
    // first.
    sql::Statement s = sql::prepare(db, kSelectAnswers, why);
    if (!s) return false;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        sqlite3_stmt* r = s.get();
        const std::string sign = sql::text(r, 1), outcome = sql::text(r, 5);
        // SQLite reads a NULL as 0, which would count as a very quick answer; -1 marks the time as
        // unknown, and `after` never takes that as quick.
        const std::int64_t ms = sqlite3_column_type(r, 6) == SQLITE_NULL ? -1 : sqlite3_column_int64(r, 6);
        // A sign that is not exactly one character becomes '?', which `answerOf` turns down, so
        // the row is skipped and the replay goes on.
        if (const auto a = FactStates::answerOf(sign.size() == 1 ? sign[0] : '?', sqlite3_column_int(r, 2),
                                                sqlite3_column_int(r, 3), sqlite3_column_int(r, 4), outcome == "right",
                                                outcome == "hit", ms, FactStates::dayOf(sql::text(r, 7)),
                                                sqlite3_column_int64(r, 0)))
            out.apply(*a);
    }
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
    return rc == SQLITE_DONE;
}

int writeState(sqlite3_stmt* s, const Fact& f, const FactState& st) {
    const char sign[2] = {f.sign, 0};
    // The text lives in a local array while the binding outlasts this call, so SQLite is told to
    // make its own copy.
    sqlite3_bind_text(s, 1, sign, 1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, f.operand1);
    sqlite3_bind_int(s, 3, f.operand2);
    sqlite3_bind_int(s, 4, st.asked);
    sqlite3_bind_int(s, 5, st.right);
    sqlite3_bind_int(s, 6, st.fastDays);
    sqlite3_bind_int(s, 7, st.lastFastDay);
    sqlite3_bind_int(s, 8, st.box);
    sqlite3_bind_int(s, 9, st.lastDay);
    sqlite3_bind_int64(s, 10, st.lastSeq);
    sqlite3_bind_int(s, 11, st.streak);
    // The code is taken before the reset, which readies the statement for the next fact.
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
}

// The table made again from the answers, in one transaction.
bool rebuildTable(sqlite3* db, FactStates& states, std::string& why) {
    // Takes the write lock before the answers are read, so no other connection can add one between
    // the replay and the commit.
    if (!sql::exec(db, "BEGIN IMMEDIATE", why)) return false;
    // The drop comes first because CREATE TABLE IF NOT EXISTS would leave a damaged table as it
    // is.
    bool ok = sql::exec(db, "DROP TABLE IF EXISTS fact_states", why) && sql::exec(db, kTable, why) &&
              replayAnswers(db, states, why);
    if (ok) {
        sql::Statement insert = sql::prepare(db, kUpsert, why);
        ok = insert != nullptr;
        for (const auto& [fact, st] : states.all()) {
            if (!ok) break;
            ok = writeState(insert.get(), fact, st) == SQLITE_DONE;
            if (!ok) why = sqlite3_errmsg(db);
        }
    }
    if (ok && sql::exec(db, "COMMIT", why)) return true;
    // A failed commit ends here too. The rollback's own message goes to a separate string so that
    // `why` keeps the first cause.
    std::string ignored;
    sql::exec(db, "ROLLBACK", ignored);
    return false;
}

} // namespace

std::string Fact::text() const { return std::to_string(operand1) + " " + sign + " " + std::to_string(operand2); }

const char* masteryName(Mastery m) {
    switch (m) {
    case Mastery::Never: return "never";
    case Mastery::Learning: return "learning";
    case Mastery::Known: return "known";
    }
    return "never";
}

std::optional<FactAnswer> FactStates::answerOf(char sign, int operand1, int operand2, int kind, bool right, bool missed,
                                               std::int64_t ms, int day, std::int64_t seq) {
    // A chest or coin cluster can carry an ordinary sign, so the kind is tested as well as the
    // sign.
    if (!isSign(sign) || kind == kChestKind || kind == kCoinKind || (!right && !missed)) return std::nullopt;
    return FactAnswer{{sign, operand1, operand2}, right, right ? ms : -1, day, seq};
}

int FactStates::dayOf(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    // Whatever follows the date, such as a time, is ignored. "1970-01-02 10:00" gives 1, while
    // "2023-02-30" parses but is no real day and gives -1.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3) return -1;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return -1;
    return static_cast<int>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

const std::vector<Fact>& FactStates::levelFacts(char sign) {
    // Built once, at the first call, and never changed, so pointers to its elements stay valid;
    // `masteryValue` keeps such pointers while it sorts.
    static const std::vector<Fact> facts[] = {factsOf('+'), factsOf('-'), factsOf('x'), factsOf('/')};
    static const std::vector<Fact> none;
    const auto* at = std::find(std::begin(kSigns), std::end(kSigns), sign);
    return at == std::end(kSigns) ? none : facts[at - std::begin(kSigns)];
}

FactState FactStates::after(FactState s, const FactAnswer& a) {
    ++s.asked;
    if (a.right) {
        ++s.right;
        // A right answer after misses starts again at 1: a streak of -2 becomes max(-2, 0) + 1 =
        // 1. A miss mirrors this, taking 4 to -1.
        s.streak = std::max(s.streak, 0) + 1;
        // Only a quick answer on a new day brings the fact closer to known.
        if (a.ms >= 0 && a.ms <= kFastMs && a.day != s.lastFastDay) {
            ++s.fastDays;
            ++s.box;
            s.lastFastDay = a.day;
        }
    } else {
        s.streak = std::min(s.streak, 0) - 1;
        // `fastDays` stays, so a fact with two fast days is known again after one right answer,
        // but with the shortest interval.
        s.box = 0;
    }
    s.lastDay = a.day;
    s.lastSeq = a.seq;
    return s;
}

void FactStates::apply(const FactAnswer& a) {
    FactState& s = states_[a.fact];
    s = after(s, a);
    // Rows from the table come in no order of answers, so the highest number is kept rather than
    // that of the latest call; `set` does the same.
    if (a.seq >= lastSeq_) {
        lastSeq_ = a.seq;
        lastFact_ = a.fact;
    }
}

void FactStates::set(const Fact& f, const FactState& s) {
    states_[f] = s;
    if (s.lastSeq >= lastSeq_) {
        lastSeq_ = s.lastSeq;
        lastFact_ = f;
    }
}

void FactStates::clear() {
    states_.clear();
    lastSeq_ = 0;
    lastFact_.reset();
}

const FactState* FactStates::find(const Fact& f) const {
    const auto it = states_.find(f);
    return it == states_.end() ? nullptr : &it->second;
}

Mastery FactStates::masteryOf(const FactState* s) {
    if (!s || s->asked == 0) return Mastery::Never;
    return s->fastDays >= 2 && s->lastRight() ? Mastery::Known : Mastery::Learning;
}

std::int64_t FactStates::duenessOf(const FactState* s, int today, std::int64_t seq) {
    // Each class has its own band of a million: missed from 3,000,000, learning from 2,000,000,
    // known from 1,000,000. The amount overdue is capped below a million, so it can never lift a
    // fact into the next band.
    constexpr std::int64_t kClass = 1'000'000;
    switch (masteryOf(s)) {
    case Mastery::Never: return 0;
    case Mastery::Learning: {
        if (!s->lastRight()) {
            const std::int64_t since = seq - s->lastSeq;
            // With a gap of 2, a fact missed at answer 10 is held back at answer 11 and scores
            // 3,000,001 at answer 12. On a later day the gap no longer counts, and the clamp
            // raises a negative amount to 1.
            if (since < kMissedGap && today <= s->lastDay) return 0;
            return 3 * kClass + std::clamp<std::int64_t>(since - kMissedGap + 1, 1, kClass - 1);
        }
        // Answered right on an earlier day: due today. Right and quick twice
        // in a row today: nothing more to win until tomorrow.
        if (today > s->lastDay) return 2 * kClass + std::min<std::int64_t>(today - s->lastDay, kClass - 1);
        // Reached only when `today` is not past the last day, so `lastFastDay == lastDay` means
        // this day's quick answer is already counted.
        if (s->streak >= 2 && s->lastFastDay == s->lastDay) return 0;
        const std::int64_t since = seq - s->lastSeq;
        return since < kLearningGap ? 0 : 2 * kClass + std::min(since - kLearningGap + 1, kClass - 1);
    }
    case Mastery::Known: {
        constexpr int steps = static_cast<int>(std::size(kKnownIntervals));
        // Box 2 waits 1 day, box 3 waits 3, box 4 waits 7, and 5 or more waits 21; boxes 0 and 1,
        // left after a miss, also take 1 day. At box 4, nine days after the last answer, the
        // result is 1,000,000 + 9 - 7 + 1 = 1,000,003.
        const int interval = kKnownIntervals[std::clamp(s->box - 2, 0, steps - 1)];
        const int since = today - s->lastDay;
        if (since < interval) return 0;
        return kClass + std::min<std::int64_t>(since - interval + 1, kClass - 1);
    }
    }
    return 0;
}

// ------------------------------------------------------------------ the table

bool FactTable::open(sqlite3* db, std::string& why) {
    // Drops the old statement and states, but leaves the pending answers alone.
    close();
    if (!sql::exec(db, kTable, why)) return false;
    if (!loadTable(db, states_)) {
        if (!rebuildTable(db, states_, why)) return false;
        stagekit::logTagged("record", "the facts' states were built again from %lld answers",
                            static_cast<long long>(sql::single(db, "SELECT count(*) FROM answers")));
    }
    upsert_ = sql::prepare(db, kUpsert, why);
    return upsert_ != nullptr;
}

void FactTable::close() {
    upsert_.reset();
    states_.clear();
}

int FactTable::note(std::optional<FactAnswer> answer, std::int64_t seq, int day) {
    // SQLITE_DONE here tells the caller that there was nothing to write, so its transaction can go
    // on.
    if (!answer || !upsert_) return SQLITE_DONE;
    answer->seq = seq;
    answer->day = day;
    const FactState* kept = states_.find(answer->fact);
    FactState now = kept ? *kept : FactState{};
    // Earlier answers of this transaction are not in `states_` yet and must be counted first. If 7
    // + 8 was asked 3 times before and comes twice in one transaction, the rows written say 4,
    // then 5; without this loop both would say 4.
    for (const FactAnswer& earlier : pending_)
        if (earlier.fact == answer->fact) now = FactStates::after(now, earlier);
    // Queued before the write, so after a failure too the answer stays pending until `kept` or
    // `dropped` is called.
    pending_.push_back(*answer);
    return writeState(upsert_.get(), answer->fact, FactStates::after(now, *answer));
}

void FactTable::kept() {
    for (const FactAnswer& a : pending_) states_.apply(a);
    pending_.clear();
}

FactStates readFactStates(sqlite3* db) {
    FactStates states;
    std::string why;
    if (!db) return states;
    // The replay runs only when the table is refused, and its result stays in memory, as this
    // connection may be read-only.
    if (!loadTable(db, states) && !replayAnswers(db, states, why))
        stagekit::logTagged("record", "the facts' states could not be read: %s", why.c_str());
    return states;
}

// ------------------------------------------------------------------ the report

Value masteryValue(sqlite3* db, const std::string& today) {
    const FactStates states = readFactStates(db);
    // An unreadable date gives -1, and then no fact falls due by days passed; only the gaps
    // counted in answers still apply.
    const int day = FactStates::dayOf(today);
    Value out = Value::map();
    for (char sign : kSigns) {
        const std::vector<Fact>& facts = FactStates::levelFacts(sign);
        std::int64_t counts[3] = {0, 0, 0};
        std::vector<std::pair<std::int64_t, const Fact*>> due;
        Value list = Value::array();
        for (const Fact& f : facts) {
            const FactState* s = states.find(f);
            const Mastery m = FactStates::masteryOf(s);
            // The enum's values serve as indexes, so `counts` needs one place for each `Mastery`.
            ++counts[static_cast<int>(m)];
            if (const std::int64_t d = FactStates::duenessOf(s, day, states.lastSeq()); d > 0) due.emplace_back(d, &f);
            Value v = Value::map();
            v.set("question", Value(f.text()));
            v.set("a", Value(static_cast<std::int64_t>(f.operand1)));
            v.set("b", Value(static_cast<std::int64_t>(f.operand2)));
            v.set("state", Value(masteryName(m)));
            v.set("asked", Value(static_cast<std::int64_t>(s ? s->asked : 0)));
            v.set("right", Value(static_cast<std::int64_t>(s ? s->right : 0)));
            list.push(v);
        }
        // Stable, so equally due facts keep the order of their numbers and the five shown are the
        // same each time.
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        Value dueList = Value::array();
        for (std::size_t i = 0; i < due.size() && i < 5; ++i) dueList.push(Value(due[i].second->text()));
        Value m = Value::map();
        m.set("known", Value(counts[static_cast<int>(Mastery::Known)]));
        m.set("learning", Value(counts[static_cast<int>(Mastery::Learning)]));
        m.set("neverAsked", Value(counts[static_cast<int>(Mastery::Never)]));
        m.set("due", dueList);
        m.set("facts", list);
        out.set(std::string(1, sign), m);
    }
    return out;
}

} // namespace tallydoo
