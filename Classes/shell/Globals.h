#pragma once
// The process-wide state the screens hand to one another, and the names of
// every key the game keeps in the persistent store. Nothing here is stored by
// itself: a value that must survive a restart is mirrored in a store key.
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/nodes/Layer.h"
#include "engine/store/Store.h"

#include <string>

// An overlay open on a screen's overlay stack (kit/OverlayStack.h). The
// pointer never owns the layer; it is set and cleared with the stack entry and
// reads as null once the layer is gone.
using OverlayRef = stagekit::WeakRef<stagekit::Layer>;

// Every global as (type, name, initial value): this one list declares them,
// defines them, puts them back for a fresh process, finds them by name and
// dumps them. Adding a global is adding a line.
#define TALLYDOO_GLOBALS(X)                                                                                     \
    /* --- sound, language, coins --- */                                                                        \
    X(int, music, 1)                    /* sound switch: 1 on, 0 off; every launch starts with sound on */      \
    X(int, LanguageID, 10)              /* language code of the texts, always 10 */                             \
    X(int, Coin_earned, 0)              /* live coin balance: kit/Progress's mirror of Keys::Coin_store */      \
    X(int, RemainingMinigameToPlay, 0)  /* mini-games not tried yet (the badge) */                              \
    X(int, Speed, 0)                    /* adventure speed, loaded from Keys::Speed_def */                      \
    X(int, practise_hard, 0)            /* 1: "Practise what's hard" on, kept as Keys::PractiseWhatsHard */     \
    /* --- navigation --- */                                                                                    \
    /* 1 main menu, 2 character select (story pages too), 3 operator map, */                                    \
    /* 4 level select, 5 adventure, 6 mixed adventure, 7 shop popup */                                          \
    X(int, Which_Phase, 0)                                                                                      \
    X(int, Which_Operator, 0)   /* 1-5, 5 = mixed */                                                            \
    X(int, Which_Character, 0)  /* 1-3 */                                                                       \
    X(int, level_no, 0)         /* 1-10 */                                                                      \
    X(int, hint_display, 1)     /* 1: the adventure tutorial may show, 2: it has been shown */                  \
    /* --- overlays and the flags that say one is open: raised and put down with their stack entry --- */      \
    X(int, var_chk_minigame, 0)                  /* 1 while the mini-game chooser is open over a screen */      \
    X(OverlayRef, add_mini, nullptr)             /* chooser over the main menu */                               \
    X(OverlayRef, mini_add1, nullptr)            /* chooser over character select */                            \
    X(OverlayRef, mini_add2, nullptr)            /* chooser over the operator map */                            \
    X(OverlayRef, mini_add4, nullptr)            /* chooser over level select */                                \
    X(OverlayRef, awards, nullptr)               /* daily rewards over the main menu */                         \
    X(int, isSpeedSetting, 0)                    /* 1 while the daily rewards popup is up */                    \
    X(int, isShopMini, 0)                        /* 1 while the shop popup is open */                           \
    X(OverlayRef, shop_mini1, nullptr)           /* shop over character select */                               \
    X(OverlayRef, shop_mini2, nullptr)           /* shop over the operator map */                               \
    X(int, var_minigameopen_from_storeview, 0)   /* 1 while the chooser was opened from the shop */             \
    X(bool, isComeFromToolsShopScreen, false)    /* mini-games run in paid target mode */                       \
    X(OverlayRef, miniGame2, nullptr)            /* chooser opened from the shop */                             \
    /* --- mini-games --- */                                                                                    \
    X(bool, isPlaying, false)       /* a mini-game was played or left; the chooser reacts */                    \
    X(int, var_timer, 60)           /* ticks left on the SumOn / bicycle clock */                               \
    X(int, var_score, 0)            /* SumOn score across boards */                                             \
    X(int, var_type, 1)             /* SumOn board layout */                                                    \
    X(int, Current_Level_Score, 0)  /* bicycle race score */                                                    \
    /* --- view scaling --- */                                                                                  \
    X(float, ScalePixels, 100.0f)  /* last view size the host asked for, in percent minus one */

#define TALLYDOO_DECLARE_GLOBAL(type, name, initial) extern type name;
TALLYDOO_GLOBALS(TALLYDOO_DECLARE_GLOBAL)
#undef TALLYDOO_DECLARE_GLOBAL

// The shared store the coin paths use: an alias, not state of its own.
extern stagekit::Store& coin_def;

namespace tallydoo {

// Every global above by its name (and the date's cached time-zone offset), for
// the automation dump. A live overlay shows as its class name, a gone one as null.
stagekit::Value globalsValue();
// Puts every global back to its initial value, as a fresh process would have it.
void resetGlobals();
// One global by its name, as in the dump; null for a name no global has.
stagekit::Value getGlobal(const std::string& name);
// Sets a number or bool global by its name from a value of its kind (an int
// takes a whole number, a bool true/false or 0/1, a float any number; text is
// read as the JSON scalar it holds). False, and nothing changes, for an unknown
// name, a value of another kind, or an overlay or the store, which have no
// value form.
bool setGlobal(const std::string& name, const stagekit::Value& value);

} // namespace tallydoo

// Names of the persistent keys. Keys with a number are built with the helpers.
namespace Keys {
inline constexpr const char* isFirst = "isFirst";
inline constexpr const char* isGameLaunchFirstTime = "isGameLaunchFirstTime";
inline constexpr const char* Coin_store = "Coin_store";
inline constexpr const char* RemainingMinigameToPlay = "RemainingMinigameToPlay";
inline constexpr const char* Speed_def = "Speed_def";
// The settings panel's "Practise what's hard": the adventure asks what the child has not yet learned.
inline constexpr const char* PractiseWhatsHard = "PractiseWhatsHard";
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
// The profile's voice and language: "Read the sums aloud" (bool) and the
// language chosen in the settings panel ("fr", ...; absent: the system's).
inline constexpr const char* Read_Aloud = "Read_Aloud";
inline constexpr const char* Language = "Language";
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
