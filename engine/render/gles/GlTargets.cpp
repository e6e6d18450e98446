/*
 * Decides which framebuffer drawing goes to and keeps the viewport, projection and batcher in step
 * with it. The screen is either framebuffer 0 or an off-screen texture sized to the surface, and
 * pushed targets stack on top of it. Every change of target passes through one bind step, and
 * reading pixels back ends by binding the current target again. The off-screen buffer is rebuilt
 * only when its size no longer matches the surface.
 */
#include "engine/render/gles/GlTargets.h"

#include "engine/render/Batcher.h"
#include "engine/render/gles/GlProgram.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

namespace stagekit {
namespace {

// Swaps rows from the outside in; with an odd height the middle row stays where it is.
void flipRows(RgbaImage& img) {
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < img.height / 2; ++y) {
        std::uint8_t* a = img.pixels.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = img.pixels.data() + row * static_cast<std::size_t>(img.height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

} // namespace

bool GlTargets::setOffscreen(bool offscreen) {
    offscreen_ = offscreen;
    return ensureScreenBuffer();
}

bool GlTargets::setSurface(int width, int height) {
    surfaceW_ = width;
    surfaceH_ = height;
    return ensureScreenBuffer();
}

// True only when a new buffer was made, whose contents are undefined until something is drawn. The
// old depth buffer goes too, since it has the old size.
bool GlTargets::ensureScreenBuffer() {
    if (!offscreen_ || surfaceW_ <= 0 || surfaceH_ <= 0) return false;
    if (screenFbo_ && screenFboW_ == surfaceW_ && screenFboH_ == surfaceH_) return false;
    if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
    if (screenColor_) glDeleteTextures(1, &screenColor_);
    screenColor_ = makeTexture(surfaceW_, surfaceH_, GL_RGBA, nullptr, GL_NEAREST);
    // makeTexture() bound a texture behind the program's record.
    program_.forgetTexture();
    screenFbo_ = makeFramebuffer(screenColor_);
    screenFboW_ = surfaceW_;
    screenFboH_ = surfaceH_;
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
    screenDepth_ = 0;
    if (depth_) attachDepth();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    return true;
}

void GlTargets::wantDepth(bool on) {
    depth_ = on;
    if (on && offscreen_) attachDepth();
}

void GlTargets::attachDepth() {
    // Does nothing without a framebuffer or with depth already attached, so repeated calls are
    // harmless. ensureScreenBuffer() calls again after a rebuild if depth was asked for.
    if (!screenFbo_ || screenDepth_) return;
    glGenRenderbuffers(1, &screenDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, screenFboW_, screenFboH_);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
}

GlTargets::Target GlTargets::screen() const { return {offscreen_ ? screenFbo_ : 0u, surfaceW_, surfaceH_, false}; }

void GlTargets::push(const Target& t) {
    stack_.push_back(t);
    bind(t);
}

// Popping an empty stack just binds the screen again.
void GlTargets::pop() {
    if (!stack_.empty()) stack_.pop_back();
    bindCurrent();
}

void GlTargets::bindCurrent() { bind(stack_.empty() ? screen() : stack_.back()); }

// Pushed targets that flip are measured in their own pixels, with y = 0 at clip +1; others use
// design points, with y = 0 at clip -1. The program must be in use before its projection is set.
void GlTargets::bind(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    program_.use();
    // Until the host names its design area, one design point is one pixel.
    const Size design = design_.width > 0 && design_.height > 0
                            ? design_
                            : Size{static_cast<float>(surfaceW_), static_cast<float>(surfaceH_)};
    if (t.flipY)
        program_.setProjection(2.0f / static_cast<float>(t.width), -2.0f / static_cast<float>(t.height), -1.0f, 1.0f);
    else
        program_.setProjection(2.0f / design.width, 2.0f / design.height, -1.0f, -1.0f);
    const float w = t.flipY ? static_cast<float>(t.width) : design.width;
    const float h = t.flipY ? static_cast<float>(t.height) : design.height;
    // The last argument is units per pixel, the larger of the two axes: a 960 x 640 design on a
    // 480 x 320 target gives 2. The inner max keeps a zero-sized target from dividing by zero.
    batcher_.setTarget(w, h, std::max(w / static_cast<float>(std::max(t.width, 1)), h / static_cast<float>(std::max(t.height, 1))));
}

void GlTargets::destroy() {
    if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
    if (screenColor_) glDeleteTextures(1, &screenColor_);
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
}

// Drops the names without any GL call, unlike destroy(). The surface size and the wish for depth
// stay, so the next ensureScreenBuffer() can rebuild everything.
void GlTargets::forgetAll() {
    stack_.clear();
    screenFbo_ = screenColor_ = screenDepth_ = 0;
    screenFboW_ = screenFboH_ = 0;
}

RgbaImage GlTargets::readScreen() {
    const Target t = screen();
    RgbaImage img;
    img.width = t.width;
    img.height = t.height;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // glReadPixels delivers the bottom row first, while the image is handed back top row first.
    flipRows(img);
    bindCurrent();
    return img;
}

// Reads 32 rows at a time, so the whole picture is never held in memory here. The callback counts
// on rows being asked for in rising order.
bool GlTargets::save(const std::string& path, unsigned fbo, int width, int height, bool bottomUp) {
    constexpr int kBand = 32;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> band(rowBytes * kBand);
    int bandTop = 0, bandRows = 0;
    const bool ok = writePngRows(path, width, height, [&](int y, std::uint8_t* out) {
        if (y >= bandTop + bandRows) {
            bandTop = y;
            bandRows = std::min(kBand, height - y);
            // With height 100 and bottomUp, y = 32 reads GL rows 36 to 67; output row 32 is then
            // the band's last, GL row 67.
            glReadPixels(0, bottomUp ? height - y - bandRows : y, width, bandRows, GL_RGBA, GL_UNSIGNED_BYTE,
                         band.data());
        }
        const int row = bottomUp ? bandRows - 1 - (y - bandTop) : y - bandTop;
        std::memcpy(out, band.data() + rowBytes * static_cast<std::size_t>(row), rowBytes);
    });
    bindCurrent();
    return ok;
}

} // namespace stagekit
