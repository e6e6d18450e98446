#include "ProgressReport.h"

#include "DataFolder.h"
#include "ReportFile.h"
#include "PracticeReport.h"
#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "engine/base/Clock.h"
#include "kit/Progress.h"
#include "shell/Globals.h"

#include <cstdio>
#include <iostream>

using stagekit::Store;
using stagekit::Value;

namespace tallydoo {

namespace {

struct Operation {
    const char* name;
    int op;  // 1-4 use "Level%d%d", 5 (mixed) uses "Misc_Score%d"
    const char* purchaseKey;  // null: open from the start
};
const Operation kOperations[] = {
    {"Addition", 1, nullptr},
    {"Subtraction", 2, Keys::isPurchase3},
    {"Multiplication", 3, Keys::isPurchase4},
    {"Division", 4, Keys::isPurchase5},
    {"Mixed", 5, Keys::isPurchase6},
};

struct Character {
    int number;
    const char* purchaseKey;
};
const Character kCharacters[] = {{1, nullptr}, {2, Keys::isPurchase1}, {3, Keys::isPurchase2}};

// In the order of the chooser's tiles, whose number names the try key.
struct MiniGame {
    const char* name;
    const char* highScoreKey;
};
const MiniGame kMiniGames[] = {
    {"Fall-down slide", Keys::Boo_SlideHighScore},     {"Jumping-pig matching", Keys::MatchingHighScore},
    {"Bicycle race", Keys::PlayareaHighScore},         {"Balloon shooter", Keys::BubbleShooterHighScore},
    {"SumOn", Keys::SumOn_PlayareaHighScore},          {"Jelly shooter", Keys::ShootTheJellyHighScore},
};

std::string starsKey(int op, int level) { return op == 5 ? Keys::Misc_Score(level) : Keys::Level(op, level); }

// As the level select reads it: 1-3 are stars, anything else is none.
int starsOf(const Store& s, int op, int level) { return Progress::stars(s, starsKey(op, level)); }

Value levelsOf(const Store& s, int op) {
    Value levels = Value::array();
    for (int level = 1; level <= 10; ++level) {
        Value l = Value::map();
        l.set("level", Value(level));
        l.set("stars", Value(starsOf(s, op, level)));
        // Level 1 is always open; the next opens once a level has a star.
        l.set("open", Value(level == 1 || starsOf(s, op, level - 1) > 0));
        levels.push(l);
    }
    return levels;
}

Value rewardDays(const Store& s) {
    Value days = Value::array();
    for (int day = 1; day <= 31; ++day) {
        if (!s.has(Keys::isEnabled(day))) continue;
        Value d = Value::map();
        d.set("dayOfMonth", Value(day));
        d.set("rewardDay", Value(Progress::rewardDay(s, day)));
        d.set("taken", Value(!s.getBool(Keys::isRewardsOpenToday(day))));
        days.push(d);
    }
    return days;
}

// A profile named by its folder may carry any bytes: the page stays UTF-8.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : stagekit::validUtf8(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string starsText(std::int64_t n) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < n ? "\u2605" : "\u2606";
    return s;
}

} // namespace

std::string htmlEscaped(const std::string& text) { return escaped(text); }

Value progressFacts(const Store& s, const std::string& profile) {
    Value facts = Value::map();
    facts.set("profile", Value(profile));
    facts.set("coins", Value(Progress::coins(s)));
    Value ops = Value::array();
    for (const Operation& o : kOperations) {
        Value v = Value::map();
        v.set("name", Value(o.name));
        v.set("bought", Value(!o.purchaseKey || s.getBool(o.purchaseKey)));
        v.set("levels", levelsOf(s, o.op));
        ops.push(v);
    }
    facts.set("operations", ops);
    Value chars = Value::array();
    for (const Character& c : kCharacters) {
        Value v = Value::map();
        v.set("character", Value(c.number));
        v.set("bought", Value(!c.purchaseKey || s.getBool(c.purchaseKey)));
        chars.push(v);
    }
    facts.set("characters", chars);
    Value games = Value::array();
    int n = 1;
    for (const MiniGame& g : kMiniGames) {
        Value v = Value::map();
        v.set("name", Value(g.name));
        v.set("bestScore", Value(Progress::count(s, g.highScoreKey)));
        v.set("tried", Value(s.getInt(Keys::RemainingMiniGameToPlay_(n++)) > 0));
        games.push(v);
    }
    facts.set("miniGames", games);
    facts.set("rewardDays", rewardDays(s));
    facts.set("rewardDaysUsed", Value(Progress::count(s, Keys::NoofDay)));
    facts.set("practiseWhatsHard", Value(s.getBool(Keys::PractiseWhatsHard)));
    return facts;
}

