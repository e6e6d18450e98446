/*
 * Turns the practice summary into pieces of HTML, with all wording taken from ReportTexts. Four
 * builders each read their own keys of the same summary and return a finished string; they change
 * no shared state, so the caller may order them as it likes. Below them, small helpers format
 * numbers and draw one grid, chart or list each. Question and date text from the record passes
 * through htmlEscaped on its way in, while the child's name is inserted as it comes. Several
 * constant tables are matched to arrays in ReportTexts by position, so their order is part of
 * their meaning.
 */
#include "PracticeReport.h"

#include "ProgressReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using stagekit::Value;

namespace tallydoo {

namespace {

// The cap on each of the two lists in howSection; factList cuts after sorting.
constexpr std::size_t kTopFacts = 5;

std::string number(std::int64_t n) { return std::to_string(n); }

// A null time, one never measured, becomes a dash. Otherwise milliseconds turn into seconds with
// one decimal, so 6040 gives "6.0".
std::string seconds(const ReportTexts& t, const Value& ms) {
    if (ms.isNull()) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ms.asInt()) / 1000.0);
    return fill(t.seconds, {{"n", decimalInWords(t, text)}});
}

// Rounds to the nearest whole percent in integers by adding half the divisor first: 3 of 7 is (300
// + 3) / 7 = 43. With nothing to divide by it returns a dash.
std::string percent(const ReportTexts& t, std::int64_t part, std::int64_t whole) {
    return whole > 0 ? fill(t.percent, {{"n", number((part * 100 + whole / 2) / whole)}}) : "-";
}

// Rounds to the nearest minute: 89 seconds give 1, 90 give 2, and anything under 30 gives 0.
std::string minutes(std::int64_t seconds) { return number((seconds + 30) / 60); }

// ------------------------------------------------------------------ the header

struct HeaderFigure {
    const char* id;
    std::string value;
    // A pointer to a member names the text without fixing its language; it is resolved against the
    // texts of the current call.
    const char* ReportTexts::*label;
};

} // namespace

// Matches each sign together with the space on both sides, so a minus sign or an x that touches
// another character is left alone.
std::string questionInSigns(const std::string& question) {
    static const std::pair<const char*, const char*> kSigns[] = {
        {" x ", " \u00d7 "}, {" / ", " \u00f7 "}, {" - ", " \u2212 "}};
    // Escaping comes first and the signs are put in afterwards, so the result is ready for element
    // text and for a double-quoted attribute. Callers must not escape it again.
    std::string text = htmlEscaped(question);
    // Each plain pattern is exactly three bytes, which is the 3 in replace(). The search goes on
    // from one byte after the match; the replacement no longer holds the plain sign, so it cannot
    // be found twice.
    for (const auto& [plain, shown] : kSigns)
        for (std::size_t at = text.find(plain); at != std::string::npos; at = text.find(plain, at + 1))
            text.replace(at, 3, shown);
    return text;
}

std::string practiceHeader(const Value& p, const ReportTexts& t) {
    const std::int64_t days = p["daysPlayed"].asInt();
    // Built before the number of days is looked at; with no day played it simply goes unused.
    const std::string last = htmlEscaped(dateInWords(t, p["lastDay"].asString()));
    std::string h = "<p id=\"played\" data-days=\"" + number(days) + "\">" +
                    (days == 0   ? std::string(t.notPlayed)
                     : days == 1 ? fill(t.playedOneDay, {{"date", last}})
                                 : fill(t.playedDays, {{"days", number(days)}, {"date", last}})) +
                    "</p>\n";
    const Value& week = p["week"];
    // A week without answers shows 0 sums, a dash for the share and 0 minutes, since percent()
    // refuses a zero whole. The share right is of the week's answers, not of all time.
    const HeaderFigure figures[] = {
        {"week-sums", number(week["answers"].asInt()), &ReportTexts::weekSums},
        {"week-right", percent(t, week["right"].asInt(), week["answers"].asInt()), &ReportTexts::weekRight},
        {"week-minutes", minutes(week["seconds"].asInt()), &ReportTexts::weekMinutes},
    };
    h += "<div class=\"figures\">";
    for (const HeaderFigure& f : figures)
        h += std::string("<p class=\"figure\" id=\"") + f.id + "\"><b>" + f.value + "</b> <span>" + t.*f.label +
             "</span></p>";
    return h + "</div>\n";
}

