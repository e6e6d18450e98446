#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace stagekit {

using StoreValue = std::variant<bool, int, float, double, std::string>;

// The persistent key-value store: the child's coins, stars and settings.
//
// One JSON file; every value keeps its type across a restart. `flush()`
// replaces the file atomically (temporary file, fsync, rename) and keeps the
// previous good file as "<file>.bak", so a crash or a power cut at any moment
// leaves the old or the new contents. The temporary files carry the process
// id ("<file>.tmp.<pid>"), so two processes flushing one file never take each
// other's; open() clears those of processes that are gone.
//
// What a device may hold instead of a good file:
// - one that was read but cannot be understood (not JSON, not an object,
//   empty), or anything that is not a readable regular file (a folder, a
//   FIFO, a socket, a symlink loop, a file whose read fails with an I/O error
//   again when it is tried once more), is set aside as "<file>.corrupt-<n>"
//   with a log line, and the store starts from the backup, or empty;
// - one whose keys are mostly good keeps them: each key that cannot be read
//   (of a wrong type, or nested too deep to parse) is dropped with a log line
//   naming it, and the file is first copied to "<file>.corrupt-<n>" so
//   nothing is lost for inspection;
// - one larger than 16 MiB (a store is a few kilobytes) is set aside unread;
// - one that exists but cannot be read now (permission denied, no descriptor
//   left) is a passing trouble, not damage: the store plays from the backup,
//   or empty, says so once, and writes nothing over that file until it is
//   opened again. Its flushes keep the changes in memory and report false.
// Files are opened without blocking, so a FIFO in place of the file is set
// aside instead of hanging the launch.
//
// Several screens write and flush the coin balance every frame, so setting a
// key to the value it already holds leaves the store clean, and flushing a
// clean store touches neither the disk nor the kernel.
//
// Main thread only, like the rest of the engine.
class Store {
public:
    // The one store of the process. Other instances are for tests and tools.
    static Store& shared();

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Loads the file (or starts empty) and remembers its path for `flush()`.
    // Unflushed changes of a store already open are dropped, with a log line.
    void open(const std::string& filePath);
    // Reads the file for a look only (reports, tools): nothing is set aside,
    // copied or written, and there is no file for flush(). False, with the
    // reason, when no store is there or it cannot be read or understood; keys
    // that cannot be read are left out as when playing.
    bool openReadOnly(const std::string& filePath, std::string& why);
    // Forgets the contents and the path without writing (a restart in tests).
    void close();
    const std::string& path() const { return path_; }

    // Opens a file for reading and returns its descriptor, or -1 with errno
    // set. Tests put in one that fails to stand for a passing read error; an
    // empty function restores the plain non-blocking open.
    using OpenForReading = std::function<int(const std::string& file)>;
    void setOpenForReading(OpenForReading opener) { openForReading_ = std::move(opener); }

    // An absent key reads as the default. A key of another type converts:
    // numbers and bools into one another (a real number truncates towards
    // zero when read as an int), a string reads as the number it starts with
    // or 0, and a number read as a string is its shortest text.
    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    double getDouble(const std::string& key, double def = 0.0) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const { return entries_.find(key) != entries_.end(); }
    void remove(const std::string& key);

    // True when the contents are on disk (at once when nothing changed).
    // A failed write is logged, and the store stays dirty for the next try.
    // False, quietly, while the file could not be read at open (see above).
    bool flush();
    bool dirty() const { return dirty_; }
    const std::map<std::string, StoreValue>& entries() const { return entries_; }
    // Files actually written so far by this store, across open/close.
    std::uint64_t writeCount() const { return writes_; }

private:
    using Entries = std::map<std::string, StoreValue>;
    template <class T>
    void set(const std::string& key, T value);
    Entries::iterator findForSet(const std::string& key);
    bool writeAtomically(const std::string& text, std::string& why);
    void keepBackup();
    void noteFailure(const std::string& why);
    void noteBackupFailure(const std::string& why);

    Entries entries_;
    // The key set last: a screen writing its coins every frame finds it at once.
    Entries::iterator lastSet_ = entries_.end();
    std::string path_;
    bool dirty_ = false;
    // The file at `path_` is one this store read or wrote; only such a file
    // may become the backup.
    bool fileIsGood_ = false;
    bool warnedUnopened_ = false;
    // The file, or its backup, exists but could not be read at open: neither
    // is written over until the next open.
    bool keepOffFile_ = false;
    bool keepOffBackup_ = false;
    OpenForReading openForReading_;
    std::string lastFailure_;
    std::string lastBackupFailure_;
    std::uint64_t writes_ = 0;
};

} // namespace stagekit
