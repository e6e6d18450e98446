/*
 * Draws object kinds 1 to 5 evenly and keys best stars by level.
 */
#include "adventure/Misc_Playarea.h"

#include "shell/Globals.h"

#include "engine/base/Random.h"

int Misc_Playarea::drawKind() { return static_cast<int>(stagekit::Random::next() % 5u) + 1; }

std::string Misc_Playarea::bestStarsKey() const { return Keys::Misc_Score(level_no); }
