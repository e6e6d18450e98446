#pragma once
#include "kit/Screen.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <string>

// Level select: the ten levels of the operator chosen on the map, each with
// up to three stars. Level 1 is always open; a level opens once the one
// before it has earned a star. A tap on an open level starts it a second
// later (through the story pages for the very first level).
class Level_Screen : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Level_Screen)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<Level_Screen>(); }
    bool init() override;

    static constexpr int kLevels = 10;
    static constexpr int kStars = 3;
    // Opacity of a closed level; an open one is drawn at 255.
    static constexpr std::uint8_t kClosedOpacity = 150;
    // What the pending Open_Level does.
    static constexpr int kTapBack = 1, kTapLevel = 2;

    // The stored best stars of a level of the operator: "Level%d%d" for the
    // four single operators, "Misc_Score%d" for the mixed one.
    static std::string starsKey(int op, int level);

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;

    void Open_Level(float);
    void setTouchOn(float);

    stagekit::Value liveState() const override;

private:
    void prefetchPictures();
    static std::string operatorTitle();
    static std::string levelButton(int k);
    void addLevels();
    void showStars();
    void markFocus();
    void wobble(stagekit::Node* button);

    tallydoo::Stretch st_;
    stagekit::Sprite* Level_Bg = nullptr;
    stagekit::Sprite* Operator_Title = nullptr;
    std::array<stagekit::Sprite*, kLevels> Level_Btn{};
    std::array<std::array<stagekit::Sprite*, kStars>, kLevels> Level_Star{};
    stagekit::Sprite* Back_Btn = nullptr;
    int Tap_Action = 0;
    stagekit::Vec2 Touch_Pos;
};
