/*
 * Exercises the key-value store against real files: what it writes, what it reads back, and what
 * it does when a file is damaged, missing, unreadable or no regular file. The usual path is open,
 * set, flush, then a second store opened on the same path to prove the data came from disk rather
 * than memory. The fixture supplies the shared state: the folder, the main file path and the
 * captured log lines. Damage tests place bytes at the main path or at its .bak neighbour before
 * opening, then look at the values, the log and the numbered .corrupt copies. Tests that loop over
 * cases rebuild the folder and clear the log before the open they judge.
 */
#include "StoreFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

using stagekit::Store;
using stagekit::StoreValue;

namespace {

class StoreTest : public StoreFixture {};

// Saves one value of each kind, including awkward ones, and compares both value and type after
// reopening with a second store.
TEST_F(StoreTest, EveryTypeSurvivesARestart) {
    // The literal picks the variant alternative: 120 is an int, 0.1f a float, 1e-300 a double. The
    // last string needs its explicit length of 15 (6 + newline + 4 + nul + 3), because a plain C
    // string would end at the nul and lose the last three letters.
    const std::map<std::string, StoreValue> saved = {
        {"isFirst", true},
        {"sound_off", false},
        {"Coin_store", 120},
        {"lowest", std::numeric_limits<int>::min()},
        {"Scale_Ratio", 0.1f},
        {"whole_float", 1.0f},
        {"tiny", 1e-300},
        {"pi", 3.141592653589793},
        {"name", std::string("Zoë \"the\" 🦊")},
        {"empty", std::string()},
        {"1000", std::string("bundle\nwith\0nul", 15)},
    };
    Store store;
    store.open(file);
    for (const auto& [key, value] : saved) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Each branch must be if constexpr: the lambda is compiled once per alternative,
                // and the setters for the other types need not accept v.
                if constexpr (std::is_same_v<T, bool>) store.setBool(key, v);
                else if constexpr (std::is_same_v<T, int>) store.setInt(key, v);
                else if constexpr (std::is_same_v<T, float>) store.setFloat(key, v);
                else if constexpr (std::is_same_v<T, double>) store.setDouble(key, v);
                else store.setString(key, v);
            },
            value);
    }
    // JSON has no number for NaN or infinity, so these two need a form of their own in the file.
    // NaN also cannot go in the map above, since it never compares equal to itself.
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setDouble("inf", -std::numeric_limits<double>::infinity());
    ASSERT_TRUE(store.flush());

    Store again;
    again.open(file);
    // Comparing variants checks the alternative before the value, so 1.0f coming back as an int or
    // a double would fail here even though the number is the same.
    for (const auto& [key, value] : saved) EXPECT_EQ(again.entries().at(key), value) << key;
    EXPECT_TRUE(std::isnan(std::get<float>(again.entries().at("nan"))));
    EXPECT_EQ(std::get<double>(again.entries().at("inf")), -std::numeric_limits<double>::infinity());
    // Loading is not a change: a freshly opened store has nothing to flush.
    EXPECT_FALSE(again.dirty());
    EXPECT_TRUE(logs.empty());
}

