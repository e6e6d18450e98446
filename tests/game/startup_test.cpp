// The app's launch: what the first launch seeds in the store, what every
// later launch keeps and resets, and going to the background and back.
#include "GameFixture.h"

#include "shell/GameDate.h"

#include "engine/platform/HostBridge.h"

#include <ostream>
#include <set>
#include <string>

using stagekit::HostCall;

namespace {

const char* const kAnalytics = "org/stagekit/lib/StagekitGoogleAnalytics";

// Days of month marked as reward days, with the index each one got.
std::vector<std::pair<int, int>> rewardDays() {
    // A reward day is found by its key, whose tail is the day of the month, so a key ending in 5
    // gives day 5. The index stored for that day goes first in the pair, and this sets the sort
    // order.
    std::vector<std::pair<int, int>> days;
    for (const auto& [key, value] : stagekit::Store::shared().entries()) {
        // rfind with position 0 can match only at the start of the key, so this is a prefix test.
        if (key.rfind("isRewardsOpenToday", 0) != 0) continue;
        const int day = std::stoi(key.substr(std::string("isRewardsOpenToday").size()));
        // std::get throws when the entry holds another type, so a flag stored as a number fails
        // the test too.
        EXPECT_TRUE(std::get<bool>(value)) << key;
        days.emplace_back(stagekit::Store::shared().getInt(Keys::isEnabled(day)), day);
    }
    // Sorting by index keeps the order the days were dealt in across a month end: 27, 28, 29, 1, 2
    // stays so, where sorting by day would put 1 and 2 first.
    std::sort(days.begin(), days.end());
    return days;
}

std::vector<int> daysInOrder() {
    std::vector<int> out;
    for (const auto& [index, day] : rewardDays()) out.push_back(day);
    return out;
}

} // namespace

