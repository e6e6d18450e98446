#pragma once
// The little of SQLite the practice record uses: a connection and prepared
// statements that close themselves, and text results for the log.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tallydoo::sql {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Connection = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Opens `path` with `flags`; empty (and `why`) when it cannot be opened.
Connection open(const std::string& path, int flags, std::string& why);
// Runs statements that return no rows; false with `why` (SQLite's words).
bool exec(sqlite3* db, const char* sql, std::string& why);
// A prepared statement, or empty with `why`.
Statement prepare(sqlite3* db, const char* sql, std::string& why);
// The first column of the first row of `sql` as a number (0 when no row).
std::int64_t single(sqlite3* db, const char* sql);
// The same, false with `why` when the statement fails (a damaged page, say).
bool single(sqlite3* db, const char* sql, std::int64_t& out, std::string& why);
// Opens the file at `path` to read it as it stands on disk: no lock, no
// journal or log read, nothing made beside it.
Connection openImmutable(const std::string& path, std::string& why);
// The text of column `i` of the current row ("" for NULL).
std::string text(sqlite3_stmt* s, int i);

// Codes that mean the file is not a database we can keep writing to.
bool isDamage(int code);

} // namespace tallydoo::sql