TEST_F(StoreTest, AbsentKeysReadAsZeroValuesAndOtherTypesConvert) {
    Store store;
    store.open(file);
    EXPECT_FALSE(store.getBool("isFirst"));
    EXPECT_EQ(store.getInt("Coin_store"), 0);
    EXPECT_EQ(store.getFloat("Scale_Ratio"), 0.f);
    EXPECT_EQ(store.getDouble("d"), 0.0);
    EXPECT_EQ(store.getString("1000"), "");
    // The second argument is what an absent key reads as, in place of zero.
    EXPECT_EQ(store.getInt("Speed_def", 3), 3);

    // One stored value and what each getter must make of it, whatever type it was stored as.
    struct Case {
        StoreValue stored;
        bool asBool;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Reals are cut toward zero (2.7 gives 2, -1.5 gives -1) and 1e12 stops at the largest int
    // instead of overflowing. Text is read by its leading number, so "7.9 coins" gives 7 or 7.9,
    // and "abc" gives 0. The text "true" is true as a bool yet 0 as a number.
    const Case cases[] = {
        {true, true, 1, 1.f, "true"},
        {7, true, 7, 7.f, "7"},
        {0, false, 0, 0.f, "0"},
        {2.7f, true, 2, 2.7f, "2.7"},
        {-1.5, true, -1, -1.5f, "-1.5"},
        {1e12, true, std::numeric_limits<int>::max(), 1e12f, "1e+12"},
        {std::numeric_limits<float>::quiet_NaN(), false, 0, std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::string("42"), true, 42, 42.f, "42"},
        {std::string("7.9 coins"), true, 7, 7.9f, "7.9 coins"},
        {std::string("abc"), false, 0, 0.f, "abc"},
        {std::string("true"), true, 0, 0.f, "true"},
    };
    for (const Case& c : cases) {
        store.close();
        store.open(file);
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) store.setBool("k", v);
            else if constexpr (std::is_same_v<T, int>) store.setInt("k", v);
            else if constexpr (std::is_same_v<T, float>) store.setFloat("k", v);
            else if constexpr (std::is_same_v<T, double>) store.setDouble("k", v);
            else store.setString("k", v);
        }, c.stored);
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(store.getBool("k"), c.asBool);
        EXPECT_EQ(store.getInt("k"), c.asInt);
        // NaN differs from everything, itself included, so an equality check would fail even on
        // the right answer.
        if (std::isnan(c.asFloat)) {
            EXPECT_TRUE(std::isnan(store.getFloat("k")));
        } else {
            EXPECT_FLOAT_EQ(store.getFloat("k"), c.asFloat);
        }
        EXPECT_EQ(store.getString("k"), c.asString);
    }
}

// The coin balance is written and flushed every frame: that must not reach the disk.
TEST_F(StoreTest, SettingTheHeldValueKeepsTheStoreCleanAndACleanFlushWritesNothing) {
    Store store;
    store.open(file);
    store.setInt("Coin_store", 250);
    store.setBool("isFirst", true);
    store.setFloat("Scale_Ratio", 0.8f);
    store.setDouble("d", -0.0);
    store.setString("1000", "spine");
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.flush());
    // The baseline for the write counts below; the loop must leave it unchanged.
    const auto written = store.writeCount();
    std::filesystem::remove(file);  // a write of any kind would bring it back

    // Sets the same six values again. NaN is the hard one: a store that compared with == would see
    // a change on every frame and write each time.
    for (int frame = 0; frame < 3; ++frame) {
        store.setInt("Coin_store", 250);
        store.setBool("isFirst", true);
        store.setFloat("Scale_Ratio", 0.8f);
        store.setDouble("d", -0.0);
        store.setString("1000", "spine");
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // Removing a key that is not there is no change either.
        store.remove("never_set");
        EXPECT_FALSE(store.dirty());
        // With nothing to write, flush still reports success.
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(store.writeCount(), written);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Same number, another type, or +0 over -0, is a change.
    store.setInt("Scale_Ratio", 0);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    // Since 0.0 == -0.0 holds, only a comparison that sees the sign notices this change.
    store.setDouble("d", 0.0);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.flush());
    // Two changes, each flushed once, make exactly two more writes.
    EXPECT_EQ(store.writeCount(), written + 2);

    // A removed key, or one from before a reopen, is new again when set.
    store.remove("Coin_store");
    // The value equals the one just removed, so a store that remembered it past the removal would
    // wrongly stay clean.
    store.setInt("Coin_store", 250);
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInt("Coin_store"), 250);
    ASSERT_TRUE(store.flush());
    // Reopening the same object reads the file again; the sets that follow must work on the newly
    // loaded entries and not on anything kept from before.
    store.open(file);
    store.setInt("Coin_store", 250);
    // Turns a bool key into an int key. It replaces the entry under that name and does not add a
    // second one.
    store.setInt("isFirst", 1);
    store.setInt("Coin_store", 251);
    EXPECT_EQ(store.getInt("Coin_store"), 251);
    // The six are Coin_store, isFirst, Scale_Ratio, d, 1000 and nan.
    EXPECT_EQ(store.entries().size(), 6u);
}