// ------------------------------------------------------------ what it knows

namespace {

// Where each operation's facts stand in its grid: a row and a column from the
// two numbers, and the headings' ranges.
struct GridShape {
    // Serves both as the key into the summary's "mastery" map and as the data-operation attribute.
    const char* key;
    const char* corner;
    // Both ends are included, so 1 to 10 makes ten rows and 0 to 10 makes eleven.
    int firstRow, lastRow, firstColumn, lastColumn;
    bool division;  // rows the number divided by, columns the answer
};
// knowsSection uses a row's position here to pick from t.operations and t.gridRows as well, so a
// reordered or inserted row needs the same change in those arrays.
const GridShape kGrids[] = {
    {"+", "+", 0, 10, 0, 10, false},
    {"-", "\u2212", 1, 10, 0, 10, false},
    {"x", "\u00d7", 0, 10, 0, 10, false},
    {"/", "\u00f7", 1, 10, 1, 10, true},
};

struct FactState {
    // Compared with a fact's "state" in the summary and written out as the CSS class that colours
    // the cell and the legend's swatch. Renaming it means changing the stylesheet and the
    // summary's values too.
    const char* key;
    const char* symbol;  // so the grid reads without its colours too
    // A member pointer lets this constant table serve every language.
    const char* ReportTexts::*name;
};
const FactState kStates[] = {
    {"known", "\u25cf", &ReportTexts::known},
    {"learning", "\u25d0", &ReportTexts::learning},
    {"never", "\u00b7", &ReportTexts::never},
};
// A state that matches no row is shown as never asked. The fallback is by index, so "never" has to
// stay last of the three.
const FactState& stateOf(const std::string& key) {
    for (const FactState& s : kStates)
        if (key == s.key) return s;
    return kStates[2];
}

// Draws its swatches from the same table as the grid's cells, so a symbol or class changed there
// changes in both places.
std::string legend(const ReportTexts& t) {
    std::string h = "<ul class=\"legend\" id=\"legend\">";
    for (const FactState& s : kStates)
        h += std::string("<li><span class=\"swatch ") + s.key + "\">" + s.symbol + "</span> " + t.*s.name + "</li>";
    return h + "</ul>\n<p class=\"note\">" + t.knownMeans + " " + t.notDrawn + "</p>\n";
}

// Works in two passes. The first puts a pointer to each fact into its cell, whatever order the
// facts come in; the second walks the headings and writes the table. The pointers lead into
// `facts`, which must not change in between.
std::string factGrid(const GridShape& g, const Value& facts, const ReportTexts& t) {
    const int rows = g.lastRow - g.firstRow + 1, columns = g.lastColumn - g.firstColumn + 1;
    std::vector<const Value*> cells(static_cast<std::size_t>(rows * columns), nullptr);
    for (const Value& f : facts.asArray()) {
        const std::int64_t a = f["a"].asInt(), b = f["b"].asInt();
        // The column of a division is worked out as a / b just below, so a zero divisor has to be
        // dropped first.
        if (g.division && b == 0) continue;
        // For 56 / 8 the row is 8, the number divided by, and the column 7, the answer. For 9 - 4
        // the row is 9 and the column 4.
        const std::int64_t row = g.division ? b : a, column = g.division ? a / b : b;
        // Facts outside the headings are left out of the grid. The index below relies on this
        // check, as it would otherwise run past the cells.
        if (row < g.firstRow || row > g.lastRow || column < g.firstColumn || column > g.lastColumn) continue;
        // Cells lie row by row. In the subtraction grid, with eleven columns and rows from 1, 9 -
        // 4 lands at (9 - 1) * 11 + 4 = 92 of 110. If two facts share a cell, the later one stays.
        cells[static_cast<std::size_t>((row - g.firstRow) * columns + (column - g.firstColumn))] = &f;
    }
    std::string h = std::string("<table class=\"grid\" data-operation=\"") + g.key + "\"><tr><th>" + g.corner + "</th>";
    for (int c = g.firstColumn; c <= g.lastColumn; ++c) h += "<th>" + number(c) + "</th>";
    h += "</tr>\n";
    for (int r = g.firstRow; r <= g.lastRow; ++r) {
        h += "<tr><th>" + number(r) + "</th>";
        for (int c = g.firstColumn; c <= g.lastColumn; ++c) {
            const Value* f = cells[static_cast<std::size_t>((r - g.firstRow) * columns + (c - g.firstColumn))];
            // No fact claimed this cell. It still needs an empty td, or the cells after it would
            // slide under the wrong headings.
            if (!f) {
                h += "<td class=\"off\"></td>";
                continue;
            }
            const FactState& s = stateOf((*f)["state"].asString());
            // This text goes into a title attribute, so it depends on questionInSigns having
            // escaped any double quote.
            const std::string question = questionInSigns((*f)["question"].asString());
            h += std::string("<td class=\"") + s.key + "\" title=\"" +
                 fill(t.factTitle, {{"question", question},
                                    {"state", t.*s.name},
                                    {"right", number((*f)["right"].asInt())},
                                    {"asked", number((*f)["asked"].asInt())}}) +
                 "\">" + s.symbol + "</td>";
        }
        h += "</tr>\n";
    }
    return h + "</table>\n";
}

// An empty list gets a sentence of its own instead of a bare heading. Otherwise a comma goes
// before each question but the first, in the order the summary gives them.
std::string nextToPractise(const Value& due, const ReportTexts& t) {
    if (due.size() == 0) return std::string("<p class=\"next none\">") + t.nothingDue + "</p>\n";
    std::string h = std::string("<p class=\"next\"><b>") + t.nextToPractise + "</b> ";
    for (std::size_t i = 0; i < due.size(); ++i)
        h += (i ? std::string(t.listComma) : std::string()) + "<span class=\"due\">" +
             questionInSigns(due[i].asString()) + "</span>";
    return h + "</p>\n";
}

} // namespace

