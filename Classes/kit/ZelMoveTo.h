/*
 * Builds an absolute move from plain coordinates, with no stretch applied.
 */
#pragma once
#include "engine/actions/IntervalActions.h"

class ZelMoveTo {
public:
    static stagekit::MoveTo* applyMove(float duration, float x, float y) {
        return stagekit::MoveTo::create(duration, {x, y});
    }
};
