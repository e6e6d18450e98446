#pragma once
#include "kit/Screen.h"

#include "engine/base/Value.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

// The shop popup, opened over a screen when a child taps something it cannot
// afford: the coin count and one button that opens the mini-game chooser in
// the mode where games pay 25 coins at their target. It sits on its screen's
// overlay stack (`tallydoo::openShop`), and so does its chooser, above it: the
// screen's back key closes the chooser first, the shop with the next press.
class ShopScreen2 : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(ShopScreen2)
    bool init() override;

    void bg(stagekit::Ref* sender);
    void UpdateCoin(float);
    void miniGame(stagekit::Ref* sender);
    void close(stagekit::Ref* sender);
    stagekit::Value liveState() const override;

private:
    stagekit::MenuItemImage* Backdrop_Item = nullptr;
    stagekit::Menu* Backdrop_Menu = nullptr;
    stagekit::Sprite* Shop_Board = nullptr;
    stagekit::Sprite* Shop_Coin = nullptr;
    stagekit::LabelTTF* Coin_Label = nullptr;
    stagekit::MenuItemImage* Shop_MiniGame_Item = nullptr;
    stagekit::Menu* Shop_MiniGame_Menu = nullptr;
    stagekit::LabelTTF* Shop_MiniGame_Label = nullptr;
    stagekit::MenuItemImage* Exit_Item = nullptr;
    stagekit::Menu* Exit_Menu = nullptr;
};
