#include "WindowPresenter.h"

#include "engine/platform/sdl/SdlLibrary.h"
#include "engine/render/cpu/CpuRenderer.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace tallydoo {
namespace {

// TALLYDOO_REPAINT=whole repaints every frame whole.
bool wholeRepaintAsked() {
    const char* repaint = std::getenv("TALLYDOO_REPAINT");
    return repaint && std::string(repaint) == "whole";
}

// --- OpenGL ES 2 ---

// A window whose surface keeps its pixels across swaps, with a depth buffer
// for the mask, is repainted only where its picture changed. Through GLX (no
// EGL surface is current) it is repainted whole.
bool keepsItsPicture() {
    if (wholeRepaintAsked()) return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    GLint depth = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    return depth >= 16 && eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE;
}

// Without a GPU the window is drawn by Mesa's software rasteriser, which starts
// a thread per core. Past a few, waking and joining them every frame costs more
// than the drawing they share: on a 15-core machine the main menu takes 125 % of
// a core with 4 threads against 135-160 % with 15, at the same 60 frames a
// second, and a whole-screen adventure frame still draws in 7 ms. A value in the
// environment wins; other drivers never read it.
void fewerRasteriserThreads() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    ::setenv("LP_NUM_THREADS", std::to_string(std::min(4u, cores)).c_str(), /*overwrite=*/0);
}

class GlPresenter : public WindowPresenter {
public:
    GlPresenter(const stagekit::SdlLibrary& sdl, SDL_Window* window, SDL_GLContext gl)
        : sdl_(sdl), window_(window), gl_(gl) {
        inParts_ = keepsItsPicture();
        renderer_.setRepaintChangesOnly(inParts_);
    }
    ~GlPresenter() override { sdl_.GL_DeleteContext(gl_); }
    stagekit::Renderer& renderer() override { return renderer_; }
    void resized() override {}
    void repaintWhole() override { renderer_.repaintWhole(); }
    void present() override { sdl_.GL_SwapWindow(window_); }
    void drawableSize(int& w, int& h) const override { sdl_.GL_GetDrawableSize(window_, &w, &h); }
    bool inParts() const override { return inParts_; }
    std::size_t tilesRepaintedLastFrame() const override { return renderer_.tilesRepaintedLastFrame(); }
    const char* name() const override { return "gles"; }

private:
    const stagekit::SdlLibrary& sdl_;
    SDL_Window* window_;
    SDL_GLContext gl_;
    // Destroyed before the context it lives in.
    stagekit::GlesRenderer renderer_;
    bool inParts_ = false;
};

// --- the CPU compositor into the window's surface ---

class CpuPresenter : public WindowPresenter {
public:
    CpuPresenter(const stagekit::SdlLibrary& sdl, SDL_Window* window) : sdl_(sdl), window_(window) {
        renderer_.setRepaintChangesOnly(!wholeRepaintAsked());
        resized();
    }
    stagekit::Renderer& renderer() override { return renderer_; }
    // A new size is a new surface; its pixels are not the old picture's.
    void resized() override {
        surface_ = sdl_.GetWindowSurface(window_);
        if (!surface_) {
            std::fprintf(stderr, "tallydoo: the window has no surface to draw into (%s)\n", sdl_.GetError());
            return;
        }
        // The compositor's words are 0xXXRRGGBB; another layout takes a copy of ours.
        const bool same = surface_->format->BytesPerPixel == 4 && surface_->format->Rmask == 0x00ff0000 &&
                          surface_->format->Gmask == 0x0000ff00 && surface_->format->Bmask == 0x000000ff;
        renderer_.drawInto(same ? surface_->pixels : nullptr, surface_->w, surface_->h, surface_->pitch);
        converted_ = !same;
        renderer_.setSurfaceSize(surface_->w, surface_->h);
        renderer_.repaintWhole();
    }
    void repaintWhole() override { renderer_.repaintWhole(); }
    void present() override {
        if (!surface_) return;
        rects_.clear();
        for (const auto& r : renderer_.changedLastFrame()) rects_.push_back({r.x, r.y, r.width, r.height});
        if (rects_.empty()) return;
        if (converted_) convert();
        sdl_.UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
    void drawableSize(int& w, int& h) const override {
        w = surface_ ? surface_->w : 0;
        h = surface_ ? surface_->h : 0;
    }
    bool inParts() const override { return true; }
    std::size_t tilesRepaintedLastFrame() const override { return renderer_.tilesRepaintedLastFrame(); }
    const char* name() const override { return "cpu"; }

private:
    void convert() {
        const stagekit::RgbaImage frame = renderer_.readSurface();  // RGBA bytes
        for (const SDL_Rect& r : rects_) {
            const auto* from = frame.pixels.data() + (static_cast<std::size_t>(r.y) * frame.width + r.x) * 4;
            auto* to = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::size_t>(r.y) * surface_->pitch +
                       static_cast<std::size_t>(r.x) * surface_->format->BytesPerPixel;
            sdl_.ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ABGR8888, from, frame.width * 4, surface_->format->format, to,
                               surface_->pitch);
        }
    }

