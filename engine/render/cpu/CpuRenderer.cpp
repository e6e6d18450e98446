/*
 * Queues quads, triangles and text in a batcher and composites them with pixman, on the CPU, into
 * the screen image or a render texture. Draw calls only add to the queue; flush() empties it into
 * the current target, so whatever changes the target, its placement or pixels that queued quads
 * read must flush first. Within a frame, the first flush that reaches the screen runs
 * prepareScreen(), which picks the tiles to repaint, sets the clip and clears what the first batch
 * will not replace. endFrame() flushes the rest, lifts the clip and lets the filtered copies age.
 */
#include "engine/render/cpu/CpuRenderer.h"

#include "engine/nodes/RenderTexture.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

#include <pixman.h>

#include <algorithm>

namespace stagekit {
namespace {

// What an empty screen shows.
constexpr Color4B kClearColour{0, 0, 0, 255};

// A single faded corner is enough to have the quad blended rather than copied over what is below.
bool fullyOpaque(const Quad& q) {
    return q.bl.color.a == 255 && q.br.color.a == 255 && q.tl.color.a == 255 && q.tr.color.a == 255;
}

// Adding 127 rounds the division by 255 to the nearest, and 257 widens 8 bits to 16 (255 * 257 =
// 65535). Red 200 at alpha 128 gives 25727 / 255 = 100, so 25700, with alpha 32896.
pixman_color_t premultipliedColour(Color4B c) {
    auto ch = [&](std::uint8_t v) { return static_cast<std::uint16_t>((v * c.a + 127) / 255 * 257); };
    return {ch(c.r), ch(c.g), ch(c.b), static_cast<std::uint16_t>(c.a * 257)};
}

// SRC replaces the pixels, alpha included, so a see-through clear colour wipes what was there
// instead of blending with it.
void fill(pixman_image_t* image, Color4B c, const std::vector<pixman_box32_t>& boxes) {
    const pixman_color_t pc = premultipliedColour(c);
    pixman_image_fill_boxes(PIXMAN_OP_SRC, image, &pc, static_cast<int>(boxes.size()), boxes.data());
}

} // namespace

CpuRenderer::CpuRenderer() {
    // The region must be valid from the start: prepareScreen() and the destructor both call fini
    // on it, whether or not a frame was ever clipped.
    pixman_region32_init(&clip_);
    Texture2D::addDestroyObserver(this, [this](Texture2D& t) { textures_.forget(t); });
}

CpuRenderer::~CpuRenderer() {
    // The observer holds `this`, so it goes before the members it would touch. Draws still queued
    // are dropped, not composited.
    Texture2D::removeDestroyObserver(this);
    batcher_.clear();
    stack_.clear();
    textures_.forgetAll();
    if (screen_) pixman_image_unref(screen_);
    pixman_region32_fini(&clip_);
}

void CpuRenderer::drawInto(void* pixels, int width, int height, int pitch) {
    flush();
    hostPixels_ = pixels;
    hostPitch_ = pitch;
    // With null pixels the last size stays, and makeScreen() has pixman allocate the memory
    // itself.
    if (pixels && width > 0 && height > 0) {
        surfaceW_ = width;
        surfaceH_ = height;
    }
    makeScreen();
}

void CpuRenderer::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (hostPixels_) return;  // the host's surface has its own size
    if (screen_ && width == surfaceW_ && height == surfaceH_) return;
    flush();
    surfaceW_ = width;
    surfaceH_ = height;
    makeScreen();
}

void CpuRenderer::makeScreen() {
    if (screen_) pixman_image_unref(screen_);
    screen_ = nullptr;
    if (surfaceW_ <= 0 || surfaceH_ <= 0) return;
    // The format has no alpha, so the screen counts as opaque. The pitch is in bytes; with no host
    // pixels pixman works out its own. Only memory of our own is cleared here: the host's keeps
    // what it holds until a frame is drawn.
    screen_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, surfaceW_, surfaceH_, static_cast<std::uint32_t*>(hostPixels_),
                                       hostPixels_ ? hostPitch_ : 0);
    if (!hostPixels_) fill(screen_, kClearColour, {{0, 0, surfaceW_, surfaceH_}});
    tiles_.setSurface(surfaceW_, surfaceH_);
    screenTarget_ = screen();
    // With a render texture open the batcher stays set to that target; endRenderTexture() binds
    // again once it is popped.
    if (stack_.empty()) bind(screenTarget_);
}

