// One adventure frame after 10 s and after 10 minutes of play, with the whole
// frame (update and the draw pass) and the update alone, and frames with the
// pause and the win popup up. Objects are never removed during a level, so
// after ten minutes about 120 of them lie parked off screen with their labels.
//
// Ten minutes of play need a level that never ends: the scene is opened on a
// level past the last one (no target, no level check) and a scripted child
// answers every question, so the character seldom gets hit.
#include "adventure/Playarea.h"
#include "BenchGame.h"
#include "shell/Globals.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {


struct Adventure {
    explicit Adventure(int level) : game("adventure"), driver(&game.driver()) {
        driver->frames(1);
        Which_Operator = 1;
        level_no = level;
        Which_Character = 1;
        hint_display = 2;
        stagekit::Director::instance().replaceScene(Playarea::scene());
        driver->frames(1);
    }
    Playarea* screen() const {
        stagekit::Scene* s = stagekit::Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<Playarea*>(s->getChildren().front()) : nullptr;
    }
    stagekit::Node* hero() const {
        for (stagekit::Node* n : screen()->getChildren())
            if (n->pictureName() == "Character1.png") return n;
        return nullptr;
    }
    void key(int k) { driver->tap({48 + 94.0f * static_cast<float>(k - 1), 160}); }
    // The child's look at the screen: answers the open question two seconds
    // after it came in (a child thinks), when the character stands in its
    // lane. True when it typed.
    bool child() {
        const stagekit::Value s = screen()->liveState();
        if (!s["Question_Open"].asBool()) {
            askedAt = -1;
            return false;
        }
        if (askedAt < 0 || s["Question"].asString() != asked) {
            askedAt = driver->gameTime();
            asked = s["Question"].asString();
        }
        if (driver->gameTime() - askedAt < kThinking) return false;
        if (s["Keypad_Open"].asInt() != 1 || s["Digit_Count"].asInt() != 0) return false;
        const float y = hero()->getPositionY();
        if (std::abs(y - 330) > 7 && std::abs(y - 337) > 7 && std::abs(y - 550) > 7) return false;
        const int a = static_cast<int>(s["Answer"].asInt());
        auto digitKey = [](int d) { return d == 0 ? 10 : d; };
        if (a >= 10) key(digitKey(a / 10));
        key(digitKey(a % 10));
        return true;
    }
    // Plays on for `seconds` of game time.
    void play(double seconds) {
        const double end = driver->gameTime() + seconds;
        while (driver->gameTime() < end)
            if (!child()) driver->frames(1);
    }
    int lives() const { return static_cast<int>(screen()->liveState()["Lives"].asInt()); }
    // Still playing: not failed, no popup.
    bool playing() const { return screen() && !screen()->liveState()["Popup_Up"].asBool() && lives() > 0; }
    std::size_t children() const { return screen()->getChildrenCount(); }

    static constexpr double kThinking = 2.0;
    double askedAt = -1;
    std::string asked;
    benchgame::Game game;
    stagekit::Driver* driver;
};

constexpr int kEndless = 11;

// One frame as the director runs it; every tenth frame the child looks (not timed).
template <class Frame>
void run(benchmark::State& state, Adventure& adv, Frame frame) {
    int n = 0;
    for (auto _ : state) {
        frame();
        if (++n % 10 == 0) {
            state.PauseTiming();
            adv.child();
            state.ResumeTiming();
        }
    }
    state.counters["children"] = static_cast<double>(adv.children());
    state.counters["lives"] = adv.lives();
}

void BM_AdventureFrame(benchmark::State& state) {
    Adventure adv(kEndless);
    adv.play(static_cast<double>(state.range(0)));
    if (!adv.playing()) return state.SkipWithError("the scripted child lost the level");
    auto& director = stagekit::Director::instance();
    run(state, adv, [&] { director.mainLoop(stagekit::Driver::kStep); });
}

void BM_AdventureUpdate(benchmark::State& state) {
    Adventure adv(kEndless);
    adv.play(static_cast<double>(state.range(0)));
    if (!adv.playing()) return state.SkipWithError("the scripted child lost the level");
    auto& director = stagekit::Director::instance();
    run(state, adv, [&] {
        director.getActionManager().update(stagekit::Driver::kStep);
        director.getScheduler().update(stagekit::Driver::kStep);
    });
}

// 10 s and 10 minutes of play; 300 frames (5 s) measured each time.
BENCHMARK(BM_AdventureFrame)->Arg(10)->Arg(600)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdventureUpdate)->Arg(10)->Arg(600)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_AdventureFrameUnderPausePopup(benchmark::State& state) {
    Adventure adv(kEndless);
    adv.play(10);
    if (!adv.playing()) return state.SkipWithError("the scripted child lost the level");
    for (stagekit::Node* n : stagekit::Driver::allNodes())
        if (n->getTag() == 102) adv.driver->tap({n->worldBoundingBox().midX(), n->worldBoundingBox().midY()});
    adv.driver->wait(1.5);
    if (!adv.screen()->liveState()["Popup_Up"].asBool()) return state.SkipWithError("the pause popup did not open");
    auto& director = stagekit::Director::instance();
    for (auto _ : state) director.mainLoop(stagekit::Driver::kStep);
}
BENCHMARK(BM_AdventureFrameUnderPausePopup)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_AdventureFrameUnderWinPopup(benchmark::State& state) {
    Adventure adv(10);
    const double end = adv.driver->gameTime() + 120;
    while (adv.screen()->liveState()["Level_Done"].asInt() == 0 && adv.driver->gameTime() < end)
        if (!adv.child()) adv.driver->frames(1);
    adv.driver->wait(5.5);
    if (!adv.screen()->liveState()["Popup_Up"].asBool()) return state.SkipWithError("the win popup did not open");
    auto& director = stagekit::Director::instance();
    for (auto _ : state) director.mainLoop(stagekit::Driver::kStep);
}
BENCHMARK(BM_AdventureFrameUnderWinPopup)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
