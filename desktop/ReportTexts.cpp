/*
 * Holds the English wording of the parents' page and the small text tools that turn a table of
 * words into finished sentences. A sentence comes from a ReportTexts table with holes such as
 * "{name}", and fill() puts the values in. listInWords() and dateInWords() take the joining words
 * and the month names from the table they are given, so their results can serve as values for
 * fill(). Nothing here escapes text for HTML, so values must be safe for the page before they go
 * in.
 */
#include "ReportTexts.h"

#include <cstdio>

namespace tallydoo {

namespace {

// The initialisers stand in the order in which ReportTexts declares its fields, as designated
// initialisers must. A hole's name is part of the contract with whoever calls fill(): a key the
// caller does not pass stays on the page with its braces. The arrays are read by position, so
// months and shortMonths must both start at January.
const ReportTexts kEnglish = {
    .language = "en",
    .brand = "Tallydoo \u00b7 the parents' page",
    .playedDays = "Played on {days} days, last on {date}.",
    .playedOneDay = "Played on one day: {date}.",
    .notPlayed = "Not played yet.",
    .weekSums = "sums in the last 7 days",
    .weekRight = "of them right",
    .weekMinutes = "minutes played in the last 7 days",
    .noRecord = "The record of what was practised cannot be read; the stars, coins and games below come from the "
                "game's own progress.",
    .practiseOn = "Practise what's hard is on: the adventure asks more often the facts still being learned.",
    .practiseOff = "Practise what's hard is off: every fact of a level comes as often as the others (it is switched "
                   "on in the main menu's settings).",
    .knowsTitle = "What {name} knows",
    .known = "known",
    .learning = "learning",
    .never = "not yet met",
    .notDrawn = "A blank square is a sum these levels never ask.",
    .knownMeans = "Known: right within 3 seconds on two different days, and right the last time; learning: met, "
                  "but not known yet.",
    .stateCounts = "{known} known, {learning} learning, {never} not yet met",
    .nextToPractise = "Next to practise:",
    .nothingDue = "Nothing to practise again yet.",
    .notStarted = "Not started yet: {list}.",
    .gridRows = {"Rows: the first number; columns: the number added.",
                 "Rows: the first number; columns: the number taken away.",
                 "Rows: the first number; columns: the number it is multiplied by.",
                 "Rows: the number divided by; columns: the answer."},
    .factTitle = "{question}: {state}, right {right} of {asked}",
    .howTitle = "How the sums went",
    .operationColumn = "Operation",
    .askedColumn = "Asked",
    .rightColumn = "Right",
    .timeColumn = "Typical time",
    .missedTitle = "Most often missed",
    .slowestTitle = "Slowest right answers",
    .nothingYet = "nothing yet",
    .factLine = "{question}: right {right} of {asked}",
    .typically = ", typically {time}",
    .seconds = "{n} s",
    .percent = "{n} %",
    .adventureTitle = "The adventure's stars",
    .starsTotal = "{stars} of {most} stars",
    .level = "Level {n}",
    .locked = "locked",
    .notBought = "not bought yet",
    .mapLegend = "A dashed level is still locked.",
    .daysTitle = "The last 30 days",
    .chartAnswers = "Sums answered a day",
    .chartRight = "right",
    .chartNotRight = "not right",
    .chartMinutes = "Minutes played a day",
    .chartMost = "most in a day: {n}",
    .recent = "In the last 30 days: {answers} sums, {share} right.",
    .notInWindow = "{name} has not played in these 30 days; the last day played was {date}.",
    .neverPlayed = "{name} has not played yet.",
    .gamesTitle = "Mini-games, coins and the shop",
    .gameBest = "best score {score}",
    .gamePlayed = "played {n} times",
    .gamePlayedOnce = "played once",
    .gameNotTried = "not tried yet",
    .coins = "{name} has {coins} coins to spend.",
    .bought = "Bought in the shop: {list}.",
    .boughtNothing = "Nothing bought in the shop yet.",
    .forSale = "Still in the shop: {list}.",
    .character = "character {n}",
    .rewards = "Daily rewards opened so far: {used}; still to come this month: {waiting}.",
    .listAnd = " and ",
    .listComma = ", ",
    .footer = "Made on {date} from the game's own record on this device; nothing on this page was sent anywhere.",
    .operations = {"Addition", "Subtraction", "Multiplication", "Division", "Mixed"},
    .miniGames = {"Fall-down slide", "Jumping-pig matching", "Bicycle race", "Balloon shooter", "SumOn",
                  "Jelly shooter"},
    .months = {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
               "November", "December"},
    .shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
};

} // namespace

// The table has static storage, so the reference and the pointers in it stay valid while the
// program runs.
const ReportTexts& englishTexts() { return kEnglish; }

// Goes through the text once, from left to right. With n = "7.0", "{n} s" becomes "7.0 s". If a
// key is given twice, the later value wins, because the search does not stop at the first match.
std::string fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        const std::pair<std::string_view, std::string>* hole = nullptr;
        if (close != std::string_view::npos)
            for (const auto& v : values)
                if (text.substr(i + 1, close - i - 1) == v.first) hole = &v;
        // A brace that opens no known hole is ordinary text, and only that one character is
        // copied. In "{a {n}" the first try sees the key "a {n" and fails, yet "{n}" is still
        // found when the loop gets there.
        if (!hole) {
            out += text[i++];
            continue;
        }
        // The value goes straight to the output and is not searched for holes, so a child's name
        // containing "{n}" stays as typed.
        out += hole->second;
        i = close + 1;
    }
    return out;
}

// The last item is tested after the first, so a single item gets no joining word. Two items give
// "a and b", three give "a, b and c", and an empty list gives an empty string.
std::string listInWords(const ReportTexts& t, const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? t.listAnd : t.listComma) + items[i];
    return text;
}

// The month is checked before it is used as an index, since it picks an array entry at m - 1.
// Reading the day as a number drops its leading zero: "2027-01-05" gives "5 January 2027", or "5
// Jan" in the short form. Text after the day is ignored, so a date followed by a time gives the
// date alone.
std::string dateInWords(const ReportTexts& t, const std::string& date, bool shortForm) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12) return date;
    return std::to_string(d) + " " + (shortForm ? t.shortMonths[m - 1] : t.months[m - 1]) +
           (shortForm ? "" : " " + std::to_string(y));
}

} // namespace tallydoo
