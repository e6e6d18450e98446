#pragma once
// The process-wide state the screens hand to one another, and the names of
// every key the game keeps in the persistent store. Nothing here is stored by
// itself: a value that must survive a restart is mirrored in a store key.
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/nodes/Layer.h"
#include "engine/store/Store.h"

#include <string>

// --- sound, language, coins ---
extern int music;         // sound switch: 1 on, 0 off; every launch starts with sound on
extern int LanguageID;    // language code of the texts, always 10
extern int Coin_earned;   // live coin balance, mirrored in Keys::Coin_store
extern stagekit::Store& coin_def;  // the shared store the coin paths use
extern int RemainingMinigameToPlay;  // mini-games not tried yet (the badge)
extern int Speed;                    // adventure speed, loaded from Keys::Speed_def

// --- navigation ---
// 1 main menu, 2 character select (story pages too), 3 operator map,
// 4 level select, 5 adventure, 6 mixed adventure, 7 shop popup.
extern int Which_Phase;
extern int Which_Operator;   // 1-5, 5 = mixed
extern int Which_Character;  // 1-3
extern int level_no;         // 1-10
extern int hint_display;     // 1: the adventure tutorial may show, 2: it has been shown

// --- overlays: the screen below removes them on the back key. The pointers
// never own the layer and read as null once it is gone. ---
extern int var_chk_minigame;  // 1 while the mini-game chooser is open over a screen
extern stagekit::WeakRef<stagekit::Layer> add_mini;   // chooser over the main menu
extern stagekit::WeakRef<stagekit::Layer> mini_add1;  // chooser over character select
extern stagekit::WeakRef<stagekit::Layer> mini_add2;  // chooser over the operator map
extern stagekit::WeakRef<stagekit::Layer> mini_add4;  // chooser over level select
extern stagekit::WeakRef<stagekit::Layer> awards;     // daily rewards over the main menu
extern int isSpeedSetting;  // 1 while the daily rewards popup is up
extern int isShopMini;      // 1 while the shop popup is open
extern stagekit::WeakRef<stagekit::Layer> shop_mini1;  // shop over character select
extern stagekit::WeakRef<stagekit::Layer> shop_mini2;  // shop over the operator map
extern int var_minigameopen_from_storeview;  // 1 while the chooser was opened from the shop
extern bool isComeFromToolsShopScreen;       // mini-games run in paid target mode
extern stagekit::WeakRef<stagekit::Layer> miniGame2;  // chooser opened from the shop

// --- mini-games ---
extern bool isPlaying;           // a mini-game was played or left; the chooser reacts
extern int var_timer;            // ticks left on the SumOn / bicycle clock
extern int var_score;            // SumOn score across boards
extern int var_type;             // SumOn board layout
extern int Current_Level_Score;  // bicycle race score

// --- view scaling ---
extern float ScalePixels;  // last view size the host asked for, in percent minus one

namespace tallydoo {

// Every global above by its name (and the date's cached time-zone offset), for
// the automation dump. Overlay pointers show as true while their layer lives.
stagekit::Value globalsValue();
// Puts every global back to its initial value, as a fresh process would have it.
void resetGlobals();

} // namespace tallydoo

// Names of the persistent keys. Keys with a number are built with the helpers.
namespace Keys {
inline constexpr const char* isFirst = "isFirst";
inline constexpr const char* isGameLaunchFirstTime = "isGameLaunchFirstTime";
inline constexpr const char* Coin_store = "Coin_store";
inline constexpr const char* RemainingMinigameToPlay = "RemainingMinigameToPlay";
inline constexpr const char* Speed_def = "Speed_def";
inline constexpr const char* NoofDay = "NoofDay";
inline constexpr const char* RewardDate = "RewardDate";
inline constexpr const char* RewardMonth = "RewardMonth";
inline constexpr const char* RewardYear = "RewardYear";
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* isMonthChange = "isMonthChange";
inline constexpr const char* LastDate = "LastDate";
inline constexpr const char* SpineResetData = "SpineResetData";
inline constexpr const char* SpineIndex = "SpineIndex";
inline constexpr const char* IsAppOpenFirsTime_Spine = "IsAppOpenFirsTime_Spine";
inline constexpr const char* Scale_Ratio = "Scale_Ratio";
inline constexpr const char* Ad_Gravity_Bottom = "Ad_Gravity_Bottom";
inline constexpr const char* isAdColonyAdAvailable = "isAdColonyAdAvailable";
inline constexpr const char* isPurchase1 = "isPurchase1";
inline constexpr const char* isPurchase2 = "isPurchase2";
inline constexpr const char* isPurchase3 = "isPurchase3";
inline constexpr const char* isPurchase4 = "isPurchase4";
inline constexpr const char* isPurchase5 = "isPurchase5";
inline constexpr const char* isPurchase6 = "isPurchase6";
inline constexpr const char* MyScoreSumOn = "MyScoreSumOn";
inline constexpr const char* isRestartSum = "isRestartSum";
// Help flags of the six mini-games.
inline constexpr const char* SumOnHelp = "SumOnHelp";
inline constexpr const char* MatchingHelp = "MatchingHelp";
inline constexpr const char* SlidingHelp = "SlidingHelp";
inline constexpr const char* BicycleHelp = "BicycleHelp";
inline constexpr const char* BubbleHelp = "BubbleHelp";
inline constexpr const char* ShootJellyHelp = "ShootJellyHelp";
// High scores of the six mini-games.
inline constexpr const char* SumOn_PlayareaHighScore = "SumOn_PlayareaHighScore";
inline constexpr const char* MatchingHighScore = "MatchingHighScore";
inline constexpr const char* Boo_SlideHighScore = "Boo_SlideHighScore";
inline constexpr const char* PlayareaHighScore = "PlayareaHighScore";
inline constexpr const char* BubbleShooterHighScore = "BubbleShooterHighScore";
inline constexpr const char* ShootTheJellyHighScore = "ShootTheJellyHighScore";

// "RemainingMiniGameToPlay_%d": try state 0/1/2 of mini-game n = 1-6.
std::string RemainingMiniGameToPlay_(int n);
// "isRewardsOpenToday%d": day of month d is a reward day not yet taken.
std::string isRewardsOpenToday(int day);
// "isEnabled%d": index 0-4 of the reward day for day of month d.
std::string isEnabled(int day);
// "Level%d%d": best stars of operation op (1-4), level 1-10.
std::string Level(int op, int level);
// "Misc_Score%d": best stars of mixed level 1-10.
std::string Misc_Score(int level);
// "SpineDataFlag_%s" and "%d": the keys the launch's upkeep loop touches.
std::string SpineDataFlag_(const std::string& name);
std::string Number(int i);
} // namespace Keys
