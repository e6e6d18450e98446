#include "PracticeReport.h"

#include "ProgressReport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using stagekit::Value;

namespace tallydoo {

namespace {

constexpr std::size_t kTopFacts = 10;
constexpr int kGridSide = 11;  // operands 0 to 10

struct OperationName {
    const char* key;
    const char* name;
};
const OperationName kOperationNames[] = {
    {"+", "Addition"}, {"-", "Subtraction"}, {"x", "Multiplication"}, {"/", "Division"}, {"mixed", "Mixed"}};

std::string seconds(const Value& ms) {
    if (ms.isNull()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms.asInt()) / 1000.0);
    return text;
}

std::string percent(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? std::to_string((part * 100 + whole / 2) / whole) + " %" : "-";
}

std::string operationsTable(const Value& byOp) {
    std::string h = "<table id=\"byOperation\"><tr><th>Operation</th><th>Asked</th><th>Right</th><th>Hits</th>"
                    "<th>Typical time</th></tr>\n";
    for (const OperationName& o : kOperationNames) {
        const Value& t = byOp[o.key];
        h += std::string("<tr data-operation=\"") + o.key + "\"><td>" + o.name + "</td><td>" +
             std::to_string(t["asked"].asInt()) + "</td><td>" + std::to_string(t["right"].asInt()) + " (" +
             percent(t["right"].asInt(), t["asked"].asInt()) + ")</td><td>" + std::to_string(t["hits"].asInt()) +
             "</td><td>" + seconds(t["medianMs"]) + "</td></tr>\n";
    }
    return h + "</table>\n";
}

// "7 x 8: right 3 of 7 times, typically 6.0 s"
std::string factLine(const Value& f) {
    std::string line = htmlEscaped(f["question"].asString()) + ": right " + std::to_string(f["right"].asInt()) +
                       " of " + std::to_string(f["asked"].asInt()) + (f["asked"].asInt() == 1 ? " time" : " times");
    if (!f["medianMs"].isNull()) line += ", typically " + seconds(f["medianMs"]);
    return line;
}

std::string factList(const char* id, const char* title, std::vector<const Value*> facts, bool (*before)(const Value*, const Value*)) {
    std::stable_sort(facts.begin(), facts.end(), before);
    if (facts.size() > kTopFacts) facts.resize(kTopFacts);
    std::string h = std::string("<h3>") + title + "</h3>\n<ol id=\"" + id + "\">";
    for (const Value* f : facts) h += "<li>" + factLine(*f) + "</li>";
    if (facts.empty()) h += "<li class=\"none\">nothing yet</li>";
    return h + "</ol>\n";
}

std::string factLists(const Value& facts) {
    std::vector<const Value*> missed, timed;
    for (const Value& f : facts.asArray()) {
        if (f["asked"].asInt() > f["right"].asInt()) missed.push_back(&f);
        if (!f["medianMs"].isNull()) timed.push_back(&f);
    }
    return factList("missed", "Most often missed", missed,
                    [](const Value* a, const Value* b) {
                        return (*a)["asked"].asInt() - (*a)["right"].asInt() > (*b)["asked"].asInt() - (*b)["right"].asInt();
                    }) +
           factList("slowest", "Slowest right answers", timed, [](const Value* a, const Value* b) {
               return (*a)["medianMs"].asInt() > (*b)["medianMs"].asInt();
           });
}

// The cell's colour says how often the fact was right; a dot marks one never asked.
std::string gridCell(const Value* f) {
    if (!f) return "<td class=\"never\" data-asked=\"0\">&middot;</td>";
    const std::int64_t asked = f->operator[]("asked").asInt(), right = f->operator[]("right").asInt();
    const std::int64_t share = asked ? right * 4 / asked : 0;  // 0 ... 4
    return "<td class=\"r" + std::to_string(share) + "\" data-asked=\"" + std::to_string(asked) + "\" data-right=\"" +
           std::to_string(right) + "\" title=\"" + factLine(*f) + "\">" + std::to_string(right) + "/" +
           std::to_string(asked) + "</td>";
}

std::string factsGrid(const Value& facts, const char* sign, const char* id, const char* title) {
    std::vector<const Value*> cells(kGridSide * kGridSide, nullptr);
    for (const Value& f : facts.asArray()) {
        int a = -1, b = -1;
        char s[4] = {};
        if (std::sscanf(f["question"].asString().c_str(), "%d %3s %d", &a, s, &b) != 3 || std::string(s) != sign) continue;
        if (a >= 0 && a < kGridSide && b >= 0 && b < kGridSide) cells[static_cast<std::size_t>(a * kGridSide + b)] = &f;
    }
    std::string h = std::string("<h3>") + title + "</h3>\n<div class=\"scroll\"><table class=\"grid\" id=\"" + id +
                    "\"><tr><th>" + sign + "</th>";
    for (int b = 0; b < kGridSide; ++b) h += "<th>" + std::to_string(b) + "</th>";
    h += "</tr>\n";
    for (int a = 0; a < kGridSide; ++a) {
        h += "<tr><th>" + std::to_string(a) + "</th>";
        for (int b = 0; b < kGridSide; ++b) h += gridCell(cells[static_cast<std::size_t>(a * kGridSide + b)]);
        h += "</tr>\n";
    }
    return h + "</table></div>\n";
}

// One bar a day, oldest on the left; `part` (may be null) is drawn darker inside
// each bar. The tallest bar fills the chart.
std::string barChart(const char* id, const char* title, const Value& days, const char* whole, const char* part,
                     double scale) {
    constexpr int kWidth = 300, kHeight = 120, kBase = 104, kTop = 14;
    const std::size_t n = days.size();
    double most = 0;
    for (const Value& d : days.asArray()) most = std::max(most, static_cast<double>(d[whole].asInt()) / scale);
    const double bar = n ? static_cast<double>(kWidth) / static_cast<double>(n) : kWidth;
    char buf[256];
    std::string h = std::string("<figure><svg id=\"") + id + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
                    std::to_string(kHeight) + "\" role=\"img\" aria-label=\"" + title + "\">\n";
    h += "<line x1=\"0\" y1=\"" + std::to_string(kBase) + "\" x2=\"300\" y2=\"" + std::to_string(kBase) +
         "\" stroke=\"#999\" stroke-width=\"0.5\"/>\n";
    for (std::size_t i = 0; i < n; ++i) {
        const Value& d = days[i];
        const double value = static_cast<double>(d[whole].asInt()) / scale;
        const double height = most > 0 ? value / most * (kBase - kTop) : 0;
        const double x = static_cast<double>(i) * bar;
        std::snprintf(buf, sizeof buf,
                      "<rect class=\"day\" data-date=\"%s\" data-value=\"%.3g\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                      "height=\"%.1f\" fill=\"#9ecae1\"><title>%s: %.3g</title></rect>\n",
                      d["date"].asString().c_str(), value, x + 1, kBase - height, bar - 2, height,
                      d["date"].asString().c_str(), value);
        h += buf;
        if (part && value > 0) {
            const double ph = static_cast<double>(d[part].asInt()) / scale / most * (kBase - kTop);
            std::snprintf(buf, sizeof buf,
                          "<rect class=\"part\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#3182bd\"/>\n",
                          x + 1, kBase - ph, bar - 2, ph);
            h += buf;
        }
    }
    if (n) {
        h += "<text x=\"0\" y=\"117\" font-size=\"9\">" + days[0]["date"].asString() + "</text>";
        h += "<text x=\"300\" y=\"117\" font-size=\"9\" text-anchor=\"end\">" + days[n - 1]["date"].asString() + "</text>";
    }
    std::snprintf(buf, sizeof buf, "<text x=\"0\" y=\"10\" font-size=\"9\">most in a day: %.3g</text>\n", most);
    h += buf;
    return h + "</svg><figcaption>" + title + "</figcaption></figure>\n";
}

std::string accuracyLine(const Value& days) {
    std::int64_t answers = 0, right = 0;
    for (const Value& d : days.asArray()) {
        answers += d["answers"].asInt();
        right += d["right"].asInt();
    }
    return "<p id=\"recent\">In the last 30 days: " + std::to_string(answers) + " answers, " + percent(right, answers) +
           " right.</p>\n";
}

std::string miniGamesList(const Value& games) {
    std::string h = "<p id=\"practiceGames\">Mini-games played: ";
    if (games.size() == 0) h += "none yet";
    for (const Value& g : games.asArray())
        h += htmlEscaped(g["game"].asString()) + " " + std::to_string(g["played"].asInt()) + " times (best " +
             std::to_string(g["best"].asInt()) + ") ";
    return h + "</p>\n";
}

} // namespace

