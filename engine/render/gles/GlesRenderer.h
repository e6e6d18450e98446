#pragma once
#include "engine/render/Batcher.h"
#include "engine/render/Occlusion.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/TileRepaint.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/GlTargets.h"
#include "engine/render/gles/GlTextures.h"
#include "engine/render/gles/GlTileMask.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace stagekit {

// Draws into whatever OpenGL ES 2 context the host has made current. What a
// frame draws is sorted into batches (Batcher.h), one draw call each: each
// change of texture costs a software rasteriser a copy of its whole state, so
// fewer batches are the cheaper frame. The renderer never owns a window: a
// desktop or phone host swaps buffers itself; a headless host asks for an
// off-screen surface.
class GlesRenderer : public Renderer {
public:
    // Needs a current context; creates its shaders and buffers at once.
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // With no default framebuffer (headless), frames go to a surface-sized
    // framebuffer of the renderer's own.
    void setOffscreen(bool offscreen);

    // For a host whose screen keeps its pixels from one frame to the next (a
    // preserved back buffer, or the off-screen one) and has a depth buffer:
    // each frame then shades only the 16-pixel tiles whose pictures changed
    // (TileRepaint.h), masked by depth.
    void setRepaintChangesOnly(bool on);
    // The window system lost what the screen showed: the next frame repaints all.
    void repaintWhole() { tiles_.forget(); }
    std::size_t tilesRepaintedLastFrame() const { return tiles_.repaintedLastFrame(); }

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
    bool isDrawing() const override { return ready_; }
    std::size_t liveTextureBytes() const override;
    std::size_t drawCallsLastFrame() const override { return lastDrawCalls_; }
    void recreateContext() override;

    // The surface as it stands now (top row first).
    RgbaImage readSurface();
    bool saveSurface(const std::string& path);

private:
    // A font's glyphs in a texture of white ink with the coverage as alpha.
    struct FontAtlas : GlyphAtlas::Pixels {
        GlesRenderer* renderer = nullptr;
        unsigned id = 0;
        GlyphAtlas glyphs;
        void startOver() override;
        void put(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) override;
    };

    void createObjects();
    void forgetObjects();
    void deleteObjects();
    void flush(bool endOfFrame = false);
    // Before the frame's first pictures reach the screen: clear it, or mask
    // it down to the tiles that changed since the last frame.
    void prepareScreen(bool endOfFrame);
    void submit(std::size_t first, std::size_t end);
    // Draws what waits if any of it samples `texture`, before its pixels change.
    void flushUses(unsigned texture);

    bool ready_ = false;
    GlProgram program_;
    Batcher batcher_;
    Occlusion occlusion_;
    TileRepaint tiles_;
    GlTextures textures_{program_, tiles_, [this](unsigned id) { flushUses(id); }};
    GlTargets targets_{program_, batcher_};
    std::map<const Font*, FontAtlas> atlases_;
    std::vector<Vertex> vertices_;  // a submission's batches, one after the other
    std::vector<std::uint16_t> indices_;
    std::size_t drawCalls_ = 0, lastDrawCalls_ = 0;
    // Repainting only what changed.
    bool repaintChanges_ = false;
    bool inFrame_ = false, screenPrepared_ = false;
};

} // namespace stagekit
