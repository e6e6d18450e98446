#include "engine/store/Store.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace stagekit {
namespace {

// On disk every key maps to a one-member object naming its type:
//   {"Coin_store":{"int":120},"Scale_Ratio":{"float":1.0},"isFirst":{"bool":true}}
// Non-finite reals, which JSON cannot hold, are written as "nan", "inf", "-inf".

// A write goes through temporary files named after the process, so two
// processes flushing one store (a tool beside the game) never rename each
// other's half-written file.
const char* const kTmpSuffix = ".tmp";
const char* const kBakSuffix = ".bak";
const char* const kBakTmpSuffix = ".bak.tmp";

std::string ofThisProcess(const std::string& name) { return name + "." + std::to_string(::getpid()); }

// A store is a few kilobytes; a file far larger is not one, and reading it
// whole would cost the launch its memory and seconds.
constexpr off_t kLargestStore = off_t{16} << 20;

// Reads errno at the moment of the call, so call it before anything else that could change errno.
std::string errnoText() { return std::strerror(errno); }

// Handles large values by hand because casting a double outside float's range is undefined: 1e39
// becomes infinity. NaN fails both comparisons and goes through the cast.
float toFloat(double d) {
    constexpr double top = std::numeric_limits<float>::max();
    if (d > top) return std::numeric_limits<float>::infinity();
    if (d < -top) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

Value encodeReal(double d) {
    if (std::isnan(d)) return Value("nan");
    if (std::isinf(d)) return Value(d > 0 ? "inf" : "-inf");
    return Value(d);
}

// Takes a number or one of three exact words; a string such as "1.5" gives nothing.
std::optional<double> decodeReal(const Value& v) {
    if (v.isNumber()) return v.asDouble();
    if (!v.isString()) return std::nullopt;
    const std::string& s = v.asString();
    if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<double>::infinity();
    if (s == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

Value encode(const StoreValue& sv) {
    struct Encoder {
        Value operator()(bool b) const { return Value(Value::Map{{"bool", Value(b)}}); }
        Value operator()(int i) const { return Value(Value::Map{{"int", Value(i)}}); }
        Value operator()(float f) const { return Value(Value::Map{{"float", encodeReal(f)}}); }
        Value operator()(double d) const { return Value(Value::Map{{"double", encodeReal(d)}}); }
        Value operator()(const std::string& s) const { return Value(Value::Map{{"string", Value(s)}}); }
    };
    return std::visit(Encoder{}, sv);
}

// The value must match its tag, so {"int":"5"} gives nothing. Integers are checked in 64 bits
// before they are narrowed to int.
std::optional<StoreValue> decode(const Value& typed) {
    if (!typed.isMap() || typed.size() != 1) return std::nullopt;
    const auto& [type, v] = *typed.asMap().begin();
    if (type == "bool" && v.isBool()) return StoreValue(v.asBool());
    if (type == "int" && v.isInt()) {
        std::int64_t i = v.asInt();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return StoreValue(static_cast<int>(i));
    }
    if (type == "string" && v.isString()) return StoreValue(v.asString());
    if (type != "float" && type != "double") return std::nullopt;
    auto d = decodeReal(v);
    if (!d) return std::nullopt;
    if (type == "double") return StoreValue(*d);
    // A finite number too big for a float, such as 1e39, is refused, while a written "inf" passes.
    if (std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return StoreValue(static_cast<float>(*d));
}

// Ok: read and understood, perhaps without some keys. Missing: no file.
// Unreadable: the file is there but could not be read now. Bad: read, and
// not a store.
enum class Load { Ok, Missing, Unreadable, Bad };

// O_NONBLOCK keeps the open from hanging on a pipe that has no writer; readText() then finds that
// it is not a regular file.
int openWithoutBlocking(const std::string& file) {
    return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// What an open that fails says about the place of the file: nothing there, a
// thing that can never be read as a file (a socket, a symlink loop, a device
// with nothing behind it), or a passing trouble (a permission, no memory).
Load failedOpen(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return Load::Missing;
    case ELOOP:
    case ENXIO:
    case ENODEV: return Load::Bad;
    default: return Load::Unreadable;
    }
}

Load readOnce(const std::string& file, const Store::OpenForReading& opener, std::string& text, std::string& why,
              int& err) {
    err = 0;
    int fd = opener ? opener(file) : openWithoutBlocking(file);
    if (fd < 0) {
        err = errno;
        why = errnoText();
        return failedOpen(err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        err = errno;
        why = errnoText();
        ::close(fd);
        return Load::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return Load::Bad;
    }
    if (st.st_size > kLargestStore) {
        why = "larger than " + std::to_string(kLargestStore >> 20) + " MiB";
        ::close(fd);
        return Load::Bad;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            why = errnoText();
            ::close(fd);
            return Load::Unreadable;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(kLargestStore)) {  // it grew while being read
            why = "larger than " + std::to_string(kLargestStore >> 20) + " MiB";
            ::close(fd);
            return Load::Bad;
        }
    }
    ::close(fd);
    return Load::Ok;
}

// An I/O error may pass (a card that was busy): the file is read once more.
// One that comes back is a file that cannot be read, set aside like damage,
// or the child would play on a store that keeps nothing, launch after launch.
Load readText(const std::string& file, const Store::OpenForReading& opener, std::string& text, std::string& why) {
    int err = 0;
    Load load = readOnce(file, opener, text, why, err);
    if (load != Load::Unreadable || err != EIO) return load;
    text.clear();
    load = readOnce(file, opener, text, why, err);
    if (load == Load::Unreadable && err == EIO) {
        why += ", read twice";
        return Load::Bad;
    }
    return load;
}

// A value nested deeper than the parser follows would cost the whole file.
// No stored value nests more than two levels, so a member of the top-level
// object that nests deeper than this is cut out before parsing and dropped
// like any other key that cannot be read.
constexpr int kDeepestValue = 64;

struct TooDeep {
    std::size_t begin, end;  // the value's bytes
    std::string key;
};

// The end of the string that opens at `at` (its closing quote), or npos.
std::size_t stringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i;
    }
    return std::string_view::npos;
}

// The top-level members whose values nest deeper than kDeepestValue, found by
// following only strings and brackets. Nothing when the text is not an object
// this can follow; the parser then says what is wrong with it.
std::vector<TooDeep> tooDeepMembers(std::string_view text) {
    std::vector<TooDeep> found;
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '{') return {};
    int depth = 0, deepest = 0;
    bool inValue = false;
    std::size_t valueBegin = 0;
    std::string_view key;
    auto endValue = [&](std::size_t at) {
        if (inValue && deepest > kDeepestValue) {
            std::optional<Value> name = Value::fromJson(key);
            found.push_back({valueBegin, at, name && name->isString() ? name->asString() : std::string(key)});
        }
        inValue = false;
    };
    for (std::size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = stringEnd(text, i);
            if (end == std::string_view::npos) return {};
            if (depth == 1 && !inValue) key = text.substr(i, end + 1 - i);
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
            if (inValue) deepest = std::max(deepest, depth - 1);
        } else if (c == '}' || c == ']') {
            if (depth == 1) endValue(i);
            if (--depth == 0) return found;
        } else if (depth == 1 && c == ':' && !inValue) {
            inValue = true;
            valueBegin = i + 1;
            deepest = 0;
        } else if (depth == 1 && c == ',') {
            endValue(i);
        }
    }
    return {};
}

// The file's text with each too-deep value replaced by null, which the
// parser reads and no key holds.
std::string withoutValues(std::string_view text, const std::vector<TooDeep>& cuts) {
    std::string out;
    std::size_t from = 0;
    for (const TooDeep& cut : cuts) {
        out.append(text.substr(from, cut.begin - from));
        out += "null";
        from = cut.end;
    }
    out.append(text.substr(from));
    return out;
}

// The raw text is kept so that copyAside() can save it; why explains Unreadable and Bad.
struct FileRead {
    Load load = Load::Missing;
    std::string why;
    std::string text;
    std::map<std::string, StoreValue> entries;
    // Keys that could not be read, each with what it holds.
    std::vector<std::string> dropped;
};

FileRead readStoreFile(const std::string& file, const Store::OpenForReading& opener) {
    FileRead r;
    r.load = readText(file, opener, r.text, r.why);
    if (r.load != Load::Ok) return r;
    r.load = Load::Bad;
    if (r.text.empty()) {
        r.why = "empty file";
        return r;
    }
    std::string error;
    int line = 0;
    std::optional<Value> root = Value::fromJson(r.text, &error, &line);
    std::vector<TooDeep> tooDeep;
    if (!root && !(tooDeep = tooDeepMembers(r.text)).empty()) root = Value::fromJson(withoutValues(r.text, tooDeep));
    if (!root) {
        r.why = "not JSON, line " + std::to_string(line) + ": " + error;
        return r;
    }
    if (!root->isMap()) {
        r.why = "wrong types: the top level is not an object";
        return r;
    }
    for (const TooDeep& cut : tooDeep) {
        root->erase(cut.key);
        r.dropped.push_back("key \"" + cut.key + "\" holds a value nested more than " + std::to_string(kDeepestValue) +
                            " levels deep");
    }
    for (const auto& [key, typed] : root->asMap()) {
        if (std::optional<StoreValue> v = decode(typed)) r.entries.emplace(key, std::move(*v));
        else r.dropped.push_back("key \"" + key + "\" holds " + typed.toJson().substr(0, 80));
    }
    r.load = Load::Ok;
    return r;
}

// Moves an unreadable file out of the way under a new name, so nothing a
// child earned is thrown away and the next flush does not overwrite it.
void setAside(const std::string& file, const std::string& why) {
    const std::string aside = FileUtils::asideName(file);
    if (::rename(file.c_str(), aside.c_str()) == 0)
        logTagged("store", "%s is unreadable (%s); set aside as %s", file.c_str(), why.c_str(), aside.c_str());
    else
        logTagged("store", "%s is unreadable (%s) and could not be set aside: %s", file.c_str(), why.c_str(),
                  errnoText().c_str());
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write() may take less than it was given: if 4 of 10 bytes went out, the next call offers
        // the other 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a whole file and gets it onto the disk; false leaves errno set.
bool writeDurably(const std::string& file, const std::string& text) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close() may change errno, so an earlier error is saved over it. A close that fails after
    // good writes is a failure too and leaves its own errno.
    int saved = errno;
    if (::close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

// A file that lost some keys stays in place; a copy keeps it as it was.
void copyAside(const std::string& file, const FileRead& r) {
    constexpr std::size_t kNamedAtMost = 20;  // a file of a million bad keys logs a summary
    for (std::size_t i = 0; i < r.dropped.size() && i < kNamedAtMost; ++i)
        logTagged("store", "%s: %s, which cannot be read; the key is dropped", file.c_str(), r.dropped[i].c_str());
    if (r.dropped.size() > kNamedAtMost)
        logTagged("store", "%s: %zu more keys cannot be read and are dropped", file.c_str(),
                  r.dropped.size() - kNamedAtMost);
    const std::string aside = FileUtils::asideName(file);
    if (writeDurably(aside, r.text))
        logTagged("store", "%s: the file as it was is copied to %s", file.c_str(), aside.c_str());
    else
        logTagged("store", "%s: could not keep a copy as %s: %s", file.c_str(), aside.c_str(), errnoText().c_str());
}

std::string folderOf(const std::string& file) {
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent path; "." then names the current folder, which can be opened
    // and synced.
    return parent.empty() ? std::string(".") : parent.string();
}

// The temporary files that writes cut short by a crash left beside `file`:
// the old names of one, and those of processes that are gone. A live
// process's own files are its write in progress.
void removeLeftovers(const std::string& file) {
    ::unlink((file + kTmpSuffix).c_str());
    ::unlink((file + kBakTmpSuffix).c_str());
    const std::filesystem::path path(file);
    std::error_code ec;
    std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (const char* suffix : {kTmpSuffix, kBakTmpSuffix}) {
            const std::string prefix = path.filename().string() + suffix + ".";
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            int pid = 0;
            const char* digits = name.c_str() + prefix.size();
            const auto [end, rc] = std::from_chars(digits, name.c_str() + name.size(), pid);
            if (rc != std::errc() || *end != '\0' || pid <= 0) continue;
            if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) ::unlink(it->path().c_str());
        }
    }
}

// A rename survives a power cut once the folder holding the name is synced. This is best effort:
// failures are not reported.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

template <class T>
bool sameValue(const T& a, const T& b) {
    // Bitwise for reals: NaN stays clean, and 0.0 vs -0.0 is a real change.
    if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    else if constexpr (std::is_same_v<T, double>) return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    else return a == b;
}

// Drops the type tag, so that the getters can convert between types by Value's rules.
Value asValue(const StoreValue& sv) {
    return std::visit([](const auto& v) { return Value(v); }, sv);
}

} // namespace

