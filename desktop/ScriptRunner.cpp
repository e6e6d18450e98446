#include "ScriptRunner.h"

#include "engine/automation/Driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

namespace tallydoo {
namespace {

// Words split at blanks; "double quotes" keep blanks inside one word. A '#'
// outside quotes starts a comment.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        why = "unclosed quote";
        return false;
    }
    if (inWord) words.push_back(word);
    return true;
}

std::optional<double> number(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> integer(const std::string& s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The text of `host NAME TEXT` is everything after the name, as written.
std::string restAfterWords(const std::string& line, int skip) {
    std::size_t i = 0;
    for (int w = 0; w < skip; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::string rest = line.substr(i);
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        return rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    rest = rest.substr(0, rest.find('#'));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    return rest;
}

} // namespace

bool isClockText(const std::string& t) {
    if (t.size() != 19) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (t[i] < '0' || t[i] > '9') : t[i] != want) return false;
    }
    const int month = std::stoi(t.substr(5, 2)), day = std::stoi(t.substr(8, 2));
    const int hour = std::stoi(t.substr(11, 2)), minute = std::stoi(t.substr(14, 2)), second = std::stoi(t.substr(17, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 60;
}

bool ScriptRunner::runLine(const std::string& line, std::string& why) {
    std::vector<std::string> w;
    if (!splitWords(line, w, why)) return false;
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    const std::size_t args = w.size() - 1;
    auto want = [&](std::size_t lo, std::size_t hi, const char* usage) {
        if (args >= lo && args <= hi) return true;
        why = std::string("usage: ") + usage;
        return false;
    };
    auto point = [&](std::size_t at, stagekit::Vec2& p) {
        auto x = number(w[at]), y = number(w[at + 1]);
        if (!x || !y) {
            why = "\"" + w[at] + " " + w[at + 1] + "\" is not a point";
            return false;
        }
        p = {static_cast<float>(*x), static_cast<float>(*y)};
        return true;
    };

    if (cmd == "wait") {
        if (!want(1, 1, "wait SECONDS")) return false;
        auto s = number(w[1]);
        if (!s || *s < 0) return why = "\"" + w[1] + "\" is not a number of seconds", false;
        driver.wait(*s);
    } else if (cmd == "frames") {
        if (!want(1, 1, "frames N")) return false;
        auto n = integer(w[1]);
        if (!n || *n < 0 || *n > 10'000'000) return why = "\"" + w[1] + "\" is not a number of frames", false;
        driver.frames(static_cast<int>(*n));
    } else if (cmd == "tap") {
        stagekit::Vec2 p;
        if (!want(2, 2, "tap X Y") || !point(1, p)) return false;
        driver.tap(p);
    } else if (cmd == "touch") {
        if (!want(3, 4, "touch down|move|up X Y [ID]")) return false;
        stagekit::TouchPhase phase;
        if (w[1] == "down") phase = stagekit::TouchPhase::Began;
        else if (w[1] == "move") phase = stagekit::TouchPhase::Moved;
        else if (w[1] == "up") phase = stagekit::TouchPhase::Ended;
        else return why = "touch phase \"" + w[1] + "\" is not down, move or up", false;
        stagekit::Vec2 p;
        if (!point(2, p)) return false;
        long long id = 0;
        if (args == 4) {
            auto n = integer(w[4]);
            if (!n || *n < 0 || *n > 1'000'000) return why = "\"" + w[4] + "\" is not a touch id", false;
            id = *n;
        }
        driver.touch(phase, p, static_cast<int>(id));
    } else if (cmd == "back") {
        if (!want(0, 0, "back")) return false;
        driver.back();
    } else if (cmd == "background" || cmd == "foreground" || cmd == "surface") {
        if (!want(0, 0, cmd.c_str())) return false;
        if (cmd == "background") driver.background();
        else if (cmd == "foreground") driver.foreground();
        else driver.surface();
    } else if (cmd == "clock") {
        if (!want(1, 1, "clock \"YYYY-MM-DD HH:MM:SS\"")) return false;
        if (!isClockText(w[1]) || !driver.setClock(w[1]))
            return why = "clock \"" + w[1] + "\" is not \"YYYY-MM-DD HH:MM:SS\"", false;
    } else if (cmd == "host") {
        if (!want(1, 1000, "host NAME [TEXT]")) return false;
        std::optional<std::string> text;
        if (args > 1) text = restAfterWords(line, 2);
        if (!driver.host(w[1], text)) return why = "host callback \"" + w[1] + "\" was not handled", false;
    } else if (cmd == "dump") {
        if (!want(0, 0, "dump")) return false;
        out << driver.dump() << '\n';
        out.flush();
    } else if (cmd == "screenshot") {
        if (!want(1, 1, "screenshot FILE")) return false;
        if (!screenshot || !screenshot(w[1], why)) {
            if (why.empty()) why = "screenshot \"" + w[1] + "\" could not be written";
            return false;
        }
    } else {
        why = "unknown command \"" + cmd + "\"";
        return false;
    }
    return true;
}

bool ScriptRunner::run(std::istream& in, const std::string& name) {
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string why;
        if (!runLine(line, why)) {
            err << name << ":" << n << ": " << why << '\n';
            return false;
        }
    }
    return true;
}

} // namespace tallydoo