// Sorts the operations into two kinds: those with a fact known or being learned get a card with
// counts, next questions and a grid, the others are only named in one closing line.
std::string knowsSection(const Value& p, const std::string& name, const ReportTexts& t) {
    const Value& mastery = p["mastery"];
    std::vector<std::string> idle;  // operations not started, said in one line below the grids
    std::string h = "<div class=\"operations\">\n";
    // One index runs through kGrids, t.operations and t.gridRows together.
    for (std::size_t i = 0; i < std::size(kGrids); ++i) {
        const GridShape& g = kGrids[i];
        const Value& m = mastery[g.key];
        const std::int64_t known = m["known"].asInt(), learning = m["learning"].asInt();
        // The same counts as data attributes, shared by the card and the short form, so they can
        // be read from the page whatever its language.
        const std::string figures = std::string("data-operation=\"") + g.key + "\" data-known=\"" + number(known) +
                                    "\" data-learning=\"" + number(learning) + "\" data-never=\"" +
                                    number(m["neverAsked"].asInt()) + "\"";
        // Nothing known and nothing being learned counts as not started, even if the summary
        // carries facts for the operation.
        if (known + learning == 0) {
            idle.push_back("<span class=\"idle\" " + figures + ">" + t.operations[i] + "</span>");
            continue;
        }
        h += "<article class=\"operation\" " + figures + ">\n<h3>" + t.operations[i] + "</h3>\n";
        h += "<p class=\"counts\">" +
             fill(t.stateCounts, {{"known", "<b>" + number(known) + "</b>"},
                                  {"learning", "<b>" + number(learning) + "</b>"},
                                  {"never", "<b>" + number(m["neverAsked"].asInt()) + "</b>"}}) +
             "</p>\n";
        h += nextToPractise(m["due"], t);
        h += factGrid(g, m["facts"], t);
        h += std::string("<p class=\"note\">") + t.gridRows[i] + "</p>\n</article>\n";
    }
    // The heading and legend go in front only now, because whether any grid was drawn is known
    // once the loop has filled `idle`. With all four operations idle there is no legend.
    h += "</div>\n";
    // The legend only where there is a grid to read.
    h = "<section id=\"knows\">\n<h2>" + fill(t.knowsTitle, {{"name", name}}) + "</h2>\n" +
        (idle.size() < std::size(kGrids) ? legend(t) : std::string()) + h;
    if (!idle.empty()) {
        h += "<p id=\"not-started\">" + fill(t.notStarted, {{"list", listInWords(t, idle)}}) + "</p>\n";
    }
    return h + "</section>\n";
}