Store& Store::shared() {
    static Store store;
    return store;
}

void Store::open(const std::string& filePath) {
    if (dirty_) logTagged("store", "%s: unsaved changes dropped on reopen", path_.c_str());
    close();
    path_ = filePath;
    // Leftovers of a write cut short by a crash; the real file is intact.
    removeLeftovers(path_);

    auto adopt = [this](const std::string& file, FileRead& read) {
        entries_ = std::move(read.entries);
        lastSet_ = entries_.end();
        if (read.dropped.empty()) return;
        copyAside(file, read);
        dirty_ = true;  // the next flush writes the file without the dropped keys
    };
    FileRead main = readStoreFile(path_, openForReading_);
    if (main.load == Load::Ok) {
        fileIsGood_ = true;
        adopt(path_, main);
        return;
    }
    if (main.load == Load::Bad) setAside(path_, main.why);
    keepOffFile_ = main.load == Load::Unreadable;

    const std::string bak = path_ + kBakSuffix;
    FileRead backup = readStoreFile(bak, openForReading_);
    if (backup.load == Load::Ok) {
        adopt(bak, backup);
        dirty_ = true;  // the next flush puts a readable file back in place
    }
    if (backup.load == Load::Bad) setAside(bak, backup.why);
    keepOffBackup_ = backup.load == Load::Unreadable;
    if (keepOffBackup_)
        logTagged("store", "%s cannot be read (%s); it is left as it is until the next launch", bak.c_str(),
                  backup.why.c_str());

    const bool fromBackup = backup.load == Load::Ok;
    if (keepOffFile_)
        logTagged("store", "%s cannot be read (%s); playing from %s, and nothing is written over the file until the "
                  "next launch", path_.c_str(), main.why.c_str(), fromBackup ? bak.c_str() : "empty");
    else if (fromBackup)
        logTagged("store", "%s: started from the backup %s", path_.c_str(), bak.c_str());
    else if (main.load == Load::Bad)
        logTagged("store", "%s: no readable backup; starting empty", path_.c_str());
}

