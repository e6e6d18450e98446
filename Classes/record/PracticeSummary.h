#pragma once
// What the parents' report shows of the practice record: read once, opened
// read-only, as one value tree (the report's "practice" facts).
//
//   answers                       every question the record holds
//   byOperation."+"|"-"|"x"|"/"|"mixed" → asked, right, hits, medianMs
//   facts                         [{question "7 x 8", asked, right, medianMs}], most asked first
//   days                          the 30 days up to `today`: [{date, answers, right, seconds}]
//   minigames                     [{game, played, best}]
//   daysPlayed, lastDay           the days with any row, and the latest ("YYYY-MM-DD", null when none)
//   week                          the last 7 of the 30 days: {days, answers, right, seconds}
//   mastery."+"|"-"|"x"|"/"       → known, learning, neverAsked (counts of the facts below; states
//                                   as record/FactStates.h builds them),
//                                   due (at most 5 questions, most due first) and
//                                   facts [{question, a, b, state "known"|"learning"|"never", asked, right}]:
//                                   every fact levels 1-10 of the operator can ask
//
// medianMs is the median time to a right answer, null when never right.
// Questions count by operation under the adventure they were asked in (those
// of the mixed adventure under "mixed") and as facts under their own sign; a
// coin cluster's count (sign "#") counts by operation but is no fact.
// Only questions the child was shown count (in operations, facts and days):
// a chest's hidden sum and the first lesson's steps are among `answers` alone.
#include "engine/base/Value.h"

#include <string>

namespace tallydoo {

// An absent record reads as an empty one; false, with `why`, only when a file
// is there that cannot be read whole (RecordSnapshot.h says which). Times no
// game writes (more than a day, below zero) are left out. `today` is "YYYY-MM-DD".
bool practiceSummary(const std::string& path, const std::string& today, stagekit::Value& out, std::string& why);

} // namespace tallydoo