void CpuRenderer::setDesignSize(Size design) {
    // Queued vertices are in design points and are placed only when composited, so they must go
    // out under the old scale.
    flush();
    design_ = design;
    screenTarget_ = screen();
    if (stack_.empty()) bind(screenTarget_);
}

CpuRenderer::Target CpuRenderer::screen() const {
    // Until the host names its design area, one design point is one pixel.
    const Size d = design_.width > 0 && design_.height > 0
                       ? design_
                       : Size{static_cast<float>(surfaceW_), static_cast<float>(surfaceH_)};
    Target t;
    t.image = screen_;
    // A 1280x720 surface with a 640x360 design gets scale 2, 2 and height 360: design y 0 lands at
    // (360 - 0) * 2 = 720, the bottom edge.
    if (d.width > 0 && d.height > 0)
        t.at = {static_cast<float>(surfaceW_) / d.width, static_cast<float>(surfaceH_) / d.height, d.height};
    return t;
}

void CpuRenderer::bind(const Target& t) {
    const float w = t.at.scaleX > 0 && t.image ? static_cast<float>(pixman_image_get_width(t.image)) / t.at.scaleX : 0;
    const float h = t.at.height;
    // The last argument is the size of a pixel in design points, on the axis where it is larger:
    // scales 2 and 4 give 0.5. The floor of 1e-6 keeps a zero scale from dividing by zero.
    batcher_.setTarget(w, h, std::max(1 / std::max(t.at.scaleX, 1e-6f), 1 / std::max(t.at.scaleY, 1e-6f)));
}

void CpuRenderer::setRepaintChangesOnly(bool on) {
    repaintChanges_ = on;
    tiles_.forget();
}

// Render textures left on the stack are dropped, and the screen waits to be prepared until a flush
// first draws to it.
void CpuRenderer::beginFrame() {
    drawCalls_ = 0;
    inFrame_ = true;
    screenPrepared_ = false;
    stack_.clear();
    changed_.clear();
    bind(screenTarget_);
}

void CpuRenderer::endFrame() {
    // True says that no more draws follow in this frame. It matters only if no earlier flush has
    // prepared the screen.
    flush(true);
    if (screen_) pixman_image_set_clip_region32(screen_, nullptr);
    clipped_ = false;
    inFrame_ = false;
    if (stack_.empty()) textures_.makeAhead();
    // A frame that composited nothing (it showed already) leaves the copies be.
    if (drawCalls_ > 0) copies_.endFrame();
    lastDrawCalls_ = drawCalls_;
}

void CpuRenderer::prepareScreen(bool endOfFrame) {
    screenPrepared_ = true;
    // A flush in mid-frame passes false for endOfFrame, since the batcher then holds just the
    // draws so far and more may come on top.
    const TileRepaint::Plan plan =
        repaintChanges_ ? tiles_.plan(batcher_, endOfFrame, 1.0) : (tiles_.forget(), tiles_.plan(batcher_, false, 1.0));
    if (plan == TileRepaint::Plan::Nothing) {
        // flush() goes on to its loop after this, finds no batches and counts no draw calls;
        // changed_ stays empty too.
        batcher_.clear();  // the screen shows this frame already
        return;
    }
    std::vector<pixman_box32_t> boxes;
    if (plan == TileRepaint::Plan::Whole) {
        boxes.push_back({0, 0, surfaceW_, surfaceH_});
    } else {
        // A run of changed tiles in a row is one box; tile rows count from the bottom.
        constexpr int kTile = TileRepaint::kTile;
        const std::vector<char>& changed = tiles_.changed();
        const auto cols = static_cast<std::size_t>(tiles_.columns());
        for (std::size_t i = 0; i < changed.size();) {
            if (!changed[i]) {
                ++i;
                continue;
            }
            // Comparing rows ends a run at the right edge: with 10 columns and tiles 8 to 11
            // changed, the runs are 8 to 9 and 10 to 11.
            std::size_t end = i;
            while (end < changed.size() && changed[end] && end / cols == i / cols) ++end;
            const int row = static_cast<int>(i / cols), first = static_cast<int>(i % cols);
            const int last = first + static_cast<int>(end - i);
            // Rows are flipped to count from the top, and tiles that overhang the surface are cut.
            // Were kTile 32 on a surface 100 high, row 0 would span y 68 to 100, and row 3 would
            // span 0 (from -28) to 4.
            boxes.push_back({first * kTile, std::max(0, surfaceH_ - (row + 1) * kTile), std::min(surfaceW_, last * kTile),
                             surfaceH_ - row * kTile});
            i = end;
        }
        // The region joins runs of the same width in rows one above the other:
        // fewer, taller rectangles to clip to and to send.
        pixman_region32_fini(&clip_);
        pixman_region32_init_rects(&clip_, boxes.data(), static_cast<int>(boxes.size()));
        // This clips what pixman composites or fills on the screen; our own drawing gets the same
        // region from flush(), which looks at clipped_.
        pixman_image_set_clip_region32(screen_, &clip_);
        clipped_ = true;
        int n = 0;
        const pixman_box32_t* joined = pixman_region32_rectangles(&clip_, &n);
        boxes.assign(joined, joined + n);
    }
    // Stored as corner and size, not as two corners.
    for (const pixman_box32_t& b : boxes) changed_.push_back({b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1});
    clearUnder(boxes);
}

