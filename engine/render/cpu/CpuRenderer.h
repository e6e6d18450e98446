#pragma once
#include "engine/render/Batcher.h"
#include "engine/render/Occlusion.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/TileRepaint.h"
#include "engine/render/cpu/Compositor.h"
#include "engine/render/cpu/CpuTextures.h"

#include <map>
#include <string>
#include <vector>

#include <pixman.h>

namespace stagekit {

// Draws with the processor alone, compositing each picture into an image in
// memory: where the only GPU is a software rasteriser, a whole frame costs a
// fraction of what the rasteriser's general shading does, and no GL driver is
// ever loaded. The pictures are those of the GLES2 renderer within a step of
// a channel (turned pictures have smoothed edges). What a frame draws is kept
// as batches (Batcher.h) until the end of the frame, so that only the 16-pixel
// tiles whose pictures changed are composited and sent (TileRepaint.h).
class CpuRenderer : public Renderer {
public:
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;  // from the top-left corner
    };

    CpuRenderer();
    ~CpuRenderer() override;
    CpuRenderer(const CpuRenderer&) = delete;
    CpuRenderer& operator=(const CpuRenderer&) = delete;

    // Draws into the host's pixels (a window's surface: 32-bit words of
    // 0xXXRRGGBB, `pitch` bytes a row), which must stay until the next call;
    // null: into an image of the renderer's own, the surface size.
    void drawInto(void* pixels, int width, int height, int pitch);
    // For a screen that keeps its pixels from one frame to the next (the
    // renderer's own always does): each frame then composites only the tiles
    // whose pictures changed.
    void setRepaintChangesOnly(bool on);
    void repaintWhole() { tiles_.forget(); }
    std::size_t tilesRepaintedLastFrame() const { return tiles_.repaintedLastFrame(); }
    // What the last frame changed on the screen, for the host to send on.
    const std::vector<PixelRect>& changedLastFrame() const { return changed_; }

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
    bool isDrawing() const override { return true; }
    std::size_t liveTextureBytes() const override { return textures_.liveBytes() + copies_.bytes(); }
    std::size_t drawCallsLastFrame() const override { return lastDrawCalls_; }
    void recreateContext() override { tiles_.forget(); }

    // The surface as it stands now (top row first).
    RgbaImage readSurface();
    bool saveSurface(const std::string& path);

private:
    // A font's glyphs as white ink with the coverage as alpha, premultiplied.
    struct FontAtlas : GlyphAtlas::Pixels {
        CpuRenderer* renderer = nullptr;
        unsigned id = 0;
        pixman_image_t* image = nullptr;
        GlyphAtlas glyphs;
        void startOver() override;
        void put(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) override;
    };
    struct Target {
        pixman_image_t* image = nullptr;
        Placement at;
    };

    void flush(bool endOfFrame = false);
    // Before the frame's first pictures reach the screen: clear it, or clip
    // it down to the tiles that changed since the last frame.
    void prepareScreen(bool endOfFrame);
    void clearUnder(const std::vector<pixman_box32_t>& boxes);
    void flushUses(unsigned texture);
    void makeScreen();
    Target screen() const;
    void bind(const Target& t);
    const Target& current() const { return stack_.empty() ? screenTarget_ : stack_.back(); }
    bool saveImage(pixman_image_t* image, const std::string& path);

    Batcher batcher_;
    Occlusion occlusion_;
    TileRepaint tiles_;
    CpuTextures textures_{tiles_, [this](unsigned id) { flushUses(id); }};
    std::map<const Font*, FontAtlas> atlases_;
    FilteredCopies copies_;
    pixman_image_t* screen_ = nullptr;
    // The tiles this frame repaints, which the screen is clipped to (our own
    // one-pass drawing keeps to them too).
    pixman_region32_t clip_;
    bool clipped_ = false;
    void* hostPixels_ = nullptr;
    int hostPitch_ = 0;
    int surfaceW_ = 0, surfaceH_ = 0;
    Size design_;
    Target screenTarget_;
    std::vector<Target> stack_;
    std::vector<PixelRect> changed_;
    std::size_t drawCalls_ = 0, lastDrawCalls_ = 0;
    bool repaintChanges_ = true;
    bool inFrame_ = false, screenPrepared_ = false;
};

} // namespace stagekit
