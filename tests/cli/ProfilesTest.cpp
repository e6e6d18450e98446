// The desktop game as a family meets it: each child's progress in a folder of
// its own, a parent's report of it, and an installed player that needs no
// build tree.
#include "CliFixture.h"

#include <sys/stat.h>

namespace {

using namespace cli;

// Fixture whose runs get a private data home under the test's own folder. A test seeds a
// store.json below it, starts the player through run(), and then checks exit status, dumps, error
// text and the files left on disk.
class ProfilesTest : public CliTest {
protected:
    // Every run sees the test's own data home, never the user's.
    std::string env() const { return "XDG_DATA_HOME='" + (dir_ / "share").string() + "'"; }
    // Builds the path without creating anything. It has to match the folder the player derives
    // from XDG_DATA_HOME, otherwise a seeded store would not be the one the player opens.
    fs::path profile(const std::string& name) const { return dir_ / "share" / "tallydoo" / name; }
    // Takes the arguments before the script, the reverse of play(), so that report and list runs
    // can leave the script out.
    Outcome run(const std::string& args, const std::string& script = "") { return play(script, args, env()); }

    // A store as the game writes it: a few stars in every operation, two games
    // tried, 345 coins, character 2 and subtraction bought.
    void prepareStore(const std::string& name) {
        // An ofstream does not create missing folders. Without this the write would fail without a
        // word and the player would find no store.
        fs::create_directories(profile(name));
        // The first digit after Level is the operation, the second the level, and Misc_Score2 is
        // level 2 of the fifth operation. Level41 holds 4, more than the three stars a level can
        // have, and the report is expected to show it as 0.
        std::ofstream(profile(name) / "store.json")
            << R"({"Coin_store":{"int":345},"Level11":{"int":3},"Level12":{"int":1},"Level21":{"int":2},)"
               R"("Level31":{"int":1},"Level41":{"int":4},"Misc_Score1":{"int":2},"Misc_Score2":{"int":3},)"
               R"("isPurchase1":{"bool":true},"isPurchase3":{"bool":true},)"
               R"("RemainingMiniGameToPlay_2":{"int":1},"RemainingMiniGameToPlay_5":{"int":2},)"
               R"("MatchingHighScore":{"int":27},"SumOn_PlayareaHighScore":{"int":12},)"
               R"("isEnabled23":{"int":0},"isRewardsOpenToday23":{"bool":false},)"
               R"("isEnabled24":{"int":1},"isRewardsOpenToday24":{"bool":true},"NoofDay":{"int":1}})";
    }
};

// Runs two profiles one after the other in one data home. Sam's seeded figures must survive Alex's
// run, and Alex must see none of them.
TEST_F(ProfilesTest, EachProfileKeepsItsOwnCoinsInItsOwnPrivateFolder) {
    // Sam has played; Alex starts on the same machine from nothing.
    fs::create_directories(profile("Sam"));
    // Written before either run, so the 40 coins and the two stars in Sam's dump can come from
    // nowhere but this file.
    std::ofstream(profile("Sam") / "store.json") << R"({"isFirst":{"bool":true},"isGameLaunchFirstTime":{"bool":true},"Coin_store":{"int":40},"Level11":{"int":2}})";
    ::chmod(profile("Sam").c_str(), 0700);
    // Alex has no folder yet, so this run must make one. That is why the permission check further
    // down looks at Alex and not at Sam, whose folder the test made and set to 0700 itself.
    Outcome alex = run("--headless --profile Alex --script script.txt", "frames 2\ndump\n");
    ASSERT_EQ(alex.status, 0) << alex.err;
    Outcome sam = run("--headless --profile Sam --script script.txt", "frames 2\ndump\n");
    ASSERT_EQ(sam.status, 0) << sam.err;
    // back() on an empty container is undefined, so a run without a dump has to stop the test
    // here.
    ASSERT_FALSE(sam.dumps.empty());
    ASSERT_FALSE(alex.dumps.empty());
    EXPECT_EQ(sam.dumps.back()["store"]["Coin_store"].asInt(), 40);
    EXPECT_EQ(sam.dumps.back()["store"]["Level11"].asInt(), 2);
    // The stored figure must also reach the running game's own counter, not just the loaded store.
    EXPECT_EQ(sam.dumps.back()["globals"]["Coin_earned"].asInt(), 40);
    EXPECT_EQ(alex.dumps.back()["store"]["Coin_store"].asInt(), 0);
    // Asks for the key to be absent. A Level11 of 0 would fail here too, since a fresh profile has
    // no entry for a level not yet played.
    EXPECT_FALSE(alex.dumps.back()["store"].contains("Level11"));

    struct stat st {};
    ASSERT_EQ(::stat(profile("Alex").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. What is left must be read,
    // write and search for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(profile("Sam") / "store.json"));
    EXPECT_TRUE(fs::exists(profile("Alex") / "store.json"));
    EXPECT_FALSE(fs::exists(dir_ / "tallydoo-data")) << "nothing is written where the game was started";

    Outcome list = run("--list-profiles");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("Alex\t0 coins"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Sam\t40 coins"), std::string::npos) << list.out;
    // Sam's folder was made first, so Alex coming first shows that the list goes by name and not
    // by age.
    EXPECT_LT(list.out.find("Alex"), list.out.find("Sam"));
}

// A profile name becomes a folder name, so dots, slashes, blanks, an empty name and an overlong
// one must be turned down before the player touches the disk.
TEST_F(ProfilesTest, ANameThatCouldBeAPathIsRefusedAndNothingIsMade) {
    // The quotes around the empty name and the one with a space are for the shell, so that each
    // arrives as a single argument. The last name is 26 letters and 7 digits long.
    for (const char* bad : {"..", "a/b", "../x", "\"\"", "'with space'", "x.y",
                            "abcdefghijklmnopqrstuvwxyz0123456"}) {  // 33 characters
        Outcome r = run(std::string("--headless --profile ") + bad + " --script script.txt", "dump\n");
        // Status 2 stands for a command line that is refused. A well-formed request that fails,
        // such as a report on an unreadable store, ends with 1.
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("is not a profile name"), std::string::npos) << bad << ": " << r.err;
        // The script asks for a dump, so having none shows that the game did not get as far as
        // running it.
        EXPECT_TRUE(r.dumps.empty()) << bad;
    }
    // Must come before the accepted name below, because that run may create the data home.
    EXPECT_FALSE(fs::exists(dir_ / "share")) << "a refused name creates nothing";
    // The counterpart to the refusals: capitals, small letters, digits, underscore and hyphen are
    // accepted together.
    Outcome ok = run("--headless --profile Kid_2-b --script script.txt", "dump\n");
    EXPECT_EQ(ok.status, 0) << ok.err;
}

// A store in tallydoo-data, in the folder the player is started from, is not taken over. The
// player prints the --data option that would open it and starts the default profile with no coins.
TEST_F(ProfilesTest, AStoreOfAnEarlierVersionIsNamedNotMoved) {
    fs::create_directories(dir_ / "tallydoo-data");
    std::ofstream(dir_ / "tallydoo-data" / "store.json") << R"({"Coin_store":{"int":77}})";
    // Names neither a profile nor a data folder, since the hint is tested for a plain start.
    Outcome r = run("--headless --script script.txt", "dump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("--data " + (dir_ / "tallydoo-data").string()), std::string::npos) << r.err;
    EXPECT_EQ(r.dumps.front()["store"]["Coin_store"].asInt(), 0) << "the default profile starts fresh";
    // Compares the whole text, so even a rewrite with the same values in another layout would
    // fail.
    EXPECT_EQ(slurp(dir_ / "tallydoo-data" / "store.json"), R"({"Coin_store":{"int":77}})");
}

// Stores at the bounds and past them: the report and the profiles list show
// what the game would count, never a wrapped or raw figure.
TEST_F(ProfilesTest, TheReportCountsAsTheGameDoesAtEveryBound) {
    // One store and the figures expected from it. The keys are spliced between braces to form
    // store.json, and the rest is compared with the report, the coins with the profiles list as
    // well.
    struct Case {
        const char* profile;
        const char* keys;  // the store's entries
        int coins, rewardDay, daysUsed, bestScore, stars;
    };
    // Large counts stop at 999999999 and negative ones at 0. Stars outside 1 to 3 count as 0, so
    // 2147483647 gives no stars while 3 stays 3. A reward day is the stored number plus one:
    // isEnabled5 of 4 is day 5 and 0 is day 1, while 2147483647, where adding one would overflow
    // an int, is expected as 0.
    const Case cases[] = {
        {"huge", R"("Coin_store":{"double":1e300},"isEnabled5":{"int":2147483647})", 999999999, 0, 0, 0, 0},
        {"intmax",
         R"("Coin_store":{"int":2147483647},"isEnabled5":{"double":1e300},"NoofDay":{"int":2147483647},)"
         R"("MatchingHighScore":{"int":2147483647},"Level11":{"int":2147483647})",
         999999999, 0, 999999999, 999999999, 0},
        {"negative",
         R"("Coin_store":{"int":-50},"isEnabled5":{"int":-1},"NoofDay":{"int":-5},)"
         R"("MatchingHighScore":{"int":-3},"Level11":{"int":-1})",
         0, 0, 0, 0, 0},
        {"minusinf", R"("Coin_store":{"double":"-inf"},"NoofDay":{"double":-1e300},"Level11":{"int":-2147483648})", 0, 0,
         0, 0, 0},
        {"edges", R"("Coin_store":{"int":999999999},"isEnabled5":{"int":4},"NoofDay":{"int":5},)"
                  R"("MatchingHighScore":{"int":400},"Level11":{"int":3})",
         999999999, 5, 5, 400, 3},
        {"first", R"("Coin_store":{"int":0},"isEnabled5":{"int":0},"Level11":{"int":1})", 0, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        fs::create_directories(profile(c.profile));
        std::ofstream(profile(c.profile) / "store.json") << "{" << c.keys << "}";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        Outcome json = run(std::string("report --profile ") + c.profile + " --format json");
        ASSERT_EQ(json.status, 0) << json.err;
        // The JSON report is parsed like a dump of the game. Exactly one must be there before it
        // is indexed.
        ASSERT_EQ(json.dumps.size(), 1u) << json.out;
        const Value& f = json.dumps[0];
        EXPECT_EQ(f["coins"].asInt(), c.coins);
        EXPECT_EQ(f["rewardDaysUsed"].asInt(), c.daysUsed);
        EXPECT_EQ(f["miniGames"][1]["bestScore"].asInt(), c.bestScore);
        EXPECT_EQ(f["operations"][0]["levels"][0]["stars"].asInt(), c.stars);
        // The list may be empty, and then there is no first entry to read. A day number is
        // compared when the report shows one.
        if (f["rewardDays"].size() > 0) {
            EXPECT_EQ(f["rewardDays"][0]["rewardDay"].asInt(), c.rewardDay);
        }
        // With neither --format nor --out the report is HTML on standard output, and its sentence
        // must carry the same limited figure as the JSON.
        Outcome html = run(std::string("report --profile ") + c.profile);
        ASSERT_EQ(html.status, 0) << html.err;
        EXPECT_NE(html.out.find("has " + std::to_string(c.coins) + " coins"), std::string::npos);
    }
    Outcome list = run("--list-profiles");
    ASSERT_EQ(list.status, 0) << list.err;
    // The tab ties each figure to its profile, so the right amount on another profile's line does
    // not count.
    for (const Case& c : cases)
        EXPECT_NE(list.out.find(std::string(c.profile) + "\t" + std::to_string(c.coins) + " coins"), std::string::npos)
            << c.profile << "\n" << list.out;
}

TEST_F(ProfilesTest, TheReportShowsExactlyWhatTheStoreHolds) {
    prepareStore("Sam");
    Outcome json = run("report --profile Sam --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(json.dumps.size(), 1u) << json.out;
    const Value& f = json.dumps[0];
    EXPECT_EQ(f["coins"].asInt(), 345);
    // Best stars per operation and level, and which levels are open.
    struct Cell {
        int op, level, stars;
        bool open;
    };
    // Operations count from 0 here and levels from 1. A level is open if it is the first or the
    // one before it has a star: level 2 of operation 0 has one star, so level 3 is open and level
    // 4 is not. The 4 stored in Level41 counts as no stars, so operation 3 keeps level 2 closed.
    for (const Cell& c : {Cell{0, 1, 3, true}, Cell{0, 2, 1, true}, Cell{0, 3, 0, true}, Cell{0, 4, 0, false},
                          Cell{1, 1, 2, true}, Cell{1, 2, 0, true}, Cell{2, 1, 1, true}, Cell{3, 1, 0, true},
                          Cell{3, 2, 0, false}, Cell{4, 2, 3, true}, Cell{4, 3, 0, true}, Cell{4, 10, 0, false}}) {
        const Value& l = f["operations"][static_cast<std::size_t>(c.op)]["levels"][static_cast<std::size_t>(c.level - 1)];
        EXPECT_EQ(l["stars"].asInt(), c.stars) << "operation " << c.op + 1 << " level " << c.level;
        EXPECT_EQ(l["open"].asBool(), c.open) << "operation " << c.op + 1 << " level " << c.level;
    }
    // The first operation is owned without any key, and isPurchase3 buys the second. Bought and
    // open are separate: operation 2 is not bought, yet its first level is reported open.
    const bool opBought[] = {true, true, false, false, false};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(f["operations"][i]["bought"].asBool(), opBought[i]) << i;
    const bool charBought[] = {true, true, false};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(f["characters"][i]["bought"].asBool(), charBought[i]) << i;
    int tried = 0;
    // Each true adds one. The two come from the RemainingMiniGameToPlay keys 2 and 5, which are
    // the entries at index 1 and 4.
    for (const Value& g : f["miniGames"].asArray()) tried += g["tried"].asBool();
    EXPECT_EQ(tried, 2);
    EXPECT_EQ(f["miniGames"][1]["name"].asString(), "Jumping-pig matching");
    EXPECT_EQ(f["miniGames"][1]["bestScore"].asInt(), 27);
    EXPECT_EQ(f["miniGames"][4]["bestScore"].asInt(), 12);
    ASSERT_EQ(f["rewardDays"].size(), 2u);
    EXPECT_TRUE(f["rewardDays"][0]["taken"].asBool());
    EXPECT_FALSE(f["rewardDays"][1]["taken"].asBool());

    // The relative name lands in the test's folder, where the page is read back.
    Outcome html = run("report --profile Sam --out report.html");
    ASSERT_EQ(html.status, 0) << html.err;
    const std::string page = slurp(dir_ / "report.html");
    for (const char* text : {"has 345 coins", "<b>Jumping-pig matching</b>: best score 27", "data-stars=\"3\"",
                             "Multiplication <small>(not bought yet)</small>"})
        EXPECT_NE(page.find(text), std::string::npos) << text;
    // The page has to work as a single file, so it may hold neither a script nor a web address.
    for (const char* never : {"<script", "http://", "https://"}) EXPECT_EQ(page.find(never), std::string::npos) << never;
}

TEST_F(ProfilesTest, AStoreThatCannotBeReadIsAnErrorAndLeftAsItWas) {
    fs::create_directories(profile("Sam"));
    // Cut off in the middle of an object, as a half-written file would be, so it cannot be parsed
    // as JSON.
    const std::string broken = "{\"Coin_store\": {\"int\": 3";
    std::ofstream(profile("Sam") / "store.json") << broken;
    Outcome r = run("report --profile Sam");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read the progress"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(profile("Sam") / "store.json"), broken);
    // The one entry is store.json itself. A backup, lock or record file made by the report would
    // raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(profile("Sam")), fs::directory_iterator{}), 1)
        << "nothing is set aside or written beside it";
    // Nobody is a valid name without a folder, so the request fails with 1. The path and the
    // unknown format are refused as usage, with 2.
    EXPECT_EQ(run("report --profile Nobody").status, 1);
    EXPECT_EQ(run("report --profile ../x").status, 2);
    EXPECT_EQ(run("report --format pdf").status, 2);
}

// Installs into one prefix, renames it and starts the player from the new place. A prefix fixed at
// build or install time would point to a folder that is gone.
TEST_F(ProfilesTest, TheInstalledPlayerPlaysFromItsPrefixAlone) {
    const fs::path first = dir_ / "first", moved = dir_ / "moved";
    // TALLYDOO_BUILD_DIR has to be a string literal, because it is joined to its neighbours at
    // compile time.
    const std::string install = "cmake --install '" TALLYDOO_BUILD_DIR "' --prefix '" + first.string() + "' > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* f : {"bin/tallydoo", "share/applications/tallydoo.desktop",
                          "share/icons/hicolor/256x256/apps/tallydoo.png", "share/tallydoo/assets/Icon.png"})
        EXPECT_TRUE(fs::exists(first / f)) << f;
    // Moved elsewhere, and one picture taken away: the player reports that very
    // picture missing from its own prefix, so its assets come from there.
    fs::rename(first, moved);
    fs::remove(moved / "share/tallydoo/assets/Main_bg.png");
    std::ofstream(dir_ / "script.txt") << "open HelloWorld\nwait 1\ndump\n";
    // Built by hand because the moved binary has to be the one started. That is also why
    // script.txt is written above and the output files are read here. env() still keeps the data
    // home inside the test's folder.
    const std::string cmd = "cd '" + dir_.string() + "' && " + env() + " " TALLYDOO_RUNNER " '" + (moved / "bin/tallydoo").string() +
                            "' --headless --script script.txt > out.txt 2> err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir_ / "err.txt");
    const std::string out = slurp(dir_ / "out.txt");
    // The message is looked for inside JSON output, where its quotes carry a backslash. The folder
    // is expected as the player puts it together, from its bin folder with /../ left in, so a
    // tidied path would not match.
    EXPECT_NE(out.find("missing asset \\\"Main_bg.png\\\" (looked in " + (moved / "bin").string() +
                       "/../share/tallydoo/assets)"),
              std::string::npos)
        << out.substr(0, 2000);
}

} // namespace
