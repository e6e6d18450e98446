/*
 * Wraps an interval action so that it starts over whenever it ends.
 */
#pragma once
#include "engine/actions/Action.h"

class ZelRepeatForever {
public:
    static stagekit::RepeatForever* applyRepeatForever(stagekit::ActionInterval* action) {
        return stagekit::RepeatForever::create(action);
    }
};
