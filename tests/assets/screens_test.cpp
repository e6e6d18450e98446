// scripts/screens.txt and the screens stay in step: every run plays to its
// end, every moment shows what its line names, and every picture on screen
// at a moment is one the generator made (none drawn as a placeholder).
#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "engine/render/PngFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
    int times = 0;  // inside "@repeat N" ... "@end": N, and the lines so far
    std::string body;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@repeat ", 0) == 0) {
            times = std::stoi(line.substr(8));
            body.clear();
            continue;
        }
        if (times > 0 && line != "@end") {
            body += line + "\n";
            continue;
        }
        if (line == "@end") {
            for (; times > 0; --times) out.back().script += body;
            continue;
        }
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


TEST(ScreensList, HasRunsAndMoments) {
    const auto all = runs();
    ASSERT_GE(all.size(), 10u);
    for (const PlayRun& r : all) EXPECT_FALSE(r.moments.empty()) << r.name;
}

// Plays `script` headless in a folder of its own; the dumps it printed.
std::vector<Value> play(const std::string& name, const std::string& script, const fs::path& dir,
                        const std::string& extra = "") {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "'" TALLYDOO_BINARY "' --headless --data '" + (dir / "data").string() + "' --assets '" ASSET_DIR
                            "' --clock \"2015-03-20 12:00:00\" --seed 7 " + extra + " --script '" + (dir / "script.txt").string() +
                            "' > '" + (dir / "out.txt").string() + "' 2>&1";
    std::vector<Value> dumps;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << name << ": the script stopped";
    std::ifstream out(dir / "out.txt");
    for (std::string line; std::getline(out, line);) {
        if (line.empty() || line[0] != '{') continue;
        auto v = Value::fromJson(line);
        EXPECT_TRUE(v.has_value()) << name << ": a dump is not JSON";
        if (v) dumps.push_back(*v);
    }
    return dumps;
}

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("tallydoo-screens-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

TEST_P(Screens, EveryMomentIsReachedWithMadePictures) {
    const PlayRun& run = GetParam();
    // A run of the language column is played in each of the six languages.
    const bool everyLanguage = run.name.ends_with(" @languages");
    for (const char* lang : {"en", "fr", "de", "es", "pt", "it"}) {
        if (!everyLanguage && std::string(lang) != "en") break;
        SCOPED_TRACE(lang);
        const fs::path dir = scratch(run.name.substr(0, run.name.find(' ')) + "-" + lang);
        const std::vector<Value> dumps = play(run.name, run.script, dir, everyLanguage ? std::string("--lang ") + lang : "");
        ASSERT_EQ(dumps.size(), run.moments.size()) << run.name;
        for (std::size_t i = 0; i < dumps.size(); ++i) {
            const Moment& m = run.moments[i];
            EXPECT_TRUE(shows(dumps[i], m.shown)) << m.name << ": " << m.shown << " is not on screen";
            for (const Value& logged : dumps[i]["log"].asArray()) {  // a picture drawn as a placeholder, a file not found
                const std::string line = logged.asString();
                EXPECT_TRUE(line.find("placeholder") == std::string::npos && line.find("missing asset") == std::string::npos)
                    << m.name << ": " << line;
            }
            for (const Value& n : dumps[i]["nodes"].asArray()) {
                const std::string p = n["picture"].asString();
                if (p.ends_with(".png")) {
                    EXPECT_TRUE(fs::exists(fs::path(ASSET_DIR) / p)) << m.name << " shows " << p << ", a placeholder";
                }
            }
        }
        if (!HasFailure()) fs::remove_all(dir);  // kept for a look when a moment was missed
    }
}

// The typed answer on each world, as drawn: the white digit is bordered by a
// ring that stands out 3:1 from it, and behind the ring the world stands out
// 3:1 from the ring or from the white (the world may be light or dark).
class TypedAnswer : public ::testing::TestWithParam<int> {};

TEST_P(TypedAnswer, ReadsOnItsWorld) {
    const int world = GetParam();
    auto lum = [](const std::uint8_t* p) {
        auto lin = [](double c) {
            c /= 255;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
    };
    auto contrast = [](double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); };
    {
        // The world's run from the list, up to its typed-answer moment.
        std::string script;
        for (const PlayRun& r : runs()) {
            if (r.name != "world-" + std::to_string(world)) continue;
            std::istringstream lines(r.script);
            std::size_t dumpsSeen = 0, typedAt = 0;
            for (std::size_t i = 0; i < r.moments.size(); ++i)
                if (r.moments[i].name.ends_with("-typed")) typedAt = i;
            for (std::string line; std::getline(lines, line) && dumpsSeen <= typedAt;) {
                if (line == "dump" && dumpsSeen++ < typedAt) continue;
                script += line + "\n";
            }
        }
        ASSERT_FALSE(script.empty()) << "world " << world << " has no typed-answer moment";
        const fs::path dir = scratch("typed-" + std::to_string(world));
        script += "screenshot " + (dir / "shot.png").string() + "\n";
        const std::vector<Value> dumps = play("world " + std::to_string(world), script, dir);
        ASSERT_EQ(dumps.size(), 1u);
        const Value* digit = nullptr;
        for (const Value& n : dumps[0]["nodes"].asArray())
            if (n["class"].asString() == "LabelTTF" && n["text"].asString() == "9" && n["shown"].asBool()) digit = &n;
        ASSERT_NE(digit, nullptr) << "world " << world << ": no typed 9 on screen";
        stagekit::RgbaImage shot;
        std::string why;
        ASSERT_TRUE(stagekit::readPng((dir / "shot.png").string(), shot, why)) << why;
        // The label's box in picture rows (top first), with room for the ring around it.
        const Value& box = (*digit)["box"];
        const int pad = 20, x0 = std::max(0, int(box[0].asDouble()) - pad),
                  x1 = std::min(shot.width, int(box[0].asDouble() + box[2].asDouble()) + pad),
                  y0 = std::max(0, shot.height - int(box[1].asDouble() + box[3].asDouble()) - pad),
                  y1 = std::min(shot.height, shot.height - int(box[1].asDouble()) + pad);
        auto px = [&](int x, int y) { return &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * 4]; };
        auto white = [&](int x, int y) {
            const std::uint8_t* p = px(x, y);
            return std::min({p[0], p[1], p[2]}) >= 235;
        };
        // Distance of each pixel from the digit's white (capped), then the ring
        // (1 to 5 pixels out) and what lies behind it (9 to 14 out).
        std::vector<double> ring, behind;
        int whites = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                if (white(x, y)) { ++whites; continue; }
                int d = 99;
                for (int dy = -14; dy <= 14 && d > 1; ++dy)
                    for (int dx = -14; dx <= 14; ++dx) {
                        const int u = x + dx, v = y + dy;
                        if (u >= x0 && u < x1 && v >= y0 && v < y1 && white(u, v))
                            d = std::min(d, std::max(std::abs(dx), std::abs(dy)));
                    }
                if (d <= 5) ring.push_back(lum(px(x, y)));
                else if (d >= 9 && d <= 14) behind.push_back(lum(px(x, y)));
            }
        ASSERT_GT(whites, 200) << "world " << world << ": the digit's white is not drawn";
        ASSERT_FALSE(ring.empty());
        ASSERT_FALSE(behind.empty());
        auto median = [](std::vector<double> v) {
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double r = median(ring), b = median(behind);
        EXPECT_GE(contrast(1.0, r), 3.0) << "world " << world << ": nothing sets the white digit apart";
        EXPECT_GE(std::max(contrast(1.0, b), contrast(r, b)), 3.0) << "world " << world << ": the digit melts into the world";
        fs::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, TypedAnswer, ::testing::Range(1, 6),
                         [](const auto& info) { return "World" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Moments, Screens, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<PlayRun>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });
