// The daily care bonus over the main menu: shown once on each of the five
// reward days, today's button alone enabled, a claim paying once, the close
// button paying nothing, and the back key around it.
#include "MenuSteps.h"
#include "menus/ZelRewards.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCoins[] = {10, 25, 50, 100, 150};

std::string at(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 12:00:00", year, month, day);
    return text;
}

ZelRewards* popup() {
    auto found = MenuFixture::ofClass("ZelRewards");
    return found.empty() ? nullptr : static_cast<ZelRewards*>(found.front());
}

// Day button k (0-4): a menu item beside the close button.
stagekit::MenuItem* dayButton(int k) {
    for (stagekit::Node* n : stagekit::Driver::allNodes()) {
        auto* it = dynamic_cast<stagekit::MenuItem*>(n);
        if (it && n->getTag() == k && n->getParent()->getChildByTag(ZelRewards::kExitTag)) return it;
    }
    return nullptr;
}

// Day buttons a child can tap.
std::vector<int> enabledDays() {
    std::vector<int> out;
    for (int k = 0; k < 5; ++k)
        if (auto* b = dayButton(k); b && b->isEnabled()) out.push_back(k);
    return out;
}

} // namespace

class RewardsFixture : public MenuFixture {
protected:
    // Opens the menu on `clock` (a first launch when nothing ran yet).
    void menuOn(const std::string& clock, bool first) {
        first ? launch(clock) : restart(clock);
        passSplash();
    }
    void claimToday(int k) {
        tap(dayButton(k));
        wait(1.5);
    }
};

// Five reward days from a first launch, and the day after the last one.
struct Window {
    int year;
    std::vector<std::pair<int, int>> days;  // (month, day) of buttons 0-4
    const char* name;
};

void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

class RewardWindow : public RewardsFixture, public ::testing::WithParamInterface<Window> {};

TEST_P(RewardWindow, EachOfTheFiveDaysOpensItsOwnButtonOnceAndPays) {
    const Window& w = GetParam();
    int paid = 0;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const auto [month, day] = w.days[k];
        menuOn(at(w.year, month, day), k == 0);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->getTag(), HelloWorld::kRewardsTag);
        EXPECT_EQ(popup()->getZOrder(), 10000);
        EXPECT_EQ(isSpeedSetting, 1);
        EXPECT_FALSE(store().getBool(Keys::isRewardsOpenToday(day)));
        EXPECT_EQ(store().getInt("NoofDay"), k + 1);
        EXPECT_EQ(enabledDays(), std::vector<int>{k});
        EXPECT_EQ(dayButton(k)->pictureName(), "Rewards_TODAY.png");

        forgetSounds();
        tap(dayButton(k));
        tap(dayButton(k));  // a second tap finds the button off
        paid += kCoins[k];
        EXPECT_TRUE(played("Button_Select.mp3"));
        EXPECT_EQ(store().getInt("Coin_store"), paid);
        EXPECT_EQ(Coin_earned, paid);
        EXPECT_TRUE(enabledDays().empty());
        wait(1.5);
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(store().getInt("Coin_store"), paid);

        // A second visit on the same day finds no popup.
        director().replaceScene(HelloWorld::scene());
        frames(2);
        EXPECT_EQ(popup(), nullptr);
    }
    menuOn(at(w.year, w.days[4].first, w.days[4].second + 1), false);
    EXPECT_EQ(popup(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    FirstLaunches, RewardWindow,
    ::testing::Values(Window{2015, {{3, 10}, {3, 11}, {3, 12}, {3, 13}, {3, 14}}, "Mar10_2015"},
                      Window{2015, {{4, 29}, {4, 30}, {5, 1}, {5, 2}, {5, 3}}, "Apr29_2015_acrossMonthEnd"}),
    [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

TEST_F(RewardsFixture, ClosingPaysNothingAndTheDayIsGone) {
    menuOn(kRewardDay, true);
    ASSERT_NE(popup(), nullptr);
    forgetHostCalls();
    tap(item(ZelRewards::kExitTag));
    EXPECT_EQ(isSpeedSetting, 0);
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    wait(0.4);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(store().getInt("Coin_store"), 0);
    EXPECT_EQ(Coin_earned, 0);

    restart();
    passSplash();
    EXPECT_EQ(popup(), nullptr);
    // With the popup closed the back key goes to the host again.
    forgetHostCalls();
    back();
    EXPECT_EQ(hostCallsOf("getInstance"), 1);
}

TEST_F(RewardsFixture, BackKeyRemovesThePopupOrClearsItsFlagAfterAClaim) {
    menuOn(kRewardDay, true);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(hostCallsOf("hideMore"), 2);  // the splash and the popup
    forgetHostCalls();
    back();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(isSpeedSetting, 0);
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    EXPECT_EQ(hostCallsOf("getInstance"), 0);
    EXPECT_EQ(store().getInt("Coin_store"), 0);

    // Next day: claim, the popup closes itself, the flag stays up.
    menuOn("2015-03-06 12:00:00", false);
    claimToday(1);
    ASSERT_EQ(popup(), nullptr);
    EXPECT_EQ(isSpeedSetting, 1);
    EXPECT_EQ(awards.get(), nullptr);
    forgetHostCalls();
    back();
    EXPECT_EQ(isSpeedSetting, 0);
    EXPECT_EQ(hostCallsOf("showMore"), 1);
    EXPECT_EQ(hostCallsOf("getInstance"), 0);
    back();
    EXPECT_EQ(hostCallsOf("getInstance"), 1);
    EXPECT_EQ(store().getInt("Coin_store"), 25);
}

TEST_F(RewardsFixture, SettingsPanelIgnoresTapsWhileThePopupIsUp) {
    menuOn(kRewardDay, true);
    wait(3.5);
    ASSERT_NE(popup(), nullptr);
    // Even reached directly, the settings item does nothing under the popup.
    forgetSounds();
    menu()->ActionOnSettingPanel(settingItem());
    wait(1.2);
    EXPECT_FALSE(played("other button.mp3"));
    EXPECT_FALSE(soundItem()->isEnabled());
}
