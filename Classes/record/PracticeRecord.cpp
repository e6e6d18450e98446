#include "record/PracticeRecord.h"

#include "record/Sqlite.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tallydoo {

namespace {

constexpr int kSchemaVersion = 1;
// Opening may wait a little for another program's write; playing never does.
constexpr int kOpenWaitMs = 500;
constexpr int kCloseWaitMs = 500;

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

// The columns of each table as the schema above makes them (a record of an
// earlier version lacks the answers' last column, "asked", until it is opened).
struct Table {
    const char* name;
    std::vector<std::string> columns;
};
const Table kTables[] = {
    {"answers", {"id", "profile", "played_at", "operator", "level", "character", "operand1", "operand2", "sign",
                 "kind", "expected", "entries", "outcome", "ms"}},
    {"levels", {"id", "profile", "played_at", "operator", "level", "character", "outcome", "stars", "seconds"}},
    {"minigames", {"id", "profile", "played_at", "game", "mode", "score", "ticks", "seconds"}},
};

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

// The files SQLite keeps beside the record.
constexpr const char* kSides[] = {"-wal", "-shm", "-journal"};

bool exists(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

void bindText(sqlite3_stmt* s, int i, const std::string& t) {
    sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// The columns of `table`, in order; empty when there is no such table.
bool columnsOf(sqlite3* db, const char* table, std::vector<std::string>& out, std::string& why) {
    sql::Statement s = sql::prepare(db, "SELECT name FROM pragma_table_info(?1)", why);
    if (!s) return false;
    sqlite3_bind_text(s.get(), 1, table, -1, SQLITE_STATIC);
    int rc = 0;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out.push_back(sql::text(s.get(), 0));
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(db);
    return false;
}

// The tables that are neither ours nor SQLite's own.
bool otherTables(sqlite3* db, std::vector<std::string>& out, std::string& why) {
    sql::Statement s = sql::prepare(db,
                                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                    "ESCAPE '\\' AND name NOT IN ('answers', 'levels', 'minigames') ORDER BY name",
                                    why);
    if (!s) return false;
    int rc = 0;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out.push_back(sql::text(s.get(), 0));
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errmsg(db);
    return false;
}

} // namespace

std::string notAFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (::stat(path.c_str(), &st) != 0) return errno == ELOOP ? "a symlink loop" : "a symlink to nothing";
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

bool hasContent(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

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

bool PracticeRecord::isRecord(sqlite3* db, std::string& why) {
    std::int64_t mark = 0, version = 0;
    if (!sql::single(db, "PRAGMA application_id", mark, why) || !sql::single(db, "PRAGMA user_version", version, why))
        return false;
    if (mark != 0 && mark != kApplicationId) {
        why = "the database of another program (application id " + std::to_string(mark) + ")";
        return false;
    }
    int ours = 0;
    for (const Table& t : kTables) {
        std::vector<std::string> columns;
        if (!columnsOf(db, t.name, columns, why)) return false;
        if (columns.empty()) continue;
        ++ours;
        if (columns.size() < t.columns.size() ||
            !std::equal(t.columns.begin(), t.columns.end(), columns.begin())) {
            why = std::string("its table ") + t.name + " is not the one this game writes";
            return false;
        }
    }
    if (mark == kApplicationId) return true;
    // Unmarked: a record of an earlier version, or a database just made.
    if (version < 0 || version > kSchemaVersion) {
        why = "a database of another program (user_version " + std::to_string(version) + ")";
        return false;
    }
    std::vector<std::string> others;
    if (!otherTables(db, others, why)) return false;
    if (!others.empty() && ours < 3) {
        why = "the database of another program (it holds the table " + others.front() + ")";
        return false;
    }
    return true;
}

bool PracticeRecord::open(const std::string& path, const std::string& profile) {
    close();
    path_ = path;
    profile_ = profile;
    return openFile();
}

void PracticeRecord::close() {
    if (!db_) {
        waiting_.clear();
        return;
    }
    // Rows still waiting get one more chance, worth a short wait now.
    if (!waiting_.empty()) {
        sqlite3_busy_timeout(db_->db.get(), kCloseWaitMs);
        writeWaiting();
        if (!waiting_.empty())
            stagekit::logTagged("record", "%zu rows were not kept: the practice record %s stayed busy", waiting_.size(),
                                path_.c_str());
    }
    waiting_.clear();
    // Folds the log into the file, so a record left alone is one plain file.
    std::string why;
    if (db_) sql::exec(db_->db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", why);
    facts_.close();
    db_.reset();
    counts_ = {};
    saidBusy_ = saidDropped_ = false;
}

// Damage is what a quick check or a read finds; a file that reads well may
// still be another program's.
PracticeRecord::Check PracticeRecord::checkFile(sqlite3* db, std::string& why) const {
    std::string verdict;
    sql::Statement s = sql::prepare(db, "PRAGMA quick_check(1)", why);
    const int rc = s ? sqlite3_step(s.get()) : sqlite3_errcode(db);
    if (rc == SQLITE_ROW) verdict = sql::text(s.get(), 0);
    else if (s) why = sqlite3_errmsg(db);
    s.reset();
    if (rc != SQLITE_ROW) return sql::isDamage(sqlite3_errcode(db)) ? Check::NotOurs : Check::Failed;
    if (verdict != "ok") {
        why = "damaged: " + verdict;
        return Check::NotOurs;
    }
    if (isRecord(db, why)) return Check::Good;
    // A question that could not be asked (the file is busy, a read failed)
    // says nothing about whose file it is.
    const int code = sqlite3_errcode(db);
    const bool answered = code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE;
    return answered || sql::isDamage(code) ? Check::NotOurs : Check::Failed;
}

// The log beside the file is replayed into it when the two are opened
// together; a log of another database would replace the child's rows. It is
// foreign when the file alone reads as a good record and the two together do
// not.
bool PracticeRecord::logIsForeign() {
    if (!hasContent(path_ + "-wal")) return false;
    std::string why;
    sql::Connection alone = sql::openImmutable(path_, why);
    return alone && checkFile(alone.get(), why) == Check::Good;
}

// The file and the ones beside it are the child's alone; a file just made is
// made so before SQLite writes a byte, and SQLite gives its log the same mode.
void PracticeRecord::makeSafe() {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077)) ::fchmod(fd, 0600);
        ::close(fd);
    }
    for (const char* side : kSides)
        if (exists(path_ + side)) ::chmod((path_ + side).c_str(), 0600);
}

// Tries the file as it is; what is not a good record of this game is set
// aside (or only its log, when the log is what does not belong) and the file
// is tried once more, as a new record.
bool PracticeRecord::openFile() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (const std::string kind = notAFile(path_); !kind.empty()) {
            setAside("it is " + kind + ", not a file");
            continue;
        }
        for (const char* side : kSides)
            if (const std::string kind = notAFile(path_ + side); !kind.empty()) {
                const std::string aside = stagekit::FileUtils::asideName(path_ + side);
                ::rename((path_ + side).c_str(), aside.c_str());
                stagekit::logTagged("record", "%s%s is %s, not a file; set aside as %s", path_.c_str(), side,
                                    kind.c_str(), aside.c_str());
            }
        makeSafe();
        std::string why;
        auto d = std::make_unique<Db>();
        d->db = sql::open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        if (!d->db) {
            stagekit::logTagged("record", "cannot open the practice record %s (%s); playing without it",
                                path_.c_str(), why.c_str());
            return false;
        }
        sqlite3* db = d->db.get();
        // Nothing of a file being judged is folded into it on closing.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kOpenWaitMs);
        const Check check = checkFile(db, why);
        if (check == Check::NotOurs) {
            d.reset();
            if (logIsForeign()) setAsideLog(why);
            else setAside(why);
            continue;
        }
        std::int64_t answers = 0, levels = 0, miniGames = 0;
        const bool ready =
            check == Check::Good && sql::exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", why) &&
            sql::exec(db,
                      ("BEGIN IMMEDIATE;" + std::string(kSchema) + "PRAGMA application_id=" +
                       std::to_string(kApplicationId) + "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                       "; COMMIT;")
                          .c_str(),
                      why) &&
            (hasAsked(db) || sql::exec(db, kAddAsked, why)) &&
            sql::single(db, "SELECT count(*) FROM answers", answers, why) &&
            sql::single(db, "SELECT count(*) FROM levels", levels, why) &&
            sql::single(db, "SELECT count(*) FROM minigames", miniGames, why) &&
            (d->answer = sql::prepare(db, kInsertAnswer, why)) && (d->level = sql::prepare(db, kInsertLevel, why)) &&
            (d->miniGame = sql::prepare(db, kInsertMiniGame, why)) &&
            (d->dropOldest = sql::prepare(db, kDropOldest, why)) &&
            (d->begin = sql::prepare(db, "BEGIN IMMEDIATE", why)) && (d->commit = sql::prepare(db, "COMMIT", why)) &&
            (d->rollback = sql::prepare(db, "ROLLBACK", why)) && facts_.open(db, why);
        if (ready) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            sqlite3_busy_timeout(db, 0);
            counts_ = {answers, levels, miniGames};
            db_ = std::move(d);
            return true;
        }
        const bool damaged = sql::isDamage(sqlite3_errcode(db));
        if (std::string ignored; !sqlite3_get_autocommit(db)) sql::exec(db, "ROLLBACK", ignored);
        d.reset();
        if (!damaged) {
            stagekit::logTagged("record", "cannot use the practice record %s (%s); playing without it",
                                path_.c_str(), why.c_str());
            return false;
        }
        setAside(why);
    }
    stagekit::logTagged("record", "cannot start a practice record at %s; playing without it", path_.c_str());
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
    for (const char* side : kSides)
        if (exists(path_ + side)) ::rename((path_ + side).c_str(), (aside + side).c_str());
    stagekit::logTagged("record", "practice record %s is unreadable (%s); set aside as %s, starting a new one",
                        path_.c_str(), why.c_str(), aside.c_str());
}

