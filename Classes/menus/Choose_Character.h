#pragma once
#include "kit/OverlayStack.h"
#include "kit/Screen.h"
#include "menus/ZelRewards.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <string>

// Character select, the first screen after the main menu's Play button: three
// characters hop in their boxes; the first is free, the other two cost 250
// coins each and are bought with a first tap. A tap on an open character goes
// on to the operator map a second later.
class Choose_Character : public tallydoo::OverlayScreen {
public:
    STAGEKIT_CREATE_FUNC(Choose_Character)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<Choose_Character>(); }
    bool init() override;

    static constexpr int kCharacters = 3;
    static constexpr int kPrice = 250;
    // What the pending Open_Level does: 1-3 go to the map with that character.
    static constexpr int kTapBack = 4;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    // The top overlay closes first (the shop's chooser, the shop, the
    // chooser); with none open the screen steps back.
    void keyBackClicked() override;

    void Open_Level(float);
    void setTouchOn(float);
    void GetCoins(float);
    void Lock_Checker(float);

    stagekit::Value liveState() const override;

private:
    void addBoard();
    void addCharacters();
    void addPrices();
    void addButtons();
    void tapCharacter(int k);
    void squashCharacter(stagekit::Sprite* character);

    tallydoo::Stretch st_;
    stagekit::Sprite* Map_Bg = nullptr;
    stagekit::Sprite* Char_Board = nullptr;
    std::array<stagekit::Sprite*, kCharacters> Char_Box{};
    std::array<stagekit::Sprite*, kCharacters> Char_Sprite{};
    std::array<stagekit::Sprite*, kCharacters - 1> Price_Coin{};
    std::array<stagekit::LabelTTF*, kCharacters - 1> Price_Label{};
    stagekit::Sprite* Back_Btn = nullptr;
    stagekit::Sprite* MiniGame_Btn = nullptr;
    stagekit::Sprite* MiniGame_Badge = nullptr;
    stagekit::LabelTTF* MiniGame_Badge_Label = nullptr;
    stagekit::Sprite* Score_Board = nullptr;
    stagekit::LabelTTF* Coin_Label = nullptr;
    std::string Coin_Text;
    int Tap_Action = 0;
    stagekit::Vec2 Touch_Pos;
};
