/*
 * Gathers the sizes of the engine's tables into one plain struct, then compares, bounds and prints
 * them. now() fills each member by name, while the other methods loop over one table of member
 * pointers, so a new size needs both a line in now() and a row in that table.
 */
#include "engine/automation/EngineTables.h"

#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/MessageBridge.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace stagekit {
namespace {

// Each size once: its key in a dump, its words in a line, whether it is kept
// per target (one entry per node at most, bounded by the scene's nodes).
struct Field {
    // Points to a member rather than a value, so one row serves whichever object it is applied to
    // with ->* or .*.
    std::size_t EngineTables::*size;
    const char* key;
    const char* words;
    bool perTarget;
};
// The order of the rows is the order of text(), and decides which table overBound names when
// several are over.
constexpr Field kFields[] = {
    {&EngineTables::actionTargets, "actionTargets", "action targets", true},
    {&EngineTables::actions, "actions", "actions", false},
    {&EngineTables::timerTargets, "timerTargets", "timer targets", true},
    {&EngineTables::timers, "timers", "timers", false},
    {&EngineTables::updates, "updates", "updates", true},
    {&EngineTables::touchLayers, "touchLayers", "touch layers", true},
    {&EngineTables::keyLayers, "keyLayers", "key layers", true},
    {&EngineTables::selectors, "selectors", "selectors", true},
    {&EngineTables::textures, "textures", "textures", false},
};

} // namespace

EngineTables EngineTables::now() {
    Director& d = Director::instance();
    EngineTables t;
    t.actionTargets = d.getActionManager().targetCount();
    t.actions = d.getActionManager().totalActions();
    t.timerTargets = d.getScheduler().targetCount();
    t.timers = d.getScheduler().timerCount();
    t.updates = d.getScheduler().updateCount();
    t.touchLayers = d.getTouchDispatcher().touchLayers().size();
    t.keyLayers = d.getTouchDispatcher().keypadLayers().size();
    t.selectors = MessageBridge::instance().size();
    t.textures = TextureCache::instance().size();
    return t;
}

EngineTables EngineTables::peak(const EngineTables& other) const {
    EngineTables p;
    // A size without a row in kFields would stay 0 here.
    for (const Field& f : kFields) p.*f.size = std::max(this->*f.size, other.*f.size);
    return p;
}

std::string EngineTables::overBound(std::size_t nodes, std::size_t slack, std::size_t maxTextures) const {
    // Stops at the first table over. With 10 nodes and a slack of 5, 15 action targets pass and 16
    // give "16 action targets with 10 nodes alive". Actions and timers are skipped, since one node
    // may hold several.
    for (const Field& f : kFields)
        if (f.perTarget && this->*f.size > nodes + slack)
            return std::to_string(this->*f.size) + " " + f.words + " with " + std::to_string(nodes) + " nodes alive";
    if (textures > maxTextures) return std::to_string(textures) + " textures cached";
    return {};
}

Value EngineTables::toValue() const {
    Value v = Value::map();
    for (const Field& f : kFields) v.set(f.key, Value(static_cast<std::int64_t>(this->*f.size)));
    return v;
}

std::string EngineTables::text() const {
    std::string out;
    for (const Field& f : kFields) out += (out.empty() ? "" : ", ") + std::to_string(this->*f.size) + " " + f.words;
    return out;
}

} // namespace stagekit