TEST_F(GameFixture, FirstLaunchSeedsTheStoreAndShowsTheSplash) {
    launch("2015-03-05 12:00:00");
    frames(1);

    EXPECT_EQ(screenName(), "SplashActivity");
    // Each seeded key is checked by itself. Where the seed is 0 or false, has() is asked as well,
    // because the value alone would not prove that the key was written.
    EXPECT_TRUE(store().getBool("isFirst"));
    EXPECT_TRUE(store().getBool("isGameLaunchFirstTime"));
    EXPECT_TRUE(store().has("Coin_store"));
    EXPECT_EQ(store().getInt("Coin_store"), 0);
    EXPECT_EQ(store().getInt("RemainingMinigameToPlay"), 6);
    for (int n = 1; n <= 6; ++n) {
        const std::string key = "RemainingMiniGameToPlay_" + std::to_string(n);
        EXPECT_TRUE(store().has(key)) << key;
        EXPECT_EQ(store().getInt(key), 0) << key;
    }
    EXPECT_EQ(store().getInt("Speed_def"), 3);
    EXPECT_EQ(store().getInt("RewardDate"), 5);
    // The month counts from 0, so March is 2, while the day and the year are stored as the clock
    // shows them.
    EXPECT_EQ(store().getInt("RewardMonth"), 2);
    EXPECT_EQ(store().getInt("RewardYear"), 2015);
    EXPECT_EQ(store().getInt("CurrentLevel"), 1);
    EXPECT_TRUE(store().has("NoofDay"));
    EXPECT_EQ(store().getInt("NoofDay"), 0);
    EXPECT_EQ(store().getInt("SpineResetData"), 1000);
    EXPECT_EQ(store().getInt("SpineIndex"), 1);
    EXPECT_TRUE(store().has("IsAppOpenFirsTime_Spine"));
    EXPECT_FALSE(store().getBool("IsAppOpenFirsTime_Spine"));
    EXPECT_EQ(store().getFloat("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store().getBool("Ad_Gravity_Bottom"));
    // The upkeep loop has nothing to clear yet.
    for (const auto& [key, value] : store().entries()) EXPECT_NE(key.rfind("SpineDataFlag_", 0), 0u) << key;
    // The seeding has been flushed by now and does not wait for a later save.
    EXPECT_FALSE(store().dirty());

    const stagekit::Value globals = dump()["globals"];
    EXPECT_EQ(globals["Coin_earned"].asInt(), 0);
    EXPECT_EQ(globals["LanguageID"].asInt(), 10);
    EXPECT_EQ(globals["music"].asInt(), 1);
    EXPECT_EQ(globals["ScalePixels"].asDouble(), 100.0);
    EXPECT_EQ(globals["var_timer"].asInt(), 60);
    EXPECT_TRUE(globals["add_mini"].isNull());
    // Only the presence of this global is checked, not its value.
    EXPECT_TRUE(globals.contains("isComeFromToolsShopScreen"));
}

TEST_F(GameFixture, LaunchRegistersAnalyticsAndTellsTheHostTheLanguage) {
    launch();
    const std::vector<HostCall> calls = hostCalls();
    // Stops the test here if calls are lacking, since the checks below index the first two.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, kAnalytics);
    EXPECT_EQ(calls[0].method, "setTrackerWithTrackingId");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    // The tracker call must carry some text, but which text is left open.
    EXPECT_TRUE(calls[0].text.has_value());
    // The whole call is compared at once. Its text "10" is the LanguageID global written as a
    // string.
    EXPECT_EQ(calls[1], (HostCall{"com/vornix/Tallydoo/Tallydoo", "call_multilang", "(Ljava/lang/String;)V",
                                  std::string("10"), true}));
}

TEST_F(GameFixture, AnAnalyticsMethodTheHostLacksIsLoggedAndSkipped) {
    // Has to come before launch(), which is when the analytics call is made.
    stagekit::HostBridge::recorder().setMissing(kAnalytics, "setTrackerWithTrackingId");
    launch();
    frames(1);
    EXPECT_TRUE(logged("GoogleAnalyticsJni: Failed to find static method of setTrackerWithTrackingId"));
    EXPECT_EQ(screenName(), "SplashActivity");
}

// One first launch: its clock, the five days expected in button order, and whether the window runs
// into the next month.
struct CalendarCase {
    const char* clock;
    std::vector<int> days;
    bool monthChange;
    const char* note = "";  // what the date tries, for the case's name
};

// "2016-02-27 09:00:00" with note "leap" reads "Feb27_2016_leap".
std::string caseName(const CalendarCase& c) {
    // GoogleTest accepts only letters, digits and underscores in these names and needs them
    // unique, so the raw clock text cannot serve. The year stays in because Feb 27 is tried in
    // four different years.
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string clock = c.clock;
    // The fields are cut out by position: in "2016-02-27 09:00:00" the month "02" becomes index 1,
    // "Feb", followed by the day "27" and the year "2016".
    std::string name = kMonths[std::stoi(clock.substr(5, 2)) - 1] + clock.substr(8, 2) + "_" + clock.substr(0, 4);
    if (*c.note) name += std::string("_") + c.note;
    return name;
}

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as CalendarCase.
// A failure then prints the case's name instead of raw bytes.
void PrintTo(const CalendarCase& c, std::ostream* os) { *os << caseName(c); }

class RewardCalendar : public GameFixture, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(RewardCalendar, MarksFiveDaysFromTheFirstLaunch) {
    const CalendarCase& c = GetParam();
    launch(c.clock);
    EXPECT_EQ(daysInOrder(), c.days);
    // The stored indexes must be exactly 0 to 4, with no gap or repeat; daysInOrder() drops them
    // and could not show that.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rewardDays()[static_cast<std::size_t>(i)].first, i);
    // LastDate is the day of the month of the fifth day, so a launch on Feb 27 2016 stores 2.
    EXPECT_EQ(store().getInt("LastDate"), c.days.back());
    // A window inside one month leaves the key out altogether instead of storing false. Mar 27 to
    // 31 is the closest such case: it ends on the month's last day without crossing over.
    EXPECT_EQ(store().has("isMonthChange"), c.monthChange);
    if (c.monthChange) {
        EXPECT_TRUE(store().getBool("isMonthChange"));
    }
}

// The windows cover months of 28, 29, 30 and 31 days and a year end. 2100 divides by 100 but not
// by 400, so Feb 28 is followed by Mar 1; 2000 divides by 400 and keeps its Feb 29.
INSTANTIATE_TEST_SUITE_P(
    Dates, RewardCalendar,
    ::testing::Values(CalendarCase{"2015-06-01 09:00:00", {1, 2, 3, 4, 5}, false},
                      CalendarCase{"2016-02-27 09:00:00", {27, 28, 29, 1, 2}, true, "leap"},
                      CalendarCase{"2015-02-27 09:00:00", {27, 28, 1, 2, 3}, true},
                      // The century rule: 2100 is no leap year.
                      CalendarCase{"2100-02-27 09:00:00", {27, 28, 1, 2, 3}, true, "centuryNoLeap"},
                      CalendarCase{"2000-02-27 09:00:00", {27, 28, 29, 1, 2}, true, "centuryLeap"},
                      CalendarCase{"2015-04-30 09:00:00", {30, 1, 2, 3, 4}, true},
                      CalendarCase{"2015-03-30 09:00:00", {30, 31, 1, 2, 3}, true},
                      CalendarCase{"2015-06-28 09:00:00", {28, 29, 30, 1, 2}, true},
                      CalendarCase{"2015-12-29 09:00:00", {29, 30, 31, 1, 2}, true, "yearEnd"},
                      CalendarCase{"2015-03-27 09:00:00", {27, 28, 29, 30, 31}, false, "endsOnThe31st"},
                      // Past the 32-bit end of time.
                      CalendarCase{"2040-01-30 09:00:00", {30, 31, 1, 2, 3}, true, "after2038"}),
    [](const ::testing::TestParamInfo<CalendarCase>& info) { return caseName(info.param); });

TEST_F(GameFixture, ASecondLaunchKeepsTheSeedingAndTheCoins) {
    launch("2015-03-05 12:00:00");
    store().setInt("Coin_store", 140);
    store().setString("1000", "intro");
    store().setFloat("Scale_Ratio", 0.91f);
    // Raises the bound above its seeded 1000, so that the next launch's upkeep loop has entries to
    // go through.
    store().setInt("SpineResetData", 1001);
    store().flush();
    // Sound is switched off only in the global, so the 1 read after the restart shows that a
    // launch sets it again.
    music = 0;
    // This is a copy, taken after the edits above, so the coins are expected to stay at 140 and
    // not return to the seeded 0.
    const auto before = store().entries();

    // Mar 20 lies well outside the first window of Mar 5 to 9, so a window dealt afresh would show
    // up as new keys.
    restart("2015-03-20 08:00:00");
    frames(1);

    EXPECT_EQ(Coin_earned, 140);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(screenName(), "SplashActivity");
    // Not a first launch: nothing of the seeding is written again.
    for (const char* key : {"RewardDate", "RewardMonth", "RewardYear", "LastDate", "RemainingMinigameToPlay",
                            "Speed_def", "CurrentLevel", "NoofDay", "Coin_store"})
        EXPECT_EQ(store().getInt(key), std::get<int>(before.at(key))) << key;
    // Day 20 would be the first reward day if this launch were treated as a first one.
    EXPECT_FALSE(store().has("isRewardsOpenToday20"));
    EXPECT_EQ(daysInOrder(), (std::vector<int>{5, 6, 7, 8, 9}));
    // The upkeep loop ran for "1000" and "1001" (nothing stored under it), then reset its bound.
    EXPECT_TRUE(store().has("SpineDataFlag_intro"));
    // The flag's name comes from the text stored under "1000", not from the number.
    EXPECT_FALSE(store().getBool("SpineDataFlag_intro"));
    EXPECT_TRUE(store().has("SpineDataFlag_"));
    EXPECT_EQ(store().getInt("SpineResetData"), 1000);
    // Every launch starts unsqueezed.
    EXPECT_EQ(store().getFloat("Scale_Ratio"), 1.0f);
    EXPECT_EQ(runningScene()->getScaleY(), 1.0f);
}

TEST_F(GameFixture, BackgroundSilencesAndForegroundRestoresWhenSoundIsOn) {
    launch();
    frames(2);
    // The list of sounds is compared whole below, so whatever the launch played has to be dropped
    // first.
    forgetSounds();
    driver().background();
    EXPECT_FALSE(director().isAnimating());
    const double before = director().totalTime();
    // Frames asked for in the background must not move the clock, or the game would run on unseen.
    frames(30);
    EXPECT_EQ(director().totalTime(), before);
    driver().foreground();
    EXPECT_TRUE(director().isAnimating());
    frames(1);
    EXPECT_GT(director().totalTime(), before);

    using stagekit::AudioOp;
    // Order counts: music then effects go to 0 on leaving, and both return to 1 in the same order.
    // Any extra sound event fails the comparison.
    const std::vector<stagekit::AudioEvent> expected{
        {AudioOp::SetMusicVolume, "", false, 0, 0.0f}, {AudioOp::SetEffectsVolume, "", false, 0, 0.0f},
        {AudioOp::SetMusicVolume, "", false, 0, 1.0f}, {AudioOp::SetEffectsVolume, "", false, 0, 1.0f}};
    EXPECT_EQ(sounds(), expected);
}

TEST_F(GameFixture, BackgroundLeavesTheVolumesAloneWhenSoundIsOff) {
    launch();
    // Set after launch(), because launching turns music back to 1.
    music = 0;
    forgetSounds();
    driver().background();
    driver().foreground();
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(director().isAnimating());
}

TEST_F(GameFixture, ARecreatedSurfaceRebuildsGraphicsWithoutASecondLaunch) {
    launch();
    frames(5);
    stagekit::Scene* scene = runningScene();
    forgetHostCalls();
    // Counting writes also catches a value written again unchanged, which comparing the entries
    // would miss.
    const auto writes = store().writeCount();

    driver().surface();
    frames(1);

    EXPECT_TRUE(logged("event_come_to_foreground"));
    EXPECT_EQ(runningScene(), scene);
    // A second launch would show here as another scene on the stack, and below as new analytics
    // and language calls to the host.
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_EQ(store().writeCount(), writes);
}
