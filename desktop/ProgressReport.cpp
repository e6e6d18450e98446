/*
 * Carries out the report command, from its arguments to a page on standard output or in a file.
 * runReport settles the folder, opens the store for reading only and lets progressFacts gather
 * what it holds into one Value; the day and, where it can be read, the practice summary are added
 * to that. The Value is then written as JSON or handed to progressHtml, which builds the page from
 * it alone without going back to the store. So a figure new to the page has to be put into the
 * facts first. The tables at the top fix the order of operations, characters and games, and the
 * page finds its translated names by the same positions.
 */
#include "ProgressReport.h"

#include "DataFolder.h"
#include "ReportFile.h"
#include "PracticeReport.h"
#include "record/PracticeRecord.h"
#include "record/PracticeSummary.h"
#include "engine/base/Clock.h"
#include "kit/Progress.h"
#include "shell/Globals.h"
#include "shell/Language.h"

#include <cstdio>
#include <filesystem>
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
// The order matches t.operations, which the page indexes by position. The names here are not
// translated: they go into the JSON and the data-operation attributes. Addition has to stay first,
// as gamesSection leaves out the first entry when it lists what was bought.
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
// The first character has no purchase key and so counts as bought; gamesSection skips it for that
// reason.
const Character kCharacters[] = {{1, nullptr}, {2, Keys::isPurchase1}, {3, Keys::isPurchase2}};

// In the order of the chooser's tiles, whose number names the try key; `game`
// is the name the practice record gives its rows.
struct MiniGame {
    const char* name;
    const char* game;
    const char* highScoreKey;
};
// The position also picks the title from t.miniGames, so a game moved here changes both its try
// key and its name on the page unless the texts move with it.
const MiniGame kMiniGames[] = {
    {"Fall-down slide", "Boo_Slide", Keys::Boo_SlideHighScore},
    {"Jumping-pig matching", "Matching", Keys::MatchingHighScore},
    {"Bicycle race", "Bicycle_Playarea", Keys::PlayareaHighScore},
    {"Balloon shooter", "Bubblel_Shooter", Keys::BubbleShooterHighScore},
    {"SumOn", "SumOn_Playarea", Keys::SumOn_PlayareaHighScore},
    {"Jelly shooter", "ShootTheJelly_Playarea", Keys::ShootTheJellyHighScore},
};

// Mixed sums keep their stars under keys of another form, without the operation's number.
std::string starsKey(int op, int level) { return op == 5 ? Keys::Misc_Score(level) : Keys::Level(op, level); }

// As the level select reads it: 1-3 are stars, anything else is none.
int starsOf(const Store& s, int op, int level) { return Progress::stars(s, starsKey(op, level)); }

