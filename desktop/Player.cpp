#include "kit/Screen.h"
#include "shell/AppDelegate.h"
#include "Options.h"
#include "WindowPresenter.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/director/Director.h"
#include "engine/input/Key.h"
#include "engine/platform/Boot.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/FramePacer.h"
#include "engine/render/FrameSignature.h"
#include "engine/platform/sdl/SdlLibrary.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tallydoo {
namespace {

using Clock = std::chrono::steady_clock;

// SDL, opened by runPlayer before anything below is called.
const stagekit::SdlLibrary* sdlLibrary = nullptr;
const stagekit::SdlLibrary& sdl() { return *sdlLibrary; }

struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPresenter> presenter;
    ~Window() {
        presenter.reset();
        if (window) sdl().DestroyWindow(window);
        sdl().Quit();
    }
};

// The keys a screen may answer: the top-row and keypad digits are one digit
// to the game; Delete erases; the arrows, Enter, Space, P and Esc are commands
// (Esc that no screen takes is the back key, as Backspace always is).
std::optional<stagekit::Key> gameKey(SDL_Keycode sym) {
    using stagekit::Key;
    struct Row {
        SDL_Keycode sym;
        Key key;
    };
    static constexpr Row kCommands[] = {
        {SDLK_DELETE, Key::Delete}, {SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},   {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_RETURN, Key::Enter},   {SDLK_KP_ENTER, Key::Enter},
        {SDLK_SPACE, Key::Space},   {SDLK_p, Key::P},            {SDLK_ESCAPE, Key::Escape},
    };
    if (sym >= SDLK_0 && sym <= SDLK_9) return stagekit::digitKey(sym - SDLK_0);
    // SDL numbers the keypad 1 ... 9, then 0.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return stagekit::digitKey(1 + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0) return Key::Digit0;
    for (const Row& r : kCommands)
        if (r.sym == sym) return r.key;
    return std::nullopt;
}

class Player {
public:
    Player(Window& w, stagekit::Application& app) : w_(w), app_(app) {}
    bool handle(const SDL_Event& e);
    // Minimised, hidden or in the background: nothing moves and nothing is drawn.
    bool idle() const { return background_ || hidden_; }
    // The window system lost what the window showed and wants it again.
    bool takeRedraw() { return std::exchange(redraw_, false); }

private:
    void resized();
    void setBackground(bool on);
    void mouse(stagekit::TouchPhase phase, int x, int y);
    void finger(stagekit::TouchPhase phase, const SDL_TouchFingerEvent& f);

    Window& w_;
    stagekit::Application& app_;
    bool background_ = false;
    bool hidden_ = false;
    bool redraw_ = false;
    bool mouseDown_ = false;
};

void Player::resized() {
    w_.presenter->resized();
    int pw = 0, ph = 0;
    w_.presenter->drawableSize(pw, ph);
    stagekit::Director::instance().setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
}

void Player::setBackground(bool on) {
    if (on == background_) return;
    background_ = on;
    if (on) app_.applicationDidEnterBackground();
    else app_.applicationWillEnterForeground();
}

// Touches are in drawable pixels, which differ from window units on high-DPI screens.
void Player::mouse(stagekit::TouchPhase phase, int x, int y) {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    sdl().GetWindowSize(w_.window, &ww, &wh);
    w_.presenter->drawableSize(pw, ph);
    const float sx = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
    stagekit::Director::instance().getTouchDispatcher().queueTouch(phase, 0, static_cast<float>(x) * sx,
                                                                   static_cast<float>(y) * sy);
}

void Player::finger(stagekit::TouchPhase phase, const SDL_TouchFingerEvent& f) {
    int pw = 1, ph = 1;
    w_.presenter->drawableSize(pw, ph);
    const int id = 1 + static_cast<int>(f.fingerId & 0xffff);
    stagekit::Director::instance().getTouchDispatcher().queueTouch(phase, id, f.x * static_cast<float>(pw),
                                                                   f.y * static_cast<float>(ph));
}

