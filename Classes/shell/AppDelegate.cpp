#include "shell/AppDelegate.h"

#include "kit/FocusGlow.h"
#include "kit/Voice.h"
#include "kit/Wallet.h"
#include "record/PracticeRecord.h"
#include "shell/GameDate.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/HostCallbacks.h"
#include "shell/Language.h"
#include "shell/ScreenTable.h"
#include "menus/SplashActivity.h"
#include "shell/demoClass.h"
#include "kit/Screen.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/platform/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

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
    // A balance outside what the wallet holds (a damaged or edited file) is
    // brought inside it, in memory and in the store alike.
    Coin_earned = tallydoo::Wallet::load(store(), Keys::Coin_store);
    if (Coin_earned != store().getInt(Keys::Coin_store)) {
        store().setInt(Keys::Coin_store, Coin_earned);
        store().flush();
    }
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
            ++g;
        }
        store().setBool(Keys::isRewardsOpenToday(g), true);
        store().setInt(Keys::isEnabled(g), i);
    }
    store().setInt(Keys::LastDate, g);
}

// Everything a first launch seeds reaches the disk in one flush, the "done"
// flag with it: a launch cut short anywhere leaves either the whole calendar
// or none of it, and then the next launch seeds it again.
void seedFirstLaunch(const GameDate& today) {
    for (int n = 1; n <= kMiniGames; ++n) store().setInt(Keys::RemainingMiniGameToPlay_(n), 0);
    store().setInt(Keys::RemainingMinigameToPlay, kMiniGames);
    store().setInt(Keys::Speed_def, 3);
    store().setInt(Keys::RewardDate, today.getDay());
    store().setInt(Keys::RewardMonth, today.getMonth());
    store().setInt(Keys::RewardYear, today.getYear());
    store().setInt(Keys::CurrentLevel, 1);
    store().setInt(Keys::NoofDay, 0);
    seedRewardCalendar(today);
    store().setBool(Keys::isGameLaunchFirstTime, true);
    store().flush();
}

// n when `key` is the number n written plainly ("1000", not "01000" or "+1000").
std::optional<std::int64_t> numberKey(const std::string& key) {
    std::int64_t n = 0;
    const char* end = key.data() + key.size();
    auto [stop, ec] = std::from_chars(key.data(), end, n);
    if (ec != std::errc() || stop != end || std::to_string(n) != key) return std::nullopt;
    return n;
}

// Clears the flags named by the strings the host keeps under "1000" and up to
// the stored bound. Only the numbered keys the store holds are visited, so a
// huge bound costs nothing; a number in range that has no key reads as the
// empty string, as it always did, and clears "SpineDataFlag_" itself.
void keyUpkeep() {
    const std::int64_t bound = store().getInt(Keys::SpineResetData);
    std::vector<std::string> names;
    for (const auto& [key, value] : store().entries()) {
        const std::optional<std::int64_t> n = numberKey(key);
        if (n && *n >= kUpkeepStart && *n <= bound) names.push_back(store().getString(key));
    }
    const std::int64_t numbersInRange = std::max<std::int64_t>(0, bound - kUpkeepStart + 1);
    if (static_cast<std::int64_t>(names.size()) < numbersInRange) names.emplace_back();
    for (const std::string& name : names) store().setBool(Keys::SpineDataFlag_(name), false);
    store().setInt(Keys::SpineIndex, 1);
    store().setBool(Keys::IsAppOpenFirsTime_Spine, false);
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

// Scenes hang from the middle of their top edge; a scene still on the engine's
// centred default is given that anchor before it is first shown.
void squeeze(stagekit::Scene* scene) {
    const stagekit::Vec2 anchor = scene->getAnchorPoint();
    if (anchor.x == 0.5f && anchor.y == 0.5f) scene->setAnchorPoint({0.5f, 1.0f});
    scene->setScaleY(1.0f);
    scene->setScaleY(store().getFloat(Keys::Scale_Ratio));
}

// Every scene that becomes current takes over the view squeeze the host asked
// for, keeping its top edge in place; a scene replaced at once lets go of it.
// One that slides or fades out keeps it, so the outgoing screen does not jump.
// A timed transition is squeezed too: while it runs it is the running scene the
// host's next size is measured against; when it hands over, the real scene
// takes the ratio again, so a size sent meanwhile is not lost.
void applyViewScale(stagekit::Scene* scene) {
    stagekit::Scene* leaving = stagekit::Director::instance().getRunningScene();
    stagekit::TransitionScene* transition = transitionBringing(scene);
    if (leaving && leaving != scene && !isStacked(leaving)) {
        leaving->stopAllActions();
        if (!transition) leaving->setScaleY(1.0f);
    }
    if (transition) squeeze(transition);
    squeeze(scene);
}

// The record of what the child practised lives beside the store; its rows
// carry the name of the folder they are kept in (the desktop's profile).
void openPracticeRecord() {
    std::string dir = stagekit::FileUtils::instance().getWritablePath();
    if (dir.empty()) dir = "./";
    std::string profile = dir.substr(0, dir.size() - 1);
    profile = profile.substr(profile.find_last_of('/') + 1);
    tallydoo::PracticeRecord::shared().open(dir + tallydoo::PracticeRecord::kFile, profile.empty() ? "default" : profile);
}

void setUpEngine() {
    // The board every screen is laid out on, stretched over the whole window.
    stagekit::Director::instance().setDesignResolution({tallydoo::kDesignWidth, tallydoo::kDesignHeight});
    stagekit::Director::instance().setViewScaleHook(applyViewScale);
    stagekit::Director::instance().getTouchDispatcher().focus().setRingMaker(tallydoo::focusGlow);
}

} // namespace

AppDelegate::AppDelegate() {
    tallydoo::resetGlobals();
    tallydoo::Voice::shared().reset();
}

AppDelegate::~AppDelegate() { tallydoo::PracticeRecord::shared().close(); }

bool AppDelegate::applicationDidFinishLaunching() {
    GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::trackingId());
    LanguageID = 10;
    demoClass::My_LanguageCodeIs(LanguageID);
    loadCoins();
    practise_hard = store().getBool(Keys::PractiseWhatsHard) ? 1 : 0;
    tallydoo::Language::settle();
    GameDate* today = GameDate::createWithCurrentTime();
    if (!store().getBool(Keys::isGameLaunchFirstTime)) seedFirstLaunch(*today);
    setUpEngine();
    openPracticeRecord();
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

stagekit::Value AppDelegate::globalsForDump() const { return tallydoo::globalsValue(); }

stagekit::Value AppDelegate::sectionsForDump() const {
    const tallydoo::PracticeRecord::Counts c = tallydoo::PracticeRecord::shared().counts();
    stagekit::Value record = stagekit::Value::map();
    record.set("open", stagekit::Value(tallydoo::PracticeRecord::shared().isOpen()));
    record.set("answers", stagekit::Value(c.answers));
    record.set("levels", stagekit::Value(c.levels));
    record.set("minigames", stagekit::Value(c.miniGames));
    stagekit::Value sections = stagekit::Value::map();
    sections.set("record", record);
    return sections;
}

bool AppDelegate::hostCallback(const std::string& name, const std::optional<std::string>& text) {
    return tallydoo::dispatchHostCallback(name, text);
}

void AppDelegate::surfaceRecreated() { tallydoo::onSurfaceRecreated(false); }
