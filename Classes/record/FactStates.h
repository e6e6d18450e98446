#pragma once
// What the child knows of each fact (an operation's sign and its two numbers,
// "7 + 8"), built from the answers in the practice record. The adventure's
// "Practise what's hard" asks from it and the parents' report shows it, so
// both read one truth.
//
// A fact is
// - never asked, until a sign, house or rocket asks it (a chest's hidden sum
//   and a coin count are no answer to a fact, nor is a question left open
//   when the level ended);
// - known once it was answered right within kFastMs on two different days and
//   its last answer was right;
// - learning otherwise: missed, or right but slow, or right on one day only.
// A miss (the question reached the character) sends a known fact back to
// learning until it is answered right again, and its intervals start again
// from the shortest, as a Leitner box does.
//
// Due, most due first:
// - a missed fact kMissedGap answers later, so it comes back within the level
//   (or on any later day);
// - a learning fact newly right (or right but slow) kLearningGap answers later,
//   and on any later day; right and quick twice in a row, on the next day (a
//   second day is what it needs to be known);
// - a known fact after growing intervals: 1, 3, 7, then 21 days after its
//   last answer, one step further for every further day it was right and
//   quick since its last miss.
//
// The states are kept in the record's table "fact_states", one row a fact,
// written in the same transaction as the answer row. At open the table is
// checked against the answers (every row sound, and the last answer it took
// in is the record's last answer to a fact); a missing, stale or damaged
// table is built again from the answers, which stay the truth.
#include "record/Sqlite.h"

#include "engine/base/Value.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tallydoo {

struct Fact {
    char sign = '+';  // '+', '-', 'x' or '/'
    int operand1 = 0, operand2 = 0;
    auto operator<=>(const Fact&) const = default;
    // As the question shows it: "7 + 8".
    std::string text() const;
};

enum class Mastery { Never, Learning, Known };
// "never", "learning" or "known".
const char* masteryName(Mastery m);

// One answer to a fact.
struct FactAnswer {
    Fact fact;
    bool right = false;
    std::int64_t ms = -1;  // to the right answer
    int day = 0;           // the day it was given, counted from 1970-01-01 by the game's clock
    std::int64_t seq = 0;  // the answer's number in the record: answers are numbered as they come
};

struct FactState {
    int asked = 0, right = 0;
    int fastDays = 0;       // days with a right answer within kFastMs
    int lastFastDay = -1;   // the latest of them
    int box = 0;            // those days since the last miss: how far apart a known fact comes back
    int lastDay = -1;       // the day of the last answer
    std::int64_t lastSeq = 0;
    int streak = 0;  // right answers in a row, or minus the misses in a row
    bool lastRight() const { return streak > 0; }
};

class FactStates {
public:
    static constexpr std::int64_t kFastMs = 3000;
    static constexpr std::int64_t kMissedGap = 2;
    static constexpr std::int64_t kLearningGap = 5;
    static constexpr int kKnownIntervals[] = {1, 3, 7, 21};

    // The answer a row of the record gives a fact: none for a coin count
    // (sign '#'), a chest (kind 4), a coin cluster (kind 5), or a question
    // that was neither answered right nor missed.
    static std::optional<FactAnswer> answerOf(char sign, int operand1, int operand2, int kind, bool right, bool missed,
                                              std::int64_t ms, int day, std::int64_t seq);
    // Days from 1970-01-01 of a "YYYY-MM-DD..." text; -1 when it is none.
    static int dayOf(const std::string& text);
    // Every fact levels 1-10 of the sign can ask, in the order of their numbers:
    // + and x: a + L and L + b; -: max(a, L) - min(a, L); /: L·k / L; a, b 0-8, L 1-10, k 1-10.
    static const std::vector<Fact>& levelFacts(char sign);

    void apply(const FactAnswer& a);
    static FactState after(FactState s, const FactAnswer& a);
    void set(const Fact& f, const FactState& s);
    void clear();

    const FactState* find(const Fact& f) const;
    static Mastery masteryOf(const FactState* s);
    Mastery mastery(const Fact& f) const { return masteryOf(find(f)); }
    // How due a fact is on `today`, with `seq` the number of the last answer
    // given: 0 when it is not due; more the more due (a missed fact before a
    // learning one before a known one, then by how long overdue).
    static std::int64_t duenessOf(const FactState* s, int today, std::int64_t seq);
    std::int64_t dueness(const Fact& f, int today, std::int64_t seq) const { return duenessOf(find(f), today, seq); }
    // The number of the last answer applied (0 for none), and its fact.
    std::int64_t lastSeq() const { return lastSeq_; }
    std::optional<Fact> lastFact() const { return lastFact_; }
    const std::map<Fact, FactState>& all() const { return states_; }

private:
    std::map<Fact, FactState> states_;
    std::int64_t lastSeq_ = 0;
    std::optional<Fact> lastFact_;
};

// The table "fact_states" of a writable record.
class FactTable {
public:
    // Makes the table if it is missing and reads it, or builds it again from
    // the answers when it is missing rows, stale or damaged. False, with
    // `why`, only when the file itself cannot be read or written. An answer
    // expected stays expected (the record opens again to retry its row).
    bool open(sqlite3* db, std::string& why);
    void close();
    // Inside an answer row's transaction, the answer that row gives (none for
    // a row that answers no fact): its fact's new state written with the row's
    // number and day; a SQLite code, SQLITE_DONE when all went well. Rows that
    // waited for a busy file go in together, so one transaction may hold several.
    int note(std::optional<FactAnswer> answer, std::int64_t seq, int day);
    // The transaction was committed: the new states are taken over. Or it was
    // rolled back: the states stay as they were.
    void kept();
    void dropped() { pending_.clear(); }
    const FactStates& states() const { return states_; }

private:
    FactStates states_;
    std::vector<FactAnswer> pending_;  // in this transaction, in order
    sql::Statement upsert_;
};

// The states of a record opened read-only: the table when it is sound, or
// the answers read again.
FactStates readFactStates(sqlite3* db);

// The report's "mastery": per sign "+", "-", "x", "/" → {known, learning,
// neverAsked, due (at most 5 question texts, most due first), facts
// [{question, a, b, state, asked, right}]} over every fact of levels 1-10.
// `today` is "YYYY-MM-DD".
stagekit::Value masteryValue(sqlite3* db, const std::string& today);

} // namespace tallydoo
