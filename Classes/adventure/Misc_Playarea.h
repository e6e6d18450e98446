#pragma once
#include "adventure/Playarea.h"

// The mixed-operator adventure, the map's fifth entry: the same level as
// Playarea, but every question draws its own operator, coin clusters and
// chests come as often as any other object, the world is the mixed mode's
// own, and the best stars go under "Misc_Score%d".
class Misc_Playarea : public Playarea {
public:
    STAGEKIT_CREATE_FUNC(Misc_Playarea)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<Misc_Playarea>(); }

protected:
    const char* analyticsName() const override { return "Tallydoo_Misc_Playarea"; }
    int phase() const override { return 6; }
    // Mixed, whatever operator the last question left behind.
    int openingOperatorMode() const override { return 5; }
    // Nothing routes the host's message here.
    bool listensToHost() const override { return false; }
    int backgroundOperator() const override { return 5; }
    const char* tutorialQuestionHint() const override { return "what\u2019s the answer?"; }
    // One draw: each of the five kinds comes one time in five.
    int drawKind() override;
    std::string bestStarsKey() const override;
    stagekit::Scene* freshScene() const override { return scene(); }
};