void PracticeRecord::setAsideLog(const std::string& why) {
    const std::string log = path_ + "-wal";
    const std::string aside = stagekit::FileUtils::asideName(log);
    if (::rename(log.c_str(), aside.c_str()) != 0) {
        setAside(why);
        return;
    }
    ::unlink((path_ + "-shm").c_str());  // an index of that log
    stagekit::logTagged("record", "%s does not belong to the practice record (with it the record is %s); set aside "
                        "as %s, the record goes on without it", log.c_str(), why.c_str(), aside.c_str());
}

void PracticeRecord::add(const AnsweredQuestion& q) { add(Row(q)); }
void PracticeRecord::add(const PlayedLevel& l) { add(Row(l)); }
void PracticeRecord::add(const PlayedMiniGame& g) { add(Row(g)); }

// Every row keeps whose it is and when it was played, by the game's clock,
// however long it waits to be written.
void PracticeRecord::add(Row row) {
    if (!db_) return;
    if (waiting_.size() >= kMostWaiting) {
        if (!saidDropped_)
            stagekit::logTagged("record", "the practice record %s has been busy for %zu rows; rows played now are not "
                                "kept until it is free", path_.c_str(), waiting_.size());
        saidDropped_ = true;
        return;
    }
    waiting_.push_back({std::move(row), stagekit::Clock::localText()});
    writeWaiting();
}

