// The monkey plays the real game from a first launch; after every frame the
// wallet, the stars, the purchases and the badge must hold (SoakChecks).
#include "GameFixture.h"

#include "minigames/SumOn_Playarea.h"
#include "shell/ScreenTable.h"
#include "shell/SoakChecks.h"

#include "engine/automation/Monkey.h"

#include <cstdlib>
#include <iostream>
#include <map>

namespace {

// A few thousand events per seed keeps the whole soak about 20,000 events in CI;
// TALLYDOO_SOAK_EVENTS asks for more by hand.
long eventsPerSeed() {
    const char* env = std::getenv("TALLYDOO_SOAK_EVENTS");
    return env && std::atol(env) > 0 ? std::atol(env) : 5000;
}

class SoakTest : public GameFixture, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(SoakTest, EveryFrameKeepsTheWalletStarsAndScreensSound) {
    launch("2016-02-28 23:58:00", GetParam());
    frames(1);
    tallydoo::SoakChecks checks;
    stagekit::Monkey monkey(driver(), GetParam(), tallydoo::SoakChecks::monkeyGame());
    std::map<std::string, long> screens;  // frames seen on each screen
    const auto failure = monkey.run(eventsPerSeed(), [&] {
        ++screens[screenName()];
        return checks.check();
    });
    ASSERT_FALSE(failure) << "seed " << failure->seed << ", event " << failure->event << " (" << failure->eventText
                          << "): " << failure->what;
    const auto end = tallydoo::SoakChecks::size();
    std::string kinds;
    for (std::size_t k = 0; k < monkey.kindCounts().size(); ++k)
        kinds += std::string(k ? ", " : "") + stagekit::Monkey::kindName(static_cast<stagekit::Monkey::Kind>(k)) + " " +
                 std::to_string(monkey.kindCounts()[k]);
    std::cout << monkey.eventsPlayed() << " events, " << monkey.framesPlayed() << " frames (" << kinds << ")\n"
              << "start: " << checks.start().text() << "\nend:   " << end.text()
              << "\npeak:  " << checks.peak().text() << "\nscreens:";
    for (const auto& [name, n] : screens) std::cout << ' ' << name << ' ' << n;
    std::cout << "\n";
}

// Seed 47514 tapped a chooser's tile in the frame the main menu's move to
// character select fired: the menu stayed under character select for good.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1u, 2u, 3u, 4u, 47514u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// The checks see scenes left on the stack (anything under another but the
// screen whose chooser started the game on top), and entries of the engine's
// tables that outnumber the nodes the scenes hold.
TEST_F(GameFixture, TheSoakFindsScenesAndTableEntriesLeftBehind) {
    launch();
    frames(1);
    tallydoo::SoakChecks checks;
    ASSERT_FALSE(checks.check());
    const auto pushed = [&](stagekit::Scene* top) {
        director().pushScene(top);
        frames(1);
        const std::optional<std::string> what = checks.check();
        director().popToRootScene();
        frames(1);
        EXPECT_FALSE(checks.check());
        return what.value_or("");
    };
    EXPECT_EQ(pushed(tallydoo::newScene("Choose_Character")), "SplashActivity is left under Choose_Character");
    EXPECT_EQ(pushed(SumOn_Playarea::scene()), "SumOn_Playarea is over SplashActivity, which has no chooser open");
    for (int i = 0; i < 2; ++i) director().pushScene(stagekit::Scene::create());
    EXPECT_EQ(pushed(stagekit::Scene::create()), "the scene stack is 4 scenes deep");

    // Nodes kept off the stage with a timer each: a few are a screen's own, many a leak.
    std::vector<stagekit::RefPtr<stagekit::Node>> kept;
    while (!checks.check() && kept.size() < 1000) {
        kept.emplace_back(stagekit::Node::create());
        kept.back()->scheduleKey(stagekit::SelectorKey{}, [](float) {}, 1.0f);
    }
    EXPECT_GT(kept.size(), tallydoo::SoakChecks::kTableSlack);
    EXPECT_NE(checks.check().value_or("").find("timer targets with"), std::string::npos) << checks.check().value_or("");
}

// A failure is replayed from its seed: the same seed on a fresh first launch
// plays the same events to the same store.
class MonkeyReplayTest : public GameFixture {
protected:
    stagekit::Value playedStore(std::uint64_t seed) {
        TearDown();
        SetUp();
        launch("2016-02-28 23:58:00", seed);
        stagekit::Monkey monkey(driver(), seed, tallydoo::SoakChecks::monkeyGame());
        EXPECT_FALSE(monkey.run(400, [] { return std::optional<std::string>(); }));
        return dump()["store"];
    }
};

TEST_F(MonkeyReplayTest, TheSameSeedPlaysTheSameGame) {
    const stagekit::Value first = playedStore(77);
    EXPECT_EQ(first, playedStore(77));
}

TEST_F(MonkeyReplayTest, ABrokenCheckNamesTheSeedAndTheEvent) {
    launch();
    stagekit::Monkey monkey(driver(), 5, tallydoo::SoakChecks::monkeyGame());
    int calls = 0;
    const auto failure = monkey.run(1000, [&]() -> std::optional<std::string> {
        if (++calls == 50) return "the fiftieth check";
        return std::nullopt;
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->seed, 5u);
    EXPECT_EQ(failure->event, monkey.eventsPlayed());
    EXPECT_EQ(failure->what, "the fiftieth check");
    EXPECT_FALSE(failure->eventText.empty());
}

} // namespace
