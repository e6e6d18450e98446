#pragma once
#include "kit/Screen.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <string>

// The daily care bonus: five day buttons in an arc paying 10 to 150 coins,
// only today's enabled. Its static calls are the game's names for the coin
// wallet and the mini-game badge, which `tallydoo::Progress` keeps.
class ZelRewards : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(ZelRewards)
    bool init() override;

    static constexpr int kDays = 5;
    static constexpr int kExitTag = 9999;
    // Coins paid by day button 0-4.
    static constexpr std::array<int, kDays> kDayCoins{10, 25, 50, 100, 150};

    // --- wallet: thin calls into the progress owner ---
    // Adds n coins to the stored balance and makes it the live one.
    static void EarnCoins(int n);
    static int getCoins();
    // A purchase at `price`: false (nothing changes) when the child has too few
    // coins, so the screen opens the shop; otherwise the bought flag and the
    // new balance are stored in one flush. The screen hides its lock art.
    static bool PurchaseItem(int price, const std::string& boughtFlagKey);
    // Shows the balance on a coin board's label. Boards call it when they are
    // built and when the balance changes, never every frame.
    static void SyncCoins(stagekit::LabelTTF* coinLabel);

    // --- the badge on a mini-games button: how many games were never tried ---
    struct MiniGameBadge {
        stagekit::Sprite* badge = nullptr;
        stagekit::LabelTTF* label = nullptr;
    };
    // Puts the badge on the button (in the button's own coordinates); it
    // counts what was started since and follows every later count.
    static MiniGameBadge AddMiniGameBadge(stagekit::Node* button, const std::string& font);
    // Counts each game started since the last count once, and shows the count
    // on the badge, hidden when every game has been tried.
    static void CountTriedMiniGames(const MiniGameBadge& badge);

    // --- the popup ---
    void ActionOnDays(stagekit::Ref* sender);
    void CloseAction(stagekit::Ref* sender);
    void ClosePopup(float);
    void DaysEffect();
    void StopDaysEffect();

private:
    void addBackdrop();
    void addExitAndTitle();
    void addDayButtons();
    void addDayDecor(int index);
    void enableToday();
    stagekit::Vec2 burstPosition(int index) const;

    tallydoo::Stretch st_;
    stagekit::MenuItemSprite* Backdrop_Item = nullptr;
    stagekit::Menu* Backdrop_Menu = nullptr;
    stagekit::Sprite* Popup_Art = nullptr;
    stagekit::MenuItemImage* Exit_Item = nullptr;
    stagekit::Menu* Day_Menu = nullptr;
    stagekit::LabelBMFont* Title_Label = nullptr;
    stagekit::LabelBMFont* Everyday_Label = nullptr;
    std::array<stagekit::MenuItemImage*, kDays> Day_Btn{};
    std::array<stagekit::LabelBMFont*, kDays> Day_Label{};
    std::array<stagekit::Sprite*, kDays> Day_Coin{};
    std::array<stagekit::LabelBMFont*, kDays> Day_Amount{};
    stagekit::LabelTTF* Gain_Label = nullptr;
    stagekit::ParticleSystem* Coin_Burst = nullptr;
};
