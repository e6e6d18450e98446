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
//   its question, appended to the log without waiting for the disk, so a
//   frame never waits on it; a killed app keeps every committed row (the log
//   is replayed when the file is next opened).
// - At most kMostAnswers answers are kept: the oldest go in the same
//   transaction as the row that passes the bound.
// - A file that is not a database, or one found damaged while writing, is
//   renamed "practice.sqlite.corrupt-<n>" (with its log and index files) and a
//   new record starts; a folder that cannot be written leaves the game without
//   a record for this run.
//
// Main thread only, like the rest of the game.
#include "record/FactStates.h"

#include <cstdint>
#include <memory>
#include <string>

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

class PracticeRecord {
public:
    static constexpr const char* kFile = "practice.sqlite";
    static constexpr std::int64_t kMostAnswers = 200'000;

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

private:
    struct Db;
    bool openFile();
    void setAside(const std::string& why);
    template <class Bind>
    void write(const char* table, Bind bind);

    std::unique_ptr<Db> db_;
    std::string path_, profile_;
    Counts counts_;
    FactTable facts_;
    std::int64_t most_ = kMostAnswers;
};

} // namespace tallydoo