// Loads one file and writes nothing: no leftovers are removed, nothing is set aside and the backup
// is not tried. path_ stays empty, so a later flush() with changes returns false. Keys that cannot
// be decoded are left out without a log line.
bool Store::openReadOnly(const std::string& filePath, std::string& why) {
    close();
    FileRead read = readStoreFile(filePath, openForReading_);
    switch (read.load) {
    case Load::Ok:
        entries_ = std::move(read.entries);
        lastSet_ = entries_.end();
        return true;
    case Load::Missing: why = "there is no store"; break;
    case Load::Unreadable: why = "it cannot be read (" + read.why + ")"; break;
    case Load::Bad: why = "it is not a store (" + read.why + ")"; break;
    }
    return false;
}

// Unsaved changes are dropped here; call flush() first to keep them.
void Store::close() {
    entries_.clear();
    lastSet_ = entries_.end();
    path_.clear();
    dirty_ = false;
    fileIsGood_ = false;
    warnedUnopened_ = false;
    keepOffFile_ = keepOffBackup_ = false;
    lastFailure_.clear();
    lastBackupFailure_.clear();
}

// Caches the entry last set, so setting one key repeatedly skips the map search. Map iterators
// survive changes to other keys, so the cache needs a reset just when its own entry is erased or
// the whole map is cleared or replaced.
Store::Entries::iterator Store::findForSet(const std::string& key) {
    if (lastSet_ != entries_.end() && lastSet_->first == key) return lastSet_;
    auto it = entries_.find(key);
    if (it != entries_.end()) lastSet_ = it;
    return it;
}

