#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"

#include <memory>
#include <string>

namespace stagekit {

// The GLES2 renderer on an off-screen context with no display, started the
// first time something looks at a picture (a screenshot, a render texture, a
// frame drawn). Scripted play that only steps and dumps never loads the GL
// driver: it starts in a few milliseconds and stays a few tens of megabytes.
class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(HeadlessContext::Shaders shaders = HeadlessContext::Shaders::Optimised)
        : shaders_(shaders) {}
    ~HeadlessRenderer() override;

    void beginFrame() override;
    void endFrame() override;
    void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) override;
    void drawTriangles(const Vertex* vertices, std::size_t count) override;
    void drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) override;
    void setSurfaceSize(int width, int height) override;
    void setDesignSize(Size design) override;
    bool beginRenderTexture(RenderTexture& target, Color4B clear) override;
    void endRenderTexture(RenderTexture& target) override;
    bool saveRenderTexture(RenderTexture& target, const std::string& path) override;
    bool isDrawing() const override { return !failed_; }
    std::size_t liveTextureBytes() const override { return gles_ ? gles_->liveTextureBytes() : 0; }
    std::size_t drawCallsLastFrame() const override { return gles_ ? gles_->drawCallsLastFrame() : 0; }
    void recreateContext() override;

    // The renderer, started now if it was not yet; null (see error()) where there is no context.
    GlesRenderer* started();
    bool saveSurface(const std::string& path);
    const std::string& error() const { return error_; }

private:
    HeadlessContext::Shaders shaders_;
    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<GlesRenderer> gles_;
    // The host's sizes, kept until the context starts.
    int width_ = 0, height_ = 0;
    Size design_;
    bool failed_ = false;
    std::string error_;
};

} // namespace stagekit
