// Where a parent may send the report with --out, and what the profile list
// shows: a typed path never costs a child's progress, and a page never
// carries bytes a browser cannot read.
#include "CliFixture.h"

#include <sys/stat.h>

namespace {

using namespace cli;

// Gives each test a profile named Sam in a private data home, holding a store and an identical
// backup. The tests later compare the bytes of the store and the names in the folder, so a changed
// file and a stray one both show.
class ReportOutTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories(sam());
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the program under test is started.
        std::ofstream(sam() / "store.json") << kStore;
        std::ofstream(sam() / "store.json.bak") << kStore;
    }
    // Points the data home at the folder sam() is built from, so --profile Sam and sam() mean the
    // same directory.
    std::string env() const { return "XDG_DATA_HOME='" + (dir_ / "share").string() + "'"; }
    fs::path sam() const { return dir_ / "share" / "tallydoo" / "Sam"; }
    Outcome report(const std::string& args) { return play("", "report --profile Sam " + args, env()); }
    // The names in a folder, to see that nothing was left behind.
    static std::vector<std::string> names(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        // A directory_iterator gives names in no set order; without the sort, two equal folders
        // could compare as different.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The 185 coins are what the tests look for in the page, the JSON and the profile list.
    static constexpr const char* kStore = R"({"Coin_store":{"int":185},"Level11":{"int":3}})";
};

TEST_F(ReportOutTest, TheStoreFilesOfAProfileAreNeverWrittenOver) {
    // Gives one of the protected names below a file of its own. Others, such as store.json.tmp, do
    // not exist, so the loop covers both writing over a file and creating one. The listing is
    // taken after this line, so this file belongs to the expected state.
    std::ofstream(sam() / "store.json.corrupt-1") << "kept for a look";
    const std::vector<std::string> before = names(sam());
    for (const std::string target : {"store.json", "store.json.bak", "store.json.corrupt-1", "store.json.tmp",
                                     "practice.sqlite", "practice.sqlite-wal", "practice.sqlite.corrupt-2",
                                     "tallydoo.lock"}) {
        // --force lets a report replace a parent's other files, but it must not lift this refusal.
        for (const char* force : {"", " --force"}) {
            SCOPED_TRACE(target + force);
            Outcome r = report("--out '" + (sam() / target).string() + "'" + force);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("where the game keeps a child's progress"), std::string::npos) << r.err;
        }
    }
    // Reached through --data, a relative path or a folder symlink, it is still the store.
    fs::create_directory_symlink(sam(), dir_ / "samlink");
    // The last part of samlink/store.json is an ordinary file; the link is the folder before it. A
    // check of the final name alone would miss that this is Sam's store.
    for (const std::string args : {"--out share/tallydoo/Sam/store.json", "--out samlink/store.json --force"}) {
        Outcome r = play("", "report --data '" + sam().string() + "' " + args, env());
        EXPECT_EQ(r.status, 1) << args;
    }
    EXPECT_EQ(slurp(sam() / "store.json"), kStore);
    EXPECT_EQ(slurp(sam() / "store.json.bak"), kStore);
    // An unchanged listing shows that none of the refused names was created and no temporary file
    // stayed behind.
    EXPECT_EQ(names(sam()), before);
}

TEST_F(ReportOutTest, AnExistingFileIsReplacedOnlyWhenItIsAReportOrForced) {
    struct Case {
        const char* name;
        // Sets up what lies at the output path before the run. The second path is the real store,
        // for the cases that link to it.
        void (*put)(const fs::path& out, const fs::path& store);
        bool force;
        bool replaced;
        const char* why;  // the refusal, when not replaced
    };
    const Case cases[] = {
        {"a symlink to the store", [](const fs::path& o, const fs::path& s) { fs::create_symlink(s, o); }, false, false,
         "is a symlink; a report never replaces one"},
        {"a symlink to the store, forced", [](const fs::path& o, const fs::path& s) { fs::create_symlink(s, o); }, true,
         false, "is a symlink; a report never replaces one"},
        {"a FIFO, forced", [](const fs::path& o, const fs::path&) { ::mkfifo(o.c_str(), 0600); }, true, false,
         "is not a regular file; a report never replaces one"},
        {"a dangling symlink", [](const fs::path& o, const fs::path&) { fs::create_symlink("nowhere.html", o); }, false,
         false, "is a symlink"},
        {"a hard link to the store, forced",
         [](const fs::path& o, const fs::path& s) { fs::create_hard_link(s, o); }, true, true, ""},
        {"a parent's own notes", [](const fs::path& o, const fs::path&) { std::ofstream(o) << "<!DOCTYPE html><p>notes"; },
         false, false, "already exists and is not a report; give --force"},
        {"a parent's own notes, forced", [](const fs::path& o, const fs::path&) { std::ofstream(o) << "notes"; }, true,
         true, ""},
        {"a folder", [](const fs::path& o, const fs::path&) { fs::create_directory(o); }, true, false, "is a folder"},
        {"nothing yet", [](const fs::path&, const fs::path&) {}, false, true, ""},
    };
    const fs::path out = dir_ / "out" / "report.html";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a symlink itself and not its target, so clearing the folder between
        // cases leaves the store alone.
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        c.put(out, sam() / "store.json");
        // is_regular_file follows symlinks, so for a link to the store this reads the store's own
        // text. It is false for the FIFO, where opening for reading would wait for a writer and
        // hang the test.
        const std::string before = fs::is_regular_file(out) ? slurp(out) : "";
        Outcome r = report("--out out/report.html" + std::string(c.force ? " --force" : ""));
        EXPECT_EQ(r.status, c.replaced ? 0 : 1) << r.err;
        if (c.replaced) {
            // A replaced path must hold a file of its own, not a link that the report was written
            // through.
            EXPECT_FALSE(fs::is_symlink(out));
            EXPECT_NE(slurp(out).find("has 185 coins"), std::string::npos);
        } else {
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
            if (fs::is_regular_file(out)) {
                EXPECT_EQ(slurp(out), before);
            }
        }
        // Matters most for the hard link, where both names share one file: writing into it in
        // place would change the store too, so the report has to arrive as a new file under the
        // old name.
        EXPECT_EQ(slurp(sam() / "store.json"), kStore);
        EXPECT_EQ(names(dir_ / "out"), std::vector<std::string>{"report.html"}) << "no temporary file is left";
    }
}

