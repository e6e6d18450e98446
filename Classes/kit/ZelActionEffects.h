#pragma once
// Entry effects the screens run on their pictures.
#include "engine/nodes/Node.h"

class ZelActionEffects {
public:
    // The one effect the screens use: a short shake around the current position.
    static constexpr int kShake = 9;

    // Runs `effect` on `sprite` after `delay` seconds. The shake ignores `duration`.
    static void ZelEntryAction(stagekit::Node* sprite, float duration, float delay, int effect);
};