    const stagekit::SdlLibrary& sdl_;
    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    bool converted_ = false;
    stagekit::CpuRenderer renderer_;
    std::vector<SDL_Rect> rects_;
};

// The files mapped into this process, from /proc/self/maps.
std::set<std::string> mappedFiles() {
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos) files.insert(line.substr(slash));
    }
    return files;
}

// What the GL driver told a child process: its name, and the files it loaded
// to say it (the driver itself, which stand for its version).
struct DriverAnswer {
    std::string name;
    std::vector<std::string> files;
    bool asked = false;  // a child process started to ask
};

// Asked by a child process with an off-screen context, so this process never
// loads the driver; no name where it has none, says nothing in 5 s or no child
// can start.
DriverAnswer askTheDriver() {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::set<std::string> before = mappedFiles();
        stagekit::HeadlessContext context(stagekit::HeadlessContext::Shaders::Quick);
        const auto* name = context.ok() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
        if (name) {
            std::string answer = std::string(name) + "\n";
            for (const std::string& file : mappedFiles())
                if (!before.contains(file)) answer += file + "\n";
            (void)!::write(fds[1], answer.data(), answer.size());
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    DriverAnswer answer;
    answer.asked = child > 0;
    if (child > 0) {
        pollfd p{fds[0], POLLIN, 0};
        char buffer[4096];
        while (::poll(&p, 1, 5000) > 0) {
            const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::kill(child, SIGKILL);  // gone already, unless it hangs
        ::waitpid(child, nullptr, 0);
    }
    ::close(fds[0]);
    std::istringstream lines(text);
    std::getline(lines, answer.name);
    for (std::string file; std::getline(lines, file);)
        if (!file.empty()) answer.files.push_back(file);
    return answer;
}

// --- the driver's answer, kept for the machine ---
//
// Asking costs a child that maps the whole driver (some 64 MB for a tenth of a
// second), so the answer is kept in "$XDG_CACHE_HOME/tallydoo/gl-driver"
// (~/.cache without it) with the size and time of every file the driver
// loaded and the GPU devices there were: an updated driver, or a GPU come or
// gone, asks again. A file that cannot be read or does not match is asked again
// and written anew.

std::filesystem::path driverAnswerFile() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path dir;
    if (cache && cache[0] == '/') dir = cache;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/') dir = std::filesystem::path(home) / ".cache";
    else return {};
    return dir / "tallydoo" / "gl-driver";
}

// One line naming a file by its size and change time, or nothing where it is gone.
std::string fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + " " + path;
}

std::string gpuDevices() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += " " + n;
    return all;
}