std::string progressHtml(const Value& f) {
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Tallydoo progress: " +
         escaped(f["profile"].asString()) + "</title>\n";
    // Fixed sizes keep the grid where a reader (or a test) expects it.
    h += "<style>\n"
         "body{font-family:sans-serif;margin:16px;background:#fff;color:#222}\n"
         "h1{font-size:24px;margin:0 0 12px}\n"
         "table{border-collapse:collapse;margin-bottom:16px}\n"
         "th,td{border:1px solid #999;padding:4px 6px;text-align:center}\n"
         "#stars{position:absolute;left:16px;top:64px}\n"
         "#stars th:first-child{width:180px}\n"
         "#stars td{width:64px;height:28px}\n"
         "#below{margin-top:260px}\n"
         "#stars td.closed{background:#d0d4dc;color:#666}\n"
         "#stars td.s1{background:#fde9a6}#stars td.s2{background:#fbd35a}#stars td.s3{background:#f5b700}\n" +
         std::string(practiceStyle()) + "</style></head><body>\n";
    h += "<h1>Progress of " + escaped(f["profile"].asString()) + "</h1>\n";
    h += "<table id=\"stars\"><tr><th>Operation</th>";
    for (int level = 1; level <= 10; ++level) h += "<th>" + std::to_string(level) + "</th>";
    h += "</tr>\n";
    for (const Value& op : f["operations"].asArray()) {
        h += "<tr><th>" + escaped(op["name"].asString()) + (op["bought"].asBool() ? "" : " (not bought)") + "</th>";
        for (const Value& l : op["levels"].asArray()) {
            const std::int64_t stars = l["stars"].asInt();
            const bool open = l["open"].asBool();
            const std::string cls = !open ? "closed" : stars > 0 ? "s" + std::to_string(stars) : "open";
            h += "<td class=\"" + cls + "\" data-stars=\"" + std::to_string(stars) + "\">" +
                 (open ? starsText(stars) : std::string("locked")) + "</td>";
        }
        h += "</tr>\n";
    }
    h += "</table>\n<div id=\"below\">\n";
    h += "<p id=\"coins\">Coins: " + std::to_string(f["coins"].asInt()) + "</p>\n";
    h += "<p id=\"characters\">Characters: ";
    for (const Value& c : f["characters"].asArray())
        h += std::to_string(c["character"].asInt()) + (c["bought"].asBool() ? " (yours) " : " (not bought) ");
    h += "</p>\n<table id=\"games\"><tr><th>Mini-game</th><th>Best score</th><th>Tried</th></tr>\n";
    for (const Value& g : f["miniGames"].asArray())
        h += "<tr><td>" + escaped(g["name"].asString()) + "</td><td>" + std::to_string(g["bestScore"].asInt()) +
             "</td><td>" + (g["tried"].asBool() ? "yes" : "no") + "</td></tr>\n";
    h += "</table>\n<p id=\"rewards\">Reward days used: " + std::to_string(f["rewardDaysUsed"].asInt()) + ". ";
    for (const Value& d : f["rewardDays"].asArray())
        h += "Day " + std::to_string(d["dayOfMonth"].asInt()) + (d["taken"].asBool() ? " (taken) " : " (waiting) ");
    h += "</p>\n";
    h += std::string("<p id=\"practiseWhatsHard\">Practise what's hard: ") +
         (f["practiseWhatsHard"].asBool() ? "on" : "off") + "</p>\n";
    if (f.contains("practice")) h += practiceHtml(f["practice"]);
    h += "</div>\n</body></html>\n";
    return h;
}

int runReport(int argc, char** argv) {
    std::string profile = kDefaultProfile, dataDir, out, format = "html", clock;
    bool profileGiven = false, dataGiven = false, force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--force") {
            force = true;
            continue;
        }
        std::string* target = arg == "--profile" ? &profile
                              : arg == "--data"  ? &dataDir
                              : arg == "--out"   ? &out
                              : arg == "--format" ? &format
                              : arg == "--clock"  ? &clock
                                                  : nullptr;
        if (!target || i + 1 >= argc) {
            std::cerr << "tallydoo report: " << (target ? arg + " needs a value" : "unknown option \"" + arg + "\"")
                      << " (usage: tallydoo report [--profile NAME | --data DIR] [--out FILE [--force]] "
                         "[--format html|json] [--clock TEXT])\n";
            return 2;
        }
        *target = argv[++i];
        profileGiven = profileGiven || target == &profile;
        dataGiven = dataGiven || target == &dataDir;
    }
    if (format != "html" && format != "json") {
        std::cerr << "tallydoo report: --format \"" << format << "\" is not \"html\" or \"json\"\n";
        return 2;
    }
    if (!clock.empty()) {
        if (std::string why; !stagekit::Clock::setLocal(clock, &why)) {
            std::cerr << "tallydoo report: --clock \"" << clock << "\" " << why << "\n";
            return 2;
        }
    }
    const std::optional<std::string> folder = commandFolder("report", profile, profileGiven, dataDir, dataGiven);
    if (!folder) return 2;
    if (dataGiven) profile = dataDir;
    dataDir = *folder;
    const std::string file = dataDir + "/store.json";
    stagekit::Store store;
    if (std::string why; !store.openReadOnly(file, why)) {
        std::cerr << "tallydoo report: cannot read the progress in \"" << file << "\": " << why << "\n";
        return 1;
    }
    Value facts = progressFacts(store, profile);
    const std::string recordFile = dataDir + "/" + PracticeRecord::kFile;
    std::string why;
    // A record that cannot be read costs the page only its practice part.
    if (Value practice; practiceSummary(recordFile, stagekit::Clock::localText().substr(0, 10), practice, why))
        facts.set("practice", practice);
    else
        std::cerr << "tallydoo report: the practice record \"" << recordFile << "\" cannot be read (" << why
                  << "); the report leaves it out\n";
    const std::string page = format == "json" ? facts.toJson() + "\n" : progressHtml(facts);
    if (out.empty()) {
        std::cout << page;
        return 0;
    }
    if (std::string why; !writeReportFile(out, page, force, why)) {
        std::cerr << "tallydoo report: " << why << "\n";
        return 1;
    }
    return 0;
}

} // namespace tallydoo
