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

// `tallydoo report [--profile NAME | --data DIR] [--out FILE] [--format html|json]`:
// argv[0] is "report". Reads the store and never writes it; 1 when it cannot be
// read, 2 for a command line it does not understand.
int runReport(int argc, char** argv);

} // namespace tallydoo