std::string practiceHtml(const Value& p) {
    std::string h = "<section id=\"practice\">\n<h2>What was practised</h2>\n";
    h += "<p id=\"answers\">" + std::to_string(p["answers"].asInt()) + " questions answered or met so far.</p>\n";
    h += operationsTable(p["byOperation"]);
    h += factLists(p["facts"]);
    h += factsGrid(p["facts"], "+", "grid-add", "Addition facts (right / asked)");
    h += factsGrid(p["facts"], "x", "grid-mul", "Multiplication facts (right / asked)");
    h += "<h3>The last 30 days</h3>\n" + accuracyLine(p["days"]);
    h += barChart("chart-answers", "Answers a day (dark: right)", p["days"], "answers", "right", 1.0);
    h += barChart("chart-minutes", "Minutes played a day", p["days"], "seconds", nullptr, 60.0);
    h += miniGamesList(p["minigames"]);
    return h + "</section>\n";
}

const char* practiceStyle() {
    return "#practice{max-width:640px}\n"
           "#practice table{font-size:13px}\n"
           ".scroll{overflow-x:auto}\n"
           ".grid td{width:34px;height:22px;padding:1px;font-size:11px}\n"
           ".grid td.never{background:#eee;color:#999}\n"
           ".grid td.r0{background:#f4a3a3}.grid td.r1{background:#f8c291}.grid td.r2{background:#fbe38e}"
           ".grid td.r3{background:#c7e9a0}.grid td.r4{background:#8fd18f}\n"
           "figure{margin:8px 0}svg{width:100%;max-width:600px;height:auto;background:#fafafa}\n";
}

} // namespace tallydoo
