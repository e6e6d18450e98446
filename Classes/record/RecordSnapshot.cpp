#include "record/RecordSnapshot.h"

#include "record/PracticeRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tallydoo {

namespace {

// Copies a regular file (never through a FIFO or a device) byte for byte.
bool copyFile(const std::string& from, const std::string& to, std::string& why) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        why = "cannot read \"" + from + "\": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    const int out = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                        ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                        : -1;
    bool ok = out >= 0;
    char buf[65536];
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    if (!ok) why = "cannot copy \"" + from + "\" to read it: " + std::strerror(errno ? errno : EIO);
    if (out >= 0) ::close(out);
    ::close(in);
    return ok;
}

} // namespace

RecordSnapshot::~RecordSnapshot() { dropCopy(); }

void RecordSnapshot::dropCopy() {
    db_.reset();
    if (copyFolder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(copyFolder_, ec);
    copyFolder_.clear();
}

bool RecordSnapshot::usable(std::string& why) {
    sqlite3* db = db_.get();
    std::string verdict;
    {
        sql::Statement s = sql::prepare(db, "PRAGMA quick_check(1)", why);
        if (!s) return false;
        if (sqlite3_step(s.get()) != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            return false;
        }
        verdict = sql::text(s.get(), 0);
    }
    if (verdict != "ok") {
        why = "it is damaged (" + verdict + ")";
        return false;
    }
    if (std::string whose; !PracticeRecord::isRecord(db, whose)) {
        why = "it is not this game's practice record: " + whose;
        return false;
    }
    // A file made but never written to holds no tables yet: an empty record.
    std::int64_t tables = 0;
    if (!sql::single(db, "SELECT count(*) FROM sqlite_master WHERE name IN ('answers', 'levels', 'minigames')",
                     tables, why))
        return false;
    if (tables == 0) db_.reset();
    return true;
}

// The file and its log, copied log first: rows the game commits meanwhile go
// to the log, so the copy of the file is never older than the copied log.
bool RecordSnapshot::openCopy(const std::string& path, std::string& why) {
    dropCopy();
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/tallydoo-report-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        why = "no temporary folder to read it in: " + std::string(std::strerror(errno));
        return false;
    }
    copyFolder_ = folder;
    const std::string copy = folder + "/" + PracticeRecord::kFile;
    if (!copyFile(path + "-wal", copy + "-wal", why) || !copyFile(path, copy, why)) return false;
    db_ = sql::open(copy, SQLITE_OPEN_READWRITE, why);
    if (!db_) return false;
    // The log is never folded into the copy: it may be what does not belong.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (usable(why)) return true;
    // A log that does not belong to the file is left out, as the game does.
    db_ = sql::openImmutable(copy, why);
    return db_ && usable(why);
}

bool RecordSnapshot::open(const std::string& path, std::string& why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        why = std::strerror(errno);
        return false;
    }
    if (const std::string kind = notAFile(path); !kind.empty()) {
        why = "it is " + kind + ", not a file";
        return false;
    }
    // A game that folds its log into the file while the two are copied can
    // leave a copy that mixes two moments: it is taken once more.
    if (hasContent(path + "-wal")) return openCopy(path, why) || openCopy(path, why);
    db_ = sql::openImmutable(path, why);
    return db_ && usable(why);
}

} // namespace tallydoo
