#pragma once
// What the child practised, for the parents' report: one row for every
// adventure question when it is resolved, one for every level played and one
// for every mini-game played, in "practice.sqlite" beside the store.
//
// The record is the child's own and never leaves the device. It is kept apart
// from the store on purpose: the store holds what the game needs to go on
// (coins, stars), the record only what a parent reads, so losing the record
// never costs the child anything, and a record that cannot be opened or is
// damaged is set aside with a log line while the game plays on.
//
// - WAL mode with normal syncing: a row is one short transaction at the end of
//   its question, appended to the log without waiting for the disk; a killed
//   app keeps every committed row (the log is replayed when the file is next
//   opened). The file and its log are the child's alone (0600).
// - The frame never waits on the record: while another program holds the
//   file in a write transaction, rows wait in memory (with the time they were
//   played) and go in with the next row, or when the record closes; past
//   kMostWaiting rows, further rows are dropped with one log line.
// - At most kMostAnswers answers are kept: the oldest go in the same
//   transaction as the row that passes the bound.
//
// Which file is this game's record (isRecord):
// - one marked with kApplicationId whose answers, levels and minigames
//   tables, where present, have the columns this game writes (first, in its
//   order); other tables beside them are the game's own too;
// - one of an earlier version, unmarked (application id 0, user_version 0 or
//   1) and holding the game's tables only: kept as it is and marked when it is
//   opened, so a child's history never goes aside for this rule;
// - an empty database (a file just made) is a new record.
// Anything else (another program's database, a table of ours of another
// shape, a later user_version without our mark) is not the child's record.
//
// What may lie where the record should be, and what the game then does; the
// store is never touched, and a file set aside is renamed
// "practice.sqlite.corrupt-<n>" with its log and index files:
// - not a regular file (a FIFO, a socket, a device, a folder, a symlink
//   loop): set aside, and a new record starts;
// - not a database, not this game's record, or damaged (found by a quick check
//   at open, or while writing): set aside, and a new record starts;
// - a log ("-wal") that does not belong to the file: when the file alone is
//   a good record and the two together are not, the log alone is set aside
//   ("practice.sqlite-wal.corrupt-<n>") and the record goes on without it;
// - a folder that cannot be written: the game plays without a record this run.
//
// Main thread only, like the rest of the game.
#include "record/FactStates.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace tallydoo {

// How a question ended.
enum class Resolution { Right, Hit, PickedUp, LeftAtEnd };
const char* resolutionName(Resolution r);

// How the child met a question: shown and asked; hidden (a chest's sum, never
// on screen); or a step the first lesson walks the child through. Only shown
// questions count in the report's figures; the others stay in the record.
// Rows of records made before this mark read as shown, but for chests (kind 4),
// which are marked hidden when such a record is first opened.
enum class Asked { Shown, Hidden, Lesson };
const char* askedName(Asked a);

struct AnsweredQuestion {
    int op = 1;  // the adventure's operator, 1-4, or 5 for the mixed adventure
    int level = 1;
    int character = 1;
    int operand1 = 0, operand2 = 0;
    char sign = '+';  // '+', '-', 'x' or '/': the question's own sign; '#' for a coin count
    int kind = 0;     // the question object's kind
    int expected = 0;
    // Every key the child pressed for it, in order, with the entry it left:
    // "4:4 7:47 X: 5:5" (X erases, T is a tap on the stage, C a collision that
    // wiped the entry). Empty when nothing was typed.
    std::string entries;
    Resolution resolution = Resolution::Right;
    Asked asked = Asked::Shown;
    // From the question opening to the right answer; -1 when not answered right.
    std::int64_t msToRight = -1;
};

struct PlayedLevel {
    int op = 1, level = 1, character = 1;
    std::string outcome;  // "won", "failed" or "left"
    int stars = 0;
    double seconds = 0;
};

struct PlayedMiniGame {
    std::string game;  // the game's class name
    std::string mode;  // "target" (from the shop) or "highscore"
    int score = 0;
    int ticks = 0;
    double seconds = 0;
};

// What stands at `path` when it is something other than a regular file
// (through a symlink too): "a FIFO", "a socket", "a device", "a folder", "a
// symlink loop", "a symlink to nothing"; empty for a file or for nothing.
std::string notAFile(const std::string& path);
// Whether `file` is a regular file holding any bytes (a log with rows in it).
bool hasContent(const std::string& file);

class PracticeRecord {
public:
    static constexpr const char* kFile = "practice.sqlite";
    static constexpr std::int64_t kMostAnswers = 200'000;
    static constexpr std::size_t kMostWaiting = 2'000;
    // The mark of this game's record in the file's header ("Tlly").
    static constexpr std::int32_t kApplicationId = 0x546c6c79;

    // Whether the open database `db` is this game's record, by the rule above;
    // false with `why`. A damaged file reads as damage (sql::isDamage of the
    // connection's error code tells which).
    static bool isRecord(sqlite3* db, std::string& why);

    static PracticeRecord& shared();
    PracticeRecord();
    ~PracticeRecord();
    PracticeRecord(const PracticeRecord&) = delete;
    PracticeRecord& operator=(const PracticeRecord&) = delete;

    // Opens (or makes) the record at `path`; rows carry `profile`. A record
    // already open is closed first. False, logged, when there is none to write.
    bool open(const std::string& path, const std::string& profile);
    void close();
    bool isOpen() const;
    const std::string& path() const { return path_; }

    void add(const AnsweredQuestion& q);
    void add(const PlayedLevel& l);
    void add(const PlayedMiniGame& g);

    struct Counts {
        std::int64_t answers = 0, levels = 0, miniGames = 0;
    };
    // The rows the record holds now (kept as rows go in: no query a frame).
    Counts counts() const { return counts_; }

    // What the child knows of each fact, kept with every answer row.
    const FactStates& facts() const { return facts_.states(); }

    // Lowers the answer bound (tests of the bound); 0 restores kMostAnswers.
    void setMostAnswersForTests(std::int64_t most) { most_ = most > 0 ? most : kMostAnswers; }

    // Rows played but not yet in the file (another program holds it).
    std::size_t waiting() const { return waiting_.size(); }

private:
    struct Db;
    using Row = std::variant<AnsweredQuestion, PlayedLevel, PlayedMiniGame>;
    struct Waiting {
        Row row;
        std::string playedAt;
    };
    enum class Check { Good, NotOurs, Failed };
    bool openFile();
    Check checkFile(sqlite3* db, std::string& why) const;
    bool logIsForeign();
    void makeSafe();
    void setAside(const std::string& why);
    void setAsideLog(const std::string& why);
    void add(Row row);
    void writeWaiting();
    int writeRows(std::int64_t& answersAfter);

    std::unique_ptr<Db> db_;
    std::string path_, profile_;
    Counts counts_;
    FactTable facts_;
    std::int64_t most_ = kMostAnswers;
    std::deque<Waiting> waiting_;
    bool saidBusy_ = false, saidDropped_ = false;
};

} // namespace tallydoo
