// The walk a child takes from the splash through the menus and the story into
// the adventure and back, a hundred times over and drawn: after the first
// walks, pictures on the GPU, texture cache and heap must stay where they were
// (no screen may leave anything behind).
#include "SceneBench.h"
#include "BenchGame.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles/HeadlessRenderer.h"
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string screenOnTop() {
    stagekit::Scene* s = stagekit::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
}

// A design point of a screen drawn 80 % wide about the centre, in the window.
stagekit::Vec2 squeezed(float x, float y) { return {512 + (x - 512) * 0.8f, y}; }

class Walk {
public:
    // Drawn, every frame goes to the renderer the director holds, so every
    // picture each screen shows goes up to the GPU.
    enum class Frames { Undrawn, Drawn };
    // `prepare` writes what a child who played before would have stored.
    explicit Walk(const std::function<void(stagekit::Store&)>& prepare = {}, Frames frames = Frames::Undrawn)
        // The first launch seeds the store and its reward days.
        : drawn_(frames == Frames::Drawn), game_("walk", "2024-03-10 09:00:00", 1, drawn_) {
        fitSurface();
        if (prepare) {
            prepare(stagekit::Store::shared());
            stagekit::Store::shared().flush();
        }
        start("2024-03-20 09:00:00");  // a plain day: the menu opens without a popup
        d().frames(2);  // the splash is up
    }
    // Splash, menu, character select, map, level select, the story, the
    // adventure, back to the map, character select and the menu, and the
    // splash again. Empty when every screen came up, else the first that did not.
    std::string round() {
        if (std::string failed = toLevelSelect(); !failed.empty()) return failed;
        auto& d = this->d();
        d.tap(squeezed(165, 510));  // level 1, through the story
        d.wait(3.1);
        if (screenOnTop() != "Story_View") return "story";
        d.tap({965, 709});  // the story's next button
        d.frames(1);
        if (screenOnTop() != "Playarea") return "adventure";
        d.wait(6.0);  // the first question is on its way
        for (const char* back : {"Map_Screen", "Choose_Character", "HelloWorld"}) {
            d.back();
            d.frames(1);
            if (screenOnTop() != back) return std::string("back to ") + back;
            d.wait(1.1);
        }
        // The menu's back key hands the game to the host to leave; the splash
        // is where the next walk starts.
        if (!d.open("SplashActivity")) return "splash";
        d.frames(2);
        // The driver keeps the log, host calls and sounds until a dump takes them.
        d.dumpValue();
        return {};
    }

    // From the splash to level select of addition, every button unfolded.
    std::string toLevelSelect() {
        auto& d = this->d();
        if (screenOnTop() != "SplashActivity") return "splash";
        d.tap({538, 203});  // the splash's play button
        d.frames(1);
        if (screenOnTop() != "HelloWorld") return "main menu";
        d.wait(3.1);
        d.tap({512, 183});  // Play
        d.wait(3.1);
        if (screenOnTop() != "Choose_Character") return "character select";
        d.tap(squeezed(343, 510));  // the free character
        d.wait(3.1);
        if (screenOnTop() != "Map_Screen") return "map";
        d.tap(squeezed(460, 313));  // addition
        d.wait(4.1);
        if (screenOnTop() != "Level_Screen") return "level select";
        d.wait(0.5);
        return {};
    }

    stagekit::Driver& driver() { return d(); }

private:
    void start(const char* clock) {
        game_.launch(clock);
        fitSurface();
    }
    void fitSurface() {
        // Pictures go up to the GPU whole whatever the surface; a small one of
        // the design's shape spares the software rasteriser filling 1024 x 768
        // pixels a frame (about 20 ms a frame, 40 s a walk of 1800 frames).
        // Layout and taps go by design points and do not change.
        if (drawn_) stagekit::Director::instance().setFrameSize(64, 48);
    }

    stagekit::Driver& d() { return game_.driver(); }

    bool drawn_;
    benchgame::Game game_;
};

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// What a walk may leave behind.
struct Footprint {
    double textureBytes;  // pictures and glyph atlases on the GPU, as the renderer counts them
    double textures;      // pictures the texture cache holds
    // In use, small blocks and mapped ones (decoded pictures are large). Blocks
    // freed into malloc's per-thread caches count as in use, so a few kB come
    // and go from round to round.
    double heap;
    double rss;
    static Footprint now() {
        const struct mallinfo2 m = ::mallinfo2();
        return {static_cast<double>(stagekit::Director::instance().getRenderer().liveTextureBytes()),
                static_cast<double>(stagekit::TextureCache::instance().size()),
                static_cast<double>(m.uordblks + m.hblkhd), static_cast<double>(residentBytes())};
    }
};

