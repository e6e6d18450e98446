// One player per profile, as a family meets it: the icon double-clicked while
// a game is open, a parent's report and `forget` beside a game in play, a
// player killed mid-game. The second launch is refused and changes nothing;
// the first plays on with its progress whole.
#include "CliFixture.h"

#include "record/PracticeRecord.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

namespace {

using namespace cli;
using tallydoo::PracticeRecord;

constexpr const char* kStore =
    R"({"isFirst":{"bool":true},"isGameLaunchFirstTime":{"bool":true},"Coin_store":{"int":185},"Level11":{"int":3}})";

class OnePlayerTest : public CliTest {
protected:
    // A headless game on data/ playing the lines written to its FIFO, until it
    // is closed: the game stays open meanwhile.
    void startFirst() {
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "store.json") << kStore;
        ASSERT_EQ(::mkfifo((dir_ / "in").c_str(), 0600), 0);
        const std::string cmd = "cd '" + dir_.string() + "' && exec " TALLYDOO_RUNNER " '" TALLYDOO_BINARY
                                "' --headless --data data --script in > first.out 2> first.err & echo $! > '" +
                                dir_.string() + "/first.pid'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        fifo_ = ::open((dir_ / "in").c_str(), O_WRONLY);  // waits for the game to open it
        ASSERT_GE(fifo_, 0);
        tell("dump\n");
        for (int i = 0; i < 600 && slurp(dir_ / "first.out").find('{') == std::string::npos; ++i) ::usleep(50'000);
        ASSERT_NE(slurp(dir_ / "first.out").find('{'), std::string::npos) << slurp(dir_ / "first.err");
    }
    void tell(const std::string& lines) {
        ASSERT_EQ(::write(fifo_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    // Ends the first game's script and waits for it to end.
    int finishFirst() {
        ::close(fifo_);
        fifo_ = -1;
        return waitFirst();
    }
    int waitFirst() {
        const pid_t pid = std::stoi(slurp(dir_ / "first.pid"));
        for (int i = 0; i < 600 && ::kill(pid, 0) == 0; ++i) ::usleep(50'000);
        return ::kill(pid, 0) == 0 ? -1 : 0;
    }
    void TearDown() override {
        if (fifo_ >= 0) ::close(fifo_);
        CliTest::TearDown();
    }
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "data")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    int fifo_ = -1;
};

TEST_F(OnePlayerTest, ASecondLaunchOnAFolderInPlayIsRefusedAndChangesNothing) {
    startFirst();
    const std::vector<std::string> files = folder();
    const std::string store = slurp(dir_ / "data" / "store.json");
    struct Second {
        const char* name;
        std::string args;
    };
    const Second seconds[] = {
        {"headless", "--headless --data data --script script.txt"},
        {"in a window", "--data data"},
        {"a monkey", "--headless --data data --monkey 50"},
    };
    for (const Second& s : seconds) {
        SCOPED_TRACE(s.name);
        Outcome r = play("dump\n", s.args, "env -u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tallydoo: The folder \"data\" is already being played in another Tallydoo; close that game "
                         "first.\n");
        EXPECT_TRUE(r.dumps.empty());
        EXPECT_EQ(slurp(dir_ / "data" / "store.json"), store);
        EXPECT_EQ(folder(), files);
    }

    // A parent's report reads beside the game; forget waits for it to close.
    Outcome report = play("", "report --data data --format json");
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(stagekit::Value::fromJson(report.out).value_or(stagekit::Value())["coins"].asInt(), 185);
    Outcome forget = play("", "forget --data data --yes");
    EXPECT_EQ(forget.status, 1);
    EXPECT_NE(forget.err.find("is being played now; close the game first"), std::string::npos) << forget.err;
    EXPECT_TRUE(fs::exists(dir_ / "data" / PracticeRecord::kFile));
    EXPECT_EQ(folder(), files) << "neither leaves a file behind";

    // The first game plays on, its progress whole.
    tell("dump\n");
    ASSERT_EQ(finishFirst(), 0);
    const std::string out = slurp(dir_ / "first.out");
    const auto last = stagekit::Value::fromJson(out.substr(out.rfind("\n{") + 1));
    ASSERT_TRUE(last) << out;
    EXPECT_EQ((*last)["store"]["Coin_store"].asInt(), 185);
    EXPECT_EQ((*last)["store"]["Level11"].asInt(), 3);
    EXPECT_TRUE((*last)["record"]["open"].asBool());
    // Closed, the folder is free again.
    EXPECT_EQ(play("dump\n", "--headless --data data --script script.txt").status, 0);
}

// The lock is the system's: a killed player leaves nothing to clear.
TEST_F(OnePlayerTest, AKilledPlayerLeavesTheProfileFree) {
    startFirst();
    ::kill(std::stoi(slurp(dir_ / "first.pid")), SIGKILL);
    ASSERT_EQ(waitFirst(), 0);
    // The record's log is still beside it: the report reads it and leaves
    // nothing new in the folder.
    ASSERT_TRUE(fs::exists(dir_ / "data" / "practice.sqlite-wal"));
    const std::vector<std::string> files = folder();
    Outcome report = play("", "report --data data --format json");
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_TRUE(stagekit::Value::fromJson(report.out).value_or(stagekit::Value()).contains("practice")) << report.err;
    EXPECT_EQ(folder(), files);
    Outcome r = play("dump\n", "--headless --data data --script script.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dumps[0]["store"]["Coin_store"].asInt(), 185);
}

// forget removes every file of the record, set-aside copies and journals
// included, and nothing else of the profile.
TEST_F(OnePlayerTest, ForgetDeletesEveryFileOfTheRecord) {
    struct Case {
        const char* name;
        std::vector<std::string> record;  // files of the record there
    };
    const Case cases[] = {
        {"a record with copies set aside and a journal",
         {"practice.sqlite", "practice.sqlite-wal", "practice.sqlite-shm", "practice.sqlite-journal",
          "practice.sqlite.corrupt-1", "practice.sqlite.corrupt-1-wal", "practice.sqlite-wal.corrupt-1"}},
        {"only a log", {"practice.sqlite-wal"}},
        {"only a copy set aside", {"practice.sqlite.corrupt-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "store.json") << kStore;
        std::ofstream(dir_ / "data" / "practice.txt") << "a parent's own notes";
        for (const std::string& f : c.record) std::ofstream(dir_ / "data" / f) << "rows";
        Outcome r = play("", "forget --data data --yes");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("is deleted"), std::string::npos) << r.out;
        std::vector<std::string> left = folder();
        std::erase(left, "tallydoo.lock");
        EXPECT_EQ(left, (std::vector<std::string>{"practice.txt", "store.json"}));
        EXPECT_EQ(slurp(dir_ / "data" / "store.json"), kStore);
    }
}

// --data names a folder to keep the game in: anything else would play a whole
// game and keep nothing. A folder the game makes, and what it keeps there, are
// the child's user's alone.
TEST_F(CliTest, DataMustBeAFolderAndWhatTheGameKeepsIsPrivate) {
    std::ofstream(dir_ / "notes.txt") << "a parent's notes";
    struct Case {
        const char* data;
        const char* why;
    };
    const Case refused[] = {
        {"notes.txt", "tallydoo: --data \"notes.txt\" is not a folder\n"},
        {"/dev/null", "tallydoo: --data \"/dev/null\" is not a folder\n"},
        {"nowhere/data", "tallydoo: --data \"nowhere/data\": the folder it would be made in does not exist\n"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.data);
        Outcome r = play("dump\n", std::string("--headless --script script.txt --data ") + c.data);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.why);
        EXPECT_TRUE(r.dumps.empty());
    }
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_EQ(slurp(dir_ / "notes.txt"), "a parent's notes");

    ASSERT_EQ(play("dump\n", "--headless --script script.txt --data data").status, 0);
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
    EXPECT_EQ(mode(dir_ / "data"), fs::perms::owner_all);
    for (const char* file : {"store.json", PracticeRecord::kFile, "tallydoo.lock"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(mode(dir_ / "data" / file), fs::perms::owner_read | fs::perms::owner_write);
    }
}

} // namespace