template <class T>
void Store::set(const std::string& key, T value) {
    auto it = findForSet(key);
    if (it == entries_.end()) {
        // Naming the alternative outright rules out an implicit conversion to another stored type.
        lastSet_ = entries_.emplace(key, StoreValue(std::in_place_type<T>, std::move(value))).first;
    } else {
        const T* old = std::get_if<T>(&it->second);
        // The type is part of the value: setting int 1 over float 1.0 is a change. An equal value
        // leaves dirty_ alone, so it causes no disk write.
        if (old && sameValue(*old, value)) return;
        it->second.template emplace<T>(std::move(value));
    }
    dirty_ = true;
}

void Store::setBool(const std::string& key, bool value) { set(key, value); }
void Store::setInt(const std::string& key, int value) { set(key, value); }
void Store::setFloat(const std::string& key, float value) { set(key, value); }
void Store::setDouble(const std::string& key, double value) { set(key, value); }

// Compares first because set() takes its value by copy; an unchanged string costs no copy.
void Store::setString(const std::string& key, const std::string& value) {
    auto it = findForSet(key);
    if (it != entries_.end()) {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old && *old == value) return;
    }
    set<std::string>(key, value);
}

void Store::remove(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    // Must come before the erase, which invalidates the iterator.
    if (it == lastSet_) lastSet_ = entries_.end();
    entries_.erase(it);
    dirty_ = true;
}

