// What may lie where the child's practice record should be, and what the
// parents' report and then the game make of it. Whatever the shape, the
// child's coins and stars stay as they were, the report never prints figures
// it could not read whole, and the game plays on with a record that works.
#include "GameFixture.h"

#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "record/Sqlite.h"

#include "engine/base/Clock.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

using tallydoo::PracticeRecord;
using stagekit::Value;
namespace fs = std::filesystem;
namespace sql = tallydoo::sql;

// Builds each shape at the path the game itself uses, so the report and then a restarted game meet
// the same file.
class RecordShapes : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        file_ = dataDir() + "/" + PracticeRecord::kFile;
    }
    void TearDown() override {
        // The game writes through the shared record, which has to let go of its files before the
        // base fixture tears down.
        PracticeRecord::shared().close();
        GameFixture::TearDown();
    }

public:  // for the table's shapes
    // A record of `answers` answers, closed, as the game leaves it.
    void writeRecord(int answers) {
        // A record of its own, not the shared one, closed before returning so that a shape can
        // alter the file with no connection on it.
        PracticeRecord r;
        ASSERT_TRUE(r.open(file_, "Sam"));
        for (int i = 0; i < answers; ++i) {
            tallydoo::AnsweredQuestion q;
            q.operand1 = i % 11;
            q.operand2 = 2;
            q.expected = q.operand1 + 2;
            q.entries = std::to_string(q.expected);
            q.msToRight = 900 + i;
            r.add(q);
        }
        r.close();
    }
    // Creates the database if there is none, so a shape can change a finished record or start from
    // nothing. The connection closes on return.
    void run(const std::string& statements) const {
        std::string why;
        sql::Connection db = sql::open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
        // The left side is tested first, so no statement is run on a connection that failed to
        // open.
        ASSERT_TRUE(db && sql::exec(db.get(), statements.c_str(), why)) << why;
    }
    std::int64_t applicationId() const {
        std::string why;
        sql::Connection db = sql::open(file_, SQLITE_OPEN_READONLY, why);
        // -1 says the file could not be opened.
        return db ? sql::single(db.get(), "PRAGMA application_id") : -1;
    }

    std::string file_;
};

