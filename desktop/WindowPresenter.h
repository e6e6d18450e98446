#pragma once
#include "Options.h"

#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

namespace stagekit {
struct SdlLibrary;
}

namespace tallydoo {

// How the window's frames are drawn and reach the screen: through OpenGL ES 2
// and a buffer swap, or composited by the CPU into the window's own surface
// (shared memory with the X server) and sent as the rectangles that changed.
class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;
    virtual stagekit::Renderer& renderer() = 0;
    // The window's size changed: draw into its new surface.
    virtual void resized() = 0;
    // The window system lost what the window showed: the next frame repaints all.
    virtual void repaintWhole() = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // The surface's size in pixels (touches arrive in window units).
    virtual void drawableSize(int& width, int& height) const = 0;
    // Where frames are repainted tile by tile, how many tiles the last one did.
    virtual bool inParts() const = 0;
    virtual std::size_t tilesRepaintedLastFrame() const = 0;
    virtual const char* name() const = 0;
};

// CPU or GLES2. Without a choice given, the CPU compositor where the GL driver
// is a software rasteriser: a child process asks the driver its name, so this
// process never loads it.
RendererChoice settleRenderer(RendererChoice asked, std::string& why);

// The window, made for the presenter: null (with the reason) where it cannot be.
struct PresentedWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowPresenter> presenter;
};
PresentedWindow openPresentedWindow(const stagekit::SdlLibrary& sdl, RendererChoice choice, const std::string& title,
                                    int width, int height, std::string& why);

} // namespace tallydoo