// def answers for a missing key alone. A stored value of another type is converted, with false as
// the fallback handed to Value.
bool Store::getBool(const std::string& key, bool def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return asValue(it->second).asBool(false);
}

int Store::getInt(const std::string& key, int def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    std::int64_t n = asValue(it->second).asInt(0);
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Clamped to int's range: a converted 3000000000 comes back as 2147483647.
    return static_cast<int>(n < lo ? lo : n > hi ? hi : n);
}

float Store::getFloat(const std::string& key, float def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    // A stored double of 1e300 reads as infinity.
    return toFloat(asValue(it->second).asDouble(0.0));
}

double Store::getDouble(const std::string& key, double def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return asValue(it->second).asDouble(0.0);
}

std::string Store::getString(const std::string& key, const std::string& def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) {
        // Shortest text of the float itself: 0.1f reads "0.1", not its double digits.
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        // to_chars writes no terminating zero, so the string is built from both ends of the range.
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    return asValue(it->second).asString();
}

// True means that nothing is left to save. A failure leaves dirty_ set, so the next call tries
// again with the whole map.
bool Store::flush() {
    if (!dirty_) return true;
    if (keepOffFile_) return false;
    if (path_.empty()) {
        if (!warnedUnopened_) logTagged("store", "flush before any file was opened; changes kept in memory only");
        warnedUnopened_ = true;
        return false;
    }
    Value root = Value::map();
    for (const auto& [key, value] : entries_) root.set(key, encode(value));
    std::string why;
    if (!writeAtomically(root.toJson(), why)) {
        noteFailure(why);
        return false;
    }
    if (!lastFailure_.empty()) logTagged("store", "%s: written again after earlier failures", path_.c_str());
    // Cleared so that the same failure is logged again if it comes back after this success.
    lastFailure_.clear();
    dirty_ = false;
    ++writes_;
    return true;
}

bool Store::writeAtomically(const std::string& text, std::string& why) {
    const std::string tmp = ofThisProcess(path_ + kTmpSuffix);
    const std::string folder = folderOf(path_);
    bool ok = writeDurably(tmp, text);
    if (!ok && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            why = "cannot create the folder " + folder + ": " + ec.message();
            return false;
        }
        ok = writeDurably(tmp, text);
    }
    if (!ok) {
        why = "cannot write " + tmp + ": " + errnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    keepBackup();
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        why = "cannot rename " + tmp + " over " + path_ + ": " + errnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(folder);
    fileIsGood_ = true;
    return true;
}

// The current file becomes "<file>.bak" before the new one replaces it. A hard
// link costs no copy; the old backup is replaced by rename, so a good backup
// exists at every moment.
void Store::keepBackup() {
    if (!fileIsGood_ || keepOffBackup_) return;
    const std::string bakTmp = ofThisProcess(path_ + kBakTmpSuffix);
    ::unlink(bakTmp.c_str());
    if (::link(path_.c_str(), bakTmp.c_str()) != 0) {
        if (errno == ENOENT) return;
        // Folders without hard links get a copy instead.
        std::string text, why;
        if (readText(path_, openForReading_, text, why) != Load::Ok || !writeDurably(bakTmp, text)) {
            noteBackupFailure(errnoText());
            ::unlink(bakTmp.c_str());
            return;
        }
    }
    if (::rename(bakTmp.c_str(), (path_ + kBakSuffix).c_str()) != 0) {
        noteBackupFailure(errnoText());
        ::unlink(bakTmp.c_str());
        return;
    }
    lastBackupFailure_.clear();
}

// A disk that stays full would otherwise log the same line every frame.
void Store::noteFailure(const std::string& why) {
    if (why != lastFailure_) logTagged("store", "%s", why.c_str());
    lastFailure_ = why;
}

// Remembered apart from lastFailure_, so backup and write problems do not reset each other's last
// message.
void Store::noteBackupFailure(const std::string& why) {
    if (why != lastBackupFailure_)
        logTagged("store", "cannot keep a backup of %s (%s); the file itself is still written safely", path_.c_str(),
                  why.c_str());
    lastBackupFailure_ = why;
}

} // namespace stagekit
