// scene_bench: the frames of every moment in the table (see SceneBench.h), on
// the GLES renderer, on the CPU compositor and on the renderer that draws nothing.
#include "SceneBench.h"

#include "ScriptRunner.h"
#include "shell/AppDelegate.h"

#include "engine/automation/Driver.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/render/cpu/CpuRenderer.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <unistd.h>

namespace tallydoo::bench {

std::vector<SceneMoment>& sceneMoments() {
    static std::vector<SceneMoment> table;
    return table;
}

// The rasteriser draws on its own threads, as a device's GPU does: a frame's
// figure is its update and the submission of its drawing, not the filling of
// its pixels (glFinish waits for that outside the measured part). The headless
// context would keep the rasteriser on this thread otherwise; a setting from
// outside wins.
bool rasteriserOnItsOwnThreads() {
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return ::setenv("LP_NUM_THREADS", std::to_string(n).c_str(), 0) == 0;
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// This thread's own CPU time: a frame preempted on a busy machine is not a slow frame.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

enum class Drawn { Gles, Cpu, Nothing };

// The off-screen context and the renderers, made once for the whole run.
struct Stage {
    bool threads = rasteriserOnItsOwnThreads();
    stagekit::HeadlessContext context;
    std::unique_ptr<stagekit::GlesRenderer> renderer;
    // As in a window: only the tiles whose pictures changed are composited.
    stagekit::CpuRenderer cpu;
    Stage() {
        if (!context.ok()) return;
        renderer = std::make_unique<stagekit::GlesRenderer>();
        renderer->setOffscreen(true);
    }
    static Stage& get() {
        static Stage s;
        return s;
    }
};

// The app launched on a fresh data folder and played to the moment.
class Play {
public:
    explicit Play(const SceneMoment& m) : m_(m) {
        dir_ = fs::temp_directory_path() / ("tallydoo-scene-bench-" + std::to_string(::getpid()) + "-" + m.name);
        fs::remove_all(dir_);
    }
    ~Play() {
        driver_.reset();
        app_.reset();
        fs::remove_all(dir_);
    }
    // Empty when the moment was reached, else why not. With `drawn` the last
    // launch is drawn frame by frame, as a child's device draws it: what its
    // screens decode and upload ahead between frames is then up by the moment.
    std::string reach(bool drawn) {
        for (const Launch& l : m_.launches) {
            driver_.reset();
            app_.reset();
            stagekit::Driver::Options o;
            o.dataDir = dir_.string();
            o.assetDir = TALLYDOO_ASSET_DIR;
            o.clock = l.clock;
            o.seed = m_.seed;
            driver_ = std::make_unique<stagekit::Driver>(o);
            app_ = std::make_unique<AppDelegate>();
            if (!driver_->launch(*app_)) return "the game did not start";
            stagekit::Director::instance().setDrawEveryFrame(drawn && &l == &m_.launches.back());
            std::ostringstream out, err;
            ScriptRunner runner{*driver_, nullptr, out, err};
            std::istringstream script(l.script);
            if (!runner.run(script, m_.name)) return err.str();
        }
        // On screen, or coming up with the next frame (a tap that opens it just landed).
        const auto nodes = stagekit::Driver::allNodes();
        if (std::none_of(nodes.begin(), nodes.end(), [&](auto* n) { return n->className() == m_.shows; }) &&
            !holds(stagekit::Director::instance().getNextScene()))
            return m_.shows + " is not on screen";
        return {};
    }
    bool holds(const stagekit::Node* n) const {
        if (!n) return false;
        if (n->className() == m_.shows) return true;
        return std::any_of(n->getChildren().begin(), n->getChildren().end(), [&](auto* c) { return holds(c); });
    }
    stagekit::Driver& driver() { return *driver_; }

private:
    const SceneMoment& m_;
    fs::path dir_;
    std::unique_ptr<stagekit::Driver> driver_;
    std::unique_ptr<AppDelegate> app_;
};

void measure(benchmark::State& state, const SceneMoment& m, Drawn drawn) {
    auto& director = stagekit::Director::instance();
    stagekit::GlesRenderer* gles = Stage::get().renderer.get();
    if (drawn == Drawn::Gles && !gles) return state.SkipWithError("no EGL surfaceless OpenGL ES 2 context");
    const bool draw = drawn != Drawn::Nothing;
    // The GPU's figure is the submission (glFinish waits for the filling outside
    // the measured part); the compositor's includes the filling of every pixel.
    const bool finish = drawn == Drawn::Gles;
    director.setRenderer(drawn == Drawn::Gles  ? static_cast<stagekit::Renderer*>(gles)
                         : drawn == Drawn::Cpu ? &Stage::get().cpu
                                               : nullptr);
    {
        Play play(m);
        if (const std::string why = play.reach(draw); !why.empty()) {
            director.setRenderer(nullptr);
            return state.SkipWithError(why.c_str());
        }
        // A screen that has been showing has its pictures and glyphs on the GPU, the
        // ones its frame animations show in turn too: it plays on, drawn, a while first.
        director.setDrawEveryFrame(draw);
        play.driver().frames(m.warmup);
        if (finish) glFinish();
        double total = 0, worst = 0, totalCpu = 0, worstCpu = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            const double cpuStart = threadSeconds();
            play.driver().frames(1);
            const double cpu = threadSeconds() - cpuStart;
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(s);
            // Outside the measured part: the rasteriser finishes, so each frame is measured alone.
            if (finish) glFinish();
            total += s;
            worst = std::max(worst, s);
            totalCpu += cpu;
            worstCpu = std::max(worstCpu, cpu);
        }
        const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
        state.counters["mean_ms"] = 1000 * total / n;
        state.counters["worst_ms"] = 1000 * worst;
        // The same on the game thread's own clock, which a busy machine does not stretch.
        state.counters["cpu_mean_ms"] = 1000 * totalCpu / n;
        state.counters["cpu_worst_ms"] = 1000 * worstCpu;
        if (drawn == Drawn::Cpu)
            state.counters["tiles"] = static_cast<double>(Stage::get().cpu.tilesRepaintedLastFrame());
        state.SetLabel(drawn == Drawn::Gles  ? "update + draw submission (GLES2)"
                       : drawn == Drawn::Cpu ? "update + draw, pixels filled (CPU compositor, changed tiles)"
                                             : "update alone (draws nothing)");
    }
    director.setRenderer(nullptr);
}

} // namespace
} // namespace tallydoo::bench

int main(int argc, char** argv) {
    using tallydoo::bench::Drawn;
    using tallydoo::bench::SceneMoment;
    for (const SceneMoment& m : tallydoo::bench::sceneMoments())
        for (const auto& [drawn, suffix] : {std::pair{Drawn::Gles, "/gles"}, {Drawn::Cpu, "/cpu"}, {Drawn::Nothing, "/null"}})
            benchmark::RegisterBenchmark(("Scene/" + m.name + suffix).c_str(),
                                         [&m, drawn](benchmark::State& s) { tallydoo::bench::measure(s, m, drawn); })
                ->Iterations(m.frames)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
