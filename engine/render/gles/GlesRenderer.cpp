#include "engine/render/gles/GlesRenderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <GLES2/gl2.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

namespace stagekit {
namespace {

constexpr int kAtlasSide = 512;
constexpr std::size_t kMaxVertices = 65532;  // 16-bit indices
// How many batches back a quad may join one of its kind: enough for a row of
// buttons with a label and a badge each, few enough that a frame of a thousand
// single pictures stays cheap to sort.
constexpr std::size_t kLookBack = 16;
// No texture is bound to that name: the next draw binds its own.
constexpr unsigned kUnknownTexture = ~0u;
// The blend state of a batch drawn with blending off, beside the Blend values.
constexpr int kNoBlending = 100;

bool fullyOpaque(const Quad& q) {
    return q.bl.color.a == 255 && q.br.color.a == 255 && q.tl.color.a == 255 && q.tr.color.a == 255;
}
// The side of a repainted tile, in surface pixels.
constexpr int kTile = 16;
// What an empty screen shows.
constexpr Color4B kClearColour{0, 0, 0, 255};
constexpr std::uint64_t kHashSeed = 14695981039346656037ull;

std::uint64_t mixHash(std::uint64_t h, const void* bytes, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
uniform float u_depth;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, u_depth, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// One plain product for pictures and text alike: the software rasteriser draws
// it fastest. Glyph atlases are white with the coverage as alpha, so the
// label's colour gives the ink.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log("renderer: shader does not compile: %s", info);
    }
    return s;
}

GLuint makeTexture(int w, int h, GLenum format, const void* pixels, GLint filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return id;
}

GLuint makeFramebuffer(GLuint colour) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("renderer: an off-screen picture cannot be drawn into");
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    return fbo;
}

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

// Writes a framebuffer's pixels to a PNG a band of rows at a time: no second
// copy of a whole screen is ever held. `bottomUp`: the framebuffer's first row
// is the picture's bottom one (the screen), else its top one (drawing targets).
bool saveFramebuffer(const std::string& path, GLuint fbo, int width, int height, bool bottomUp) {
    constexpr int kBand = 32;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> band(rowBytes * kBand);
    int bandTop = 0, bandRows = 0;
    return writePngRows(path, width, height, [&](int y, std::uint8_t* out) {
        if (y >= bandTop + bandRows) {
            bandTop = y;
            bandRows = std::min(kBand, height - y);
            glReadPixels(0, bottomUp ? height - y - bandRows : y, width, bandRows, GL_RGBA, GL_UNSIGNED_BYTE,
                         band.data());
        }
        const int row = bottomUp ? bandRows - 1 - (y - bandTop) : y - bandTop;
        std::memcpy(out, band.data() + rowBytes * static_cast<std::size_t>(row), rowBytes);
    });
}

} // namespace

GlesRenderer::GlesRenderer() {
    createObjects();
    Texture2D::setDestroyObserver([this](Texture2D& t) { forget(t); });
}

GlesRenderer::~GlesRenderer() {
    Texture2D::setDestroyObserver(nullptr);
    if (Director::alive() && &Director::instance().getRenderer() == this) Director::instance().setRenderer(nullptr);
    deleteObjects();
    forgetObjects();
}

void GlesRenderer::deleteObjects() {
    for (auto& [tex, e] : textures_) {
        if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
        if (e.owned) glDeleteTextures(1, &e.id);
    }
    for (auto& [font, a] : atlases_) glDeleteTextures(1, &a.id);
    if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
    if (screenColor_) glDeleteTextures(1, &screenColor_);
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
    const GLuint own[] = {white_, checker_};
    glDeleteTextures(2, own);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteProgram(program_);
}

// Our program and our two own pictures still answer to their names only in
// the context that made them (or one sharing with it); a fresh context has
// none of them.
bool GlesRenderer::contextHoldsObjects() const {
    return program_ && glIsProgram(program_) == GL_TRUE && glIsTexture(white_) == GL_TRUE &&
           glIsTexture(checker_) == GL_TRUE;
}

