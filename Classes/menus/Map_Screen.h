#pragma once
#include "kit/OverlayStack.h"
#include "kit/Screen.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <string>

// Set when the chooser is opened from the map's own button.
extern int isMiniLevelClose;

// The operator map between character select and level select: a swaying
// landscape with five hopping operator buttons (addition, subtraction,
// multiplication, division, mixed). The first is free; the others sit under
// price clouds until bought with coins. A tap on an open operator goes on to
// level select a second later.
class Map_Screen : public tallydoo::OverlayScreen {
public:
    STAGEKIT_CREATE_FUNC(Map_Screen)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<Map_Screen>(); }
    bool init() override;

    static constexpr int kOperators = 5;
    static constexpr int kTrees = 10;
    static constexpr int kClouds = 12;
    // Price in coins of operator k (index k - 1); 0 for the free one.
    static constexpr std::array<int, kOperators> kPrice{0, 250, 500, 750, 1500};

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    // The top overlay closes first (the shop's chooser, the shop, the
    // chooser); with none open the screen steps back.
    void keyBackClicked() override;

    void Open_Level(float);
    void setTouchOn(float);
    void GetCoins(float);
    void Lock_Check(float);

    stagekit::Value liveState() const override;

private:
    void addLandscape();
    void addOperators();
    void addClouds();
    void addButtons();
    bool isOpen(int k) const;
    // False when the tap bought operator k, which ends the tap.
    bool tapOperator(int k);

    tallydoo::Stretch st_;
    stagekit::Sprite* Map_Bg = nullptr;
    stagekit::Sprite* Map_Wood = nullptr;
    stagekit::Sprite* Map_Tree1 = nullptr;
    std::array<stagekit::Sprite*, kTrees> Map_Tree2{};
    stagekit::Sprite* Map_Line = nullptr;
    stagekit::Sprite* Map_Shadow = nullptr;
    std::array<stagekit::Sprite*, kOperators> Operator_Btn{};
    std::array<stagekit::Sprite*, kClouds> Map_Cloud{};
    std::array<stagekit::Sprite*, kOperators - 1> Cloud_Coin{};
    stagekit::Sprite* Back_Btn = nullptr;
    stagekit::Sprite* Score_Board = nullptr;
    stagekit::LabelTTF* Coin_Label = nullptr;
    std::string Coin_Text;
    stagekit::Sprite* MiniGame_Btn = nullptr;
    stagekit::Sprite* MiniGame_Badge = nullptr;
    stagekit::LabelTTF* MiniGame_Badge_Label = nullptr;
    stagekit::Vec2 Touch_Pos;
};
