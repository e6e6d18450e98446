// One frame built and submitted by the GLES2 renderer on an off-screen context.
#include "ParticleScene.h"

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace stagekit;

namespace {

// The context, the renderer and a folder of small pictures, made once.
struct Stage {
    // Declared before the renderer because members are destroyed in reverse order: the renderer's
    // GL objects need the context to still exist when they go.
    HeadlessContext context;
    std::unique_ptr<GlesRenderer> renderer;
    std::filesystem::path dir;

    Stage() {
        // Without a context the renderer stays null, which `stage` takes as the sign to skip the
        // benchmark.
        if (!context.ok()) return;
        dir = std::filesystem::temp_directory_path() / ("tallydoo-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (int i = 0; i < 20; ++i) {
            // One value fills all four channels, from 40 for the first picture to 230 for the
            // last, so it always fits a byte.
            RgbaImage img{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, static_cast<std::uint8_t>(40 + i * 10))};
            writePng((dir / ("pic" + std::to_string(i) + ".png")).string(), img);
        }
        // Lets the benchmarks name the pictures without a folder, as in "pic0.png".
        FileUtils::instance().setAssetRoot(dir.string());
        renderer = std::make_unique<GlesRenderer>();
        renderer->setOffscreen(true);
        Director::instance().setRenderer(renderer.get());
        Director::instance().setDesignResolution({1024, 768});
        Director::instance().setFrameSize(1024, 768);
    }
    // The order matters: the scene lets go of its textures first, the cache then empties while the
    // renderer still exists, and the director forgets the renderer before it is freed.
    ~Stage() {
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        Director::instance().setRenderer(nullptr);
        renderer.reset();
        std::filesystem::remove_all(dir);
    }
};

Stage* stage(benchmark::State& state) {
    // Built by the first benchmark that asks and shared by the later ones. A null return means the
    // state is already marked as skipped and the caller must leave.
    static Stage s;
    if (!s.renderer) state.SkipWithError("no EGL surfaceless OpenGL ES 2 context");
    return s.renderer ? &s : nullptr;
}

Scene* freshScene() {
    Director::instance().reset();
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    // A step of zero brings the scene in without moving any time forward.
    Director::instance().mainLoop(0);
    return scene;
}

// Takes every quad as if it reached a screen, and draws none: nodes do all the
// work they do for a real frame.
struct BuildOnlyRenderer : NullRenderer {
    bool isDrawing() const override { return true; }
};

// Argument 1 draws into that renderer: the engine's own work of building the
// frame, without the software rasteriser's share of submitting it.
bool buildOnly(benchmark::State& state, Stage* s) {
    // Static because the director keeps the pointer after this function returns, until `report`
    // puts the GLES renderer back.
    static BuildOnlyRenderer buildOnlyRenderer;
    const bool only = state.range(0) == 1;
    Director::instance().setRenderer(only ? static_cast<Renderer*>(&buildOnlyRenderer) : s->renderer.get());
    state.SetLabel(only ? "build only" : "build + submit (GLES2)");
    return only;
}

// Waits for the GPU outside the timed part, so each frame is measured alone.
void finishFrame(benchmark::State& state) {
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
}

// Restores the GLES renderer for the next benchmark's setup. Draw calls are reported only for
// argument 0, since in the other mode the GLES renderer drew none of the measured frames and its
// count would be an old one.
void report(benchmark::State& state, Stage* s) {
    Director::instance().setRenderer(s->renderer.get());
    if (state.range(0) == 0) state.counters["draw_calls"] = static_cast<double>(s->renderer->drawCallsLastFrame());
}

void BM_Sprites500From20TexturesInRuns(benchmark::State& state) {
    Stage* s = stage(state);
    if (!s) return;
    Scene* scene = freshScene();
    for (int t = 0; t < 20; ++t)
        for (int k = 0; k < 25; ++k) {
            // Sprites are added picture by picture, so 25 neighbours in drawing order share a
            // texture: 20 runs, 500 sprites.
            Sprite* sp = Sprite::create("pic" + std::to_string(t) + ".png");
            // The remainder applies to the doubled index, so x runs from 20 to 1018 and y from 20
            // to 692, with every centre inside the 1024 by 768 design. For t = 3 and k = 5 that is
            // (180, 160).
            sp->setPosition(static_cast<float>(20 + (t * 25 + k) * 2 % 1000), static_cast<float>(20 + k * 28));
            sp->setRotation(static_cast<float>(k * 7));
            sp->setScale(1.5f);
            scene->addChild(sp);
        }
    buildOnly(state, s);
    for (auto _ : state) {
        Director::instance().drawScene();
        finishFrame(state);
    }
    report(state, s);
}
BENCHMARK(BM_Sprites500From20TexturesInRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Particles2000(benchmark::State& state) {
    Stage* s = stage(state);
    if (!s) return;
    Scene* scene = freshScene();
    ParticleSystem* p = ParticleSystem::createWithConfig(benchscene::twoThousandSparks());
    p->setPosition(512, 384);
    scene->addChild(p);
    // At 4000 sparks a second the system fills in about 30 frames; the limit of 60 ends the loop
    // even if it never does.
    for (int i = 0; i < 60 && p->particleCount() < 2000; ++i) Director::instance().mainLoop(1.0f / 60);
    buildOnly(state, s);
    for (auto _ : state) {
        Director::instance().mainLoop(1.0f / 60);  // the particles move and are drawn
        finishFrame(state);
    }
    state.counters["particles"] = static_cast<double>(p->particleCount());
    report(state, s);
}
BENCHMARK(BM_Particles2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Labels30TextChangingEveryFrame(benchmark::State& state) {
    Stage* s = stage(state);
    if (!s) return;
    Scene* scene = freshScene();
    // Borrowed pointers: the scene holds the labels, so they are valid until the next reset.
    std::vector<LabelTTF*> labels;
    for (int i = 0; i < 30; ++i) {
        LabelTTF* l = LabelTTF::create("0", "default", 28);
        // A grid of six columns and five rows; label 8 lands in column 2, row 1, at (400, 200).
        l->setPosition(static_cast<float>(80 + (i % 6) * 160), static_cast<float>(60 + (i / 6) * 140));
        scene->addChild(l);
        labels.push_back(l);
    }
    int n = 0;
    buildOnly(state, s);
    for (auto _ : state) {
        ++n;
        // Steps of 31 for 30 labels keep every text different from all those of the frame before:
        // 31 to 60 in the first frame, 62 to 91 in the second. Setting the texts is part of the
        // timed work.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setString("Score " + std::to_string(n * 31 + static_cast<int>(i)));
        Director::instance().drawScene();
        finishFrame(state);
    }
    report(state, s);
}
BENCHMARK(BM_Labels30TextChangingEveryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
