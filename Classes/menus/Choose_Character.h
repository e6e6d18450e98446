#pragma once
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

// Character select, the first screen after the main menu's Play button.
class Choose_Character : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Choose_Character)
    static stagekit::Scene* scene();
};
