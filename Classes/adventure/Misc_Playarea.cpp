#include "adventure/Misc_Playarea.h"

#include "shell/Globals.h"

namespace {

std::string mixedBestStarsKey() { return Keys::Misc_Score(level_no); }
stagekit::Scene* mixedScene() { return Misc_Playarea::scene(); }

// Nothing routes the host's message here; the world is operator 5's.
const AdventureMode kMixedMode{"Tallydoo_Misc_Playarea", 6, true, false, 5, "what\u2019s the answer?",
                               &mixedBestStarsKey, &mixedScene};

} // namespace

Misc_Playarea::Misc_Playarea() : Playarea(kMixedMode) {}
