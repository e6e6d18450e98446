#pragma once
// The practice record as the parents' report reads it: opened to read only,
// without a lock and without writing anything into the child's folder (no log
// or index file left behind, and a read-only folder reads the same).
//
// - no record: nothing to read, which reads as an empty record;
// - not a regular file (a FIFO, a socket, a device, a folder, a symlink
//   loop): not read, with a reason; nothing waits on it;
// - a plain file: read as it stands on disk (an immutable open);
// - a file with a log beside it (a game playing now, or one that was
//   killed): the two are copied to a private temporary folder and read
//   there, so the latest rows count and nothing is written beside them; a log
//   that does not belong to the file is left out;
// - damaged (a quick check fails), or not this game's record: not read, with
//   a reason.
#include "record/Sqlite.h"

#include <string>

namespace tallydoo {

class RecordSnapshot {
public:
    RecordSnapshot() = default;
    ~RecordSnapshot();
    RecordSnapshot(const RecordSnapshot&) = delete;
    RecordSnapshot& operator=(const RecordSnapshot&) = delete;

    // False, with `why`, when a file is there that cannot be read as a record.
    bool open(const std::string& path, std::string& why);
    // The record to read; null when there is none.
    sqlite3* db() const { return db_.get(); }

private:
    bool openCopy(const std::string& path, std::string& why);
    void dropCopy();
    bool usable(std::string& why);

    sql::Connection db_;
    std::string copyFolder_;
};

} // namespace tallydoo
