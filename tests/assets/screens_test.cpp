// scripts/screens.txt and the screens stay in step: every run plays to its
// end, every moment shows what its line names, and every picture on screen
// at a moment is one the generator made (none drawn as a placeholder).
#include <gtest/gtest.h>

#include "engine/base/Value.h"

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

struct Moment {
    std::string name, shown;
};
struct PlayRun {
    std::string name, script;
    std::vector<Moment> moments;
};

void PrintTo(const PlayRun& r, std::ostream* os) { *os << r.name; }

std::vector<PlayRun> runs() {
    std::vector<PlayRun> out;
    std::ifstream in(SCREENS_FILE);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            out.push_back({line.substr(1, line.find(']') - 1), "", {}});
        } else if (!out.empty() && line.rfind("= ", 0) == 0) {
            std::istringstream words(line.substr(2));
            Moment m;
            words >> m.name >> m.shown;
            for (std::size_t at; (at = m.shown.find("%20")) != std::string::npos;) m.shown.replace(at, 3, " ");
            out.back().moments.push_back(m);
            out.back().script += "dump\n";
        } else if (!out.empty()) {
            out.back().script += line + "\n";
        }
    }
    return out;
}

// Whether the dump shows the moment's screen: a picture drawn at a size
// (not scaled to nothing, not hidden), or a class (the screen's or an overlay's).
bool shows(const Value& dump, const std::string& what) {
    const bool picture = what.find('.') != std::string::npos;
    for (const Value& n : dump["nodes"].asArray()) {
        if (!picture && n["class"].asString() == what) return true;
        if (picture && n["picture"].asString() == what && n["shown"].asBool() && n["box"][2].asDouble() > 1 &&
            n["box"][3].asDouble() > 1)
            return true;
    }
    return false;
}

class Screens : public ::testing::TestWithParam<PlayRun> {};

}  // namespace

TEST(ScreensList, HasRunsAndMoments) {
    const auto all = runs();
    ASSERT_GE(all.size(), 10u);
    for (const PlayRun& r : all) EXPECT_FALSE(r.moments.empty()) << r.name;
}

TEST_P(Screens, EveryMomentIsReachedWithMadePictures) {
    const PlayRun& run = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("tallydoo-screens-" + std::to_string(::getpid()) + "-" + run.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << run.script;
    const std::string cmd = "'" TALLYDOO_BINARY "' --headless --data '" + (dir / "data").string() + "' --assets '" ASSET_DIR
                            "' --clock \"2015-03-20 12:00:00\" --seed 7 --script '" + (dir / "script.txt").string() +
                            "' > '" + (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << run.name << ": the script stopped";
    std::ifstream out(dir / "out.txt");
    std::vector<Value> dumps;
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto v = Value::fromJson(line);
        ASSERT_TRUE(v.has_value()) << run.name << ": a dump is not JSON";
        dumps.push_back(*v);
    }
    ASSERT_EQ(dumps.size(), run.moments.size()) << run.name;
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        const Moment& m = run.moments[i];
        EXPECT_TRUE(shows(dumps[i], m.shown)) << m.name << ": " << m.shown << " is not on screen";
        for (const Value& n : dumps[i]["nodes"].asArray()) {
            const std::string p = n["picture"].asString();
            if (p.ends_with(".png")) {
                EXPECT_TRUE(fs::exists(fs::path(ASSET_DIR) / p)) << m.name << " shows " << p << ", a placeholder";
            }
        }
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Moments, Screens, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<PlayRun>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
