/*
 * Wraps SQLite's C calls so that connections and statements close themselves and failures come
 * back as text in `why`. Connections all come from open, which openImmutable also goes through
 * after building a URI. Both forms of single run on a statement from prepare, which is finalized
 * as they return.
 */
#include "record/Sqlite.h"

namespace tallydoo::sql {

Connection open(const std::string& path, int flags, std::string& why) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // Owned before the check because SQLite usually hands back a handle even when opening fails,
    // and that handle must be closed too.
    Connection db(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    // A reader and the game may meet on one file: wait briefly, never fail at once.
    sqlite3_busy_timeout(db.get(), 200);
    return db;
}

bool exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

Statement prepare(sqlite3* db, const char* sql, std::string& why) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return nullptr;
    }
    return Statement(raw);
}

std::int64_t single(sqlite3* db, const char* sql) {
    std::string why;
    Statement s = prepare(db, sql, why);
    // A failed statement also gives 0 here, with its reason dropped; the overload below tells the
    // two apart.
    return s && sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

bool single(sqlite3* db, const char* sql, std::int64_t& out, std::string& why) {
    Statement s = prepare(db, sql, why);
    if (!s) return false;
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(s.get(), 0);
    else if (rc == SQLITE_DONE) out = 0;
    else {
        why = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

Connection openImmutable(const std::string& path, std::string& why) {
    // A URI names the file; every byte outside the plain ones is escaped, so
    // no name can add a parameter of its own.
    std::string uri = "file:";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '-' || c == '_';
        // The byte is unsigned, so both hex digits index within the table: a space (0x20) becomes
        // "%20", a "?" (0x3F) "%3F".
        if (plain) uri += static_cast<char>(c);
        else uri += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    uri += "?immutable=1";
    return open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
}

std::string text(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

bool isDamage(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, gives 11,
    // SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

} // namespace tallydoo::sql
