#pragma once
#include "engine/base/Value.h"

#include <cstddef>
#include <string>

namespace stagekit {

// The sizes of what the engine keeps per target and walks or searches every
// frame or every message: the action manager's and the scheduler's entries,
// the layers that take touches and keys, the message bridge's selectors, the
// texture cache. With the scene's nodes bounded these must stay bounded too:
// an entry left behind by something gone makes every later frame a little
// slower, and a long afternoon of play very slow.
struct EngineTables {
    std::size_t actionTargets = 0, actions = 0;
    std::size_t timerTargets = 0, timers = 0, updates = 0;
    std::size_t touchLayers = 0, keyLayers = 0;
    std::size_t selectors = 0;
    std::size_t textures = 0;

    static EngineTables now();
    // The larger of each size.
    EngineTables peak(const EngineTables& other) const;
    // What a soak may see at most while the scene holds `nodes` nodes: one entry
    // per node in each per-target table and `slack` over it, the texture cache
    // under `maxTextures`. Empty when it holds; otherwise which table is over.
    std::string overBound(std::size_t nodes, std::size_t slack, std::size_t maxTextures) const;

    // {"actionTargets": 12, "actions": 30, ...} for the driver's dump.
    Value toValue() const;
    // "12 action targets, 30 actions, ..." for the monkey's lines.
    std::string text() const;

    bool operator==(const EngineTables&) const = default;
};

} // namespace stagekit
