#pragma once
// The progress report for parents: what a child has done, read from its store.
// One self-contained page (no network, no script) or the same facts as JSON.
#include "ReportTexts.h"

#include "engine/base/Value.h"
#include "engine/store/Store.h"

#include <string>

namespace tallydoo {

// The facts: best stars and open levels of each operation, coins, what was
// bought, each mini-game's best score and whether it was tried, reward days.
// `profile` is the child's name as the page shows it.
stagekit::Value progressFacts(const stagekit::Store& store, const std::string& profile);

// The page a parent reads: the child's name and the week at the top, what it
// knows per operation, the star map, the last 30 days, how the sums went, the
// mini-games, coins and shop. `facts` as progressFacts() made them, with the
// record's "practice" summary when it could be read and the report's "day".
// Its words come from `texts`.
std::string progressHtml(const stagekit::Value& facts, const ReportTexts& texts = englishTexts());
// Text made safe to stand in the page.
std::string htmlEscaped(const std::string& text);

// `tallydoo report [--profile NAME | --data DIR] [--out FILE] [--format html|json] [--clock TEXT] [--lang CODE]`:
// argv[0] is "report". Reads the store and the practice record and writes
// neither; with --data the child is named by the folder's own name, never its
// path; 1 when one cannot be read, 2 for a command line it does not
// understand. The record's last 30 days end on the clock's day (`--clock`
// sets it, as for headless play). The page speaks the game's language as the
// player picks it (Language): --lang, the profile's choice, the locale, English;
// the JSON is the same in every language.
int runReport(int argc, char** argv);

} // namespace tallydoo
