#include "shell/Globals.h"

#include "shell/GameDate.h"

#include <cstdio>

int music = 1;
int LanguageID = 10;
int Coin_earned = 0;
stagekit::Store& coin_def = stagekit::Store::shared();
int RemainingMinigameToPlay = 0;
int Speed = 0;

int Which_Phase = 0;
int Which_Operator = 0;
int Which_Character = 0;
int level_no = 0;
int hint_display = 1;

int var_chk_minigame = 0;
stagekit::WeakRef<stagekit::Layer> add_mini;
stagekit::WeakRef<stagekit::Layer> mini_add1;
stagekit::WeakRef<stagekit::Layer> mini_add2;
stagekit::WeakRef<stagekit::Layer> mini_add4;
stagekit::WeakRef<stagekit::Layer> awards;
int isSpeedSetting = 0;
int isShopMini = 0;
stagekit::WeakRef<stagekit::Layer> shop_mini1;
stagekit::WeakRef<stagekit::Layer> shop_mini2;
int var_minigameopen_from_storeview = 0;
bool isComeFromToolsShopScreen = false;
stagekit::WeakRef<stagekit::Layer> miniGame2;

bool isPlaying = false;
int var_timer = 60;
int var_score = 0;
int var_type = 1;
int Current_Level_Score = 0;

float ScalePixels = 100.0f;

namespace tallydoo {

namespace {

// A live overlay shows as its game class, a gone or unset one as null.
stagekit::Value overlayValue(const stagekit::WeakRef<stagekit::Layer>& ref) {
    if (stagekit::Layer* layer = ref.get()) return stagekit::Value(layer->className());
    return stagekit::Value();
}

} // namespace

stagekit::Value globalsValue() {
    stagekit::Value g = stagekit::Value::map();
    g.set("music", music);
    g.set("LanguageID", LanguageID);
    g.set("Coin_earned", Coin_earned);
    g.set("coin_def", "shared store");
    g.set("RemainingMinigameToPlay", RemainingMinigameToPlay);
    g.set("Speed", Speed);
    g.set("Which_Phase", Which_Phase);
    g.set("Which_Operator", Which_Operator);
    g.set("Which_Character", Which_Character);
    g.set("level_no", level_no);
    g.set("hint_display", hint_display);
    g.set("var_chk_minigame", var_chk_minigame);
    g.set("add_mini", overlayValue(add_mini));
    g.set("mini_add1", overlayValue(mini_add1));
    g.set("mini_add2", overlayValue(mini_add2));
    g.set("mini_add4", overlayValue(mini_add4));
    g.set("awards", overlayValue(awards));
    g.set("isSpeedSetting", isSpeedSetting);
    g.set("isShopMini", isShopMini);
    g.set("shop_mini1", overlayValue(shop_mini1));
    g.set("shop_mini2", overlayValue(shop_mini2));
    g.set("var_minigameopen_from_storeview", var_minigameopen_from_storeview);
    g.set("isComeFromToolsShopScreen", isComeFromToolsShopScreen);
    g.set("miniGame2", overlayValue(miniGame2));
    g.set("isPlaying", isPlaying);
    g.set("var_timer", var_timer);
    g.set("var_score", var_score);
    g.set("var_type", var_type);
    g.set("Current_Level_Score", Current_Level_Score);
    g.set("ScalePixels", ScalePixels);
    g.set("timezoneOffset", GameDate::timezoneOffset);
    return g;
}

void resetGlobals() {
    music = 1;
    LanguageID = 10;
    Coin_earned = 0;
    RemainingMinigameToPlay = 0;
    Speed = 0;
    Which_Phase = Which_Operator = Which_Character = level_no = 0;
    hint_display = 1;
    var_chk_minigame = 0;
    for (auto* ref : {&add_mini, &mini_add1, &mini_add2, &mini_add4, &awards, &shop_mini1, &shop_mini2, &miniGame2})
        ref->reset();
    isSpeedSetting = isShopMini = var_minigameopen_from_storeview = 0;
    isComeFromToolsShopScreen = false;
    isPlaying = false;
    var_timer = 60;
    var_score = 0;
    var_type = 1;
    Current_Level_Score = 0;
    ScalePixels = 100.0f;
    GameDate::timezoneOffset = GameDate::kUnknownOffset;
}

} // namespace tallydoo

namespace Keys {

namespace {

std::string format(const char* pattern, int n) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

} // namespace

std::string RemainingMiniGameToPlay_(int n) { return format("RemainingMiniGameToPlay_%d", n); }
std::string isRewardsOpenToday(int day) { return format("isRewardsOpenToday%d", day); }
std::string isEnabled(int day) { return format("isEnabled%d", day); }
std::string Level(int op, int level) {
    char text[48];
    std::snprintf(text, sizeof text, "Level%d%d", op, level);
    return text;
}
std::string Misc_Score(int level) { return format("Misc_Score%d", level); }
std::string SpineDataFlag_(const std::string& name) { return "SpineDataFlag_" + name; }
std::string Number(int i) { return format("%d", i); }

} // namespace Keys