// Another database's log, taken while it was open: a table of its own and one row.
void foreignLog(const std::string& folder, const std::string& to) {
    const std::string other = folder + "/other.sqlite";
    std::string why;
    sql::Connection db = sql::open(other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    // Automatic checkpoints are off, so the tables and the row stay in the log. One table is
    // called `answers` like the record's own, so a log wrongly taken for the record's would tell
    // in the count.
    ASSERT_TRUE(db && sql::exec(db.get(),
                                "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                "CREATE TABLE answers(x); CREATE TABLE notes(x); INSERT INTO answers VALUES(1);",
                                why))
        << why;
    // Copied while `db` is still open, because SQLite clears the log away when the last connection
    // closes.
    fs::copy_file(other + "-wal", to, fs::copy_options::overwrite_existing);
}

// One page in the middle of the answers overwritten, as a bad sector would.
void damagePage(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string junk(4096, '\x5a');
    // Offset 20 * 4096 is byte 81920. The file must already reach past it, as a write beyond the
    // end would only lengthen it; the shape that uses this writes 3000 answers first.
    ASSERT_EQ(::pwrite(fd, junk.data(), junk.size(), 20 * 4096), static_cast<ssize_t>(junk.size()));
    ::close(fd);
}

void socketAt(const std::string& path) {
    // Zeroed, because the copy below brings no closing zero byte. The strict length check keeps
    // room for it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);  // the socket file stays
}

TEST_F(RecordShapes, WhatTheReportAndTheGameMakeOfEachShape) {
    struct Shape {
        const char* name;
        // Takes the fixture as an argument since the table's lambdas capture nothing, which is why
        // the helpers above are public.
        std::function<void(RecordShapes&)> make;
        std::int64_t reported;  // answers the report reads; -1: it leaves the record out
        const char* reportWhy;  // then the reason it gives
        std::int64_t kept;      // answers the game plays on with
        const char* aside;      // the file the game sets aside, if any
    };
    // There are three outcomes: a readable record keeps its 289 answers and nothing is set aside;
    // a foreign log is set aside alone and the record stays; anything else is refused by the
    // report, set aside by the game and replaced by an empty record.
    const Shape shapes[] = {
        {"a record of this game", [](RecordShapes& t) { t.writeRecord(289); }, 289, "", 289, nullptr},
        {"a record of an earlier version (unmarked)",
         [](RecordShapes& t) {
             t.writeRecord(289);
             // Takes away the mark that says the record is the game's, so it has to be known by
             // its tables; the game puts the mark back on opening.
             t.run("PRAGMA application_id=0");
         },
         289, "", 289, nullptr},
        {"an earlier record with a table a later game added",
         [](RecordShapes& t) {
             t.writeRecord(289);
             t.run("PRAGMA application_id=0; CREATE TABLE kept_by_a_later_game(fact TEXT)");
         },
         289, "", 289, nullptr},
        {"a record with a table of the game's beside the answers",
         [](RecordShapes& t) {
             t.writeRecord(289);
             t.run("CREATE TABLE kept_by_a_later_game(fact TEXT)");
         },
         289, "", 289, nullptr},
        {"another database's log beside a good record",
         [](RecordShapes& t) {
             t.writeRecord(289);
             foreignLog(t.dataDir(), t.file_ + "-wal");
         },
         289, "", 289, "practice.sqlite-wal.corrupt-1"},
        {"another program's database",
         [](RecordShapes& t) {
             t.run("CREATE TABLE notes(x); INSERT INTO notes VALUES('milk')");
         },
         -1, "not this game's practice record", 0, "practice.sqlite.corrupt-1"},
        {"a table of ours of another shape",
         [](RecordShapes& t) { t.run("CREATE TABLE answers(x, y)"); }, -1, "not this game's practice record", 0,
         "practice.sqlite.corrupt-1"},
        {"one damaged page",
         [](RecordShapes& t) {
             t.writeRecord(3000);
             damagePage(t.file_);
         },
         -1, "damaged", 0, "practice.sqlite.corrupt-1"},
        {"a FIFO", [](RecordShapes& t) { ASSERT_EQ(::mkfifo(t.file_.c_str(), 0600), 0); }, -1, "a FIFO", 0,
         "practice.sqlite.corrupt-1"},
        {"a socket", [](RecordShapes& t) { socketAt(t.file_); }, -1, "a socket", 0, "practice.sqlite.corrupt-1"},
        {"a folder", [](RecordShapes& t) { fs::create_directory(t.file_); }, -1, "a folder", 0,
         "practice.sqlite.corrupt-1"},
        {"a symlink loop", [](RecordShapes& t) { fs::create_symlink(PracticeRecord::kFile, t.file_); }, -1,
         "a symlink loop", 0, "practice.sqlite.corrupt-1"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Empties the folder between shapes, so a file set aside in one round cannot be taken for
        // the next one's.
        for (const auto& e : fs::directory_iterator(dataDir())) fs::remove_all(e.path());
        launch();
        store().setInt("Coin_store", 185);
        store().setInt("Level11", 3);
        ASSERT_TRUE(store().flush());
        driver().shutdown();
        PracticeRecord::shared().close();
        // The launch was needed for the store only. Its record goes, side files included, so a
        // shape starts from nothing and no old log lies beside it.
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file_ + side);
        shape.make(*this);

        Value report;
        std::string why;
        // The report has to read first: the restart below sets bad files aside, and afterwards
        // there would be nothing left to refuse.
        const bool read = tallydoo::practiceSummary(file_, "2027-01-29", report, why);
        EXPECT_EQ(read, shape.reported >= 0) << why;
        if (read) EXPECT_EQ(report["answers"].asInt(), shape.reported);
        else EXPECT_NE(why.find(shape.reportWhy), std::string::npos) << why;

        restart();
        EXPECT_EQ(store().getInt("Coin_store"), 185);
        EXPECT_EQ(store().getInt("Level11"), 3);
        const Value dump = driver().dumpValue();
        ASSERT_TRUE(dump["record"]["open"].asBool());
        EXPECT_EQ(dump["record"]["answers"].asInt(), shape.kept);
        // Looks at the entry itself without following it. The looping link names the record's own
        // path, so once set aside it would lead to the new record.
        EXPECT_EQ(fs::exists(fs::symlink_status(dataDir() + "/" + (shape.aside ? shape.aside : "none"))),
                  shape.aside != nullptr);
        EXPECT_EQ(applicationId(), PracticeRecord::kApplicationId) << "the record is marked as the game's";
        // The log is checked too, as it holds rows of the child's while the game runs. Both must
        // be readable and writable by the owner alone.
        for (const char* side : {"", "-wal"})
            EXPECT_EQ(fs::status(file_ + side).permissions() & fs::perms::mask,
                      fs::perms::owner_read | fs::perms::owner_write)
                << side;
        // A level played now is kept, and the report reads it.
        PracticeRecord::shared().add(tallydoo::PlayedLevel{.op = 1, .level = 2, .outcome = "won", .stars = 3});
        // No shape writes a level, so this is the only one.
        EXPECT_EQ(driver().dumpValue()["record"]["levels"].asInt(), 1);
        // Also for shapes refused above: the same path now holds a record the report can read, and
        // the added level leaves the number of answers as it was.
        ASSERT_TRUE(tallydoo::practiceSummary(file_, "2027-01-29", report, why)) << why;
        EXPECT_EQ(report["answers"].asInt(), shape.kept);
    }
}

} // namespace
