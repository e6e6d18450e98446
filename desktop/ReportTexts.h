#pragma once
// Every word the parents' page says, in one table per language of the game,
// so the page is said in another language by giving another table.
// "{name}"-style holes are filled by fill(); what goes into them is already
// made safe for the page. Only the words change: the page's title line, its
// ids and data attributes and the JSON stay the same in every language.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallydoo {

struct ReportTexts {
    const char* language;  // the page's lang attribute, one of Language's codes
    const char* decimalMark;  // "." or ",": "7.0 s", "7,0 s"
    const char* date;       // {day} {month} {year}: "29 January 2027", "29. Januar 2027"
    const char* shortDate;  // {day} {month}: the charts' "29 Jan"
    const char* firstDay;   // the month's first day in a date: "1", "1er", "1º"
    const char* colon;      // between a name and what is said of it: "Level 1: ★★☆"
    // The header.
    const char* brand;
    const char* playedDays;  // {days} {date}
    const char* playedOneDay;
    const char* notPlayed;
    const char* weekSums, *weekRight, *weekMinutes;
    const char* noRecord;  // the record could not be read
    const char* practiseOn, *practiseOff;  // the "Practise what's hard" setting
    // What the child knows.
    const char* knowsTitle;  // {name}
    const char* known, *learning, *never, *notDrawn;
    const char* knownMeans;
    const char* stateCounts;  // {known} {learning} {never}
    const char* nextToPractise;
    const char* nothingDue;
    const char* notStarted;  // {list}
    const char* gridRows[4];  // + - x /: what a row and a column of the grid are
    const char* factTitle;    // {question} {state} {right} {asked}
    // How the sums went.
    const char* howTitle;
    const char* operationColumn, *askedColumn, *rightColumn, *timeColumn;
    const char* missedTitle, *slowestTitle, *nothingYet;
    const char* factLine;   // {question} {right} {asked}
    const char* typically;  // {time}
    const char* seconds;    // {n}
    const char* percent;    // {n}
    // The adventure.
    const char* adventureTitle;
    const char* starsTotal;  // {stars} {most}
    const char* level;       // {n}
    const char* locked, *notBought;
    const char* mapLegend;
    // The last 30 days.
    const char* daysTitle;
    const char* chartAnswers, *chartRight, *chartNotRight, *chartMinutes, *chartMost;  // chartMost: {n}
    const char* recent;                                    // {answers} {share}
    const char* notInWindow;                               // {name} {date}
    const char* neverPlayed;                               // {name}
    // Mini-games, coins and the shop.
    const char* gamesTitle;
    const char* gameBest;    // {score}
    const char* gamePlayed;  // {n}
    const char* gamePlayedOnce;
    const char* gameNotTried;
    const char* coins;  // {name} {coins}
    const char* bought, *boughtNothing, *forSale;  // {list}
    const char* character;                         // {n}
    const char* rewards;                           // {used} {waiting}
    const char* listAnd, *listComma;
    const char* footer;  // {date}
    // Names.
    const char* operations[5];  // + - x / mixed, in the game's order
    const char* miniGames[6];   // in the order of the chooser's tiles
    const char* months[12];
    const char* shortMonths[12];
};

const ReportTexts& englishTexts();
// The table of one of Language's codes; English for any other.
const ReportTexts& reportTexts(const std::string& code);

// `text` with each "{key}" replaced by its value.
std::string fill(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values);

// Items as a sentence says them: "a, b and c".
std::string listInWords(const ReportTexts& t, const std::vector<std::string>& items);

// "2027-01-29" as "29 January 2027" (short: "29 Jan") in the table's order; other text as it is.
std::string dateInWords(const ReportTexts& t, const std::string& date, bool shortForm = false);

// A figure with a decimal point ("7.0", as printf writes it) with the table's mark.
std::string decimalInWords(const ReportTexts& t, std::string figure);

} // namespace tallydoo
