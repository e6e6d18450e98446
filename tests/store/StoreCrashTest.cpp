#include "StoreFixture.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

using stagekit::Store;

namespace {

// Every version of the contents is a function of its number, so a file that
// mixes two versions, or lost keys, shows at once.
constexpr int kKeys = 40;

void writeVersion(Store& store, int n) {
    store.setInt("n", n);
    store.setBool("odd", n % 2 == 1);
    store.setFloat("ratio", static_cast<float>(n) / 7.f);
    for (int k = 0; k < kKeys; ++k)
        store.setString("k" + std::to_string(k), std::string(static_cast<std::size_t>(k + n % 13), 'a' + k % 26));
}

// Empty when the store holds exactly one whole version.
std::string checkVersion(const Store& store) {
    int n = store.getInt("n");
    if (store.entries().size() != kKeys + 3u) return "key count " + std::to_string(store.entries().size());
    if (store.getBool("odd") != (n % 2 == 1)) return "odd mismatch at " + std::to_string(n);
    if (store.getFloat("ratio") != static_cast<float>(n) / 7.f) return "ratio mismatch at " + std::to_string(n);
    for (int k = 0; k < kKeys; ++k)
        if (store.getString("k" + std::to_string(k)).size() != static_cast<std::size_t>(k + n % 13))
            return "k" + std::to_string(k) + " mismatch at " + std::to_string(n);
    return {};
}

[[noreturn]] void flushForever(const std::string& file, int ready) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::alarm(20);  // never outlive a stuck test
    Store store;
    store.open(file);
    int n = store.getInt("n");
    char byte = 1;
    (void)!::write(ready, &byte, 1);
    for (;;) {
        writeVersion(store, ++n);
        store.flush();
    }
}

class StoreCrashTest : public StoreFixture {};

// A child flushing in a loop is killed at random moments; after every kill the
// file holds one whole version, never older than the last one seen.
TEST_F(StoreCrashTest, AKillDuringFlushLeavesTheOldOrTheNewContents) {
    // Kill moments spread over about three flushes, however fast this disk is.
    auto start = std::chrono::steady_clock::now();
    {
        Store first;
        first.open(file);
        for (int n = 0; n < 5; ++n) {
            writeVersion(first, n);
            ASSERT_TRUE(first.flush());
        }
    }
    auto flushMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> delayMicros(0, std::max<long>(300, 3 * flushMicros.count()));
    int lastSeen = 0;
    int cutMidWrite = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) flushForever(file, pipeFds[1]);
        ::close(pipeFds[1]);
        char byte;
        ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
        ::close(pipeFds[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (std::filesystem::exists(file + ".tmp." + std::to_string(child))) ++cutMidWrite;

        Store store;
        store.open(file);
        ASSERT_EQ(checkVersion(store), "") << "after kill " << kill;
        ASSERT_GE(store.getInt("n"), lastSeen) << "after kill " << kill;
        lastSeen = store.getInt("n");
    }
    EXPECT_TRUE(logs.empty()) << logs.front();
    EXPECT_GT(lastSeen, 0);
    // Without kills that land inside a write the test would prove nothing.
    EXPECT_GT(cutMidWrite, 0);
    RecordProperty("killsDuringWrite", cutMidWrite);
}

// Two processes flushing one store (a tool beside the game) each write their
// own temporary file: no flush fails and the file always holds one version.
TEST_F(StoreCrashTest, TwoProcessesFlushingOneFileNeverTakeEachOthersWrite) {
    auto flushes = [this](int from) {
        Store store;
        store.open(file);
        int failed = 0;
        for (int n = from; n < from + 300; ++n) {
            writeVersion(store, n);
            if (!store.flush()) ++failed;
        }
        return failed;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        ::_exit(flushes(1000) == 0 ? 0 : 1);
    }
    EXPECT_EQ(flushes(0), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's flushes failed";
    EXPECT_FALSE(logged("cannot rename")) << logs.front();
    Store store;
    store.open(file);
    EXPECT_EQ(checkVersion(store), "");
}

} // namespace
