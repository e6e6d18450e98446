// The walks scripts/menu-peer-run.sh plays in a window (scripts/walks/*.txt)
// reach what they say and keep it as long as the window measures: played here
// headless on the same store and clocks (a first launch long ago, then a plain
// day, or a first launch today where the walk asks a fresh store; the random
// source seeded with 1), each walk's screen must be up at its
// last line and still be up, in the same state, when its moment is said to
// hold to. A walk that missed a tile or left the adventure in its lesson would
// otherwise be measured and reported as the moment it names.
#include <gtest/gtest.h>

#include "engine/base/Value.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using stagekit::Value;

namespace {

constexpr const char* kFirstLaunch = "2024-03-10 09:00:00";
constexpr const char* kPlainDay = "2027-01-02 09:00:00";

struct Walk {
    std::string name, script;
    std::string moment, shows;  // the header's "# moment:" and "# shows:"
    bool freshStore = false;    // "# store: fresh": a first launch today, not long ago
    double seconds = 0, holds = 0;  // "# seconds:" and "# holds:" (0: not given)
    std::vector<std::string> verbs;  // each command's first word, in order
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

std::vector<Walk> walks() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(WALKS_DIR))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Walk> out;
    for (const fs::path& file : files) {
        Walk w;
        w.name = file.stem().string();
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            w.script += line + "\n";
            auto header = [&](const std::string& key) {
                const std::string tag = "# " + key + ": ";
                return line.rfind(tag, 0) == 0 ? line.substr(tag.size()) : std::string();
            };
            if (auto v = header("moment"); !v.empty()) w.moment = v;
            if (auto v = header("shows"); !v.empty()) w.shows = v;
            if (auto v = header("seconds"); !v.empty()) w.seconds = std::stod(v);
            if (auto v = header("holds"); !v.empty()) w.holds = std::stod(v);
            if (auto v = header("store"); !v.empty()) w.freshStore = v == "fresh";
            std::istringstream words(line.substr(0, line.find('#')));
            if (std::string verb; words >> verb) w.verbs.push_back(verb);
        }
        out.push_back(std::move(w));
    }
    return out;
}

// "CLASS KEY=VALUE KEY>NUMBER with:CLASS ...": the screen on top of the scene
// stack, what its own entry in the dump must hold and what must be on it (a
// popup). Empty when the dump shows it, else why not.
std::string missing(const Value& dump, const std::string& shows) {
    std::istringstream words(shows);
    std::string screen;
    words >> screen;
    const auto& scenes = dump["scenes"].asArray();
    if (scenes.empty() || scenes.back().asString() != screen)
        return "the screen is " + (scenes.empty() ? std::string("none") : scenes.back().asString()) + ", not " + screen;
    for (std::string cond; words >> cond;) {
        if (cond.rfind("with:", 0) == 0) {
            const std::string cls = cond.substr(5);
            const auto& nodes = dump["nodes"].asArray();
            if (std::none_of(nodes.begin(), nodes.end(), [&](const Value& n) { return n["class"].asString() == cls; }))
                return "no " + cls + " on the screen";
            continue;
        }
        const auto at = cond.find_first_of("=>");
        if (at == std::string::npos) return "\"" + cond + "\" is neither KEY=VALUE nor KEY>NUMBER";
        const Value& v = dump[screen][cond.substr(0, at)];
        const std::string want = cond.substr(at + 1);
        const bool ok = cond[at] == '=' ? (!v.isNull() && v.asString() == want)
                                        : (v.isNumber() && v.asDouble() > std::stod(want));
        if (!ok) return cond + " does not hold: " + cond.substr(0, at) + " is " + v.toJson();
    }
    return "";
}

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("tallydoo-walks-" + std::to_string(::getpid()) + "-" + name);
}

// Runs the headless player on `script` at `clock` in `dir` (its store in dir/data);
// the dumps it printed.
std::vector<Value> play(const fs::path& dir, const std::string& script, const char* clock) {
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "'" TALLYDOO_BINARY "' --headless --data '" + (dir / "data").string() + "' --assets '" ASSET_DIR
                            "' --clock \"" + clock + "\" --seed 1 --script '" + (dir / "script.txt").string() + "' > '" +
                            (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the script stopped: see " << (dir / "out.txt");
    std::vector<Value> dumps;
    std::ifstream out(dir / "out.txt");
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] != '{') continue;
        if (auto v = Value::fromJson(line)) dumps.push_back(*v);
    }
    return dumps;
}

class Walks : public ::testing::TestWithParam<Walk> {};

}  // namespace

// The walks the suite's window runs play are there.
TEST(WalksList, HasTheMenuTheAdventureAndTheBicycleRace) {
    std::vector<std::string> names;
    for (const Walk& w : walks()) names.push_back(w.name);
    for (const char* wanted : {"menu", "adventure", "bicycle"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
}

TEST_P(Walks, ReachesItsMomentAndKeepsItThroughTheWindow) {
    const Walk& w = GetParam();
    ASSERT_FALSE(w.moment.empty()) << "no \"# moment:\" line";
    ASSERT_FALSE(w.shows.empty()) << "no \"# shows:\" line";
    ASSERT_GT(w.seconds, 0) << "no \"# seconds:\" line";
    // In the window each tap and key costs a little real time, so the moment
    // there starts a little later than here: a second is kept in hand.
    if (w.holds > 0) {
        EXPECT_GE(w.holds, w.seconds + 1) << "the window runs too close to the moment's end";
    }
    // The window player plays taps, waits and keys, nothing a headless script has besides.
    for (const std::string& verb : w.verbs) {
        EXPECT_TRUE(verb == "tap" || verb == "wait" || verb == "key") << verb;
    }

    const fs::path dir = scratch(w.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!w.freshStore) play(dir, "frames 2\n", kFirstLaunch);
    const double until = w.holds > 0 ? w.holds : w.seconds;
    const auto dumps = play(dir, w.script + "dump\nwait " + std::to_string(until) + "\ndump\n", kPlainDay);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(missing(dumps[0], w.shows), "") << "at the walk's last line";
    EXPECT_EQ(missing(dumps[1], w.shows), "") << until << " s later";
    if (!HasFailure()) fs::remove_all(dir);  // kept for a look when the moment was missed
}

INSTANTIATE_TEST_SUITE_P(Each, Walks, ::testing::ValuesIn(walks()),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