// The rows waiting, inside the open transaction; the SQLite code of the step
// that failed, or SQLITE_DONE. `answersAfter` is what the answers table holds
// once it commits.
int PracticeRecord::writeRows(std::int64_t& answersAfter) {
    Db& d = *db_;
    std::int64_t answers = counts_.answers;
    for (const Waiting& w : waiting_) {
        sqlite3_stmt* s = nullptr;
        if (const auto* q = std::get_if<AnsweredQuestion>(&w.row)) {
            s = d.answer.get();
            sqlite3_bind_int(s, 3, q->op);
            sqlite3_bind_int(s, 4, q->level);
            sqlite3_bind_int(s, 5, q->character);
            sqlite3_bind_int(s, 6, q->operand1);
            sqlite3_bind_int(s, 7, q->operand2);
            bindText(s, 8, std::string(1, q->sign));
            sqlite3_bind_int(s, 9, q->kind);
            sqlite3_bind_int(s, 10, q->expected);
            bindText(s, 11, q->entries);
            bindText(s, 12, resolutionName(q->resolution));
            if (q->msToRight >= 0) sqlite3_bind_int64(s, 13, q->msToRight);
            else sqlite3_bind_null(s, 13);
            bindText(s, 14, askedName(q->asked));
        } else if (const auto* l = std::get_if<PlayedLevel>(&w.row)) {
            s = d.level.get();
            sqlite3_bind_int(s, 3, l->op);
            sqlite3_bind_int(s, 4, l->level);
            sqlite3_bind_int(s, 5, l->character);
            bindText(s, 6, l->outcome);
            sqlite3_bind_int(s, 7, l->stars);
            sqlite3_bind_double(s, 8, l->seconds);
        } else {
            const auto& g = std::get<PlayedMiniGame>(w.row);
            s = d.miniGame.get();
            bindText(s, 3, g.game);
            bindText(s, 4, g.mode);
            sqlite3_bind_int(s, 5, g.score);
            sqlite3_bind_int(s, 6, g.ticks);
            sqlite3_bind_double(s, 7, g.seconds);
        }
        bindText(s, 1, profile_);
        bindText(s, 2, w.playedAt);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        const std::int64_t id = sqlite3_last_insert_rowid(d.db.get());
        // The answer's fact takes its new state in the same transaction.
        if (const auto* q = std::get_if<AnsweredQuestion>(&w.row); q && rc == SQLITE_DONE)
            rc = facts_.note(FactStates::answerOf(q->sign, q->operand1, q->operand2, q->kind,
                                                  q->resolution == Resolution::Right, q->resolution == Resolution::Hit,
                                                  q->msToRight, 0, 0),
                             id, FactStates::dayOf(w.playedAt));
        if (rc == SQLITE_DONE && s == d.answer.get() && ++answers > most_) {
            sqlite3_bind_int64(d.dropOldest.get(), 1, id - most_);
            rc = sqlite3_step(d.dropOldest.get());
            sqlite3_reset(d.dropOldest.get());
            answers = most_;
        }
        if (rc != SQLITE_DONE) return rc;
    }
    answersAfter = answers;
    return SQLITE_DONE;
}

