#pragma once
#include "engine/base/Geometry.h"
#include "engine/render/PngFile.h"

#include <string>
#include <vector>

namespace stagekit {

class Batcher;
class GlProgram;

// Where drawing goes: the screen (the host's framebuffer, or one of our own
// when there is none), or a stack of drawing targets bound in turn. The design
// area is stretched over the whole screen (exact fit); drawing targets keep one
// design point per pixel and store their top row first, as pictures loaded
// from files do. Also reads what a target shows back.
class GlTargets {
public:
    struct Target {
        unsigned fbo = 0;
        int width = 0, height = 0;
        bool flipY = false;
    };

    GlTargets(GlProgram& program, Batcher& batcher) : program_(program), batcher_(batcher) {}

    // With no default framebuffer (headless), frames go to a surface-sized
    // framebuffer of our own. True when that buffer was made anew.
    bool setOffscreen(bool offscreen);
    bool offscreen() const { return offscreen_; }
    bool setSurface(int width, int height);
    int surfaceWidth() const { return surfaceW_; }
    int surfaceHeight() const { return surfaceH_; }
    void setDesign(Size design) { design_ = design; }
    // A depth buffer for our own screen, for masking a frame to its changed tiles.
    void wantDepth(bool on);

    Target screen() const;
    void push(const Target& t);
    void pop();
    void clearStack() { stack_.clear(); }
    bool intoTexture() const { return !stack_.empty(); }
    // Binds the top of the stack, else the screen.
    void bindCurrent();
    void bind(const Target& t);

    void destroy();
    void forgetAll();

    // The screen as it stands now (top row first).
    RgbaImage readScreen();
    // Writes a framebuffer's pixels to a PNG a band of rows at a time: no second
    // copy of a whole screen is ever held. `bottomUp`: the framebuffer's first row
    // is the picture's bottom one (the screen), else its top one (drawing targets).
    bool save(const std::string& path, unsigned fbo, int width, int height, bool bottomUp);

private:
    bool ensureScreenBuffer();
    void attachDepth();

    GlProgram& program_;
    Batcher& batcher_;
    bool offscreen_ = false;
    bool depth_ = false;
    // No surface until the host gives its size.
    int surfaceW_ = 0, surfaceH_ = 0;
    Size design_;
    unsigned screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    int screenFboW_ = 0, screenFboH_ = 0;
    std::vector<Target> stack_;
};

} // namespace stagekit