Value levelsOf(const Store& s, int op) {
    Value levels = Value::array();
    // For level 1 the "open" test stops at its first half, so no key for a level 0 is read. Stars
    // of 2, 0 and 0 on the first three levels leave 1 and 2 open and 3 locked. Only the level just
    // before counts, not the whole row.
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

// Goes through the days of a month and lists those the store has an entry for, so the result may
// well be empty.
Value rewardDays(const Store& s) {
    Value days = Value::array();
    for (int day = 1; day <= 31; ++day) {
        if (!s.has(Keys::isEnabled(day))) continue;
        Value d = Value::map();
        d.set("dayOfMonth", Value(day));
        d.set("rewardDay", Value(Progress::rewardDay(s, day)));
        // The store's flag says the reward is still open, so "taken" is its opposite. gamesSection
        // counts the days not taken as waiting.
        d.set("taken", Value(!s.getBool(Keys::isRewardsOpenToday(day))));
        days.push(d);
    }
    return days;
}

// A profile named by its folder may carry any bytes: the page stays UTF-8.
std::string escaped(const std::string& text) {
    std::string out;
    // The text is made valid UTF-8 as a whole before the loop. Going byte by byte is then fine,
    // because the four characters replaced are ASCII and no byte of a longer UTF-8 sequence equals
    // one. A single quote passes unchanged, so attributes that take this text must use double
    // quotes.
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

// The name a page gives a child whose folder was named with --data: the
// folder's own name, never the path to it.
std::string nameOfFolder(const std::string& folder) {
    std::filesystem::path p = std::filesystem::path(folder).lexically_normal();
    // A trailing slash leaves an empty last part, so "kids/ann/" has to step up once to give
    // "ann". The root is left alone, as there is nothing above it.
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    // "." and ".." name no folder by themselves, so they are worked out against the current
    // directory. From a folder "ann", "." ends as "ann".
    if (p.filename() == "." || p.filename() == "..") {
        std::error_code error;
        // The form with an error code does not throw for a failing path; it returns an empty one,
        // which ends in the default name below.
        p = std::filesystem::absolute(p, error).lexically_normal();
        if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    }
    const std::string name = p.filename().string();
    // The root folder has no name of its own and arrives here empty, so it too gets the default.
    return name.empty() || name == "." || name == ".." ? std::string(kDefaultProfile) : name;
}

} // namespace

// Opens the escaping above to other files, so every part of the page treats text alike.
std::string htmlEscaped(const std::string& text) { return escaped(text); }

// Only reads the store. The same map feeds the page and is printed as it is for JSON, so a key
// renamed here changes the JSON output and must be changed in the page's builders as well. The
// caller adds "day" and "practice" afterwards.
Value progressFacts(const Store& s, const std::string& profile) {
    Value facts = Value::map();
    facts.set("profile", Value(profile));
    facts.set("coins", Value(Progress::coins(s)));
    Value ops = Value::array();
    for (const Operation& o : kOperations) {
        Value v = Value::map();
        v.set("name", Value(o.name));
        // A null key is tested first, so the store is asked only about what can be bought.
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
    // Numbers the try keys from 1, unlike the index from 0 that the page uses for titles.
    int n = 1;
    for (const MiniGame& g : kMiniGames) {
        Value v = Value::map();
        v.set("name", Value(g.name));
        v.set("game", Value(g.game));
        v.set("bestScore", Value(Progress::count(s, g.highScoreKey)));
        // The counter moves on inside the key, once for each game. Skipping a game in this loop
        // would pair the rest with the wrong try keys. Any count above zero means the game was
        // tried.
        v.set("tried", Value(s.getInt(Keys::RemainingMiniGameToPlay_(n++)) > 0));
        games.push(v);
    }
    facts.set("miniGames", games);
    facts.set("rewardDays", rewardDays(s));
    facts.set("rewardDaysUsed", Value(Progress::count(s, Keys::NoofDay)));
    facts.set("practiseWhatsHard", Value(s.getBool(Keys::PractiseWhatsHard)));
    return facts;
}

namespace {

// Light and dark by the reader's setting, print on white; sizes that hold at
// a phone's 390 pixels (the fact grids are the widest: twelve cells of 24).
const char* const kStyle = R"(
:root{--bg:#f7f5f0;--card:#fff;--ink:#1d2330;--soft:#5a6271;--line:#e2dfd7;--accent:#2563a8;
--known:#86d295;--learning:#ffd36b;--never:#ecebe6;--star:#e0a400;--tile:#fff6d6;--locked:#eeede8;
--bar:#a9cde6;--part:#2563a8}
@media (prefers-color-scheme:dark){:root{--bg:#14171c;--card:#1d2229;--ink:#ebe8e2;--soft:#a5adba;--line:#343b47;
--accent:#8cc0f0;--known:#2e7b45;--learning:#8f6c12;--never:#2b3039;--star:#f4c534;--tile:#3a3320;--locked:#262a31;
--bar:#35607e;--part:#8cc0f0}}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:var(--bg);color:var(--ink);
font:16px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"Noto Sans","DejaVu Sans",sans-serif}
main{max-width:880px;margin:0 auto;padding:16px}
.brand{margin:0;color:var(--soft);font-size:14px}
h1{font-size:30px;line-height:1.15;margin:2px 0 4px;overflow-wrap:anywhere}
h2{font-size:20px;margin:0 0 8px}
h3{font-size:16px;margin:16px 0 4px}
p{margin:6px 0}
#played{color:var(--soft);margin:0 0 10px}
.figures{display:grid;grid-template-columns:repeat(3,minmax(0,1fr));gap:8px}
.figure{margin:0;background:var(--card);border:1px solid var(--line);border-radius:12px;padding:10px 12px}
.figure b{display:block;font-size:28px;line-height:1.1;font-variant-numeric:tabular-nums}
.figure span{display:block;font-size:13px;line-height:1.3;color:var(--soft)}
section{background:var(--card);border:1px solid var(--line);border-radius:14px;padding:14px 16px;margin:14px 0}
.note{color:var(--soft);font-size:13px}
.legend{display:flex;flex-wrap:wrap;gap:4px 14px;margin:4px 0;padding:0;list-style:none;font-size:14px}
.swatch{display:inline-block;width:20px;height:20px;line-height:20px;text-align:center;border-radius:4px;
vertical-align:-4px;font-size:12px}
.known{background:var(--known)}.learning{background:var(--learning)}.never{background:var(--never);color:var(--soft)}
.operations{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(340px,100%),1fr));gap:0 28px}
.operation{border-top:1px solid var(--line);margin-top:12px;padding-top:2px;min-width:0}
.counts b{font-variant-numeric:tabular-nums}
.next b{font-weight:600}
.due{white-space:nowrap;font-weight:600;color:var(--accent)}
.grid{border-collapse:separate;border-spacing:2px;table-layout:fixed;margin:6px 0 0}
.grid th,.grid td{width:24px;height:24px;padding:0;text-align:center;font-size:11px;line-height:24px}
.grid th{color:var(--soft);font-weight:600}
.grid td{border-radius:4px}
#stars-total{color:var(--soft)}
.map-name{font-size:15px;margin:12px 0 4px}
.map-name small{color:var(--soft);font-weight:400}
.map{display:grid;grid-template-columns:repeat(10,minmax(0,1fr));gap:3px;margin:0;padding:0;list-style:none;max-width:520px}
.lvl{background:var(--tile);border:1px solid var(--line);border-radius:6px;text-align:center;padding:2px 0 3px;min-width:0}
.lvl .n{display:block;font-size:11px;color:var(--soft)}
.lvl .st{display:block;font-size:10px;line-height:1.2;letter-spacing:-1px;color:var(--star);white-space:nowrap;overflow:hidden}
.lvl.locked{background:var(--locked);border-style:dashed}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
figure{margin:10px 0 14px}
figcaption{font-size:14px;font-weight:600;margin-bottom:2px}
figcaption .key{font-weight:400;color:var(--soft);white-space:nowrap;margin-left:6px}
.swatch.part{background:var(--part);width:12px;height:12px;vertical-align:-1px}
.swatch.day{background:var(--bar);width:12px;height:12px;vertical-align:-1px}
svg{display:block;width:100%;max-width:560px;height:auto}
svg .axis{stroke:var(--line);stroke-width:.6}
svg .tick{font-size:9px;fill:var(--soft)}
svg .day{fill:var(--bar)}svg .part{fill:var(--part)}
table{border-collapse:collapse}
#byOperation{width:100%;max-width:560px;font-size:14px}
#byOperation th,#byOperation td{padding:5px 4px;border-bottom:1px solid var(--line);text-align:right}
#byOperation td{white-space:nowrap}
#byOperation th:first-child,#byOperation td:first-child{text-align:left}
.lists{display:grid;grid-template-columns:repeat(auto-fit,minmax(240px,1fr));gap:0 20px}
ol{padding-left:22px;margin:4px 0}
li.none{list-style:none;margin-left:-22px;color:var(--soft)}
#minigames{padding-left:20px}
footer{color:var(--soft);font-size:13px;margin:16px 4px 24px}
@media (max-width:480px){main{padding:10px}section{padding:12px 10px}h1{font-size:26px}.figure b{font-size:24px}
#byOperation{font-size:13px}}
@media print{:root{--bg:#fff;--card:#fff;--ink:#000;--soft:#444;--line:#bbb;--accent:#1d4f8a;--known:#86d295;
--learning:#ffd36b;--never:#eeeeee;--star:#b98200;--tile:#fff6d6;--locked:#f1f1f1;--bar:#a9cde6;--part:#2563a8}
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
main{max-width:none;padding:0}section{break-inside:avoid;border-radius:0;margin:8px 0}
.operation{break-inside:avoid}footer{margin:8px 0}}
)";

// Three signs in every case, the filled ones first: 2 gives two filled and one hollow, and 0 gives
// three hollow ones.
std::string starsText(std::int64_t n) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < n ? "\u2605" : "\u2606";
    return s;
}

// Each operation a row of ten tiles: the level's number and its stars, a
// locked level dashed and without stars.
std::string starsMap(const Value& f, const ReportTexts& t) {
    std::string rows;
    // Totals for the line above the map, which is why the rows are built into their own string
    // first and joined at the end. Each level adds 3 to `most`, locked or not, so five operations
    // of ten levels make 150.
    std::int64_t stars = 0, most = 0;
    const Value& ops = f["operations"];
    // Bounded by both lists, so an operation without a translated name is left out rather than
    // read past the end of the texts.
    for (std::size_t i = 0; i < ops.size() && i < std::size(t.operations); ++i) {
        const Value& op = ops[i];
        // The attribute keeps the untranslated name from the facts, while the heading uses the
        // translated one. An operation not bought still shows its row, with a remark beside the
        // name.
        rows += std::string("<div class=\"map-row\" data-operation=\"") + escaped(op["name"].asString()) +
                "\"><h3 class=\"map-name\">" + t.operations[i] +
                (op["bought"].asBool() ? std::string() : std::string(" <small>(") + t.notBought + ")</small>") +
                "</h3><ol class=\"map\">";
        for (const Value& l : op["levels"].asArray()) {
            const std::int64_t n = l["stars"].asInt(), level = l["level"].asInt();
            const bool open = l["open"].asBool();
            stars += n;
            most += 3;
            // The tile's title in words: the level, then its stars or the word for locked.
            const std::string what = fill(t.level, {{"n", std::to_string(level)}}) + t.colon +
                                     (open ? starsText(n) : std::string(t.locked));
            // An open tile gets a class from s0 to s3 by its stars. A locked one shows no stars
            // but carries the word in a visually hidden span, since the dashed border says nothing
            // to a screen reader.
            rows += std::string("<li class=\"lvl ") + (open ? "s" + std::to_string(n) : std::string("locked")) +
                    "\" data-stars=\"" + std::to_string(n) + "\" title=\"" + what + "\"><span class=\"n\">" +
                    std::to_string(level) + "</span><span class=\"st\">" +
                    (open ? starsText(n) : "<span class=\"sr\">" + std::string(t.locked) + "</span>") + "</span></li>";
        }
        rows += "</ol></div>\n";
    }
    return std::string("<section id=\"adventure\">\n<h2>") + t.adventureTitle + "</h2>\n<p id=\"stars-total\">" +
           fill(t.starsTotal, {{"stars", std::to_string(stars)}, {"most", std::to_string(most)}}) + ". " +
           t.mapLegend + "</p>\n" + rows + "</section>\n";
}

// The store's best scores and tries, with how often the record saw each game played.
std::string gamesSection(const Value& f, const std::string& name, const ReportTexts& t) {
    // Null when the facts hold no practice summary. The number of plays then stays 0, and each
    // line rests on the store's best score and tries alone.
    const Value* played = f.contains("practice") ? &f["practice"]["minigames"] : nullptr;
    std::string h = std::string("<section id=\"games\">\n<h2>") + t.gamesTitle + "</h2>\n<ul id=\"minigames\">";
    const Value& games = f["miniGames"];
    for (std::size_t i = 0; i < games.size() && i < std::size(t.miniGames); ++i) {
        const Value& g = games[i];
        // The record's rows are matched by the "game" name rather than by position, so their order
        // does not matter. A game without a row has been played 0 times as far as the record
        // knows.
        std::int64_t times = 0;
        if (played)
            for (const Value& r : played->asArray())
                if (r["game"].asString() == g["game"].asString()) times = r["played"].asInt();
        h += "<li data-game=\"" + escaped(g["game"].asString()) + "\"><b>" + t.miniGames[i] + "</b>" + t.colon;
        // Not tried needs both sources to agree. A game the record saw played shows its best score
        // even if the store's try counter is 0.
        if (!g["tried"].asBool() && times == 0)
            h += t.gameNotTried;
        else
            h += fill(t.gameBest, {{"score", std::to_string(g["bestScore"].asInt())}}) +
                 (times == 1   ? t.listComma + std::string(t.gamePlayedOnce)
                  : times > 1 ? t.listComma + fill(t.gamePlayed, {{"n", std::to_string(times)}})
                              : std::string());
        h += "</li>";
    }
    h += "</ul>\n<p id=\"coins\">" + fill(t.coins, {{"name", name}, {"coins", std::to_string(f["coins"].asInt())}}) +
         "</p>\n";
    // Addition and the first character come with the game; the rest are the shop's.
    std::vector<std::string> bought, forSale;
    const Value& ops = f["operations"];
    // Starts at 1 to leave out Addition. Each name goes to one of the two lists, and as the
    // characters follow in the loop below, both lists read operations first.
    for (std::size_t i = 1; i < ops.size() && i < std::size(t.operations); ++i)
        (ops[i]["bought"].asBool() ? bought : forSale).push_back(t.operations[i]);
    const Value& characters = f["characters"];
    // Needs no second bound: the name is made from the character's number, not looked up in an
    // array of texts.
    for (std::size_t i = 1; i < characters.size(); ++i)
        (characters[i]["bought"].asBool() ? bought : forSale)
            .push_back(fill(t.character, {{"n", std::to_string(characters[i]["character"].asInt())}}));
    h += "<p id=\"bought\">" +
         (bought.empty() ? std::string(t.boughtNothing) : fill(t.bought, {{"list", listInWords(t, bought)}})) +
         "</p>\n";
    // With everything bought the line is left out, whereas an empty list of purchases gets a
    // sentence of its own.
    if (!forSale.empty()) h += "<p id=\"for-sale\">" + fill(t.forSale, {{"list", listInWords(t, forSale)}}) + "</p>\n";
    // Counts the listed days whose reward is still open. The number used comes from a separate
    // counter in the store, so the two need not add up to the length of the list.
    std::int64_t waiting = 0;
    for (const Value& d : f["rewardDays"].asArray()) waiting += d["taken"].asBool() ? 0 : 1;
    h +=
        "<p id=\"rewards\">" +
        fill(t.rewards, {{"used", std::to_string(f["rewardDaysUsed"].asInt())}, {"waiting", std::to_string(waiting)}}) +
        "</p>\n";
    return h + "</section>\n";
}

} // namespace

// The page's title line marks it as ours (ReportFile reads it): it stays as it is
// in every language.
std::string progressHtml(const Value& f, const ReportTexts& t) {
    // Escaped once, here, and passed to the sections in that form. A section that escaped it again
    // would show a name with "&" as "&amp;".
    const std::string name = escaped(f["profile"].asString());
    // Decides on the header's figures and three of the sections. Without the summary the page
    // still has the stars and the games, and a note takes the place of the figures.
    const bool practice = f.contains("practice");
    // The character set is declared before the title, since the title holds the child's name. The
    // content policy allows inline styles because the stylesheet is written into the page; a
    // script or picture added later would be blocked until the policy is changed with it.
    std::string h =
        std::string("<!DOCTYPE html>\n<html lang=\"") + t.language +
        "\"><head><meta charset=\"utf-8\">\n<title>Tallydoo progress: " + name + "</title>\n" +
        // Nothing on the page may fetch anything: no fonts, pictures or scripts from anywhere.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"color-scheme\" content=\"light dark\">\n<style>" +
        kStyle + "</style></head><body><main>\n";
    h +=
        std::string("<header id=\"top\">\n<p class=\"brand\">") + t.brand + "</p>\n<h1 id=\"name\">" + name + "</h1>\n";
    h += practice ? practiceHeader(f["practice"], t) : std::string("<p id=\"no-record\">") + t.noRecord + "</p>\n";
    h += std::string("<p id=\"practiseWhatsHard\" class=\"note\">") +
         (f["practiseWhatsHard"].asBool() ? t.practiseOn : t.practiseOff) + "</p>\n</header>\n";
    // What the child knows comes before the star map, and the charts and sums after it, which is
    // why the summary is tested twice.
    if (practice) h += knowsSection(f["practice"], name, t);
    h += starsMap(f, t);
    if (practice) h += daysSection(f["practice"], name, t) + howSection(f["practice"], t);
    h += gamesSection(f, name, t);
    h += "<footer>" + fill(t.footer, {{"date", escaped(dateInWords(t, f["day"].asString()))}}) + "</footer>\n";
    return h + "</main></body></html>\n";
}
// Returns 2 for arguments it cannot use, 1 when the store cannot be read or the file cannot be
// written, and 0 otherwise. An unreadable practice record is only reported, and the run still ends
// in 0.
int runReport(int argc, char** argv) {
    std::string profile = kDefaultProfile, dataDir, out, format = "html", clock, lang;
    bool profileGiven = false, dataGiven = false, force = false;
    // Starts at 1, passing over argv[0]. An option given twice keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--force") {
            force = true;
            continue;
        }
        // Maps an option to the string it fills; null marks one that is unknown. The next argument
        // is taken as the value whatever it looks like, so "--out --force" names a file "--force"
        // and does not set the flag.
        std::string* target = arg == "--profile" ? &profile
                              : arg == "--data"  ? &dataDir
                              : arg == "--out"   ? &out
                              : arg == "--format" ? &format
                              : arg == "--clock"  ? &clock
                              : arg == "--lang"   ? &lang
                                                  : nullptr;
        if (!target || i + 1 >= argc) {
            std::cerr << "tallydoo report: " << (target ? arg + " needs a value" : "unknown option \"" + arg + "\"")
                      << " (usage: tallydoo report [--profile NAME | --data DIR] [--out FILE [--force]] "
                         "[--format html|json] [--clock TEXT] [--lang CODE])\n";
            return 2;
        }
        *target = argv[++i];
        // Noted apart from the value, so a --profile that names the default profile can still be
        // told from no --profile at all. commandFolder is given both flags.
        profileGiven = profileGiven || target == &profile;
        dataGiven = dataGiven || target == &dataDir;
    }
    // Checked before any folder or file is looked at, so a mistyped option ends the run early.
    if (format != "html" && format != "json") {
        std::cerr << "tallydoo report: --format \"" << format << "\" is not \"html\" or \"json\"\n";
        return 2;
    }
    // As the player takes it: one of the codes itself, not a locale.
    if (!lang.empty() && Language::fromLocale(lang) != lang) {
        std::cerr << "tallydoo report: --lang \"" << lang << "\" is not a language of the game (" << Language::codes()
                  << ")\n";
        return 2;
    }
    // Has to come before the first call of localText(), because the day in the footer and the one
    // given to practiceSummary both come from it.
    if (!clock.empty()) {
        if (std::string why; !stagekit::Clock::setLocal(clock, &why)) {
            std::cerr << "tallydoo report: --clock \"" << clock << "\" " << why << "\n";
            return 2;
        }
    }
    // Both ways of naming the profile end in one folder. From here on dataDir holds it, and the
    // paths of the store and the record are built from that alone.
    const std::optional<std::string> folder = commandFolder("report", profile, profileGiven, dataDir, dataGiven);
    if (!folder) return 2;
    dataDir = *folder;
    // With --data no profile was named, so the folder's last part becomes the name on the page.
    // This runs after the folder is settled and before the facts are built from `profile`.
    if (dataGiven) profile = nameOfFolder(dataDir);
    const std::string file = dataDir + "/store.json";
    stagekit::Store store;
    // Without the store there is nothing to report, so this failure ends the run, unlike an
    // unreadable practice record further down.
    if (std::string why; !store.openReadOnly(file, why)) {
        std::cerr << "tallydoo report: cannot read the progress in \"" << file << "\": " << why << "\n";
        return 1;
    }
    Value facts = progressFacts(store, profile);
    // progressHtml prints this in the footer, so it must be set before the page is built.
    facts.set("day", Value(stagekit::Clock::localText().substr(0, 10)));
    const std::string recordFile = dataDir + "/" + PracticeRecord::kFile;
    std::string why;
    // A record that cannot be read costs the page only its practice part.
    if (Value practice; practiceSummary(recordFile, stagekit::Clock::localText().substr(0, 10), practice, why))
        facts.set("practice", practice);
    else
        std::cerr << "tallydoo report: the practice record \"" << recordFile << "\" cannot be read (" << why
                  << "); the report leaves it out\n";
    // The whole output is built in memory before anything is written. The texts are needed only
    // for HTML, so --lang has no effect on JSON. For the page, the language is picked from the
    // option, the store's setting and the environment.
    const std::string page =
        format == "json" ? facts.toJson() + "\n"
                         : progressHtml(facts, reportTexts(Language::pick(lang, store.getString(Keys::Language),
                                                                          Language::fromEnvironment())));
    // Without --out the page goes to standard output and --force means nothing. Messages go to
    // standard error, so redirected output holds the page alone.
    if (out.empty()) {
        std::cout << page;
        return 0;
    }
    // Whether an existing file may be replaced is left to writeReportFile, which gets the --force
    // flag; a refusal comes back through `why`.
    if (std::string why; !writeReportFile(out, page, force, why)) {
        std::cerr << "tallydoo report: " << why << "\n";
        return 1;
    }
    return 0;
}

} // namespace tallydoo
