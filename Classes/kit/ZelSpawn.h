#pragma once
#include "kit/ZelActionList.h"

#include "engine/actions/IntervalActions.h"

class ZelSpawn {
public:
    // ZelSpawn::applySpawn(a, b, nullptr): the actions at the same time.
    template <class... Actions>
    static stagekit::Spawn* applySpawn(Actions... actions) {
        return stagekit::Spawn::createWithArray(ZelActionList::collect(actions...));
    }
};
