#pragma once
#include "kit/OverlayStack.h"
#include "kit/Screen.h"
#include "kit/Tags.h"

#include "engine/actions/Animate.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>

// The main menu: the animated title, character, rocket and clouds, Play, the
// mini-games button with its badge, the settings panel (sound, share,
// "Practise what's hard") and, on a reward day, the daily rewards popup.
class HelloWorld : public tallydoo::OverlayScreen {
public:
    STAGEKIT_CREATE_FUNC(HelloWorld)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<HelloWorld>(); }
    bool init() override;

    static constexpr int kSettingTag = 1000;
    static constexpr int kSoundTag = 1002;
    static constexpr int kShareTag = 1003;
    static constexpr int kPractiseTag = 1004;
    static constexpr int kLanguageTag = 1005;  // opens the card of the voice and the language
    static constexpr int kRewardsTag = tallydoo::tags::kRewardsPopup;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    // The top overlay closes first (the chooser, then the rewards popup);
    // with none open the host decides.
    void keyBackClicked() override;

    // Ends of the entry animations.
    void Title_Shake();
    void Play_Shake();
    void mini_shake();
    // The unnamed float is the elapsed time a scheduled callback receives; without it the method
    // would not match what the scheduler calls.
    void Start_Anim(float);
    void SetTouchOn(float);
    void GetCoins(float);
    void Open_Level(float);
    void Tap_Tittle();

    void create_SettingPanel();
    void ActionOnSettingPanel(stagekit::Ref* sender);
    void EnabledPanel(float);
    void DisabledPanel();
    void ShowSettingPanel();
    void HideSettingPanel();
    void TouchEnable(float);
    void More_delay(float);

private:
    void addBackground();
    void addClouds();
    void openDailyRewards();
    void addRocketAndCharacter();
    void addTitle();
    void addButtons();
    void addParticles(const char* file, float x, float y, int z);
    void openMiniGames();
    void recordTouch(const stagekit::TouchSet& touches);
    void playPanelClick();
    void openPanel();
    void closePanel();
    // The items the settings item opens, in the order they slide out.
    std::array<stagekit::MenuItemImage*, 4> panelItems() const {
        return {Sound_Item, Share_Item, Language_Item, Practise_Item};
    }
    void openSettingsCard();
    void switchSound();
    void switchPractise();
    void shareScreenshot();
    bool captureScreen();

    tallydoo::Stretch st_;
    stagekit::Vec2 Touch_Location;
    stagekit::Sprite* Main_bg = nullptr;
    stagekit::Sprite* Title = nullptr;
    stagekit::Sprite* Play_btn = nullptr;
    stagekit::Sprite* Minigame_btn = nullptr;
    stagekit::Sprite* Rocket = nullptr;
    stagekit::Sprite* Main_Character = nullptr;
    stagekit::Sprite* Main_Eye = nullptr;
    stagekit::Sprite* Cloud1 = nullptr;
    stagekit::Sprite* Cloud2 = nullptr;
    stagekit::Sprite* Cloud3 = nullptr;
    stagekit::RefPtr<stagekit::Animate> Eye_Animate;
    stagekit::Sprite* Minigame_Counter = nullptr;
    stagekit::LabelTTF* Counter_Label = nullptr;
    int isPanelOpen = 0;
    unsigned Effect_ID = 0;
    stagekit::MenuItemImage* Setting_Item = nullptr;
    stagekit::MenuItemImage* Sound_Item = nullptr;
    stagekit::MenuItemImage* Share_Item = nullptr;
    stagekit::MenuItemImage* Practise_Item = nullptr;
    stagekit::MenuItemImage* Language_Item = nullptr;
    stagekit::Menu* Setting_Menu = nullptr;
};
