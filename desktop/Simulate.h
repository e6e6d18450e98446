#pragma once

namespace tallydoo {

// `tallydoo simulate [--children N] [--days N (10 or more)] [--seed N]`: argv[0] is
// "simulate". Plays the adventure's real question policies, the uniform draws
// and "Practise what's hard", for the same simulated children (SimulatedLearner.h)
// and seeds, one 10-minute sitting a day, and prints for each operator the
// median number of questions until every fact of levels 1-10 is known and the
// median facts known after 10 days. 0 when it ran, 2 for a command line it
// does not understand.
int runSimulate(int argc, char** argv);

} // namespace tallydoo