// Neither folder in the nested path exists at first, so the first flush has to create both. The
// second flush finds an earlier file and must keep it as the backup.
TEST_F(StoreTest, FlushKeepsThePreviousFileAsBackupAndCreatesTheFolder) {
    const std::string nested = (dir / "data" / "deeper" / "store.json").string();
    Store store;
    store.open(nested);
    store.setInt("Coin_store", 1);
    ASSERT_TRUE(store.flush());
    // Kept as bytes, so the backup is shown to be the earlier file exactly and not a rewrite of
    // its values.
    const std::string first = read(nested);
    store.setInt("Coin_store", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(read(nested + ".bak"), first);
    // Temporary names end in the process id; a successful flush leaves none behind, for the main
    // file or for the backup.
    EXPECT_FALSE(std::filesystem::exists(nested + ".tmp." + std::to_string(::getpid())));
    EXPECT_FALSE(std::filesystem::exists(nested + ".bak.tmp." + std::to_string(::getpid())));

    // A lost main file (a crash right after it was set aside) falls back to the backup.
    std::filesystem::remove(nested);
    Store again;
    again.open(nested);
    // The backup is one flush behind: it holds 1, while the lost file held 2.
    EXPECT_EQ(again.getInt("Coin_store"), 1);
}

// The parent of the store path is a regular file, so no folder can be made there and each flush
// fails.
TEST_F(StoreTest, AFailedWriteReportsFalseLogsOnceAndStaysDirty) {
    write((dir / "blocker").string(), "a file where a folder should be");
    Store store;
    store.open((dir / "blocker" / "store.json").string());
    store.setInt("Coin_store", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    // Staying dirty means a later flush will try again; the failed value is not forgotten.
    EXPECT_TRUE(store.dirty());
    // Two failed flushes give one log line, so a game that flushes every frame does not flood the
    // log.
    EXPECT_EQ(logs.size(), 1u) << (logs.empty() ? "" : logs[0]);

    // A store that was never opened has no file to write, so flush fails while setting values
    // still works.
    Store unopened;
    unopened.setInt("Coin_store", 5);
    EXPECT_FALSE(unopened.flush());
}

// Writes a store of 40 coins, then 41: the backup holds 40.
void writeTwoFlushes(const std::string& file) {
    // The ASSERT macros return from this helper only, not from the test that called it, and they
    // need it to return void.
    Store good;
    good.open(file);
    good.setInt("Coin_store", 40);
    ASSERT_TRUE(good.flush());
    good.setInt("Coin_store", 41);
    ASSERT_TRUE(good.flush());
}

// A file that was read and is not a store is set aside byte for byte, named in
// the log, and the game goes on from the backup, or from empty; the backup
// itself survives.
TEST_F(StoreTest, FilesThatAreNotAStoreAreSetAsideAndTheStoreStartsFromTheBackup) {
    // The truncated sample contains a readable 40 before the cut. Nothing is salvaged from it:
    // without a backup the coins read 0.
    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"truncated", R"({"Coin_store":{"int":40},"isFirst":{"bo)"},
        {"not JSON", "Coin_store=40\n"},
        {"not an object", R"([{"int":40}])"},
    };
    for (bool withBackup : {true, false}) {
        for (const auto& [name, bytes] : bad) {
            SCOPED_TRACE(std::string(name) + (withBackup ? " with backup" : " without backup"));
            // A clean folder frees the name .corrupt-1; leftovers from the previous round would
            // push the copy to a higher number.
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            std::string goodBackup;
            if (withBackup) {
                writeTwoFlushes(file);
                goodBackup = read(file + ".bak");
            }
            write(file, bytes);
            logs.clear();

            Store store;
            store.open(file);
            EXPECT_EQ(read(file + ".corrupt-1"), bytes);
            EXPECT_TRUE(logged(file + ".corrupt-1"));
            // The broken bytes replaced the file that held 41, so 40 can only have come from the
            // backup.
            EXPECT_EQ(store.getInt("Coin_store"), withBackup ? 40 : 0);
            EXPECT_EQ(store.entries().size(), withBackup ? 1u : 0u);

            store.setInt("Stars", 3);
            ASSERT_TRUE(store.flush());
            // The first flush after the fallback must leave the good backup as it is, because the
            // main file it would normally preserve was the damaged one.
            if (withBackup) {
                EXPECT_EQ(read(file + ".bak"), goodBackup);
            }
            // A second flush follows the ordinary path again, and the coins recovered from the
            // backup must still be there after it.
            store.setInt("Stars", 2);
            ASSERT_TRUE(store.flush());
            Store reopened;
            reopened.open(file);
            EXPECT_EQ(reopened.getInt("Stars"), 2);
            EXPECT_EQ(reopened.getInt("Coin_store"), withBackup ? 40 : 0);
        }
    }
}

