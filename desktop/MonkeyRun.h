#pragma once
#include "Options.h"

namespace stagekit {
class Driver;
}

namespace tallydoo {

// `--monkey N`: plays N monkey events from the seed on the launched game,
// checking it after every frame. Prints the seed, the counts and the sizes at
// the start and the end; a failure names the seed and the event to replay
// (exit status 1).
int runMonkey(stagekit::Driver& driver, const Options& options);

} // namespace tallydoo