// The name kept for this machine's driver as it is now; nothing where none is kept or it changed since.
std::optional<std::string> keptDriverName(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string name, devices, line;
    if (!std::getline(in, name) || name.rfind("renderer ", 0) != 0 || !std::getline(in, devices) ||
        devices != "devices" + gpuDevices())
        return std::nullopt;
    bool anyFile = false;
    while (std::getline(in, line)) {
        if (line.rfind("file ", 0) != 0) return std::nullopt;
        const std::string stamp = line.substr(5);
        const auto path = stamp.find(" /");
        if (path == std::string::npos || fileStamp(stamp.substr(path + 1)) != stamp) return std::nullopt;
        anyFile = true;
    }
    if (!anyFile) return std::nullopt;
    return name.substr(9);
}

void keepDriverName(const std::filesystem::path& file, const DriverAnswer& answer) {
    std::string text = "renderer " + answer.name + "\ndevices" + gpuDevices() + "\n";
    // The driver's own shader cache changes as it is used: not a sign of another driver.
    const std::string cacheRoot = file.parent_path().parent_path().string() + "/";
    for (const std::string& f : answer.files) {
        if (f.rfind(cacheRoot, 0) == 0) continue;
        if (std::string stamp = fileStamp(f); !stamp.empty()) text += "file " + stamp + "\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a second player starting never reads half of it.
    const std::filesystem::path part = file.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(part);
        if (!(out << text)) return;
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

// What the GL driver says of itself: kept from an earlier start, else asked.
DriverAnswer driverAnswer(bool& kept) {
    const std::filesystem::path file = driverAnswerFile();
    kept = false;
    if (!file.empty()) {
        if (auto name = keptDriverName(file)) {
            kept = true;
            return {*name, {}, true};
        }
    }
    DriverAnswer answer = askTheDriver();
    if (!file.empty() && !answer.name.empty() && !answer.files.empty()) keepDriverName(file, answer);
    return answer;
}

} // namespace

RendererChoice settleRenderer(RendererChoice asked, std::string& why) {
    if (asked != RendererChoice::Automatic) {
        why = "as asked";
        return asked;
    }
    bool kept = false;
    const DriverAnswer answer = driverAnswer(kept);
    const std::string& name = answer.name;
    const std::string earlier = kept ? ", as it said at an earlier start" : "";
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos) {
        why = "the GL driver is the software rasteriser " + name + earlier;
        return RendererChoice::Cpu;
    }
    why = !answer.asked    ? std::string("no process could start to ask the GL driver its name")
          : name.empty() ? std::string("the GL driver did not say its name")
                         : "the GL driver is " + name + earlier;
    return RendererChoice::Gles;
}

PresentedWindow openPresentedWindow(const stagekit::SdlLibrary& sdl, RendererChoice choice, const std::string& title,
                                    int width, int height, std::string& why) {
    PresentedWindow w;
    const bool gl = choice == RendererChoice::Gles;
    if (gl) {
        // The OpenGL ES context comes through EGL, the interface made for it, on
        // X11 too: the GLX route also maps the desktop GL libraries and, on a
        // software rasteriser, a shared-memory copy of the window (1.5 MB in all).
        // SDL_VIDEO_X11_FORCE_EGL=0 in the environment still picks GLX.
        sdl.SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        fewerRasteriserThreads();
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        sdl.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        sdl.GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        sdl.GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        sdl.GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Depth only masks a frame down to the tiles that changed.
        sdl.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        sdl.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    } else {
        // The surface stays in memory shared with the X server: SDL must not
        // copy it through a GL texture of its own.
        sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gl ? SDL_WINDOW_OPENGL : 0);
    w.window = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w.window) {
        why = sdl.GetError();
        return w;
    }
    if (gl) {
        SDL_GLContext context = sdl.GL_CreateContext(w.window);
        if (!context) {
            why = std::string("no OpenGL ES 2 context: ") + sdl.GetError();
            return w;
        }
        sdl.GL_SetSwapInterval(1);
        w.presenter = std::make_unique<GlPresenter>(sdl, w.window, context);
    } else {
        w.presenter = std::make_unique<CpuPresenter>(sdl, w.window);
    }
    return w;
}

} // namespace tallydoo
