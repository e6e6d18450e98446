#pragma once
#include "minigames/MiniGameFrame.h"

#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

// The fall-down slide: Boo slides over a board of stops to catch the stars.
// It plays inside the shared mini-game frame (help, countdown, 60 ticks,
// pause, game over, the 25-coin award in target mode); the board is its own.
class Boo_Slide : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Boo_Slide)
    static stagekit::Scene* scene();
    bool init() override;

    // Play begins: the frame's clock, then the board's own schedules.
    void startGame();
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    stagekit::Value liveState() const override;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::Boo_Slide};
};
