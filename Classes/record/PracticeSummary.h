#pragma once
// What the parents' report shows of the practice record: read once, opened
// read-only, as one value tree (the report's "practice" facts).
//
//   answers                       every question the record holds
//   byOperation."+"|"-"|"x"|"/"|"mixed" → asked, right, hits, medianMs
//   facts                         [{question "7 x 8", asked, right, medianMs}], most asked first
//   days                          the 30 days up to `today`: [{date, answers, right, seconds}]
//   minigames                     [{game, played, best}]
//
// medianMs is the median time to a right answer, null when never right.
// Questions count by operation under the adventure they were asked in (those
// of the mixed adventure under "mixed") and as facts under their own sign; a
// coin cluster's count (sign "#") counts by operation but is no fact.
#include "engine/base/Value.h"

#include <string>

namespace tallydoo {

// An absent record reads as an empty one; false, with `why`, only when a file
// is there that cannot be read whole (RecordSnapshot.h says which). Times no
// game writes (more than a day, below zero) are left out. `today` is "YYYY-MM-DD".
bool practiceSummary(const std::string& path, const std::string& today, stagekit::Value& out, std::string& why);

} // namespace tallydoo