void CpuRenderer::clearUnder(const std::vector<pixman_box32_t>& boxes) {
    // What the first batch copies over whole (a background) need not be cleared first.
    pixman_region32_t replaced;
    pixman_region32_init(&replaced);
    // Only the first batch counts, as nothing is drawn before it that could need the cleared
    // pixels. If dropHidden() emptied it, the region stays empty and the boxes are cleared in
    // full.
    if (!batcher_.empty()) addReplacedPixels(batcher_[0], screenTarget_.at, &replaced);
    if (!pixman_region32_not_empty(&replaced)) {
        fill(screen_, kClearColour, boxes);
    } else {
        pixman_region32_t clear;
        pixman_region32_init_rects(&clear, boxes.data(), static_cast<int>(boxes.size()));
        // A box 100x100 whose rows 20 to 100 are replaced leaves only rows 0 to 20 to clear.
        pixman_region32_subtract(&clear, &clear, &replaced);
        int n = 0;
        const pixman_box32_t* rest = pixman_region32_rectangles(&clear, &n);
        fill(screen_, kClearColour, std::vector<pixman_box32_t>(rest, rest + n));
        pixman_region32_fini(&clear);
    }
    pixman_region32_fini(&replaced);
}

// The order matters: hidden quads go first, so that prepareScreen() plans and clears from what
// will really be drawn, and the target is read last. Without a screen the queue is just emptied.
void CpuRenderer::flush(bool endOfFrame) {
    if (!screen_) {
        batcher_.clear();
        return;
    }
    // What is covered whole changes no pixel: neither filled nor a reason to repaint a tile.
    batcher_.dropHidden(occlusion_, [this](unsigned id) { return textures_.opaqueInside(id); });
    // Runs once a frame, and not while a render texture is the target, as the plan and the clip
    // concern the screen alone.
    if (inFrame_ && !screenPrepared_ && stack_.empty()) prepareScreen(endOfFrame);
    const Target& t = current();
    for (std::size_t i = 0; i < batcher_.size(); ++i) {
        const Batch& b = batcher_[i];
        if (b.vertices.empty()) continue;  // all of it hidden
        const CpuTextures::Source src = textures_.source(b.texture);
        if (src.image == t.image) continue;  // a target drawn into itself shows nothing new
        compositeBatch(t.image, t.image == screen_ && clipped_ ? &clip_ : nullptr, b, src,
                       b.texture == CpuTextures::kTriangles, t.at, &copies_);
        ++drawCalls_;
    }
    batcher_.clear();
}

// For use before a texture's pixels change: quads already queued must be composited with the old
// ones.
void CpuRenderer::flushUses(unsigned texture) {
    if (batcher_.uses(texture)) flush();
}

void CpuRenderer::drawQuads(Texture2D* texture, const Quad* quads, std::size_t count, Blend blend) {
    if (count == 0 || !screen_) return;
    // Pictures far off the target cost nothing.
    if (count == 1 && batcher_.outside(quads[0])) return;
    const unsigned id = textures_.idFor(texture);
    // Both the picture and all four corners must be opaque, because an upright quad marked so is
    // copied over its pixels with no blending.
    const bool opaquePicture = blend == Blend::Normal && textures_.opaque(texture);
    for (std::size_t i = 0; i < count; ++i)
        if (!batcher_.outside(quads[i])) batcher_.addQuad(id, blend, opaquePicture && fullyOpaque(quads[i]), quads[i]);
}

