#pragma once
#include "kit/ZelActionList.h"

#include "engine/actions/IntervalActions.h"

class ZelSequence {
public:
    // ZelSequence::applySequence(a, b, c, nullptr): the actions one after another.
    template <class... Actions>
    static stagekit::Sequence* applySequence(Actions... actions) {
        return stagekit::Sequence::createWithArray(ZelActionList::collect(actions...));
    }
};
