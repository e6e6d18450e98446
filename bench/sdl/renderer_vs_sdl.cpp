// Our renderers beside SDL2's own 2D renderer, drawing the same frames in one
// run: 500 sprites from 20 textures, and 2,000 textured particles
// (SDL_RenderGeometry). Our GLES2 renderer beside SDL_Renderer on its OpenGL ES
// 2 driver, on the same off-screen surface; our CPU compositor beside SDL's
// software renderer (SDL_RENDERER_SOFTWARE), each into a 1024 x 768 picture in
// memory, every frame drawn whole. Prints the time of a whole frame (submitted
// and finished) for each and the ratio ours / SDL's. Absolute times vary from
// run to run on a shared machine; the ratio, measured in turns, holds still.
#include "../ParticleScene.h"

#include "engine/director/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/cpu/CpuRenderer.h"
#include "engine/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace stagekit;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 1024, kH = 768, kTextures = 20, kFramesPerRound = 30;
// Rounds of frames measured; fewer (the first argument) for a run under callgrind.
int rounds = 10;

std::vector<std::uint8_t> picturePixels(int i) {
    return std::vector<std::uint8_t>(32 * 32 * 4, static_cast<std::uint8_t>(40 + i * 10));
}

// Keeps what a scene submits, to hand SDL the very same quads.
struct Capture : NullRenderer {
    std::vector<Quad> quads;
    bool isDrawing() const override { return true; }
    void drawQuads(Texture2D*, const Quad* q, std::size_t n, Blend) override { quads.insert(quads.end(), q, q + n); }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_GLContext ours = nullptr;
    std::vector<SDL_Texture*> textures;
    ~Window() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (ours) SDL_GL_DeleteContext(ours);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    bool open() {
        // No display needed: SDL's off-screen video driver, unless one is asked for.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Scaled and turned sprites filtered smooth, as ours are and as a game
        // draws them (SDL's own default samples the nearest texel).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return false;
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || std::string(info.name) != "opengles2") return false;
        ours = SDL_GL_CreateContext(window);
        return ours != nullptr;
    }
    void useOurs() { SDL_GL_MakeCurrent(window, ours); }
};

using Ms = std::chrono::duration<double, std::milli>;

SDL_Vertex vertex(const Vertex& v) {
    return {{v.x, static_cast<float>(kH) - v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
}

// Pixels lit in a frame read back.
long litPixels(const RgbaImage& img) {
    long lit = 0;
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) lit += img.pixels[i] > 8 || img.pixels[i + 1] > 8;
    return lit;
}

// One pair to compare: our frame and how to read it back, SDL's frame and its renderer.
struct Contest {
    std::function<void()> ours;
    std::function<RgbaImage()> readOurs;
    std::function<void()> theirs;
    SDL_Renderer* sdl;
};

// Both draw the same picture: a check that each figure is of the same work.
bool sameLitArea(const Contest& c) {
    c.theirs();
    RgbaImage theirs{kW, kH, std::vector<std::uint8_t>(static_cast<std::size_t>(kW) * kH * 4)};
    SDL_RenderReadPixels(c.sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, theirs.pixels.data(), kW * 4);
    c.ours();
    const long a = litPixels(c.readOurs()), b = litPixels(theirs);
    return b > 0 && a > 0 && std::abs(a - b) <= std::max(a, b) / 50;
}

// Frames of each in turns; the mean of a whole frame, finished, for each.
void compare(const char* what, const Contest& c) {
    const std::function<void()>& oursFrame = c.ours;
    const std::function<void()>& sdlFrame = c.theirs;
    double ours = 0, theirs = 0;
    for (int round = 0; round < rounds + 1; ++round) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < kFramesPerRound; ++f) (pass == 0 ? oursFrame : sdlFrame)();
            const double ms = Ms(std::chrono::steady_clock::now() - start).count();
            if (round > 0) (pass == 0 ? ours : theirs) += ms;  // the first round warms both up
        }
    }
    const double n = rounds * kFramesPerRound;
    const bool same = sameLitArea(c);
    std::printf("%-50s ours %7.3f ms  SDL_Renderer %7.3f ms per frame  ours / SDL = %.2fx%s\n", what, ours / n,
                theirs / n, ours / theirs, same ? "" : "  (the pictures differ: not the same work)");
}