// Corners left over after the last full three are ignored: 7 vertices make 2 triangles.
void CpuRenderer::drawTriangles(const Vertex* vertices, std::size_t count) {
    if (count < 3 || !screen_) return;
    for (std::size_t i = 0; i + 3 <= count; i += 3) batcher_.addTriangle(CpuTextures::kTriangles, vertices + i);
}

// --- text ---

void CpuRenderer::FontAtlas::startOver() { renderer->flush(); }

void CpuRenderer::FontAtlas::put(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) {
    // The flush comes before the write, or queued text would show the new pixels where its glyphs
    // were.
    renderer->flushUses(id);
    renderer->tiles_.pixelsChanged(id);
    auto* words = pixman_image_get_data(image);
    // pixman gives the stride in bytes; the rows are walked in 32-bit words.
    const auto stride = static_cast<std::size_t>(pixman_image_get_stride(image)) / 4;
    for (int row = 0; row < height; ++row) {
        std::uint32_t* out = words + static_cast<std::size_t>(y + row) * stride + static_cast<std::size_t>(x);
        for (int col = 0; col < width; ++col) {
            // Coverage goes into all four channels: 0x80 becomes 0x80808080.
            const std::uint32_t c = coverage[row * pitch + col];
            out[col] = c << 24 | c << 16 | c << 8 | c;  // white ink, premultiplied
        }
    }
}

void CpuRenderer::drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) {
    if (!font.face() || layout.glyphs.empty() || !screen_) return;
    // Each font gets one atlas, made at its first text and found again by the font's address.
    auto [it, fresh] = atlases_.try_emplace(&font);
    FontAtlas& atlas = it->second;
    if (fresh) {
        atlas.renderer = this;
        atlas.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, GlyphAtlas::kSide, GlyphAtlas::kSide, nullptr, 0);
        atlas.id = textures_.adopt(atlas.image, static_cast<std::size_t>(GlyphAtlas::kSide) * GlyphAtlas::kSide * 4, true);
    }
    atlas.glyphs.quads(font, layout, world, color, atlas,
                       [&](const Quad& q) { batcher_.addQuad(atlas.id, Blend::Normal, false, q); });
}

// --- render textures and read-back ---

bool CpuRenderer::beginRenderTexture(RenderTexture& target, Color4B clear) {
    Texture2D* tex = target.getTexture();
    if (!tex || !screen_) return false;
    // What is queued so far belongs to the target below, so it goes out before the new one is
    // pushed.
    flush();
    textures_.idFor(tex);
    pixman_image_t* image = textures_.targetImage(*tex);
    if (!image) return false;
    tiles_.pixelsChanged(tex->rendererId);
    Target t;
    t.image = image;
    // One design point is one pixel here, whatever the screen's scale.
    t.at = {1, 1, static_cast<float>(pixman_image_get_height(image))};
    stack_.push_back(t);
    bind(t);
    // Filled at once rather than queued, so it lies under all that is drawn into the texture
    // afterwards.
    fill(image, clear, {{0, 0, pixman_image_get_width(image), pixman_image_get_height(image)}});
    return true;
}

void CpuRenderer::endRenderTexture(RenderTexture&) {
    // Must come before the pop, or the texture's last draws would land in the target below it.
    flush();
    if (!stack_.empty()) stack_.pop_back();
    bind(current());
}

bool CpuRenderer::saveRenderTexture(RenderTexture& target, const std::string& path) {
    pixman_image_t* image = target.getTexture() ? textures_.targetImageIfAny(*target.getTexture()) : nullptr;
    if (!image) return false;
    // Brings the texture up to date with draws still queued, so it can be saved while it is the
    // open target.
    flush();
    return saveImage(image, path);
}

bool CpuRenderer::saveImage(pixman_image_t* image, const std::string& path) {
    return writePngRows(path, pixman_image_get_width(image), pixman_image_get_height(image),
                        [&](int y, std::uint8_t* out) { rowToRgba(image, y, out); });
}

// Rows come top first, four bytes a pixel with no padding. With no screen the image comes back
// empty.
RgbaImage CpuRenderer::readSurface() {
    flush();
    RgbaImage img;
    if (!screen_) return img;
    img.width = surfaceW_;
    img.height = surfaceH_;
    img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    for (int y = 0; y < img.height; ++y)
        rowToRgba(screen_, y, img.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) * 4);
    return img;
}

bool CpuRenderer::saveSurface(const std::string& path) {
    flush();
    return screen_ && saveImage(screen_, path);
}

} // namespace stagekit
