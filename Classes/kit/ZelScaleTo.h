/*
 * Builds scale actions from one factor or one per axis; the values are final scales, not changes.
 */
#pragma once
#include "engine/actions/IntervalActions.h"

class ZelScaleTo {
public:
    static stagekit::ScaleTo* applyScale(float duration, float s) { return stagekit::ScaleTo::create(duration, s); }
    static stagekit::ScaleTo* applyScale(float duration, float sx, float sy) {
        return stagekit::ScaleTo::create(duration, sx, sy);
    }
};