// A FIFO or a folder where the file should be must neither hang the launch
// nor be taken for a store.
TEST_F(StoreTest, WhatIsNotARegularFileIsSetAsideWithoutBlocking) {
    struct Case {
        const char* name;
        bool fifo;        // else a folder
        bool asBackup;    // the odd thing sits where the backup belongs
    };
    const Case cases[] = {{"FIFO", true, false}, {"FIFO as backup", true, true}, {"folder", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // An unfinished object makes the main file fail first, which is what sends the store on to
        // the odd thing at the backup's place.
        if (c.asBackup) write(file, "{");
        const std::string odd = c.asBackup ? file + ".bak" : file;
        if (c.fifo) ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
        else std::filesystem::create_directory(odd);
        logs.clear();

        Store store;
        store.open(file);  // a blocking open would never return here
        // None of the cases has a usable backup, so each one starts empty.
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(logged("not a regular file"));
        // The odd thing is moved out of the way, not copied, so the next flush finds its path
        // free.
        EXPECT_FALSE(std::filesystem::exists(odd));
        EXPECT_TRUE(std::filesystem::exists(odd + ".corrupt-1"));
        store.setInt("Coin_store", 5);
        ASSERT_TRUE(store.flush());
        Store reopened;
        reopened.open(file);
        EXPECT_EQ(reopened.getInt("Coin_store"), 5);
    }
}

// One key that cannot be read costs that key only: the other keys stay, the
// backup is not needed, and the file as it was is copied aside once.
TEST_F(StoreTest, AKeyThatCannotBeReadIsDroppedAndEveryOtherKeyKept) {
    // Each shape is valid JSON, so only the key x is at fault and not the file. 4000000000 is
    // above the int limit of 2147483647, and 1e300 is beyond the range of a float.
    const std::pair<const char*, std::string> shapes[] = {
        {"untyped value", "40"},
        {"array", "[1,2]"},
        {"value of the wrong type", R"({"int":"40"})"},
        {"real as int", R"({"int":1.5})"},
        {"int out of range", R"({"int":4000000000})"},
        {"float out of range", R"({"float":1e300})"},
        {"unknown type", R"({"long":40})"},
        {"two types", R"({"int":1,"float":1.0})"},
        {"no type", "{}"},
    };
    for (const auto& [name, shape] : shapes) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The backup holds 85 and the main file 185, so the balance shows which of the two was
        // used.
        write(file + ".bak", R"({"Coin_store":{"int":85}})");
        // The bad key sits between two good ones: a reader that gave up at x would lose isFirst.
        const std::string bytes = R"({"Coin_store":{"int":185},"x":)" + shape + R"(,"isFirst":{"bool":true}})";
        write(file, bytes);
        logs.clear();

        Store store;
        store.open(file);
        EXPECT_EQ(store.getInt("Coin_store"), 185);
        EXPECT_TRUE(store.getBool("isFirst"));
        EXPECT_FALSE(store.has("x"));
        EXPECT_TRUE(logged("key \"x\""));
        EXPECT_EQ(read(file + ".corrupt-1"), bytes);
        EXPECT_EQ(read(file), bytes);  // copied, not moved
        // Memory now lacks a key the file still has, so the store counts as changed and the next
        // flush writes a file without it.
        EXPECT_TRUE(store.dirty());

        ASSERT_TRUE(store.flush());
        logs.clear();
        Store reopened;
        reopened.open(file);
        EXPECT_EQ(reopened.getInt("Coin_store"), 185);
        EXPECT_EQ(reopened.entries().size(), 2u);
        EXPECT_TRUE(logs.empty());
        // After that flush the file reads without complaint, so reopening makes no second copy.
        EXPECT_FALSE(std::filesystem::exists(file + ".corrupt-2"));
    }
}

