#pragma once
#include "minigames/MiniGameFrame.h"

#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <vector>

// The bicycle race: a bicycle rides a three-lane road while the scenery scrolls
// right to left. Hurdles, watches and arrows come along the lanes; the child
// moves the bicycle one lane up or down. A hurdle in the bicycle's lane is
// knocked over, a watch gives 4 more ticks, an arrow 5 s of faster riding. The
// score is the number of hurdles that have left the screen on the left, so
// riding faster scores more. It plays inside the shared mini-game frame.
//
// Nothing on the road is ever removed: every hurdle, watch and arrow stays a
// child for the whole game and takes every scroll step, even a taken watch or
// arrow parked far off screen. Scroll steps are moves on the nodes, and moves
// on one node add up: during a boost the 200-unit and the 220-unit steps both
// run, 420 units per 0.19 s.
class Bicycle_Playarea : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Bicycle_Playarea)
    static stagekit::Scene* scene();
    bool init() override;

    // Play begins: the frame's clock, both buttons, the ride.
    void START_THE_GAME();
    void fun_Start_game();
    // One scroll step of the scenery and of everything on the road.
    void fun_backGround_Move(float);
    void fun_SpeedAction(float);
    void fun_Reset_Speed(float);
    void fun_Generate_Pattern(float);
    void fun_Check_InterSect(float);
    void fun_ProgressFill(float);
    void fun_btn_UpAction(stagekit::Ref* sender);
    void fun_btn_DownAction(stagekit::Ref* sender);
    void Count_Down_Method() {}
    void update(float) override {}

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    // Up and Down are the two lane buttons on a keyboard.
    bool keyCommand(stagekit::Key key) override;
    stagekit::Value liveState() const override;

    // Lane 1 (bottom) .. 3 (top) and where a lane's objects ride.
    int Lane_No = 1;
    static constexpr std::array<float, 3> Lane_Points{605, 455, 300};
    bool isRideStarted = false;
    int Next_Hurdle_Tag = kHurdleTag;
    int Next_Watch_Tag = kWatchTag;
    int Next_Arrow_Tag = kArrowTag;

    static constexpr int kHurdleTag = 10000;
    static constexpr int kWatchTag = 20000;
    static constexpr int kArrowTag = 30000;
    static constexpr float kStep = 200, kBoostStep = 220, kStepTime = 0.19f;
    static constexpr float kBoostTime = 5.0f;

    std::array<stagekit::Sprite*, 4> Bg_Piece{};
    stagekit::Layer* Bg_Layer = nullptr;
    stagekit::Sprite* Bike_Cart = nullptr;
    std::array<stagekit::Sprite*, 2> Bike_Tyre{};
    stagekit::Menu* Up_Menu = nullptr;
    stagekit::Menu* Down_Menu = nullptr;
    stagekit::LabelTTF* Seconds_Label = nullptr;
    // Everything on the road in tag order: the tag series, kept as lists so a
    // scroll step does not search the layer's children for each tag.
    std::vector<stagekit::Sprite*> Hurdles, Watches, Arrows;

    bool isBoosted() const;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::Bicycle_Playarea};

private:
    void addScenery();
    void addBike();
    void addButtons();
    void addHurdle(float x, float y);
    stagekit::Sprite* addPickup(std::vector<stagekit::Sprite*>& list, int& nextTag, const char* picture, bool stretch);
    void scroll(float step);
    void changeLane(int by, stagekit::Menu* button);
    void knockOver(stagekit::Sprite* hurdle);
    void takeWatch(stagekit::Sprite* watch);
    void takeArrow(stagekit::Sprite* arrow);
    bool hits(const stagekit::Sprite* object) const;

    tallydoo::Stretch st_;
};