bool Player::handle(const SDL_Event& e) {
    using stagekit::TouchPhase;
    switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setBackground(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            setBackground(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setBackground(false); break;
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK)
            stagekit::Director::instance().getTouchDispatcher().queueBackKey();
        else if (auto key = gameKey(e.key.keysym.sym))
            stagekit::Director::instance().getTouchDispatcher().queueKey(*key);
        else if (e.key.keysym.sym == SDLK_F11) {
            const bool full = (sdl().GetWindowFlags(w_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            sdl().SetWindowFullscreen(w_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        break;
    // A finger on a touch screen also arrives as a synthetic mouse: count it once.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            mouse(TouchPhase::Began, e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) mouse(TouchPhase::Moved, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            mouse(TouchPhase::Ended, e.button.x, e.button.y);
        }
        break;
    case SDL_FINGERDOWN: finger(TouchPhase::Began, e.tfinger); break;
    case SDL_FINGERMOTION: finger(TouchPhase::Moved, e.tfinger); break;
    case SDL_FINGERUP: finger(TouchPhase::Ended, e.tfinger); break;
    default: break;
    }
    return true;
}

// The refresh rate of the screen the window is on; 0 when the system does not say.
double refreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = sdl().GetWindowDisplayIndex(window);
    if (display < 0 || sdl().GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Hands sound over to the real device, keeping the volumes and the tune the game
// asked for while the device was still closed.
void adoptAudio(stagekit::SdlAudio& audio) {
    auto& before = stagekit::Audio::recorder();
    stagekit::Audio::setBackend(&audio);
    stagekit::Audio::setMusicVolume(stagekit::Audio::musicVolume());
    stagekit::Audio::setEffectsVolume(stagekit::Audio::effectsVolume());
    if (before.isMusicPlaying() && !before.music().empty()) stagekit::Audio::playMusic(before.music(), true);
}

bool hasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// With --stats, SIGUSR1 marks where a measured stretch starts (the window runs
// send it as their walk ends), so the frames of the moment measured are told
// apart from the splash's and the walk's.
volatile std::sig_atomic_t measuringFromNow = 0;
extern "C" void markMeasuredStretch(int) { measuringFromNow = 1; }

// Frames shown and tiles repainted from some instant on.
struct FrameCount {
    Clock::time_point since;
    long frames = 0;
    double tiles = 0;
};

void printStats(const char* over, const FrameCount& c, bool inParts) {
    const double s = std::chrono::duration<double>(Clock::now() - c.since).count();
    std::fprintf(stderr, "tallydoo: %ld frames shown in %.1f s %s (%.1f a second)", c.frames, s, over,
                 static_cast<double>(c.frames) / std::max(s, 1e-9));
    if (inParts)
        std::fprintf(stderr, ", %.0f tiles of 16 pixels repainted a frame",
                     c.tiles / static_cast<double>(std::max(c.frames, 1L)));
    std::fprintf(stderr, "\n");
}

} // namespace

void tellInAWindow(const std::string& text) {
    std::string why;
    const stagekit::SdlLibrary* library = hasDisplay() ? stagekit::loadSdl(why) : nullptr;
    if (library) library->ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tallydoo", text.c_str(), nullptr);
}

int runPlayer(const Options& o) {
    const auto start = Clock::now();
    if (!hasDisplay()) {
        std::fprintf(stderr, "tallydoo: no display to open a window on; run with --headless to play a script\n");
        return 1;
    }
    std::string why;
    sdlLibrary = stagekit::loadSdl(why);
    if (!sdlLibrary) {
        std::fprintf(stderr, "tallydoo: no window library (%s); run with --headless to play a script\n", why.c_str());
        return 1;
    }
    sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::string because;
    const RendererChoice choice = settleRenderer(o.renderer, because);
    std::fprintf(stderr, "tallydoo: drawing with %s (%s)\n",
                 choice == RendererChoice::Cpu ? "the CPU compositor" : "OpenGL ES 2", because.c_str());
    if (sdl().Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tallydoo: no display to open a window on (%s); run with --headless to play a script\n",
                     sdl().GetError());
        return 1;
    }
    Window w;
    {
        // The window opens at the size of the game's board, one pixel per design point.
        PresentedWindow opened = openPresentedWindow(sdl(), choice, o.title, static_cast<int>(kDesignWidth),
                                                     static_cast<int>(kDesignHeight), why);
        w.window = opened.window;
        w.presenter = std::move(opened.presenter);
    }
    if (!w.presenter) {
        std::fprintf(stderr, "tallydoo: cannot open a window (%s)\n", why.c_str());
        return 1;
    }

    stagekit::Boot::useFolders(o.assetDir, o.dataDir);
    stagekit::Boot::seedRandom(o.seed);

    int rc = 0;
    {
        WindowPresenter& screen = *w.presenter;
        const bool inParts = screen.inParts();
        auto& director = stagekit::Director::instance();
        director.setRenderer(&screen.renderer());
        int pw = static_cast<int>(kDesignWidth), ph = static_cast<int>(kDesignHeight);
        screen.drawableSize(pw, ph);
        director.setFrameSize(static_cast<float>(pw), static_cast<float>(ph));

        // The sound device opens once the first frame is up: probing it is slow,
        // and the splash is silent until the child taps play.
        stagekit::SdlAudio audio;

        AppDelegate app;
        if (!stagekit::Boot::launch(app)) {
            std::fprintf(stderr, "tallydoo: the game did not start\n");
            rc = 1;
        }
        Player player(w, app);
        stagekit::FramePacer pacer(o.fps, refreshRate(w.window));
        // A frame is drawn and swapped only when its picture differs from the one
        // on the window: a still screen (the splash) costs almost nothing.
        director.setDrawEveryFrame(false);
        stagekit::FrameSignature signature;
        std::optional<std::uint64_t> shown;
        FrameCount fromStart{start}, measured;
        bool marked = false;
        if (o.stats) std::signal(SIGUSR1, markMeasuredStretch);
        bool running = rc == 0, first = true;
        auto last = Clock::now();
        while (running) {
            SDL_Event e;
            if (player.idle()) {
                // Nothing moves: sleep until something happens, and show the last
                // picture again only where the window system lost it.
                if (sdl().WaitEvent(&e)) running = player.handle(e);
                while (sdl().PollEvent(&e)) running = player.handle(e) && running;
                if (player.takeRedraw() && player.idle()) {
                    screen.repaintWhole();
                    director.drawScene();
                    screen.present();
                }
                pacer.restart();
                last = Clock::now();
                continue;
            }
            while (sdl().PollEvent(&e)) running = player.handle(e) && running;
            const auto now = Clock::now();
            if (measuringFromNow && !marked) {
                marked = true;
                measured = FrameCount{now};
            }
            const float dt = stagekit::Boot::frameTime(std::chrono::duration<float>(now - last).count());
            last = now;
            director.mainLoop(dt);
            director.drawScene(signature);
            const bool lost = player.takeRedraw();
            if (lost) screen.repaintWhole();
            if (lost || shown != signature.value()) {
                director.drawScene();
                screen.present();
                shown = signature.value();
                pacer.frameShown();
                for (FrameCount* c : {&fromStart, &measured}) {
                    ++c->frames;
                    c->tiles += static_cast<double>(screen.tilesRepaintedLastFrame());
                }
            } else {
                pacer.frameSkipped();
            }
            if (first) {
                first = false;
                std::fprintf(stderr, "tallydoo: first frame drawn %.0f ms after start\n",
                             std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (audio.open()) adoptAudio(audio);
            }
        }
        if (o.stats) {
            printStats("since start", fromStart, inParts);
            if (marked) printStats("since SIGUSR1 (the measured stretch)", measured, inParts);
        }
        // Closing the window saves what the game has not flushed yet.
        stagekit::Store::shared().flush();
        stagekit::Boot::shutdown(app);
        stagekit::Audio::setBackend(nullptr);
        director.setRenderer(nullptr);
    }
    return rc;
}

} // namespace tallydoo
