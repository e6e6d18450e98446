#include "record/PracticeRecord.h"

#include "record/Sqlite.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace tallydoo {

namespace {

constexpr int kSchemaVersion = 1;

const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS answers(
    id INTEGER PRIMARY KEY, profile TEXT NOT NULL, played_at TEXT NOT NULL,
    operator INTEGER NOT NULL, level INTEGER NOT NULL, character INTEGER NOT NULL,
    operand1 INTEGER NOT NULL, operand2 INTEGER NOT NULL, sign TEXT NOT NULL, kind INTEGER NOT NULL,
    expected INTEGER NOT NULL, entries TEXT NOT NULL, outcome TEXT NOT NULL, ms INTEGER,
    asked TEXT NOT NULL DEFAULT 'shown');
CREATE TABLE IF NOT EXISTS levels(
    id INTEGER PRIMARY KEY, profile TEXT NOT NULL, played_at TEXT NOT NULL,
    operator INTEGER NOT NULL, level INTEGER NOT NULL, character INTEGER NOT NULL,
    outcome TEXT NOT NULL, stars INTEGER NOT NULL, seconds REAL NOT NULL);
CREATE TABLE IF NOT EXISTS minigames(
    id INTEGER PRIMARY KEY, profile TEXT NOT NULL, played_at TEXT NOT NULL,
    game TEXT NOT NULL, mode TEXT NOT NULL, score INTEGER NOT NULL, ticks INTEGER NOT NULL,
    seconds REAL NOT NULL);
)";

// A record from before the "asked" mark gets it, its chests marked hidden.
const char* const kAddAsked =
    "BEGIN IMMEDIATE;"
    " ALTER TABLE answers ADD COLUMN asked TEXT NOT NULL DEFAULT 'shown';"
    " UPDATE answers SET asked = 'hidden' WHERE kind = 4;"
    " COMMIT;";

const char* const kInsertAnswer =
    "INSERT INTO answers(profile, played_at, operator, level, character, operand1, operand2, sign, kind,"
    " expected, entries, outcome, ms, asked) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
const char* const kInsertLevel =
    "INSERT INTO levels(profile, played_at, operator, level, character, outcome, stars, seconds)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
const char* const kInsertMiniGame =
    "INSERT INTO minigames(profile, played_at, game, mode, score, ticks, seconds)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
// Answer ids only grow, so the oldest beyond the bound are the lowest ids.
const char* const kDropOldest = "DELETE FROM answers WHERE id <= ?1";

bool hasAsked(sqlite3* db) {
    std::string ignored;
    return static_cast<bool>(sql::prepare(db, "SELECT asked FROM answers LIMIT 0", ignored));
}

bool exists(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

void bindText(sqlite3_stmt* s, int i, const std::string& t) {
    sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

} // namespace

const char* resolutionName(Resolution r) {
    switch (r) {
    case Resolution::Right: return "right";
    case Resolution::Hit: return "hit";
    case Resolution::PickedUp: return "picked";
    case Resolution::LeftAtEnd: return "left";
    }
    return "right";
}

const char* askedName(Asked a) {
    switch (a) {
    case Asked::Shown: return "shown";
    case Asked::Hidden: return "hidden";
    case Asked::Lesson: return "lesson";
    }
    return "shown";
}

struct PracticeRecord::Db {
    sql::Connection db;
    sql::Statement answer, level, miniGame, dropOldest, begin, commit, rollback;
};

PracticeRecord& PracticeRecord::shared() {
    static PracticeRecord record;
    return record;
}

PracticeRecord::PracticeRecord() = default;
PracticeRecord::~PracticeRecord() { close(); }

bool PracticeRecord::isOpen() const { return db_ != nullptr; }

bool PracticeRecord::open(const std::string& path, const std::string& profile) {
    close();
    path_ = path;
    profile_ = profile;
    return openFile();
}

void PracticeRecord::close() {
    if (!db_) return;
    // Folds the log into the file, so a record left alone is one plain file.
    std::string why;
    sql::exec(db_->db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", why);
    facts_.close();
    db_.reset();
    counts_ = {};
}

// One try at the file as it is, and when it is not a database (or damaged),
// one more after setting it aside.
bool PracticeRecord::openFile() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string why;
        auto d = std::make_unique<Db>();
        d->db = sql::open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        if (!d->db) {
            stagekit::logTagged("record", "cannot open the practice record %s (%s); playing without it",
                                path_.c_str(), why.c_str());
            return false;
        }
        sqlite3* db = d->db.get();
        const bool ready = sql::exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", why) &&
                           sql::exec(db, kSchema, why) &&
                           (hasAsked(db) || sql::exec(db, kAddAsked, why)) &&
                           (d->answer = sql::prepare(db, kInsertAnswer, why)) &&
                           (d->level = sql::prepare(db, kInsertLevel, why)) &&
                           (d->miniGame = sql::prepare(db, kInsertMiniGame, why)) &&
                           (d->dropOldest = sql::prepare(db, kDropOldest, why)) &&
                           (d->begin = sql::prepare(db, "BEGIN IMMEDIATE", why)) &&
                           (d->commit = sql::prepare(db, "COMMIT", why)) &&
                           (d->rollback = sql::prepare(db, "ROLLBACK", why)) && facts_.open(db, why);
        if (ready) {
            sql::exec(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), why);
            counts_.answers = sql::single(db, "SELECT count(*) FROM answers");
            counts_.levels = sql::single(db, "SELECT count(*) FROM levels");
            counts_.miniGames = sql::single(db, "SELECT count(*) FROM minigames");
            db_ = std::move(d);
            return true;
        }
        const bool damaged = sql::isDamage(sqlite3_errcode(db));
        d.reset();
        if (!damaged || attempt == 1) {
            stagekit::logTagged("record", "cannot use the practice record %s (%s); playing without it",
                                path_.c_str(), why.c_str());
            return false;
        }
        setAside(why);
    }
    return false;
}