// ------------------------------------------------------------ the last 30 days

namespace {

// 1, 2, 5, 10, 20, 50, ... : the least of them at or above `most`.
double roundedUp(double most) {
    // Tries 1, 2 and 5 times each power of ten: for 37 the first round fails at 2 and 5, the step
    // becomes 10, 20 is too small and 50 is returned. A most of 1 or less gives 1, so the result
    // is never zero and can be divided by.
    double step = 1;
    while (step < most) {
        if (step * 2 >= most) return step * 2;
        if (step * 5 >= most) return step * 5;
        step *= 10;
    }
    return step;
}

// Three significant digits without trailing zeros: 12.34 becomes "12.3" and 50 stays "50".
std::string decimal(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

// One bar a day, oldest on the left; `part` (may be null) is drawn darker inside
// each bar. The left axis runs from 0 to a round figure above the most in a day;
// the bottom one names the first, middle and last days.
std::string barChart(const char* id, const char* title, const Value& days, const char* whole, const char* part,
                     double scale, const ReportTexts& t, const std::string& key = {}) {
    // Units of the viewBox, not pixels. The bars stand between 30 and 316 across and between 10
    // and 112 down; the margin on the left holds the axis figures and the 22 units under the base
    // hold the dates.
    constexpr double kLeft = 30, kRight = 316, kTop = 10, kBase = 112, kWidth = 320, kHeight = 134;
    const std::size_t n = days.size();
    double most = 0;
    // Divided by the scale, so it is in the unit shown: minutes when the values are seconds and
    // the scale is 60.
    for (const Value& d : days.asArray()) most = std::max(most, static_cast<double>(d[whole].asInt()) / scale);
    // No days or nothing but zeros gives no chart at all. Everything below counts on at least one
    // day: the bar width divides by n, and n - 1 would wrap round at zero.
    if (n == 0 || most <= 0) return {};
    // With thirty days a bar has 286 / 30, about 9.5 units.
    const double top = roundedUp(most), bar = (kRight - kLeft) / static_cast<double>(n);
    // SVG counts downwards, so zero sits at kBase and `top` at kTop. With a top of 50, a value of
    // 25 lands at 112 - 0.5 * 102 = 61.
    auto y = [&](double v) { return kBase - v / top * (kBase - kTop); };
    char buf[512];
    std::string h = std::string("<figure><figcaption>") + title + key + "</figcaption><svg id=\"" + id +
                    "\" viewBox=\"0 0 " + decimal(kWidth) + " " + decimal(kHeight) + "\" role=\"img\" aria-label=\"" +
                    title + ", " + fill(t.chartMost, {{"n", decimalInWords(t, decimal(most))}}) + "\">\n";
    // Three guide lines, at zero, half and the top. The figures end 4 units left of the line and
    // sit 3.5 lower, so that they look centred on it.
    for (const double tick : {0.0, top / 2, top}) {
        std::snprintf(buf, sizeof buf,
                      "<line class=\"axis\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>"
                      "<text class=\"tick\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n",
                      kLeft, y(tick), kRight, y(tick), kLeft - 4, y(tick) + 3.5, decimalInWords(t, decimal(tick)).c_str());
        h += buf;
    }
    // A day with nothing still gets its rect, of height zero, so the data attributes cover every
    // day. One unit is left free on each side of a bar.
    for (std::size_t i = 0; i < n; ++i) {
        const Value& d = days[i];
        const std::string date = htmlEscaped(d["date"].asString());
        const double value = static_cast<double>(d[whole].asInt()) / scale;
        const double x = kLeft + static_cast<double>(i) * bar;
        std::snprintf(buf, sizeof buf,
                      "<rect class=\"day\" data-date=\"%s\" data-value=\"%.3g\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                      "height=\"%.1f\"><title>%s%s%s</title></rect>\n",
                      date.c_str(), value, x + 1, y(value), bar - 2, kBase - y(value),
                      htmlEscaped(dateInWords(t, d["date"].asString())).c_str(), t.colon,
                      decimalInWords(t, decimal(value)).c_str());
        h += buf;
        // Drawn after the whole bar because SVG paints later shapes on top. It starts from the
        // same base, so its height reads on the same axis. A null `part` ends the test before
        // d[part] is looked up.
        if (part && value > 0) {
            const double inner = static_cast<double>(d[part].asInt()) / scale;
            std::snprintf(buf, sizeof buf,
                          "<rect class=\"part\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"/>\n", x + 1,
                          y(inner), bar - 2, kBase - y(inner));
            h += buf;
        }
    }
    const std::pair<std::size_t, const char*> labels[] = {{0, "start"}, {n / 2, "middle"}, {n - 1, "end"}};
    for (const auto& [i, anchor] : labels) {
        // The outer dates are pinned to the edges of the plot and anchored inwards, which keeps
        // them from running out of the picture. The middle one is centred on its bar: day 15 of 30
        // sits at 30 + 15.5 * 9.53, about 178.
        const double x = i == 0 ? kLeft : i == n - 1 ? kRight : kLeft + (static_cast<double>(i) + 0.5) * bar;
        std::snprintf(buf, sizeof buf, "<text class=\"tick\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\">%s</text>\n", x,
                      kBase + 14, anchor, htmlEscaped(dateInWords(t, days[i]["date"].asString(), true)).c_str());
        h += buf;
    }
    return h + "</svg></figure>\n";
}

} // namespace

// Adds up the window first, since the totals decide between the charts and a single sentence.
std::string daysSection(const Value& p, const std::string& name, const ReportTexts& t) {
    const Value& days = p["days"];
    std::int64_t answers = 0, right = 0, seconds = 0;
    for (const Value& d : days.asArray()) {
        answers += d["answers"].asInt();
        right += d["right"].asInt();
        seconds += d["seconds"].asInt();
    }
    std::string h = std::string("<section id=\"days\">\n<h2>") + t.daysTitle + "</h2>\n";
    // Time counts as well as answers, so days with seconds but no answers still get the charts.
    // With neither, a null last day means the child never played, and any other means the last
    // play was before the window.
    if (answers + seconds == 0) {
        const Value& last = p["lastDay"];
        return h + "<p id=\"no-days\">" +
               (last.isNull() ? fill(t.neverPlayed, {{"name", name}})
                              : fill(t.notInWindow,
                                     {{"name", name}, {"date", htmlEscaped(dateInWords(t, last.asString()))}})) +
               "</p>\n</section>\n";
    }
    h += "<p id=\"recent\">" + fill(t.recent, {{"answers", number(answers)}, {"share", percent(t, right, answers)}}) +
         "</p>\n";
    // Markup, so it is handed over apart from the title: barChart also puts the title into
    // aria-label, where tags do not belong.
    const std::string key = std::string(" <span class=\"key\"><span class=\"swatch part\"></span> ") + t.chartRight +
                            " <span class=\"swatch day\"></span> " + t.chartNotRight + "</span>";
    // Answers are drawn as they are, with the right ones inside the bar. The minutes chart reads
    // seconds through a scale of 60 and has no inner part. Either may come back empty when its own
    // values are all zero.
    h += barChart("chart-answers", t.chartAnswers, days, "answers", "right", 1.0, t, key);
    h += barChart("chart-minutes", t.chartMinutes, days, "seconds", nullptr, 60.0, t);
    return h + "</section>\n";
}

// ------------------------------------------------------------ how the sums went

namespace {

struct OperationRow {
    const char* key;
    int name;  // in ReportTexts::operations
};
// The last field is an index into t.operations, where mixed sums stand fifth.
const OperationRow kOperationRows[] = {{"+", 0}, {"-", 1}, {"x", 2}, {"/", 3}, {"mixed", 4}};

std::string operationsTable(const Value& byOp, const ReportTexts& t) {
    std::string h = std::string("<table id=\"byOperation\"><tr><th>") + t.operationColumn + "</th><th>" +
                    t.askedColumn + "</th><th>" + t.rightColumn + "</th><th>" + t.timeColumn + "</th></tr>\n";
    // Each operation keeps its row even when nothing was asked; the share and the time are then
    // dashes.
    for (const OperationRow& o : kOperationRows) {
        const Value& s = byOp[o.key];
        const std::int64_t asked = s["asked"].asInt(), right = s["right"].asInt();
        h += std::string("<tr data-operation=\"") + o.key + "\" data-asked=\"" + number(asked) + "\" data-right=\"" +
             number(right) + "\"><td>" + t.operations[o.name] + "</td><td>" + number(asked) + "</td><td>" +
             (asked ? number(right) + " (" + percent(t, right, asked) + ")" : std::string("-")) + "</td><td>" +
             seconds(t, s["medianMs"]) + "</td></tr>\n";
    }
    return h + "</table>\n";
}

// "7 × 8: right 3 of 7, typically 6.0 s"
std::string factLine(const Value& f, const ReportTexts& t) {
    std::string line = fill(t.factLine, {{"question", questionInSigns(f["question"].asString())},
                                         {"right", number(f["right"].asInt())},
                                         {"asked", number(f["asked"].asInt())}});
    // The time is added only where one was measured, so the line can end after the counts.
    if (!f["medianMs"].isNull()) line += fill(t.typically, {{"time", seconds(t, f["medianMs"])}});
    return line;
}

// Takes the vector by value, so sorting and cutting leave the caller's list alone. `before` must
// be a strict ordering, false for equals, as the sort requires.
std::string factList(const char* id, const char* title, std::vector<const Value*> facts,
                     bool (*before)(const Value*, const Value*), const ReportTexts& t) {
    // Stable, so facts that tie keep the order the summary gave them and the page does not shuffle
    // between runs.
    std::stable_sort(facts.begin(), facts.end(), before);
    if (facts.size() > kTopFacts) facts.resize(kTopFacts);
    std::string h = std::string("<div class=\"list\"><h3>") + title + "</h3>\n<ol id=\"" + id + "\">";
    for (const Value* f : facts) h += "<li>" + factLine(*f, t) + "</li>";
    if (facts.empty()) h += std::string("<li class=\"none\">") + t.nothingYet + "</li>";
    return h + "</ol></div>\n";
}

std::int64_t missed(const Value* f) { return (*f)["asked"].asInt() - (*f)["right"].asInt(); }
bool moreMissed(const Value* a, const Value* b) { return missed(a) > missed(b); }
// Reads the median as a number, so it is meant for facts that have one; howSection filters out the
// others.
bool slower(const Value* a, const Value* b) { return (*a)["medianMs"].asInt() > (*b)["medianMs"].asInt(); }

} // namespace

std::string howSection(const Value& p, const ReportTexts& t) {
    // Pointers to facts inside p, so no fact is copied. One fact can be in both lists: 7 x 8 asked
    // 7 times with 3 right is missed 4 times and may be slow too.
    std::vector<const Value*> missedFacts, timed;
    for (const Value& f : p["facts"].asArray()) {
        if (missed(&f) > 0) missedFacts.push_back(&f);
        if (!f["medianMs"].isNull()) timed.push_back(&f);
    }
    std::string h =
        std::string("<section id=\"how\">\n<h2>") + t.howTitle + "</h2>\n" + operationsTable(p["byOperation"], t);
    h += "<div class=\"lists\">\n";
    h += factList("missed", t.missedTitle, missedFacts, moreMissed, t);
    h += factList("slowest", t.slowestTitle, timed, slower, t);
    return h + "</div>\n</section>\n";
}

} // namespace tallydoo