void GlesRenderer::createObjects() {
    program_ = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, 0, "a_pos");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    ready_ = linked != 0;
    if (!ready_) log("renderer: the drawing program does not link; nothing will be drawn");
    uProj_ = glGetUniformLocation(program_, "u_proj");
    uTex_ = glGetUniformLocation(program_, "u_tex");
    uDepth_ = glGetUniformLocation(program_, "u_depth");
    // Every draw samples texture unit 0.
    glUseProgram(program_);
    glUniform1i(uTex_, 0);
    glUniform1f(uDepth_, 0);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex layout is set once; each batch writes into the same buffers
    // (grown to the largest batch yet) instead of making the driver new buffers
    // and new vertex state per draw.
    vboBytes_ = iboBytes_ = 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, GL_RGBA, white, GL_NEAREST);
    // A missing or broken picture shows as a loud magenta checker, never as nothing.
    std::uint8_t checker[4 * 4 * 4];
    for (int i = 0; i < 16; ++i) {
        const bool magenta = ((i % 4) + (i / 4)) % 2 == 0;
        std::uint8_t* p = checker + i * 4;
        p[0] = 255, p[1] = magenta ? 0 : 255, p[2] = 255, p[3] = 255;
    }
    checker_ = makeTexture(4, 4, GL_RGBA, checker, GL_NEAREST);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    screenFboW_ = screenFboH_ = 0;
    resetStateCache();
}

void GlesRenderer::resetStateCache() {
    boundTexture_ = kUnknownTexture;
    appliedBlend_ = -1;
}

void GlesRenderer::forgetObjects() {
    for (auto& [tex, e] : textures_) const_cast<Texture2D*>(tex)->rendererId = 0;
    textures_.clear();
    aheadTexture_ = nullptr;
    aheadPixels_ = {};
    atlases_.clear();
    targets_.clear();
    batchCount_ = 0;
    screenFbo_ = screenColor_ = screenDepth_ = 0;
    screenFboW_ = screenFboH_ = 0;
    tilesKnown_ = false;
}

void GlesRenderer::recreateContext() {
    // A host may report a new surface on the context it already had (the
    // headless driver always does): the old objects are alive there and each
    // recreation would leak every picture. Where the old context is gone, its
    // objects died with it, and deleting their names could hit objects of the
    // new one.
    if (contextHoldsObjects()) {
        deleteObjects();
        // Drivers free deleted pictures only once the frames that used them are
        // done; wait for that here, or the memory piles up surface after surface.
        glFinish();
    }
    forgetObjects();
    createObjects();
    setSurfaceSize(surfaceW_, surfaceH_);
}

void GlesRenderer::setOffscreen(bool offscreen) {
    offscreen_ = offscreen;
    ensureScreenBuffer();
}

void GlesRenderer::ensureScreenBuffer() {
    if (!offscreen_ || surfaceW_ <= 0 || surfaceH_ <= 0) return;
    if (screenFbo_ && screenFboW_ == surfaceW_ && screenFboH_ == surfaceH_) return;
    if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
    if (screenColor_) glDeleteTextures(1, &screenColor_);
    screenColor_ = makeTexture(surfaceW_, surfaceH_, GL_RGBA, nullptr, GL_NEAREST);
    boundTexture_ = kUnknownTexture;
    screenFbo_ = makeFramebuffer(screenColor_);
    screenFboW_ = surfaceW_;
    screenFboH_ = surfaceH_;
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
    screenDepth_ = 0;
    if (repaintChanges_) attachScreenDepth();
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    tilesKnown_ = false;
}

void GlesRenderer::attachScreenDepth() {
    if (!screenFbo_ || screenDepth_) return;
    glGenRenderbuffers(1, &screenDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, screenFboW_, screenFboH_);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
}

