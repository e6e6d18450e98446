// One main-menu frame with nothing drawn, and the per-frame coin paths the
// shopping screens run: none of them may touch the disk while nothing changes.
#include "BenchGame.h"
#include "shell/Globals.h"
#include "menus/HelloWorld.h"
#include "menus/ZelRewards.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {


// A fresh install, started, past the splash and the entry animations, with
// the first day's reward popup closed: the menu as a child sees it idle.
struct IdleMenu {
    IdleMenu() : game("menu", "2024-03-10 09:00:00", 1), driver(&game.driver()) {
        driver->frames(2);
        driver->tap({538, 203});  // the splash's play button
        driver->wait(1.0);
        driver->back();           // closes the reward popup
        driver->wait(5.0);
        stagekit::Scene* scene = stagekit::Director::instance().getRunningScene();
        onMenu = scene && !scene->getChildren().empty() && scene->getChildren().front()->className() == "HelloWorld" &&
                 scene->getChildren().front()->getChildByTag(HelloWorld::kRewardsTag) == nullptr;
    }
    benchgame::Game game;
    stagekit::Driver* driver;
    bool onMenu = false;
};

void BM_MainMenuFrame(benchmark::State& state) {
    IdleMenu menu;
    if (!menu.onMenu) return state.SkipWithError("the main menu did not come up");
    auto& director = stagekit::Director::instance();
    auto& store = stagekit::Store::shared();
    const auto writes = store.writeCount();
    for (auto _ : state) director.mainLoop(stagekit::Driver::kStep);
    state.counters["store_writes"] = static_cast<double>(store.writeCount() - writes);
    if (store.writeCount() != writes) state.SkipWithError("the idle main menu wrote the store");
}
BENCHMARK(BM_MainMenuFrame);

// The badge tick of every screen with a mini-games button, nothing newly tried.
void BM_BadgeTick(benchmark::State& state) {
    IdleMenu menu;
    if (!menu.onMenu) return state.SkipWithError("the main menu did not come up");
    auto& store = stagekit::Store::shared();
    stagekit::RefPtr<stagekit::LabelTTF> label(stagekit::LabelTTF::create("6", "Pleasantly Plump", 25));
    const ZelRewards::MiniGameBadge badge{nullptr, label.get()};
    const auto writes = store.writeCount();
    for (auto _ : state) ZelRewards::CountTriedMiniGames(badge);
    state.counters["store_writes"] = static_cast<double>(store.writeCount() - writes);
    if (store.writeCount() != writes || store.dirty()) state.SkipWithError("the badge tick wrote the store");
}
BENCHMARK(BM_BadgeTick);

// The coin sync of character select and the map, the balance unchanged.
void BM_CoinSync(benchmark::State& state) {
    IdleMenu menu;
    if (!menu.onMenu) return state.SkipWithError("the main menu did not come up");
    auto& store = stagekit::Store::shared();
    stagekit::RefPtr<stagekit::LabelTTF> label(stagekit::LabelTTF::create("0", "Pleasantly Plump", 25));
    ZelRewards::SyncCoins(label.get());
    const auto writes = store.writeCount();
    for (auto _ : state) ZelRewards::SyncCoins(label.get());
    state.counters["store_writes"] = static_cast<double>(store.writeCount() - writes);
    if (store.writeCount() != writes || store.dirty()) state.SkipWithError("the coin sync wrote the store");
}
BENCHMARK(BM_CoinSync);

} // namespace
