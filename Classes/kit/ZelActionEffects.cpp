/*
 * Runs a shake on a node as a chain of short moves around the place where it stands.
 * ZelEntryAction() reads the position, shake() lays out the jolts from it, and the finished chain
 * then replaces the node's other actions. The node should therefore have reached its resting place
 * before the call.
 */
#include "kit/ZelActionEffects.h"

#include "kit/Screen.h"

#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"

#include <vector>

namespace {

constexpr float kShakeStep = 0.03f;

// 16 small jolts, ending back where the picture started (0.48 s).
stagekit::Sequence* shake(stagekit::Vec2 origin, float delay) {
    const tallydoo::Stretch st = tallydoo::Stretch::current();
    // The fourth jolt rises by the window height over the board's width, not by design units.
    const float kick = stagekit::Director::instance().getWinSize().height / tallydoo::kDesignWidth;
    struct Offset { float dx, dy; bool windowUnitsY; };
    static constexpr Offset offsets[] = {
        {3, 3, false}, {0, -4, false}, {-5, 0, false}, {3, 0, true},  {3, 3, false}, {0, -5, false},
        {-5, 0, false}, {3, 3, false}, {0, -4, false}, {-5, 0, false}, {3, 3, false}, {3, 3, false},
        {0, -4, false}, {-5, 0, false}, {3, 3, false}, {0, 0, false},
    };
    std::vector<stagekit::FiniteTimeAction*> steps{stagekit::DelayTime::create(delay)};
    // Targets are measured from the origin, not from the previous jolt, so errors do not add up.
    for (const Offset& o : offsets) {
        const stagekit::Vec2 d = st.at(o.dx, o.dy);
        const float dy = o.windowUnitsY ? kick : d.y;
        steps.push_back(stagekit::MoveTo::create(kShakeStep, {origin.x + d.x, origin.y + dy}));
    }
    return stagekit::Sequence::createWithArray(steps);
}

} // namespace

void ZelActionEffects::ZelEntryAction(stagekit::Node* sprite, float, float delay, int effect) {
    // With a null sprite or another effect number, the node's running actions are left alone.
    if (!sprite || effect != kShake) return;
    stagekit::Sequence* sequence = shake(sprite->getPosition(), delay);
    // A move left running would compete with the jolts for the position.
    sprite->stopAllActions();
    sprite->runAction(sequence);
}