TEST_F(ReportOutTest, AReportWrittenBeforeIsReplacedWithoutAsking) {
    // Starts with 5 coins and changes to 185 before the second run, so finding 185 proves the
    // files were written again and not just left in place.
    std::ofstream(sam() / "store.json") << R"({"Coin_store":{"int":5}})";
    // A page in another language is ours all the same.
    ASSERT_EQ(report("--out week.html --lang fr").status, 0);
    ASSERT_NE(slurp(dir_ / "week.html").find("<html lang=\"fr\""), std::string::npos);
    ASSERT_EQ(report("--out week.json --format json").status, 0);
    std::ofstream(sam() / "store.json") << kStore;
    Outcome html = report("--out week.html"), json = report("--out week.json --format json");
    EXPECT_EQ(html.status, 0) << html.err;
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_NE(slurp(dir_ / "week.html").find("has 185 coins"), std::string::npos) << "replaced without --force";
    EXPECT_NE(slurp(dir_ / "week.json").find("\"coins\":185"), std::string::npos);
    // A page of ours is not taken for JSON, and JSON of another tool is not a report.
    std::ofstream(dir_ / "other.json") << R"({"coins":3})";
    // The file has a "coins" key as a report does, yet that is not enough to have it replaced
    // without --force.
    EXPECT_EQ(report("--out other.json --format json").status, 1);
    EXPECT_EQ(report("--out missing/week.html").status, 1);
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "week.html").c_str(), &st), 0);
    // The mask 0077 picks out the group and other bits: mode 0600 gives 0, while 0644 would give
    // 0044 and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "a child's progress is readable by this user only";
}

TEST_F(ReportOutTest, APageOfAFolderWithOddBytesInItsNameIsValidUtf8) {
    // The bytes 0xff and 0xfe occur nowhere in UTF-8, and <b> would become a tag if the name went
    // into the page unescaped.
    const fs::path odd = dir_ / "Sam\xff\xfe<b>";
    fs::create_directories(odd);
    std::ofstream(odd / "store.json") << kStore;
    Outcome r = play("", "report --data '" + odd.string() + "' --out page.html", env());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = slurp(dir_ / "page.html");
    EXPECT_EQ(stagekit::validUtf8(page), page);
    // Each bad byte turns into one U+FFFD, written EF BF BD, and the angle brackets are escaped.
    EXPECT_NE(page.find("Sam\xEF\xBF\xBD\xEF\xBF\xBD&lt;b&gt;"), std::string::npos);
    Outcome json = play("", "report --format json --data '" + odd.string() + "'", env());
    EXPECT_EQ(stagekit::validUtf8(json.out), json.out);
}

TEST_F(ReportOutTest, AnEmptyDataFolderIsAnErrorNotTheDefaultProfile) {
    // Gives the default profile a readable store, so falling back to it would succeed and show up
    // as a wrong exit status.
    fs::create_directories(dir_ / "share" / "tallydoo" / "default");
    std::ofstream(dir_ / "share" / "tallydoo" / "default" / "store.json") << kStore;
    for (const char* args : {"report --data ''", "--headless --data '' --script script.txt", "--data ''"}) {
        Outcome r = play("dump\n", args, env());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("--data \"\" is not a folder"), std::string::npos) << args << ": " << r.err;
        EXPECT_TRUE(r.dumps.empty()) << args;
    }
}

TEST_F(ReportOutTest, TheProfileListNamesOnlyFoldersThatHoldAStore) {
    const fs::path root = dir_ / "share" / "tallydoo";
    fs::create_directories(root / "Empty");
    fs::create_directories(root / "NotesOnly");
    std::ofstream(root / "NotesOnly" / "notes.txt") << "x";
    fs::create_directories(root / "Broken");
    // A lone brace is JSON cut short. The folder does hold a store, so it is listed with the
    // reason instead of being left out.
    std::ofstream(root / "Broken" / "store.json") << "{";
    Outcome list = play("", "--list-profiles", env());
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("Sam\t185 coins"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Broken\tstore cannot be read"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("Empty"), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("NotesOnly"), std::string::npos) << list.out;
}

} // namespace
