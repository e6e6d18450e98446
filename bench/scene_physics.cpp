// The two physics mini-games at their heaviest. Jumping-pig matching in its
// first frames: 66 blocks dropped on one another at height 500 settle into a
// pile (some 500 contact pairs, 8 + 8 iterations a 0.01 s step, the debug view
// built every frame). SumOn on a 3 x 4 board from the start of play: twelve
// boxes fall onto the floor and onto one another.
//
// Each game is measured twice: the whole frame as the director runs it
// (input, actions, timers, the physics, and the draw pass handed to a
// renderer that only counts, so the debug view is built and submitted), and
// the physics step alone (the world's step and the sprites following it).
#include "minigames/Matching.h"
#include "minigames/SumOn_Playarea.h"
#include "BenchGame.h"

#include "engine/automation/Driver.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {


// Draws nowhere but says it does, so every node builds what it would draw.
class CountingRenderer : public stagekit::Renderer {
public:
    void drawQuads(stagekit::Texture2D*, const stagekit::Quad*, std::size_t count, stagekit::Blend) override {
        quads += count;
    }
    void drawTriangles(const stagekit::Vertex*, std::size_t count) override { triangles += count / 3; }
    bool isDrawing() const override { return true; }
    std::size_t quads = 0, triangles = 0;
};

// The app launched on a fresh data folder, a game opened over it.
struct Game {
    Game() : launched("physics"), driver(&launched.driver()) {
        driver->frames(1);
    }
    ~Game() {
        auto& director = stagekit::Director::instance();
        director.setRenderer(nullptr);
        director.setDrawEveryFrame(false);
    }
    template <class Screen>
    Screen* open() {
        stagekit::Director::instance().replaceScene(Screen::scene());
        driver->frames(1);
        stagekit::Scene* s = stagekit::Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<Screen*>(s->getChildren().front()) : nullptr;
    }
    // Every frame from here on is drawn through `renderer`.
    void drawWith(stagekit::Renderer& renderer) {
        stagekit::Director::instance().setRenderer(&renderer);
        stagekit::Director::instance().setDrawEveryFrame(true);
    }
    static void frame() { stagekit::Director::instance().mainLoop(stagekit::Driver::kStep); }

    benchgame::Game launched;
    stagekit::Driver* driver;
};

// Runs `measure` once, keeping the slowest run in `worst` (seconds).
template <class Measure>
void timed(Measure&& measure, double& worst) {
    const auto start = std::chrono::steady_clock::now();
    measure();
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// The first 120 frames of an opening are measured, then the pit opens afresh.
constexpr int kSettlingFrames = 120;

template <class Measure>
void settlingPits(benchmark::State& state, Measure measure) {
    Game game;
    CountingRenderer counting;
    game.drawWith(counting);
    Matching* pit = game.open<Matching>();
    if (!pit) return state.SkipWithError("the matching game did not come up");
    int frames = 0;
    double contacts = 0, worst = 0;
    for (auto _ : state) {
        if (frames == kSettlingFrames) {
            state.PauseTiming();
            pit = game.open<Matching>();
            frames = 0;
            state.ResumeTiming();
        }
        timed([&] { measure(*pit); }, worst);
        ++frames;
        contacts += pit->Match_World->GetContactCount();
    }
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
    state.counters["debug_triangles"] = static_cast<double>(pit->Debug_Draw.triangleCount());
    state.counters["worst_us"] = 1e6 * worst;
}

void BM_MatchingSettlingFrame(benchmark::State& state) {
    settlingPits(state, [](Matching&) { Game::frame(); });
}
void BM_MatchingSettlingStep(benchmark::State& state) {
    settlingPits(state, [](Matching& pit) { pit.update(stagekit::Driver::kStep); });
}
BENCHMARK(BM_MatchingSettlingFrame)->Iterations(10 * kSettlingFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchingSettlingStep)->Iterations(10 * kSettlingFrames)->Unit(benchmark::kMicrosecond);

// A 3 x 4 board as play starts (the help is skipped on a fresh store).
template <class Measure>
void fallingBoxes(benchmark::State& state, Measure measure) {
    Game game;
    SumOn_Playarea* board = nullptr;
    for (std::uint64_t seed = 1; seed < 50 && !(board && board->Box_Cols == 4); ++seed) {
        stagekit::Random::seed(seed);
        board = game.open<SumOn_Playarea>();
    }
    if (!board || board->Box_Cols != 4) return state.SkipWithError("no 3 x 4 board came up");
    game.driver->wait(5.2);
    if (board->Frame.state() != tallydoo::MiniGameFrame::State::Playing)
        return state.SkipWithError("play did not start");
    CountingRenderer counting;
    game.drawWith(counting);
    double worst = 0;
    for (auto _ : state) timed([&] { measure(*board); }, worst);
    state.counters["worst_us"] = 1e6 * worst;
    state.counters["boxes"] = board->Sum_World->GetBodyCount() - 1;
    state.counters["contacts"] = board->Sum_World->GetContactCount();
}

void BM_SumOnFrame(benchmark::State& state) {
    fallingBoxes(state, [](SumOn_Playarea&) { Game::frame(); });
}
void BM_SumOnStep(benchmark::State& state) {
    fallingBoxes(state, [](SumOn_Playarea& board) { board.update(stagekit::Driver::kStep); });
}
// The first 5 s of play: the fall, the bounces and the resting pile.
BENCHMARK(BM_SumOnFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SumOnStep)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

// The same two moments reached the way a child reaches them, for the scene
// table where it is built: menu, chooser, tile; SumOn through its help and
// countdown (seed 1 deals a 3 x 4 board on that walk).
#if __has_include("SceneBench.h")
#include "SceneBench.h"

namespace {
using tallydoo::bench::AddSceneMoment;

constexpr const char* kFirstDay = "2024-03-10 09:00:00";
constexpr const char* kToTheChooser = "frames 2\ntap 538 203\nwait 1\nback\nwait 4\ntap 656 183\nwait 1\n";

const AddSceneMoment matchingSettling{{"MatchingSettling", "Matching",
                                       {{kFirstDay, std::string(kToTheChooser) + "tap 510 500\n"}}, 120, 0, 1}};
const AddSceneMoment sumOnFalling{{"SumOnFalling", "SumOn_Playarea",
                                   {{kFirstDay, std::string(kToTheChooser) + "tap 510 250\ntap 512 300\nwait 5.3\n"}},
                                   300, 0, 1}};
} // namespace
#endif
