/*
 * Passes a duration in seconds straight to the engine's delay action.
 */
#pragma once
#include "engine/actions/IntervalActions.h"

class ZelDelayTime {
public:
    static stagekit::DelayTime* applyDelayTime(float duration) { return stagekit::DelayTime::create(duration); }
};
