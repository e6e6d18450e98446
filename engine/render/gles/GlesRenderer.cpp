#include "engine/render/gles/GlesRenderer.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

namespace stagekit {
namespace {

// What an empty screen shows.
constexpr Color4B kClearColour{0, 0, 0, 255};
// A masked-out pixel costs about an eighth of a shaded one: past three
// quarters of the screen the mask no longer pays.
constexpr double kMaskedShare = 0.75;

bool fullyOpaque(const Quad& q) {
    return q.bl.color.a == 255 && q.br.color.a == 255 && q.tl.color.a == 255 && q.tr.color.a == 255;
}

} // namespace

GlesRenderer::GlesRenderer() {
    createObjects();
    Texture2D::addDestroyObserver(this, [this](Texture2D& t) { textures_.forget(t); });
}

GlesRenderer::~GlesRenderer() {
    Texture2D::removeDestroyObserver(this);
    deleteObjects();
    forgetObjects();
}

void GlesRenderer::deleteObjects() {
    textures_.destroy();
    for (auto& [font, a] : atlases_) glDeleteTextures(1, &a.id);
    targets_.destroy();
    program_.destroy();
}

void GlesRenderer::createObjects() {
    ready_ = program_.create();
    textures_.create();
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void GlesRenderer::forgetObjects() {
    textures_.forgetAll();
    atlases_.clear();
    targets_.forgetAll();
    batcher_.clear();
    tiles_.forget();
}

void GlesRenderer::recreateContext() {
    // A host may report a new surface on the context it already had (the
    // headless driver always does): the old objects are alive there and each
    // recreation would leak every picture. Our program and our two own
    // pictures still answer to their names only in the context that made them
    // (or one sharing with it); where the old context is gone, its objects
    // died with it, and deleting their names could hit objects of the new one.
    if (program_.alive() && textures_.alive()) {
        deleteObjects();
        // Drivers free deleted pictures only once the frames that used them are
        // done; wait for that here, or the memory piles up surface after surface.
        glFinish();
    }
    forgetObjects();
    createObjects();
    setSurfaceSize(targets_.surfaceWidth(), targets_.surfaceHeight());
}

void GlesRenderer::setOffscreen(bool offscreen) {
    if (targets_.setOffscreen(offscreen)) tiles_.forget();
}

void GlesRenderer::setRepaintChangesOnly(bool on) {
    repaintChanges_ = on;
    tiles_.forget();
    targets_.wantDepth(on);
}

void GlesRenderer::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    flush();
    tiles_.setSurface(width, height);
    targets_.setSurface(width, height);
    if (!targets_.intoTexture()) targets_.bind(targets_.screen());
}

void GlesRenderer::setDesignSize(Size design) {
    flush();
    targets_.setDesign(design);
    if (!targets_.intoTexture() && targets_.surfaceWidth() > 0) targets_.bind(targets_.screen());
}

void GlesRenderer::beginFrame() {
    drawCalls_ = 0;
    inFrame_ = true;
    screenPrepared_ = false;
    targets_.clearStack();
    // The host may have touched the GL state between frames: set it anew once.
    program_.forgetState();
    targets_.bind(targets_.screen());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glClearColor(kClearColour.r / 255.0f, kClearColour.g / 255.0f, kClearColour.b / 255.0f, kClearColour.a / 255.0f);
    if (!repaintChanges_) glClear(GL_COLOR_BUFFER_BIT);
}

void GlesRenderer::endFrame() {
    flush(true);
    glDisable(GL_DEPTH_TEST);
    inFrame_ = false;
    if (!targets_.intoTexture()) textures_.uploadAhead();
    // Off screen, no host swaps buffers, and the driver would queue every
    // frame's work (and its memory) until something read the pixels.
    if (targets_.offscreen()) glFlush();
    lastDrawCalls_ = drawCalls_;
}

void GlesRenderer::flush(bool endOfFrame) {
    // What is covered whole changes no pixel: neither shaded nor a reason to repaint a tile.
    batcher_.dropHidden(occlusion_, {});
    if (repaintChanges_ && inFrame_ && !screenPrepared_ && !targets_.intoTexture() && ready_) prepareScreen(endOfFrame);
    if (batcher_.empty() || !ready_) {
        batcher_.clear();
        return;
    }
    program_.use();
    program_.bindBuffers();
    // As many batches as 16-bit indices reach go up in one upload.
    std::size_t first = 0, vertices = 0;
    for (std::size_t i = 0; i < batcher_.size(); ++i) {
        if (vertices + batcher_[i].vertices.size() > Batcher::kMaxVertices) {
            submit(first, i);
            first = i;
            vertices = 0;
        }
        vertices += batcher_[i].vertices.size();
    }
    submit(first, batcher_.size());
    batcher_.clear();
}

void GlesRenderer::prepareScreen(bool endOfFrame) {
    screenPrepared_ = true;
    switch (tiles_.plan(batcher_, endOfFrame, kMaskedShare)) {
    case TileRepaint::Plan::Nothing: batcher_.clear(); return;  // the screen shows this frame already
    case TileRepaint::Plan::Tiles:
        maskToChangedTiles(program_, tiles_, batcher_.targetWidth(), batcher_.targetHeight(), textures_.white(),
                           kClearColour, vertices_, indices_);
        drawCalls_ += 2;
        return;
    case TileRepaint::Plan::Whole: glClear(GL_COLOR_BUFFER_BIT); return;
    }
}

void GlesRenderer::flushUses(unsigned texture) {
    if (batcher_.uses(texture)) flush();
}

void GlesRenderer::submit(std::size_t first, std::size_t end) {
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = first; i < end; ++i) {
        const Batch& b = batcher_[i];
        const auto base = static_cast<std::uint16_t>(vertices_.size());
        vertices_.insert(vertices_.end(), b.vertices.begin(), b.vertices.end());
        for (std::uint16_t k : b.indices) indices_.push_back(static_cast<std::uint16_t>(base + k));
    }
    if (indices_.empty()) return;
    program_.write(vertices_, indices_);
    std::size_t offset = 0;
    for (std::size_t i = first; i < end; ++i) {
        const Batch& b = batcher_[i];
        if (b.indices.empty()) continue;
        program_.useBlend(b.blend, b.opaque);
        program_.bindTexture(b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(offset * sizeof(std::uint16_t)));
        offset += b.indices.size();
        ++drawCalls_;
    }
}

