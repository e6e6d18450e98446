#pragma once
// The progress report for parents: what a child has done, read from its store.
// One self-contained page (no network, no script) or the same facts as JSON.
#include "engine/base/Value.h"
#include "engine/store/Store.h"

#include <string>

namespace tallydoo {

// The facts: best stars and open levels of each operation, coins, what was
// bought, each mini-game's best score and whether it was tried, reward days.
stagekit::Value progressFacts(const stagekit::Store& store, const std::string& profile);

std::string progressHtml(const stagekit::Value& facts);
// Text made safe to stand in the page.
std::string htmlEscaped(const std::string& text);

// `tallydoo report [--profile NAME | --data DIR] [--out FILE] [--format html|json] [--clock TEXT]`:
// argv[0] is "report". Reads the store and the practice record and writes
// neither; 1 when one cannot be read, 2 for a command line it does not
// understand. The record's last 30 days end on the clock's day (`--clock`
// sets it, as for headless play).
int runReport(int argc, char** argv);

} // namespace tallydoo