SDL_Texture* makeTexture(SDL_Renderer* sdl, int i) {
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(t, nullptr, picturePixels(i).data(), 32 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// One of our renderers and SDL's counterpart, with what each needs around a frame.
struct Side {
    const char* name;
    Renderer* ours;
    std::function<void()> useOurs;     // before our frame: our context current
    std::function<void()> finishOurs;  // the frame's pixels are all there
    std::function<RgbaImage()> readOurs;
    SDL_Renderer* sdl;
    std::vector<SDL_Texture*> textures;
    std::function<void()> finishSdl;
};

// The two scenes, each drawn by both sides in turns.
void runScenes(Side& side) {
    Director& director = Director::instance();
    director.setRenderer(side.ours);
    director.setFrameSize(kW, kH);
    auto oursFrame = [&] {
        side.useOurs();
        director.drawScene();
        side.finishOurs();
    };
    auto title = [&](const std::string& what) { return what + " (" + side.name + ")"; };

    // 500 sprites from 20 textures, 25 of each in a row, turned and scaled.
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop(0);
    for (int t = 0; t < kTextures; ++t)
        for (int k = 0; k < 25; ++k) {
            Sprite* sp = Sprite::create("pic" + std::to_string(t) + ".png");
            sp->setPosition(static_cast<float>(20 + (t * 25 + k) * 2 % 1000), static_cast<float>(20 + k * 28));
            sp->setRotation(static_cast<float>(k * 7));
            sp->setScale(1.5f);
            scene->addChild(sp);
        }
    compare(title("500 sprites from 20 textures").c_str(), {oursFrame, side.readOurs, [&] {
                SDL_SetRenderDrawColor(side.sdl, 0, 0, 0, 255);
                SDL_RenderClear(side.sdl);
                for (int t = 0; t < kTextures; ++t)
                    for (int k = 0; k < 25; ++k) {
                        const float x = static_cast<float>(20 + (t * 25 + k) * 2 % 1000);
                        const float y = static_cast<float>(20 + k * 28);
                        const SDL_FRect to{x - 24, static_cast<float>(kH) - y - 24, 48, 48};
                        SDL_RenderCopyExF(side.sdl, side.textures[static_cast<std::size_t>(t)], nullptr, &to, k * 7.0,
                                          nullptr, SDL_FLIP_NONE);
                    }
                side.finishSdl();
            }, side.sdl});

    // 2,000 particles from one texture, added together; SDL gets the same quads.
    // Our renderer's calls go to our context only: SDL keeps its own state cached.
    side.useOurs();
    director.reset();
    scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop(0);
    ParticleSystem* p = ParticleSystem::createWithConfig(benchscene::twoThousandSparks());
    p->setPosition(512, 384);
    scene->addChild(p);
    for (int i = 0; i < 60 && p->particleCount() < 2000; ++i) director.mainLoop(1.0f / 60);
    Capture capture;
    director.setRenderer(&capture);
    director.drawScene();
    side.useOurs();
    director.setRenderer(side.ours);
    SDL_Texture* spark = side.textures[3];
    SDL_SetTextureBlendMode(spark, SDL_BLENDMODE_ADD);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    compare(title(std::to_string(capture.quads.size()) + " particles (SDL_RenderGeometry)").c_str(),
            {oursFrame, side.readOurs, [&] {
                 vertices.clear();
                 indices.clear();
                 for (const Quad& q : capture.quads) {
                     const int base = static_cast<int>(vertices.size());
                     vertices.insert(vertices.end(), {vertex(q.bl), vertex(q.br), vertex(q.tl), vertex(q.tr)});
                     indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
                 }
                 SDL_SetRenderDrawColor(side.sdl, 0, 0, 0, 255);
                 SDL_RenderClear(side.sdl);
                 SDL_RenderGeometry(side.sdl, spark, vertices.data(), static_cast<int>(vertices.size()),
                                    indices.data(), static_cast<int>(indices.size()));
                 side.finishSdl();
             }, side.sdl});

    side.useOurs();
    director.reset();
    TextureCache::instance().removeAllTextures();
    director.setRenderer(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) rounds = std::max(1, std::atoi(argv[1]));
    Window w;
    if (!w.open()) {
        std::fprintf(stderr, "renderer_vs_sdl: no OpenGL ES 2 surface for SDL_Renderer (%s); skipped\n", SDL_GetError());
        return 0;
    }
    const fs::path dir = fs::temp_directory_path() / ("tallydoo-vs-sdl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int i = 0; i < kTextures; ++i) {
        writePng((dir / ("pic" + std::to_string(i) + ".png")).string(), RgbaImage{32, 32, picturePixels(i)});
        w.textures.push_back(makeTexture(w.sdl, i));
    }
    FileUtils::instance().setAssetRoot(dir.string());
    w.useOurs();
    {
        GlesRenderer renderer;
        Side gles{"GLES2", &renderer, [&] { w.useOurs(); }, [] { glFinish(); }, [&] { return renderer.readSurface(); },
                  w.sdl, w.textures, [&] {
                      SDL_RenderFlush(w.sdl);
                      glFinish();  // SDL's context is the current one now
                  }};
        runScenes(gles);
    }
    {
        // SDL's software renderer draws into a picture in memory, as our compositor does.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* soft = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!soft) {
            std::fprintf(stderr, "renderer_vs_sdl: no SDL software renderer (%s); skipped\n", SDL_GetError());
        } else {
            std::vector<SDL_Texture*> textures;
            for (int i = 0; i < kTextures; ++i) textures.push_back(makeTexture(soft, i));
            CpuRenderer cpu;
            cpu.setRepaintChangesOnly(false);  // every frame whole, as SDL draws it
            Side side{"CPU compositor vs SDL_RENDERER_SOFTWARE", &cpu, [] {}, [] {},
                      [&] { return cpu.readSurface(); }, soft, textures, [&] { SDL_RenderFlush(soft); }};
            runScenes(side);
            for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
            SDL_DestroyRenderer(soft);
        }
        if (surface) SDL_FreeSurface(surface);
    }
    fs::remove_all(dir);
    return 0;
}
