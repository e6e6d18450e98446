#pragma once
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

// The mini-game chooser, opened as an overlay from the mini-games buttons.
class MiniGame_LevelScreen : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(MiniGame_LevelScreen)
    static stagekit::Scene* scene();
};
