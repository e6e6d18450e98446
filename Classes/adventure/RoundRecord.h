#pragma once
// The adventure's side of the practice record: every question of a round as
// it resolves, and the level as it ends, written for the parents' report.
namespace adventure {

class Round;

// From now on `round` tells the practice record of each question and of the
// level's end. `operatorMode` is the adventure's (1-4, or 5 for the mixed one).
void keepRecordOf(Round& round, int operatorMode);

} // namespace adventure
