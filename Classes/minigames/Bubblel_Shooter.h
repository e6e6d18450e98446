#pragma once
#include "minigames/MiniGameFrame.h"

#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <vector>

// The balloon shooter: balloons rise from below the screen; a bow at the lower
// left turns to every tap and shoots an arrow there, at most one every 0.6 s.
// An arrow that meets a balloon's hit mark while the mark is still on screen
// pops the balloon for one point. It plays inside the shared mini-game frame.
//
// The hit area is a hidden mark up and left of the balloon's centre that rises
// with it; a shot is an invisible marker flying beside the visible arrow.
// Nothing is removed: a popped balloon, its mark, the marker and the arrow are
// parked far off screen; unpopped balloons float on above the top.
class Bubblel_Shooter : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Bubblel_Shooter)
    static stagekit::Scene* scene();
    bool init() override;

    // Play begins: the frame's clock, the first balloon, then one every 1.2 s.
    void START_THE_GAME();
    void Create_Baloon(float = 0);
    void Shoot();
    void isShootMethod(float);
    void update(float) override;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    stagekit::Value liveState() const override;

    static constexpr int kMarkTag = 10000, kBalloonTag = 12000, kShotTag = 1, kFlightTag = 5000;
    static constexpr float kReload = 0.6f, kFlight = 2.0f, kBalloonEvery = 1.2f;

    stagekit::Layer* Bow_Layer = nullptr;
    stagekit::Sprite* Bow = nullptr;
    stagekit::Sprite* Bow_Arrow = nullptr;
    stagekit::Sprite* Launch_Mark = nullptr;
    stagekit::Sprite* Aim_Mark = nullptr;
    bool canShoot = true;
    int Next_Mark_Tag = kMarkTag;
    int Next_Balloon_Tag = kBalloonTag;
    int Next_Shot_Tag = kShotTag;
    int Next_Flight_Tag = kFlightTag;
    // The tag series in order: balloon k with mark k, shot j with arrow j.
    std::vector<stagekit::Sprite*> Balloons, Marks, Shots, Flights;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::Bubblel_Shooter};

private:
    void addScene();
    void aim(const stagekit::TouchSet& touches);
    stagekit::Sprite* launched(const char* picture, stagekit::Vec2 from, stagekit::Vec2 to);
    void pop(std::size_t mark, std::size_t shot);

    tallydoo::Stretch st_;
};
