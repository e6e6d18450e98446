#pragma once
#include "adventure/Playarea.h"

// The mixed-operator adventure, the map's fifth entry: the same level as
// Playarea, but every question draws its own operator, coin clusters and
// chests come as often as any other object, the world is the mixed mode's
// own, and the best stars go under "Misc_Score%d".
class Misc_Playarea : public Playarea {
public:
    STAGEKIT_CREATE_FUNC(Misc_Playarea)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<Misc_Playarea>(); }
    Misc_Playarea();
};