// The walk drawn frame by frame on the headless driver's GLES renderer, a
// round per iteration: the footprint after rounds 1, 10 and 100 and what it
// grew by from round 1 and from round 10. The menu's title shows one of three
// sparkles at random, so a later round may still bring a picture the first
// did not show; by round 10 every picture of the walk has been shown.
void BM_FrontEndWalks(benchmark::State& state) {
    tallydoo::bench::rasteriserOnItsOwnThreads();
    stagekit::HeadlessRenderer renderer;
    auto& director = stagekit::Director::instance();
    director.setRenderer(&renderer);
    {
        Walk walk({}, Walk::Frames::Drawn);
        std::map<int, Footprint> after;
        int rounds = 0;
        double cpu = 0;
        for (auto _ : state) {
            const double cpuStart = threadSeconds();
            if (const std::string failed = walk.round(); !failed.empty()) {
                state.SkipWithError(failed.c_str());
                break;
            }
            cpu += threadSeconds() - cpuStart;
            if (const int r = ++rounds; r == 1 || r == 10 || r == 100) after[r] = Footprint::now();
        }
        if (!renderer.isDrawing()) state.SkipWithError(("nothing drawn: " + renderer.error()).c_str());
        if (after.size() == 3) {
            const auto report = [&](const std::string& name, double Footprint::*field) {
                for (const auto& [r, f] : after) state.counters[name + "_" + std::to_string(r)] = f.*field;
                state.counters[name + "_growth"] = after[100].*field - after[1].*field;
                state.counters[name + "_growth_10"] = after[100].*field - after[10].*field;
            };
            report("tex_bytes", &Footprint::textureBytes);
            report("textures", &Footprint::textures);
            report("heap", &Footprint::heap);
            report("rss", &Footprint::rss);
        }
        state.counters["cpu_ms_per_round"] = 1000 * cpu / std::max(rounds, 1);
    }
    director.setRenderer(nullptr);
}
BENCHMARK(BM_FrontEndWalks)->Iterations(100)->Unit(benchmark::kMillisecond);

// Level select at its fullest: every level open and three stars on each
// (stars come only from play, so the store holds them before the launch).
void BM_LevelSelectAllStarsFrame(benchmark::State& state) {
    Walk walk([](stagekit::Store& s) {
        for (int k = 1; k <= 10; ++k) s.setInt("Level1" + std::to_string(k), 3);
    });
    if (const std::string failed = walk.toLevelSelect(); !failed.empty()) return state.SkipWithError(failed.c_str());
    const stagekit::Node* screen = stagekit::Director::instance().getRunningScene()->getChildren().front();
    if (screen->liveState()["Stars"][9].asInt() != 3) return state.SkipWithError("the stars are not shown");
    double worst = 0, worstCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        walk.driver().frames(1);
        worstCpu = std::max(worstCpu, threadSeconds() - cpuStart);
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = 1000 * worst;
    // On the game thread's own clock, which a busy machine does not stretch.
    state.counters["cpu_worst_ms"] = 1000 * worstCpu;
}
BENCHMARK(BM_LevelSelectAllStarsFrame)->Iterations(600);

} // namespace

#if __has_include("SceneBench.h")
#include "SceneBench.h"

// The front-end screens at their busiest for the scene benchmark: the map with
// its swaying trees, hopping operators and bobbing clouds; level select while
// its ten buttons unfold and the back button bounces in; the story while its
// first two pages fade in.
namespace {
using tallydoo::bench::AddSceneMoment;
using tallydoo::bench::Launch;

// A first launch closes its reward popup; ten days later the menu opens bare.
const Launch kSeeding{"2024-03-10 09:00:00", "frames 2\ntap 538 203\nwait 1\nback\n"};
// Splash, Play, the free character (character select is drawn 80 % wide);
// each later moment ends as its screen comes in.
const std::string kToMap = "frames 2\ntap 538 203\nwait 3.2\ntap 512 183\nwait 3.2\ntap 376.8 510\nwait 3\n";
const std::string kToLevels = kToMap + "tap 470.4 313\nwait 1.05\n";
const std::string kToStory = kToLevels + "wait 3\ntap 234 510\nwait 1.05\n";

const AddSceneMoment map{{"OperatorMap", "Map_Screen", {kSeeding, {"2024-03-20 09:00:00", kToMap}}}};
// Level select is measured from its first frames, while the buttons unfold.
const AddSceneMoment levels{
    {"LevelSelectUnfolding", "Level_Screen", {kSeeding, {"2024-03-20 09:00:00", kToLevels}}, 300, 10}};
const AddSceneMoment story{{"StoryPages", "Story_View", {kSeeding, {"2024-03-20 09:00:00", kToStory}}, 600}};
} // namespace
#endif