// The file (and the log and index files beside it) go under one new name; the
// store is not touched, so the child loses nothing but the record's history.
void PracticeRecord::setAside(const std::string& why) {
    db_.reset();
    counts_ = {};
    const std::string aside = stagekit::FileUtils::asideName(path_);
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        stagekit::logTagged("record", "practice record %s is unreadable (%s) and could not be set aside: %s",
                            path_.c_str(), why.c_str(), std::strerror(errno));
        return;
    }
    for (const char* side : {"-wal", "-shm"})
        if (exists(path_ + side)) ::rename((path_ + side).c_str(), (aside + side).c_str());
    stagekit::logTagged("record", "practice record %s is unreadable (%s); set aside as %s, starting a new one",
                        path_.c_str(), why.c_str(), aside.c_str());
}

// One short transaction a row. Damage found while writing sets the file aside
// and starts a new record with this row; any other failure costs only the row.
template <class Bind>
void PracticeRecord::write(const char* table, Bind bind) {
    for (int attempt = 0; attempt < 2 && db_; ++attempt) {
        Db& d = *db_;
        // Every row starts with whose it is and when, by the game's clock.
        sqlite3_stmt* insert = bind(d);
        bindText(insert, 1, profile_);
        const std::string at = stagekit::Clock::localText();
        bindText(insert, 2, at);
        int rc = sqlite3_step(d.begin.get());
        sqlite3_reset(d.begin.get());
        if (rc == SQLITE_DONE) rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        // The answer's fact takes its new state in the same transaction.
        if (rc == SQLITE_DONE && insert == d.answer.get())
            rc = facts_.note(sqlite3_last_insert_rowid(d.db.get()), FactStates::dayOf(at));
        bool dropped = false;
        if (rc == SQLITE_DONE && insert == d.answer.get() && counts_.answers + 1 > most_) {
            sqlite3_bind_int64(d.dropOldest.get(), 1, sqlite3_last_insert_rowid(d.db.get()) - most_);
            rc = sqlite3_step(d.dropOldest.get());
            sqlite3_reset(d.dropOldest.get());
            dropped = true;
        }
        if (rc == SQLITE_DONE) rc = sqlite3_step(d.commit.get());
        sqlite3_reset(d.commit.get());
        if (rc == SQLITE_DONE) {
            if (insert == d.answer.get()) facts_.kept();
            if (insert == d.answer.get()) counts_.answers = dropped ? most_ : counts_.answers + 1;
            else if (insert == d.level.get()) ++counts_.levels;
            else ++counts_.miniGames;
            return;
        }
        const std::string why = sqlite3_errmsg(d.db.get());
        sqlite3_step(d.rollback.get());
        sqlite3_reset(d.rollback.get());
        if (!sql::isDamage(rc) || attempt == 1) {
            facts_.dropped();
            stagekit::logTagged("record", "a row of %s was not kept: %s", table, why.c_str());
            return;
        }
        setAside(why);
        openFile();
    }
}

void PracticeRecord::add(const AnsweredQuestion& q) {
    facts_.expect(FactStates::answerOf(q.sign, q.operand1, q.operand2, q.kind, q.resolution == Resolution::Right,
                                       q.resolution == Resolution::Hit, q.msToRight, 0, 0));
    write("answers", [&](Db& d) {
        sqlite3_stmt* s = d.answer.get();
        sqlite3_bind_int(s, 3, q.op);
        sqlite3_bind_int(s, 4, q.level);
        sqlite3_bind_int(s, 5, q.character);
        sqlite3_bind_int(s, 6, q.operand1);
        sqlite3_bind_int(s, 7, q.operand2);
        bindText(s, 8, std::string(1, q.sign));
        sqlite3_bind_int(s, 9, q.kind);
        sqlite3_bind_int(s, 10, q.expected);
        bindText(s, 11, q.entries);
        bindText(s, 12, resolutionName(q.resolution));
        if (q.msToRight >= 0) sqlite3_bind_int64(s, 13, q.msToRight);
        else sqlite3_bind_null(s, 13);
        bindText(s, 14, askedName(q.asked));
        return s;
    });
}

void PracticeRecord::add(const PlayedLevel& l) {
    write("levels", [&](Db& d) {
        sqlite3_stmt* s = d.level.get();
        sqlite3_bind_int(s, 3, l.op);
        sqlite3_bind_int(s, 4, l.level);
        sqlite3_bind_int(s, 5, l.character);
        bindText(s, 6, l.outcome);
        sqlite3_bind_int(s, 7, l.stars);
        sqlite3_bind_double(s, 8, l.seconds);
        return s;
    });
}

void PracticeRecord::add(const PlayedMiniGame& g) {
    write("minigames", [&](Db& d) {
        sqlite3_stmt* s = d.miniGame.get();
        bindText(s, 3, g.game);
        bindText(s, 4, g.mode);
        sqlite3_bind_int(s, 5, g.score);
        sqlite3_bind_int(s, 6, g.ticks);
        sqlite3_bind_double(s, 7, g.seconds);
        return s;
    });
}

} // namespace tallydoo
