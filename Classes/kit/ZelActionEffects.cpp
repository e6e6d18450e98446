#include "kit/ZelActionEffects.h"

#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"

#include <vector>

namespace {

constexpr float kShakeStep = 0.03f;

// 16 small jolts, ending back where the picture started (0.48 s).
stagekit::Sequence* shake(stagekit::Vec2 origin, float delay) {
    const stagekit::Size win = stagekit::Director::instance().getWinSize();
    const float ux = win.width / 1024.0f, uy = win.height / 768.0f;
    const float kick = win.height / 1024.0f;  // the fourth jolt's rise, in window units
    struct Offset { float dx, dy; bool windowUnitsY; };
    static constexpr Offset offsets[] = {
        {3, 3, false}, {0, -4, false}, {-5, 0, false}, {3, 0, true},  {3, 3, false}, {0, -5, false},
        {-5, 0, false}, {3, 3, false}, {0, -4, false}, {-5, 0, false}, {3, 3, false}, {3, 3, false},
        {0, -4, false}, {-5, 0, false}, {3, 3, false}, {0, 0, false},
    };
    std::vector<stagekit::FiniteTimeAction*> steps{stagekit::DelayTime::create(delay)};
    for (const Offset& o : offsets) {
        const float dy = o.windowUnitsY ? kick : o.dy * uy;
        steps.push_back(stagekit::MoveTo::create(kShakeStep, {origin.x + o.dx * ux, origin.y + dy}));
    }
    return stagekit::Sequence::createWithArray(steps);
}

} // namespace

void ZelActionEffects::ZelEntryAction(stagekit::Node* sprite, float, float delay, int effect) {
    if (!sprite || effect != kShake) return;
    stagekit::Sequence* sequence = shake(sprite->getPosition(), delay);
    sprite->stopAllActions();
    sprite->runAction(sequence);
}
