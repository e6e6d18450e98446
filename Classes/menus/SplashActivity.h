#pragma once
#include "kit/Screen.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

// The first screen of every launch: the splash picture and its play button.
// Touching the button starts the music and opens the main menu.
class SplashActivity : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(SplashActivity)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<SplashActivity>(); }

    bool init() override;
    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;

private:
    void recordTouch(const stagekit::TouchSet& touches);

    stagekit::Size winSize_;
    stagekit::Sprite* Splash_Sprite = nullptr;
    stagekit::Sprite* Play_Sprite = nullptr;
    stagekit::Vec2 Touch_Location;
    tallydoo::Stretch st_;
};
