#pragma once
// Collects a null-terminated list of actions, as the sequence and spawn
// wrappers take them: everything after the first null is ignored.
#include "engine/actions/Action.h"

#include <cstddef>
#include <vector>

namespace ZelActionList {

inline void add(std::vector<stagekit::FiniteTimeAction*>& out, bool& ended, stagekit::FiniteTimeAction* action) {
    if (!action) ended = true;
    if (!ended) out.push_back(action);
}
inline void add(std::vector<stagekit::FiniteTimeAction*>&, bool& ended, std::nullptr_t) { ended = true; }

template <class... Actions>
std::vector<stagekit::FiniteTimeAction*> collect(Actions... actions) {
    std::vector<stagekit::FiniteTimeAction*> out;
    bool ended = false;
    (add(out, ended, actions), ...);
    return out;
}

} // namespace ZelActionList