void GlesRenderer::setRepaintChangesOnly(bool on) {
    repaintChanges_ = on;
    tilesKnown_ = false;
    if (on && offscreen_) attachScreenDepth();
}

void GlesRenderer::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    flush();
    surfaceW_ = width;
    surfaceH_ = height;
    tilesKnown_ = false;
    ensureScreenBuffer();
    if (targets_.empty()) bindTarget(screenTarget());
}

GlesRenderer::Target GlesRenderer::screenTarget() const {
    return {offscreen_ ? screenFbo_ : 0u, surfaceW_, surfaceH_, false};
}

void GlesRenderer::bindTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    glUseProgram(program_);
    // The design area is stretched over the whole surface (exact fit).
    // Off-screen pictures keep one design point per pixel and store their top row
    // first, as pictures loaded from files do.
    const Size design = Director::instance().getWinSize();
    if (t.flipY)
        glUniform4f(uProj_, 2.0f / static_cast<float>(t.width), -2.0f / static_cast<float>(t.height), -1.0f, 1.0f);
    else
        glUniform4f(uProj_, 2.0f / design.width, 2.0f / design.height, -1.0f, -1.0f);
    targetW_ = t.flipY ? static_cast<float>(t.width) : design.width;
    targetH_ = t.flipY ? static_cast<float>(t.height) : design.height;
    pixel_ = std::max(targetW_ / static_cast<float>(std::max(t.width, 1)),
                      targetH_ / static_cast<float>(std::max(t.height, 1)));
}

GlesRenderer::Box GlesRenderer::Box::around(const Vertex* v, std::size_t n) {
    Box b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, v[i].x), b.x1 = std::max(b.x1, v[i].x);
        b.y0 = std::min(b.y0, v[i].y), b.y1 = std::max(b.y1, v[i].y);
    }
    return b;
}

void GlesRenderer::Box::add(const Box& b) {
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
}

bool GlesRenderer::Box::touches(const Box& b, float margin) const {
    return x0 < b.x1 + margin && b.x0 < x1 + margin && y0 < b.y1 + margin && b.y0 < y1 + margin;
}

bool GlesRenderer::outsideTarget(const Quad& q) const {
    const Box b = Box::around(&q.bl, 4);
    return b.x1 < 0 || b.x0 > targetW_ || b.y1 < 0 || b.y0 > targetH_;
}

void GlesRenderer::beginFrame() {
    drawCalls_ = 0;
    inFrame_ = true;
    screenPrepared_ = false;
    targets_.clear();
    // The host may have touched the GL state between frames: set it anew once.
    resetStateCache();
    bindTarget(screenTarget());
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
    if (targets_.empty()) uploadAhead();
    // Off screen, no host swaps buffers, and the driver would queue every
    // frame's work (and its memory) until something read the pixels.
    if (offscreen_) glFlush();
    lastDrawCalls_ = drawCalls_;
}

GlesRenderer::Batch& GlesRenderer::batchFor(unsigned texture, Blend blend, bool opaque, const Box& box,
                                            std::size_t vertexCount) {
    // Back through the waiting batches to the latest of the same kind, as long
    // as the picture would not pass under or over anything it touches.
    for (std::size_t i = batchCount_, seen = 0; i-- > 0 && seen < kLookBack; ++seen) {
        Batch& b = batches_[i];
        if (b.texture == texture && b.blend == blend && b.opaque == opaque) {
            if (b.vertices.size() + vertexCount > kMaxVertices) break;
            b.box.add(box);
            return b;
        }
        if (b.box.touches(box, pixel_)) break;
    }
    if (batchCount_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[batchCount_++];
    b.texture = texture;
    b.blend = blend;
    b.opaque = opaque;
    b.box = box;
    b.vertices.clear();
    b.indices.clear();
    return b;
}

void GlesRenderer::addQuad(unsigned texture, Blend blend, bool opaque, const Quad& q) {
    Batch& b = batchFor(texture, blend, opaque, Box::around(&q.bl, 4), 4);
    const auto base = static_cast<std::uint16_t>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), {q.bl, q.br, q.tl, q.tr});
    const std::uint16_t idx[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                  static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                  static_cast<std::uint16_t>(base + 3)};
    b.indices.insert(b.indices.end(), idx, idx + 6);
}