void GlesRenderer::drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) {
    if (!ready_ || count == 0) return;
    // Pictures far off the target (a board's objects parked or still to come)
    // cost neither vertices nor a change of batch.
    if (count == 1 && batcher_.outside(quads[0])) return;
    const unsigned id = textures_.idFor(texture);
    const bool opaquePicture = blend == Blend::Normal && textures_.opaque(texture);
    for (std::size_t i = 0; i < count; ++i)
        if (!batcher_.outside(quads[i])) batcher_.addQuad(id, blend, opaquePicture && fullyOpaque(quads[i]), quads[i]);
}

void GlesRenderer::drawTriangles(const Vertex* vertices, std::size_t count) {
    if (!ready_ || count < 3) return;
    for (std::size_t i = 0; i + 3 <= count; i += 3) batcher_.addTriangle(textures_.white(), vertices + i);
}

std::size_t GlesRenderer::liveTextureBytes() const {
    return static_cast<std::size_t>(GlyphAtlas::kSide) * GlyphAtlas::kSide * 2 * atlases_.size() + textures_.liveBytes();
}

// --- text ---

void GlesRenderer::FontAtlas::startOver() {
    // What was drawn from it is already submitted.
    renderer->flush();
}

void GlesRenderer::FontAtlas::put(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) {
    // White ink, the glyph's coverage as alpha.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2, 255);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            rows[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)) * 2 + 1] =
                coverage[row * pitch + col];
    renderer->flushUses(id);
    renderer->program_.bindTexture(id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    renderer->tiles_.pixelsChanged(id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, rows.data());
}

void GlesRenderer::drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) {
    if (!ready_ || !font.face() || layout.glyphs.empty()) return;
    auto [it, fresh] = atlases_.try_emplace(&font);
    FontAtlas& atlas = it->second;
    if (fresh) {
        atlas.renderer = this;
        // White everywhere, so filtered glyph edges keep the ink's colour.
        std::vector<std::uint8_t> empty(static_cast<std::size_t>(GlyphAtlas::kSide) * GlyphAtlas::kSide * 2, 255);
        for (std::size_t i = 1; i < empty.size(); i += 2) empty[i] = 0;
        atlas.id = makeTexture(GlyphAtlas::kSide, GlyphAtlas::kSide, GL_LUMINANCE_ALPHA, empty.data(), GL_LINEAR);
        tiles_.pixelsChanged(atlas.id);
        program_.forgetTexture();
        program_.bindTexture(atlas.id);
    }
    atlas.glyphs.quads(font, layout, world, color, atlas,
                       [&](const Quad& q) { batcher_.addQuad(atlas.id, Blend::Normal, false, q); });
}

// --- render textures and read-back ---

bool GlesRenderer::beginRenderTexture(RenderTexture& target, Color4B clear) {
    Texture2D* tex = target.getTexture();
    if (!ready_ || !tex) return false;
    flush();
    textures_.idFor(tex);
    GlTextures::Entry& e = textures_.entry(tex);
    if (!e.fbo) e.fbo = makeFramebuffer(e.id);
    tiles_.pixelsChanged(e.id);
    if (!e.fbo) {
        targets_.bindCurrent();
        return false;
    }
    targets_.push({e.fbo, e.width, e.height, true});
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void GlesRenderer::endRenderTexture(RenderTexture&) {
    flush();
    targets_.pop();
}

bool GlesRenderer::saveRenderTexture(RenderTexture& target, const std::string& path) {
    const GlTextures::Entry* e = textures_.find(target.getTexture());
    if (!ready_ || !e || !e->fbo) return false;
    flush();
    return targets_.save(path, e->fbo, e->width, e->height, false);
}

RgbaImage GlesRenderer::readSurface() {
    flush();
    return targets_.readScreen();
}

bool GlesRenderer::saveSurface(const std::string& path) {
    flush();
    const GlTargets::Target t = targets_.screen();
    return targets_.save(path, t.fbo, t.width, t.height, true);
}

} // namespace stagekit