// One short transaction for the rows waiting. Another program holding the
// file keeps them waiting without a pause; damage sets the file aside and
// starts a new record with them; any other failure costs them, with a line.
void PracticeRecord::writeWaiting() {
    for (int attempt = 0; attempt < 2 && db_ && !waiting_.empty(); ++attempt) {
        Db& d = *db_;
        int rc = sqlite3_step(d.begin.get());
        sqlite3_reset(d.begin.get());
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            if (!saidBusy_)
                stagekit::logTagged("record", "the practice record %s is held by another program; rows wait in "
                                    "memory", path_.c_str());
            saidBusy_ = true;
            return;
        }
        std::int64_t answers = 0;
        if (rc == SQLITE_DONE) rc = writeRows(answers);
        if (rc == SQLITE_DONE) rc = sqlite3_step(d.commit.get());
        sqlite3_reset(d.commit.get());
        if (rc == SQLITE_DONE) {
            for (const Waiting& w : waiting_) {
                if (std::holds_alternative<PlayedLevel>(w.row)) ++counts_.levels;
                else if (std::holds_alternative<PlayedMiniGame>(w.row)) ++counts_.miniGames;
            }
            counts_.answers = answers;
            facts_.kept();
            if (saidBusy_) stagekit::logTagged("record", "the practice record %s is free again; %zu waiting rows "
                                               "kept", path_.c_str(), waiting_.size());
            waiting_.clear();
            saidBusy_ = saidDropped_ = false;
            return;
        }
        const std::string why = sqlite3_errmsg(d.db.get());
        sqlite3_step(d.rollback.get());
        sqlite3_reset(d.rollback.get());
        facts_.dropped();
        if ((rc & 0xff) == SQLITE_BUSY) return;  // wait for the next row
        if (!sql::isDamage(rc) || attempt == 1) {
            stagekit::logTagged("record", "%zu rows were not kept: %s", waiting_.size(), why.c_str());
            waiting_.clear();
            return;
        }
        auto rows = std::move(waiting_);
        setAside(why);
        openFile();
        waiting_ = std::move(rows);
    }
}

} // namespace tallydoo