void GlesRenderer::useBlend(Blend blend, bool opaque) {
    const int state = opaque ? kNoBlending : static_cast<int>(blend);
    if (appliedBlend_ == state) return;
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        if (appliedBlend_ == kNoBlending || appliedBlend_ < 0) glEnable(GL_BLEND);  // off, or not known
        if (blend == Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    appliedBlend_ = state;
}

void GlesRenderer::write(unsigned target, std::size_t& capacity, const void* data, std::size_t bytes) {
    if (bytes > capacity) {
        capacity = (bytes + 65535) / 65536 * 65536;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlesRenderer::flush(bool endOfFrame) {
    if (repaintChanges_ && inFrame_ && !screenPrepared_ && targets_.empty() && ready_) prepareScreen(endOfFrame);
    if (batchCount_ == 0 || !ready_) {
        batchCount_ = 0;
        return;
    }
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // As many batches as 16-bit indices reach go up in one upload.
    std::size_t first = 0, vertices = 0;
    for (std::size_t i = 0; i < batchCount_; ++i) {
        if (vertices + batches_[i].vertices.size() > kMaxVertices) {
            submit(first, i);
            first = i;
            vertices = 0;
        }
        vertices += batches_[i].vertices.size();
    }
    submit(first, batchCount_);
    batchCount_ = 0;
}

int GlesRenderer::tileColumns() const { return (surfaceW_ + kTile - 1) / kTile; }
int GlesRenderer::tileRows() const { return (surfaceH_ + kTile - 1) / kTile; }

void GlesRenderer::prepareScreen(bool endOfFrame) {
    screenPrepared_ = true;
    const std::size_t tiles = static_cast<std::size_t>(tileColumns()) * static_cast<std::size_t>(tileRows());
    if (!endOfFrame) {
        // Part of the frame goes out before the rest is known.
        tilesKnown_ = false;
    } else {
        hashTiles(newHashes_);
        const bool known = tilesKnown_ && tileHashes_.size() == tiles;
        tileHashes_.swap(newHashes_);
        tilesKnown_ = true;
        if (known) {
            std::vector<char> changed(tiles, 0);
            std::size_t count = 0;
            for (std::size_t i = 0; i < tiles; ++i) count += changed[i] = tileHashes_[i] != newHashes_[i];
            tilesRepainted_ = count;
            if (count == 0) {
                batchCount_ = 0;  // the screen shows this frame already
                return;
            }
            // A masked-out pixel costs about an eighth of a shaded one: past
            // three quarters of the screen the mask no longer pays.
            if (count * 4 < tiles * 3) return maskTo(changed);
        }
    }
    tilesRepainted_ = tiles;
    glClear(GL_COLOR_BUFFER_BIT);
}

// Each tile's hash is the sequence of what covers it, in the order drawn: the
// triangle's corners, colours and texture coordinates, its texture's pixels'
// generation and its blend.
void GlesRenderer::hashTiles(std::vector<std::uint64_t>& into) const {
    const int cols = tileColumns(), rows = tileRows();
    into.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), kHashSeed);
    const float sx = static_cast<float>(surfaceW_) / targetW_, sy = static_cast<float>(surfaceH_) / targetH_;
    for (std::size_t i = 0; i < batchCount_; ++i) {
        const Batch& b = batches_[i];
        const auto gen = generation_.find(b.texture);
        const std::uint32_t key[4] = {b.texture, gen == generation_.end() ? 0u : gen->second,
                                      static_cast<std::uint32_t>(b.blend), b.opaque ? 1u : 0u};
        for (std::size_t k = 0; k + 3 <= b.indices.size(); k += 3) {
            const Vertex* v[3] = {&b.vertices[b.indices[k]], &b.vertices[b.indices[k + 1]], &b.vertices[b.indices[k + 2]]};
            std::uint64_t h = mixHash(kHashSeed, key, sizeof key);
            for (const Vertex* c : v) h = mixHash(h, c, sizeof *c);
            Box all = Box::around(v[0], 1);
            for (const Vertex* c : {v[1], v[2]}) all.add(Box::around(c, 1));
            // A pixel past the corners may take a share of the triangle's edge.
            const int c0 = std::max(0, static_cast<int>(std::floor(all.x0 * sx)) - 1) / kTile;
            const int c1 = std::min(cols - 1, (static_cast<int>(std::ceil(all.x1 * sx)) + 1) / kTile);
            const int r0 = std::max(0, static_cast<int>(std::floor(all.y0 * sy)) - 1) / kTile;
            const int r1 = std::min(rows - 1, (static_cast<int>(std::ceil(all.y1 * sy)) + 1) / kTile);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    std::uint64_t& t = into[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
                    t = mixHash(t, &h, sizeof h);
                }
        }
    }
}

// Depth 0 everywhere and 1 on the changed tiles: the frame's pictures, at
// depth 0.5, reach only those, and the clear colour goes there first.
void GlesRenderer::maskTo(const std::vector<char>& changed) {
    const int cols = tileColumns();
    const float ux = targetW_ / static_cast<float>(surfaceW_), uy = targetH_ / static_cast<float>(surfaceH_);
    vertices_.clear();
    indices_.clear();
    auto rect = [&](float x0, float y0, float x1, float y1, Color4B c) {
        const auto base = static_cast<std::uint16_t>(vertices_.size());
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) vertices_.push_back({x, y, 0, 0, c});
        for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(static_cast<std::uint16_t>(base + k));
    };
    // A run of changed tiles in a row is one rectangle.
    for (std::size_t i = 0; i < changed.size();) {
        if (!changed[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < changed.size() && changed[end] && end / static_cast<std::size_t>(cols) == i / static_cast<std::size_t>(cols)) ++end;
        const auto row = static_cast<float>(i / static_cast<std::size_t>(cols));
        const auto first = static_cast<float>(i % static_cast<std::size_t>(cols)), last = first + static_cast<float>(end - i);
        rect(first * kTile * ux, row * kTile * uy, last * kTile * ux, (row + 1) * kTile * uy, kClearColour);
        i = end;
    }
    const std::size_t maskIndices = indices_.size();
    rect(-1, -1, targetW_ + 1, targetH_ + 1, kClearColour);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    write(GL_ARRAY_BUFFER, vboBytes_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    write(GL_ELEMENT_ARRAY_BUFFER, iboBytes_, indices_.data(), indices_.size() * sizeof(std::uint16_t));
    glBindTexture(GL_TEXTURE_2D, white_);
    boundTexture_ = white_;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearDepthf(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUniform1f(uDepth_, 0.99f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(maskIndices), GL_UNSIGNED_SHORT, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUniform1f(uDepth_, 0);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(maskIndices * sizeof(std::uint16_t)));
    glEnable(GL_BLEND);
    appliedBlend_ = -1;
    drawCalls_ += 2;
}

void GlesRenderer::flushUses(unsigned texture) {
    for (std::size_t i = 0; i < batchCount_; ++i)
        if (batches_[i].texture == texture) return flush();
}

void GlesRenderer::submit(std::size_t first, std::size_t end) {
    vertices_.clear();
    indices_.clear();
    for (std::size_t i = first; i < end; ++i) {
        const Batch& b = batches_[i];
        const auto base = static_cast<std::uint16_t>(vertices_.size());
        vertices_.insert(vertices_.end(), b.vertices.begin(), b.vertices.end());
        for (std::uint16_t k : b.indices) indices_.push_back(static_cast<std::uint16_t>(base + k));
    }
    if (indices_.empty()) return;
    write(GL_ARRAY_BUFFER, vboBytes_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    write(GL_ELEMENT_ARRAY_BUFFER, iboBytes_, indices_.data(), indices_.size() * sizeof(std::uint16_t));
    std::size_t offset = 0;
    for (std::size_t i = first; i < end; ++i) {
        const Batch& b = batches_[i];
        if (b.indices.empty()) continue;
        useBlend(b.blend, b.opaque);
        if (boundTexture_ != b.texture) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            boundTexture_ = b.texture;
        }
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
    if (count == 1 && outsideTarget(quads[0])) return;
    const unsigned id = textureFor(texture);
    const auto entry = texture ? textures_.find(texture) : textures_.end();
    const bool opaquePicture = blend == Blend::Normal && entry != textures_.end() && entry->second.opaque;
    for (std::size_t i = 0; i < count; ++i)
        if (!outsideTarget(quads[i])) addQuad(id, blend, opaquePicture && fullyOpaque(quads[i]), quads[i]);
}

void GlesRenderer::drawTriangles(const Vertex* vertices, std::size_t count) {
    if (!ready_ || count < 3) return;
    for (std::size_t i = 0; i + 3 <= count; i += 3) {
        Batch& b = batchFor(white_, Blend::Normal, false, Box::around(vertices + i, 3), 3);
        for (std::size_t k = 0; k < 3; ++k) {
            b.indices.push_back(static_cast<std::uint16_t>(b.vertices.size()));
            b.vertices.push_back(vertices[i + k]);
        }
    }
}

// --- textures ---

unsigned GlesRenderer::textureFor(Texture2D* texture) {
    if (!texture) return white_;
    if (texture->isPlaceholder()) return checker_;
    if (texture == aheadTexture_) fillAhead();
    auto [it, fresh] = textures_.try_emplace(texture);
    TextureEntry& e = it->second;
    if (texture->isMemoryBacked()) {
        // A drawing target's pixels live on the GPU; the CPU copy is empty.
        if (e.fbo == 0 && (fresh || e.version != texture->version())) {
            upload(e, texture->pixelsWide(), texture->pixelsHigh(), texture->format() == Texture2D::Format::A8,
                   texture->pixels().empty() ? nullptr : texture->pixels().data());
            e.version = texture->version();
        }
    } else if (fresh) {
        uploadFile(*texture, e);
    }
    texture->rendererId = e.id;
    texture->rendererVersion = e.version;
    return e.id;
}

void GlesRenderer::upload(TextureEntry& e, int w, int h, bool alpha, const std::uint8_t* pixels) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const GLenum format = alpha ? GL_ALPHA : GL_RGBA;
    // Quads waiting for their draw show the pixels as they were.
    if (e.id) flushUses(e.id);
    boundTexture_ = kUnknownTexture;
    if (e.id && e.owned && e.width == w && e.height == h) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (pixels) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
        ++generation_[e.id];
        return;
    }
    if (e.id && e.owned) glDeleteTextures(1, &e.id);
    e.id = makeTexture(w, h, format, pixels, GL_LINEAR);
    ++generation_[e.id];
    e.owned = true;
    e.width = w;
    e.height = h;
    e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * (alpha ? 1 : 4);
}

// A big picture's first upload costs about a frame on a software rasteriser,
// most of it making the storage. Pictures decoded ahead go up after frames
// instead, one step each: the storage after one frame, the pixels after the
// next (or at once, should the picture be drawn in between).
void GlesRenderer::uploadAhead() {
    if (aheadTexture_) return fillAhead();
    Texture2D* t = TextureCache::instance().readyAhead();
    if (!t || t->isPlaceholder() || t->isMemoryBacked() || textures_.contains(t)) return;
    std::optional<RgbaImage> pixels = TextureCache::instance().takeDecoded(*t);
    if (!pixels) return;
    TextureEntry& e = textures_[t];
    upload(e, pixels->width, pixels->height, false, nullptr);
    e.opaque = pixels->opaque;
    aheadTexture_ = t;
    aheadPixels_ = std::move(*pixels);
}

void GlesRenderer::fillAhead() {
    Texture2D* t = std::exchange(aheadTexture_, nullptr);
    RgbaImage pixels = std::move(aheadPixels_);
    aheadPixels_ = {};
    if (auto it = textures_.find(t); it != textures_.end()) {
        upload(it->second, pixels.width, pixels.height, false, pixels.pixels.data());
        t->rendererId = it->second.id;
        t->rendererVersion = it->second.version;
    }
}

unsigned GlesRenderer::uploadFile(Texture2D& texture, TextureEntry& e) {
    // A picture decoded ahead of its first draw is only uploaded.
    std::optional<RgbaImage> img = TextureCache::instance().takeDecoded(texture);
    if (!img) {
        std::string error = "no file";
        if (texture.path().empty() || !readPng(texture.path(), img.emplace(), error)) {
            log("picture \"%s\" could not be decoded (%s); drawn as a placeholder",
                texture.path().empty() ? texture.name().c_str() : texture.path().c_str(), error.c_str());
            e.id = checker_;
            e.owned = false;
            return e.id;
        }
    }
    upload(e, img->width, img->height, false, img->pixels.data());
    e.opaque = img->opaque;
    return e.id;
}

void GlesRenderer::forget(Texture2D& texture) {
    if (&texture == aheadTexture_) {
        aheadTexture_ = nullptr;
        aheadPixels_ = {};
    }
    auto it = textures_.find(&texture);
    if (it == textures_.end()) return;
    flushUses(it->second.id);
    boundTexture_ = kUnknownTexture;
    if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    if (it->second.owned) glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

std::size_t GlesRenderer::liveTextureBytes() const {
    std::size_t total = static_cast<std::size_t>(kAtlasSide) * kAtlasSide * 2 * atlases_.size();
    for (const auto& [tex, e] : textures_)
        if (e.owned) total += e.bytes;
    return total;
}

// --- text ---

const GlesRenderer::Glyph* GlesRenderer::glyphFor(Font& font, Atlas& atlas, std::uint32_t cp) {
    if (auto it = atlas.glyphs.find(cp); it != atlas.glyphs.end()) return &it->second;
    auto* face = static_cast<FT_Face>(font.face());
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    Glyph g;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY && g.width < kAtlasSide &&
        g.height < kAtlasSide) {
        if (atlas.penX + g.width + 1 > kAtlasSide) {
            atlas.penX = 0;
            atlas.penY += atlas.rowHeight + 1;
            atlas.rowHeight = 0;
        }
        if (atlas.penY + g.height + 1 > kAtlasSide) {
            // Full: start the atlas over. What was drawn from it is already submitted.
            flush();
            atlas.glyphs.clear();
            atlas.penX = atlas.penY = atlas.rowHeight = 0;
        }
        // White ink, the glyph's coverage as alpha.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height) * 2, 255);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                rows[(static_cast<std::size_t>(y) * g.width + x) * 2 + 1] = bm.buffer[y * bm.pitch + x];
        flushUses(atlas.id);
        glBindTexture(GL_TEXTURE_2D, atlas.id);
        boundTexture_ = atlas.id;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        ++generation_[atlas.id];
        glTexSubImage2D(GL_TEXTURE_2D, 0, atlas.penX, atlas.penY, g.width, g.height, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                        rows.data());
        const float side = kAtlasSide;
        g.u0 = static_cast<float>(atlas.penX) / side;
        g.v0 = static_cast<float>(atlas.penY) / side;
        g.u1 = static_cast<float>(atlas.penX + g.width) / side;
        g.v1 = static_cast<float>(atlas.penY + g.height) / side;
        atlas.penX += g.width + 1;
        atlas.rowHeight = std::max(atlas.rowHeight, g.height);
    } else {
        g.width = g.height = 0;  // a space, or nothing we can show
    }
    return &atlas.glyphs.emplace(cp, g).first->second;
}

void GlesRenderer::drawText(Font& font, const TextLayout& layout, const AffineTransform& world, Color4B color) {
    if (!ready_ || !font.face() || layout.glyphs.empty()) return;
    auto [it, fresh] = atlases_.try_emplace(&font);
    Atlas& atlas = it->second;
    if (fresh) {
        // White everywhere, so filtered glyph edges keep the ink's colour.
        std::vector<std::uint8_t> empty(static_cast<std::size_t>(kAtlasSide) * kAtlasSide * 2, 255);
        for (std::size_t i = 1; i < empty.size(); i += 2) empty[i] = 0;
        atlas.id = makeTexture(kAtlasSide, kAtlasSide, GL_LUMINANCE_ALPHA, empty.data(), GL_LINEAR);
        ++generation_[atlas.id];
        boundTexture_ = atlas.id;
    }
    for (const PlacedGlyph& pg : layout.glyphs) {
        const Glyph* g = glyphFor(font, atlas, pg.codepoint);
        if (!g || g->width == 0) continue;
        const float x0 = pg.x + static_cast<float>(g->left), y1 = pg.y + static_cast<float>(g->top);
        const float x1 = x0 + static_cast<float>(g->width), y0 = y1 - static_cast<float>(g->height);
        auto vert = [&](float x, float y, float u, float v) {
            Vec2 p = world.apply({x, y});
            return Vertex{p.x, p.y, u, v, color};
        };
        Quad q{vert(x0, y0, g->u0, g->v1), vert(x1, y0, g->u1, g->v1), vert(x0, y1, g->u0, g->v0),
               vert(x1, y1, g->u1, g->v0)};
        addQuad(atlas.id, Blend::Normal, false, q);
    }
}

// --- render textures and read-back ---

bool GlesRenderer::beginRenderTexture(RenderTexture& target, Color4B clear) {
    Texture2D* tex = target.getTexture();
    if (!ready_ || !tex) return false;
    flush();
    textureFor(tex);
    TextureEntry& e = textures_[tex];
    if (!e.fbo) e.fbo = makeFramebuffer(e.id);
    ++generation_[e.id];
    if (!e.fbo) {
        bindTarget(targets_.empty() ? screenTarget() : targets_.back());
        return false;
    }
    targets_.push_back({e.fbo, e.width, e.height, true});
    bindTarget(targets_.back());
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void GlesRenderer::endRenderTexture(RenderTexture&) {
    flush();
    if (!targets_.empty()) targets_.pop_back();
    bindTarget(targets_.empty() ? screenTarget() : targets_.back());
}

bool GlesRenderer::saveRenderTexture(RenderTexture& target, const std::string& path) {
    Texture2D* tex = target.getTexture();
    auto it = tex ? textures_.find(tex) : textures_.end();
    if (!ready_ || it == textures_.end() || !it->second.fbo) return false;
    flush();
    const bool ok = saveFramebuffer(path, it->second.fbo, it->second.width, it->second.height, false);
    bindTarget(targets_.empty() ? screenTarget() : targets_.back());
    return ok;
}

RgbaImage GlesRenderer::readSurface() {
    flush();
    const Target t = screenTarget();
    RgbaImage img;
    img.width = t.width;
    img.height = t.height;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    flipRows(img);
    bindTarget(targets_.empty() ? t : targets_.back());
    return img;
}

bool GlesRenderer::saveSurface(const std::string& path) {
    flush();
    const Target t = screenTarget();
    const bool ok = saveFramebuffer(path, t.fbo, t.width, t.height, true);
    bindTarget(targets_.empty() ? t : targets_.back());
    return ok;
}

} // namespace stagekit
