// The walk a child takes from the main menu through the story into the
// adventure and back, a hundred times over: after the first walk, texture cache and heap must stay where
// they were (no screen may leave anything behind).
#include "shell/AppDelegate.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string walkAssetDir() {
#ifdef TALLYDOO_ASSET_DIR
    return TALLYDOO_ASSET_DIR;
#endif
    if (const char* env = std::getenv("TALLYDOO_ASSETS")) return env;
    for (const char* guess : {"assets", "../assets"})
        if (fs::is_directory(guess)) return guess;
    return ".";
}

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
    // `prepare` writes what a child who played before would have stored.
    explicit Walk(const std::function<void(stagekit::Store&)>& prepare = {}) {
        dir_ = fs::temp_directory_path() / ("tallydoo_walk_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        start("2024-03-10 09:00:00");  // the first launch seeds the store and its reward days
        if (prepare) {
            prepare(stagekit::Store::shared());
            stagekit::Store::shared().flush();
        }
        start("2024-03-20 09:00:00");  // a plain day: the menu opens without a popup
        driver_->frames(2);
        driver_->tap({538, 203});
        driver_->frames(1);
    }
    ~Walk() {
        driver_.reset();
        fs::remove_all(dir_);
    }

    // Menu, character select, map, level select, the story, the adventure, and
    // back to the map and on to the menu.
    // Empty when every screen came up, else the first that did not.
    std::string round() {
        if (std::string failed = toLevelSelect(); !failed.empty()) return failed;
        auto& d = *driver_;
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
        // The driver keeps the log, host calls and sounds until a dump takes them.
        d.dumpValue();
        return {};
    }

    // From the settled main menu to level select of addition, every button unfolded.
    std::string toLevelSelect() {
        auto& d = *driver_;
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

    stagekit::Driver& driver() { return *driver_; }

private:
    void start(const char* clock) {
        driver_.reset();
        app_.reset();
        stagekit::Driver::Options o;
        o.dataDir = dir_.string();
        o.assetDir = walkAssetDir();
        o.clock = clock;
        driver_ = std::make_unique<stagekit::Driver>(o);
        app_ = std::make_unique<AppDelegate>();
        driver_->launch(*app_);
    }

    fs::path dir_;
    std::unique_ptr<stagekit::Driver> driver_;
    std::unique_ptr<AppDelegate> app_;
};

struct Footprint {
    double heap, textures, textureBytes;
    static Footprint now() {
        const struct mallinfo2 m = ::mallinfo2();
        return {static_cast<double>(m.uordblks), static_cast<double>(stagekit::TextureCache::instance().size()),
                static_cast<double>(stagekit::Director::instance().getRenderer().liveTextureBytes())};
    }
};

void BM_FrontEndWalks(benchmark::State& state) {
    Walk walk;
    if (const std::string failed = walk.round(); !failed.empty()) return state.SkipWithError(failed.c_str());
    const Footprint first = Footprint::now();
    Footprint tenth = first;
    int rounds = 0;
    for (auto _ : state) {
        if (const std::string failed = walk.round(); !failed.empty()) return state.SkipWithError(failed.c_str());
        if (++rounds == 9) tenth = Footprint::now();
    }
    const Footprint last = Footprint::now();
    // From the first walk, and from the tenth, when the menu's title has shown
    // each of its three randomly chosen sparkles once.
    state.counters["heap_after_first"] = first.heap;
    state.counters["heap_growth"] = last.heap - first.heap;
    state.counters["heap_growth_after_tenth"] = last.heap - tenth.heap;
    state.counters["textures_after_first"] = first.textures;
    state.counters["textures_growth"] = last.textures - first.textures;
    state.counters["textures_growth_after_tenth"] = last.textures - tenth.textures;
    state.counters["texture_bytes_growth"] = last.textureBytes - first.textureBytes;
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
