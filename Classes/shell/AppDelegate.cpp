#include "shell/AppDelegate.h"

#include "shell/GameDate.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/HostCallbacks.h"
#include "shell/ScreenTable.h"
#include "menus/SplashActivity.h"
#include "shell/demoClass.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/nodes/Scene.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kMiniGames = 6;
constexpr int kRewardDays = 5;
constexpr int kUpkeepStart = 1000;
constexpr float kFullVolume = 10.0f;

stagekit::Store& store() { return stagekit::Store::shared(); }

void loadCoins() {
    if (!store().getBool(Keys::isFirst)) {
        store().setBool(Keys::isFirst, true);
        store().setInt(Keys::Coin_store, 0);
        store().flush();
    }
    Coin_earned = store().getInt(Keys::Coin_store);
}

// Marks the five days from today as reward days, by day of month. Days past
// the month's end continue from the 1st of the next month.
void seedRewardCalendar(const GameDate& today) {
    const int firstDay = today.getDay();
    const int monthLength = today.getNoofDays(today.getMonth() + 1);
    int g = firstDay;
    bool wrapped = false;
    for (int i = 0; i < kRewardDays; ++i) {
        if (!wrapped) {
            if (firstDay + i > monthLength) {
                g = 1;
                wrapped = true;
            } else {
                g = firstDay + i;
            }
        } else {
            store().setBool(Keys::isMonthChange, true);
            store().flush();
            ++g;
        }
        store().setBool(Keys::isRewardsOpenToday(g), true);
        store().setInt(Keys::isEnabled(g), i);
    }
    store().setInt(Keys::LastDate, g);
    store().flush();
}

void seedFirstLaunch(const GameDate& today) {
    for (int n = 1; n <= kMiniGames; ++n) {
        store().setInt(Keys::RemainingMiniGameToPlay_(n), 0);
        store().flush();
    }
    store().setInt(Keys::RemainingMinigameToPlay, kMiniGames);
    store().setInt(Keys::Speed_def, 3);
    store().setBool(Keys::isGameLaunchFirstTime, true);
    store().flush();
    store().setInt(Keys::RewardDate, today.getDay());
    store().setInt(Keys::RewardMonth, today.getMonth());
    store().setInt(Keys::RewardYear, today.getYear());
    store().setInt(Keys::CurrentLevel, 1);
    store().setInt(Keys::NoofDay, 0);
    seedRewardCalendar(today);
}

// Clears the flags named by the strings the host keeps under "1000" and up.
// A 64-bit counter keeps a large stored bound from overflowing.
void keyUpkeep() {
    for (std::int64_t i = kUpkeepStart; i <= store().getInt(Keys::SpineResetData); ++i) {
        const std::string name = store().getString(Keys::Number(static_cast<int>(i)));
        store().setBool(Keys::SpineDataFlag_(name), false);
        store().flush();
    }
    store().setInt(Keys::SpineIndex, 1);
    store().flush();
    store().setBool(Keys::IsAppOpenFirsTime_Spine, false);
    store().flush();
    store().setInt(Keys::SpineResetData, kUpkeepStart);
    store().flush();
}

void viewScalingDefaults() {
    store().setFloat(Keys::Scale_Ratio, 1.0f);
    store().flush();
    store().setBool(Keys::Ad_Gravity_Bottom, true);
    store().flush();
}

bool isStacked(const stagekit::Scene* scene) {
    const auto& stack = stagekit::Director::instance().sceneStack();
    return std::find(stack.begin(), stack.end(), scene) != stack.end();
}

// The timed transition that is bringing `scene` in, if any.
stagekit::TransitionScene* transitionBringing(const stagekit::Scene* scene) {
    const auto& stack = stagekit::Director::instance().sceneStack();
    auto* t = stack.empty() ? nullptr : dynamic_cast<stagekit::TransitionScene*>(stack.back());
    return t && t->getInScene() == scene ? t : nullptr;
}

// Every scene that becomes current takes over the view squeeze the host asked
// for, keeping its top edge in place; a scene replaced at once lets go of it.
// One that slides or fades out keeps it, so the outgoing screen does not jump.
void applyViewScale(stagekit::Scene* scene) {
    stagekit::Scene* leaving = stagekit::Director::instance().getRunningScene();
    const bool timed = transitionBringing(scene) != nullptr;
    if (leaving && leaving != scene && !isStacked(leaving)) {
        leaving->stopAllActions();
        if (!timed) leaving->setScaleY(1.0f);
    }
    // Scenes hang from the middle of their top edge; a scene still on the
    // engine's centred default is given that anchor before it is first shown.
    const stagekit::Vec2 anchor = scene->getAnchorPoint();
    if (anchor.x == 0.5f && anchor.y == 0.5f) scene->setAnchorPoint({0.5f, 1.0f});
    scene->setScaleY(1.0f);
    scene->setScaleY(store().getFloat(Keys::Scale_Ratio));
}

void setUpEngine() {
    // The window is the 1024 x 768 design area stretched over the screen; the
    // director steps at 1/60 s. What remains for the game is its scene rule.
    stagekit::Director::instance().setViewScaleHook(applyViewScale);
}

} // namespace

AppDelegate::AppDelegate() { tallydoo::resetGlobals(); }

bool AppDelegate::applicationDidFinishLaunching() {
    tallydoo::installDriverHooks();
    GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::trackingId());
    LanguageID = 10;
    demoClass::My_LanguageCodeIs(LanguageID);
    loadCoins();
    GameDate* today = GameDate::createWithCurrentTime();
    if (!store().getBool(Keys::isGameLaunchFirstTime)) seedFirstLaunch(*today);
    setUpEngine();
    keyUpkeep();
    viewScalingDefaults();
    stagekit::Director::instance().runWithScene(SplashActivity::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    stagekit::Director::instance().stopAnimation();
    if (music == 1) {
        stagekit::Audio::setMusicVolume(0.0f);
        stagekit::Audio::setEffectsVolume(0.0f);
    }
}

void AppDelegate::applicationWillEnterForeground() {
    stagekit::Director::instance().startAnimation();
    if (music == 1) {
        stagekit::Audio::setMusicVolume(kFullVolume);
        stagekit::Audio::setEffectsVolume(kFullVolume);
    }
}

bool AppDelegate::openScreen(const std::string& name, const stagekit::ScreenParams& params, std::string& why) {
    return tallydoo::openScreen(name, params, why);
}
