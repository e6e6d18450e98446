/*
 * Forwards drawing to a GlesRenderer built on demand. Calls that begin work or need a picture go
 * through started(), which makes the context first and the renderer second. Calls that end work or
 * change state act only on a renderer that already exists. Sizes set earlier are kept and handed
 * over at the start.
 */
#include "engine/render/gles/HeadlessRenderer.h"

namespace stagekit {

HeadlessRenderer::~HeadlessRenderer() {
    // The renderer's objects go before the context they live in.
    gles_.reset();
    context_.reset();
}

GlesRenderer* HeadlessRenderer::started() {
    // One failed start is final: later calls get the null gles_ back at once, so draws do nothing
    // and the context is not tried again every frame.
    if (gles_ || failed_) return gles_.get();
    context_ = std::make_unique<HeadlessContext>(shaders_);
    if (!context_->ok()) {
        failed_ = true;
        // error() refers to a string inside the context, so it is copied before the reset destroys
        // it.
        error_ = context_->error();
        context_.reset();
        return nullptr;
    }
    gles_ = std::make_unique<GlesRenderer>();
    gles_->setOffscreen(true);
    gles_->setSurfaceSize(width_, height_);
    gles_->setDesignSize(design_);
    return gles_.get();
}

void HeadlessRenderer::beginFrame() {
    if (GlesRenderer* g = started()) g->beginFrame();
}
void HeadlessRenderer::endFrame() {
    if (gles_) gles_->endFrame();
}
void HeadlessRenderer::drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) {
    if (GlesRenderer* g = started()) g->drawQuads(texture, quads, count, blend);
}
void HeadlessRenderer::drawTriangles(const Vertex* vertices, std::size_t count) {
    if (GlesRenderer* g = started()) g->drawTriangles(vertices, count);
}
void HeadlessRenderer::drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) {
    if (GlesRenderer* g = started()) g->drawText(font, layout, world, color);
}
void HeadlessRenderer::setSurfaceSize(int width, int height) {
    // A size of 0x720 is ignored whole, and the last good size stays.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    if (gles_) gles_->setSurfaceSize(width, height);
}
void HeadlessRenderer::setDesignSize(Size design) {
    design_ = design;
    if (gles_) gles_->setDesignSize(design);
}
bool HeadlessRenderer::beginRenderTexture(RenderTexture& target, Color4B clear) {
    GlesRenderer* g = started();
    return g && g->beginRenderTexture(target, clear);
}
void HeadlessRenderer::endRenderTexture(RenderTexture& target) {
    if (gles_) gles_->endRenderTexture(target);
}
bool HeadlessRenderer::saveRenderTexture(RenderTexture& target, const std::string& path) {
    return gles_ && gles_->saveRenderTexture(target, path);
}
// A context not started yet has nothing to lose.
void HeadlessRenderer::recreateContext() {
    if (gles_) gles_->recreateContext();
}
bool HeadlessRenderer::saveSurface(const std::string& path) {
    // Starts the renderer even when no frame was drawn before.
    GlesRenderer* g = started();
    return g && g->saveSurface(path);
}

} // namespace stagekit