// A file that is there but cannot be read at the moment (a permission that
// comes back, no descriptor left) is not damage: the game plays from the backup or
// from empty, says so once, and leaves the file for the next launch.
TEST_F(StoreTest, APassingReadErrorPlaysFromTheBackupAndLeavesTheFileAlone) {
    struct Case {
        const char* name;
        int error;
        bool withBackup;
        bool backupFails;  // the backup cannot be read either
    };
    const Case cases[] = {
        {"permission denied, with backup", EACCES, true, false},
        {"no descriptor left, with backup", EMFILE, true, false},
        {"permission denied, no backup", EACCES, false, false},
        {"permission denied on both files", EACCES, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Leaves 41 in the main file and 40 in the backup, so the value read tells which file was
        // used.
        writeTwoFlushes(file);
        if (!c.withBackup) std::filesystem::remove(file + ".bak");
        const std::string mainBytes = read(file), backupBytes = c.withBackup ? read(file + ".bak") : "";
        logs.clear();

        Store store;
        const std::string failing = file;
        // Stands in for the system's open and follows its contract: -1 with errno set for a
        // failure, else a descriptor. It holds references to locals of this loop pass, so it must
        // not be called after the pass ends.
        store.setOpenForReading([&](const std::string& f) {
            if (f == failing || (c.backupFails && f == failing + ".bak")) {
                errno = c.error;
                return -1;
            }
            return ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        });
        store.open(file);
        const bool fromBackup = c.withBackup && !c.backupFails;
        EXPECT_EQ(store.getInt("Coin_store"), fromBackup ? 40 : 0);
        EXPECT_TRUE(logged(std::strerror(c.error)));
        const std::size_t linesAtOpen = logs.size();
        // One line for each file that could not be read: two when the backup fails as well.
        EXPECT_EQ(linesAtOpen, c.backupFails ? 2u : 1u);

        // A child plays on: the coins count in memory, nothing is written.
        for (int frame = 0; frame < 3; ++frame) {
            store.setInt("Coin_store", 50 + frame);
            // Flush must refuse here: writing would replace a good file holding 41 with a balance
            // built on older or empty contents.
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(store.getInt("Coin_store"), 52);
        EXPECT_EQ(logs.size(), linesAtOpen);
        EXPECT_EQ(read(file), mainBytes);
        EXPECT_EQ(c.withBackup ? read(file + ".bak") : "", backupBytes);
        EXPECT_FALSE(std::filesystem::exists(file + ".corrupt-1"));
        EXPECT_FALSE(std::filesystem::exists(file + ".bak.corrupt-1"));

        // Once the file reads again, everything is where it was.
        store.setOpenForReading(nullptr);
        // Reopening drops the 52 held in memory and reads the untouched file, and flushing is
        // allowed again.
        store.open(file);
        EXPECT_EQ(store.getInt("Coin_store"), 41);
        store.setInt("Coin_store", 42);
        EXPECT_TRUE(store.flush());
    }
}

// Copies take the next free number, so "{" goes to .corrupt-2. The backup's copies are numbered
// separately and start at 1. With both files broken, the store begins empty.
TEST_F(StoreTest, SettingAsideNeverOverwritesAnEarlierCopy) {
    write(file + ".corrupt-1", "older");
    write(file, "{");
    write(file + ".bak", "also broken");
    Store store;
    store.open(file);
    EXPECT_EQ(read(file + ".corrupt-1"), "older");
    EXPECT_EQ(read(file + ".corrupt-2"), "{");
    EXPECT_EQ(read(file + ".bak.corrupt-1"), "also broken");
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(logged("starting empty"));
}

// A file far larger than any store (a disk of zeros, say) is set aside
// without being read into memory.
TEST_F(StoreTest, AFileLargerThanAnyStoreIsSetAsideUnread) {
    writeTwoFlushes(file);
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0);
        // 17 << 20 is 17825792 bytes, one MiB above the limit named in the log line.
        ASSERT_EQ(::ftruncate(fd, off_t{17} << 20), 0);  // sparse: costs the test no disk
        ::close(fd);
    }
    Store store;
    store.open(file);
    EXPECT_TRUE(logged("larger than 16 MiB"));
    // The full length survives, so the file was moved aside whole and not cut to the limit.
    EXPECT_EQ(std::filesystem::file_size(file + ".corrupt-1"), std::uintmax_t{17} << 20);
    EXPECT_EQ(store.getInt("Coin_store"), 40);  // from the backup
}

} // namespace
