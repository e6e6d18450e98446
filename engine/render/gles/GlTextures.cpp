/*
 * Maps each Texture2D to a GL texture and keeps the two in step. Drawing comes in through idFor,
 * which makes or refreshes the entry, then copies its name and version back into the Texture2D.
 * Pixels from files and from memory both go through upload, which has waiting quads drawn first
 * and tells tiles_ that the picture changed. uploadAhead and fillAhead share one pending picture
 * and split its upload in two. create must run before pictures are drawn, and again after
 * forgetAll for a new context.
 */
#include "engine/render/gles/GlTextures.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TileRepaint.h"
#include "engine/render/gles/GlProgram.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace stagekit {

GlTextures::GlTextures(GlProgram& program, TileRepaint& tiles, std::function<void(unsigned)> flushUses)
    : program_(program), tiles_(tiles), flushUses_(std::move(flushUses)) {}

void GlTextures::create() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, GL_RGBA, white, GL_NEAREST);
    std::uint8_t checker[4 * 4 * 4];
    // Column plus row decides the colour: i = 5 is column 1, row 1, an even sum, so magenta; i = 4
    // is column 0, row 1, so white.
    for (int i = 0; i < 16; ++i) {
        const bool magenta = ((i % 4) + (i / 4)) % 2 == 0;
        std::uint8_t* p = checker + i * 4;
        p[0] = 255, p[1] = magenta ? 0 : 255, p[2] = 255, p[3] = 255;
    }
    checker_ = makeTexture(4, 4, GL_RGBA, checker, GL_NEAREST);
}

// The map keeps its now dead names, so forgetAll has to follow before a picture is looked up
// again.
void GlTextures::destroy() {
    for (auto& [tex, e] : textures_) {
        if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
        if (e.owned) glDeleteTextures(1, &e.id);
    }
    const GLuint own[] = {white_, checker_};
    glDeleteTextures(2, own);
}

void GlTextures::forgetAll() {
    for (auto& [tex, e] : textures_) const_cast<Texture2D*>(tex)->rendererId = 0;
    textures_.clear();
    aheadTexture_ = nullptr;
    aheadPixels_ = {};
}

bool GlTextures::alive() const { return glIsTexture(white_) == GL_TRUE && glIsTexture(checker_) == GL_TRUE; }

GlTextures::Entry* GlTextures::find(const Texture2D* texture) {
    auto it = texture ? textures_.find(texture) : textures_.end();
    return it == textures_.end() ? nullptr : &it->second;
}

bool GlTextures::opaque(const Texture2D* texture) const {
    auto it = texture ? textures_.find(texture) : textures_.end();
    return it != textures_.end() && it->second.opaque;
}

unsigned GlTextures::idFor(Texture2D* texture) {
    if (!texture) return white_;
    if (texture->isPlaceholder()) return checker_;
    // Such a picture already has an entry, so it is not fresh below; without this step its storage
    // would be drawn before its pixels are in.
    if (texture == aheadTexture_) fillAhead();
    auto [it, fresh] = textures_.try_emplace(texture);
    Entry& e = it->second;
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

void GlTextures::upload(Entry& e, int w, int h, bool alpha, const std::uint8_t* pixels) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    const GLenum format = alpha ? GL_ALPHA : GL_RGBA;
    // Quads waiting for their draw show the pixels as they were.
    if (e.id) flushUses_(e.id);
    // The binds below go past program_, so the binding it remembers would be stale.
    program_.forgetTexture();
    // The same size keeps the GL name and storage, and null pixels then change nothing in it.
    // Another size gets a new texture, where null pixels mean storage alone.
    if (e.id && e.owned && e.width == w && e.height == h) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        // Rows are packed tight: an alpha row 3 pixels wide is 3 bytes, which the default
        // alignment of 4 would step over as 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (pixels) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
        tiles_.pixelsChanged(e.id);
        return;
    }
    if (e.id && e.owned) glDeleteTextures(1, &e.id);
    e.id = makeTexture(w, h, format, pixels, GL_LINEAR);
    tiles_.pixelsChanged(e.id);
    e.owned = true;
    e.width = w;
    e.height = h;
    e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * (alpha ? 1 : 4);
}

void GlTextures::uploadAhead() {
    if (aheadTexture_) return fillAhead();
    Texture2D* t = TextureCache::instance().readyAhead();
    if (!t || t->isPlaceholder() || t->isMemoryBacked() || textures_.contains(t)) return;
    std::optional<RgbaImage> pixels = TextureCache::instance().takeDecoded(*t);
    if (!pixels) return;
    Entry& e = textures_[t];
    upload(e, pixels->width, pixels->height, false, nullptr);
    e.opaque = pixels->opaque;
    aheadTexture_ = t;
    aheadPixels_ = std::move(*pixels);
}

// The pending picture is cleared before the upload, so it is filled once. Its size equals the
// storage uploadAhead made, so upload writes into that and the name stays.
void GlTextures::fillAhead() {
    Texture2D* t = std::exchange(aheadTexture_, nullptr);
    RgbaImage pixels = std::move(aheadPixels_);
    aheadPixels_ = {};
    if (auto it = textures_.find(t); it != textures_.end()) {
        upload(it->second, pixels.width, pixels.height, false, pixels.pixels.data());
        t->rendererId = it->second.id;
        t->rendererVersion = it->second.version;
    }
}

void GlTextures::uploadFile(Texture2D& texture, Entry& e) {
    // A picture decoded ahead of its first draw is only uploaded.
    std::optional<RgbaImage> img = TextureCache::instance().pixelsFor(texture);
    if (!img) {
        // The checker is borrowed, so this entry neither deletes it nor counts its bytes. The
        // entry stays in the map, so later draws do not try the file again.
        e.id = checker_;
        e.owned = false;
        return;
    }
    upload(e, img->width, img->height, false, img->pixels.data());
    e.opaque = img->opaque;
}

void GlTextures::forget(Texture2D& texture) {
    if (&texture == aheadTexture_) {
        aheadTexture_ = nullptr;
        aheadPixels_ = {};
    }
    auto it = textures_.find(&texture);
    if (it == textures_.end()) return;
    // Quads still waiting sample this texture, so they are drawn before it is deleted.
    flushUses_(it->second.id);
    program_.forgetTexture();
    if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    if (it->second.owned) glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

std::size_t GlTextures::liveBytes() const {
    std::size_t total = 0;
    for (const auto& [tex, e] : textures_)
        if (e.owned) total += e.bytes;
    return total;
}

} // namespace stagekit
