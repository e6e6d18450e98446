#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/PngFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace stagekit {

// Draws into whatever OpenGL ES 2 context the host has made current. Quads
// with the same texture and blend mode go out in one draw call: those that
// follow each other, and also a quad that overlaps none of the batches
// between it and an earlier one of its kind (a screen's buttons with their
// labels and badges interleave textures but rarely overlap each other). Each
// change of texture costs a software rasteriser a copy of its whole state, so
// fewer batches are the cheaper frame; the picture is the same, as only
// pictures that share no pixel change places. The renderer never owns a
// window: a desktop or phone host swaps buffers itself; a headless host asks
// for an off-screen surface.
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
    // each frame then shades only the 16-pixel tiles whose pictures changed.
    // A software rasteriser pays for every pixel it shades, and on a menu
    // where snow, clouds and sparkles move a little everywhere a third of the
    // tiles change in a frame. Which tiles changed is known from what the
    // frame draws (each tile's pictures, in order, with their pixels'
    // generation); a frame drawn in several parts (a drawing target, a
    // glyph added mid-frame) is repainted whole, and so is the next.
    void setRepaintChangesOnly(bool on);
    // The window system lost what the screen showed: the next frame repaints all.
    void repaintWhole() { tilesKnown_ = false; }
    std::size_t tilesRepaintedLastFrame() const { return tilesRepainted_; }

    void beginFrame() override;
    void endFrame() override;
    void drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) override;
    void drawTriangles(const Vertex* vertices, std::size_t count) override;
    void drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) override;
    void setSurfaceSize(int width, int height) override;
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
    struct TextureEntry {
        unsigned id = 0;
        std::size_t bytes = 0;
        unsigned version = 0;
        unsigned fbo = 0;  // set once the texture is a drawing target
        int width = 0, height = 0;
        bool owned = true;
        bool opaque = false;  // a picture file with no transparent pixel
    };
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0, left = 0, top = 0;
    };
    struct Atlas {
        unsigned id = 0;
        int penX = 0, penY = 0, rowHeight = 0;
        std::unordered_map<std::uint32_t, Glyph> glyphs;
    };
    struct Target {
        unsigned fbo = 0;
        int width = 0, height = 0;
        bool flipY = false;
    };
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        static Box around(const Vertex* v, std::size_t n);
        void add(const Box& b);
        // Boxes closer than `margin` may share a pixel at their edges.
        bool touches(const Box& b, float margin) const;
    };
    // Quads and triangles waiting for their draw call; the batches of a frame
    // are kept (cleared, not freed) from frame to frame.
    struct Batch {
        unsigned texture = 0;
        Blend blend = Blend::Normal;
        // Drawn without blending: an opaque picture at full opacity shows the
        // same pixels either way, and a software rasteriser shades it cheaper.
        bool opaque = false;
        Box box;  // covers everything in the batch
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;  // into this batch's vertices
    };

    void createObjects();
    void forgetObjects();
    void deleteObjects();
    bool contextHoldsObjects() const;
    void bindTarget(const Target& t);
    void flush(bool endOfFrame = false);
    // Before the frame's first pictures reach the screen: clear it, or mask
    // it down to the tiles that changed since the last frame.
    void prepareScreen(bool endOfFrame);
    int tileColumns() const;
    int tileRows() const;
    void hashTiles(std::vector<std::uint64_t>& into) const;
    void maskTo(const std::vector<char>& changed);
    void attachScreenDepth();
    void submit(std::size_t first, std::size_t end);
    // Draws what waits if any of it samples `texture`, before its pixels change.
    void flushUses(unsigned texture);
    void write(unsigned target, std::size_t& capacity, const void* data, std::size_t bytes);
    // The batch that takes a picture of `box` drawn with `texture` and `blend`,
    // with room for `vertexCount` more vertices.
    Batch& batchFor(unsigned texture, Blend blend, bool opaque, const Box& box, std::size_t vertexCount);
    void addQuad(unsigned texture, Blend blend, bool opaque, const Quad& q);
    void useBlend(Blend blend, bool opaque);
    void resetStateCache();
    unsigned textureFor(Texture2D* texture);
    unsigned uploadFile(Texture2D& texture, TextureEntry& entry);
    void upload(TextureEntry& entry, int w, int h, bool alpha, const std::uint8_t* pixels);
    void forget(Texture2D& texture);
    void uploadAhead();
    void fillAhead();
    const Glyph* glyphFor(Font& font, Atlas& atlas, std::uint32_t codepoint);
    Target screenTarget() const;
    // A quad wholly outside the bound target adds nothing to its picture.
    bool outsideTarget(const Quad& q) const;
    void ensureScreenBuffer();

    bool ready_ = false;
    bool offscreen_ = false;
    // No surface until the host gives its size.
    int surfaceW_ = 0, surfaceH_ = 0;
    unsigned program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0, checker_ = 0;
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
    unsigned screenFbo_ = 0, screenColor_ = 0;
    int screenFboW_ = 0, screenFboH_ = 0;
    int uProj_ = -1, uTex_ = -1;
    std::vector<Batch> batches_;
    std::size_t batchCount_ = 0;  // batches_[0, batchCount_) wait for drawing
    std::vector<Vertex> vertices_;  // a submission's batches, one after the other
    std::vector<std::uint16_t> indices_;
    // The GL state as last set, so a draw sets only what changes.
    unsigned boundTexture_ = 0;
    int appliedBlend_ = -1;
    std::size_t drawCalls_ = 0, lastDrawCalls_ = 0;
    float targetW_ = 0, targetH_ = 0;  // the bound target's extent in the units quads come in
    float pixel_ = 1;  // one pixel of the bound target in those units
    std::unordered_map<const Texture2D*, TextureEntry> textures_;
    std::map<const Font*, Atlas> atlases_;
    std::vector<Target> targets_;
    // A picture decoded ahead whose storage is made and whose pixels go in next.
    Texture2D* aheadTexture_ = nullptr;
    RgbaImage aheadPixels_;
    std::string warnedFont_;
    // Repainting only what changed.
    bool repaintChanges_ = false;
    bool inFrame_ = false, screenPrepared_ = false;
    bool tilesKnown_ = false;  // tileHashes_ describe what the screen shows
    std::vector<std::uint64_t> tileHashes_, newHashes_;
    std::size_t tilesRepainted_ = 0;
    // Bumped whenever a texture's pixels change, so a tile showing it changes too.
    std::unordered_map<unsigned, std::uint32_t> generation_;
    unsigned screenDepth_ = 0;
    int uDepth_ = -1;
};

} // namespace stagekit
