/*
 * Turns textures into pixman images and hands out numbers for them, so a waiting batch holds a
 * number and looks the image up when it is drawn. `idFor` is the usual way in: it finds or makes
 * the texture's entry, converts the pixels, and `place` swaps the new image in under a new number.
 * One table maps textures to entries, the other maps numbers to images, and the second also holds
 * images that belong to no texture. An image is released only after the batches that sample it
 * have been flushed.
 */
#include "engine/render/cpu/CpuTextures.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TileRepaint.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace stagekit {
namespace {

// Rounds to the nearest step: a channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100. No
// channel can exceed the alpha, and a fully transparent pixel becomes 0 whatever its colour.
std::uint32_t premultiplied(const std::uint8_t* p) {
    const std::uint32_t a = p[3];
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(p[0]) << 16 | mul(p[1]) << 8 | mul(p[2]);
}

pixman_image_t* checkerImage() {
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_x8r8g8b8, 4, 4, nullptr, 0);
    auto* words = pixman_image_get_data(img);
    const int stride = pixman_image_get_stride(img) / 4;
    for (int i = 0; i < 16; ++i) {
        const bool magenta = ((i % 4) + (i / 4)) % 2 == 0;
        words[(i / 4) * stride + i % 4] = magenta ? 0xffff00ffu : 0xffffffffu;
    }
    return img;
}

// Counts the padding too, since pixman rounds a row up to whole 32-bit words: an 8-bit image 5
// wide and 3 high takes 8 * 3 = 24 bytes.
std::size_t bytesOf(pixman_image_t* img) {
    return static_cast<std::size_t>(pixman_image_get_stride(img)) * static_cast<std::size_t>(pixman_image_get_height(img));
}

} // namespace

// The caller owns the result, which is null if pixman could not make it. An empty picture still
// gets one pixel, and one with fewer bytes than its size calls for stays as pixman cleared it, all
// zero.
pixman_image_t* imageFromRgba(const RgbaImage& rgba, bool opaque) {
    const int w = std::max(rgba.width, 1), h = std::max(rgba.height, 1);
    pixman_image_t* img = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!img || rgba.pixels.size() < static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height) * 4)
        return img;
    auto* words = pixman_image_get_data(img);
    const std::size_t stride = static_cast<std::size_t>(pixman_image_get_stride(img)) / 4;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* p = rgba.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba.width) * 4;
        std::uint32_t* row = words + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < rgba.width; ++x, p += 4) row[x] = premultiplied(p);
    }
    return img;
}

void rowToRgba(pixman_image_t* image, int y, std::uint8_t* out) {
    const int w = pixman_image_get_width(image);
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(image)) +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(pixman_image_get_stride(image)));
    // Without an alpha channel the top byte of a word carries no meaning, so 255 is written
    // instead. The colours stay premultiplied.
    const bool alpha = PIXMAN_FORMAT_A(pixman_image_get_format(image)) > 0;
    for (int x = 0; x < w; ++x, out += 4) {
        const std::uint32_t v = row[x];
        out[0] = static_cast<std::uint8_t>(v >> 16), out[1] = static_cast<std::uint8_t>(v >> 8);
        out[2] = static_cast<std::uint8_t>(v), out[3] = alpha ? static_cast<std::uint8_t>(v >> 24) : 255;
    }
}

CpuTextures::CpuTextures(TileRepaint& tiles, std::function<void(unsigned)> flushUses)
    : tiles_(tiles), flushUses_(std::move(flushUses)) {
    // Counted as 0 bytes, so the checker never shows in `liveBytes`.
    checker_ = adopt(checkerImage(), 0);
    images_[checker_].source.smooth = false;
}

CpuTextures::~CpuTextures() {
    // `drop` would otherwise call back into the owner to draw, while the owner is itself being
    // torn down.
    flushUses_ = nullptr;
    forgetAll();
    // What is left belongs to no texture: the checker and the images adopted from outside.
    for (auto& [id, img] : images_) pixman_image_unref(img.source.image);
}

pixman_image_t* CpuTextures::image(unsigned id) const { return source(id).image; }

CpuTextures::Source CpuTextures::source(unsigned id) const {
    auto it = images_.find(id);
    return it == images_.end() ? Source{} : it->second.source;
}

// Takes over the caller's reference to the image. Numbers only count up, so a number kept from a
// dropped image does not come to mean a later one. Coverage images are marked as not still,
// because glyphs are added to them under the same number.
unsigned CpuTextures::adopt(pixman_image_t* image, std::size_t bytes, bool coverage) {
    const unsigned id = nextId_++;
    images_[id] = {{image, coverage, true, !coverage}, bytes};
    tiles_.pixelsChanged(id);
    return id;
}

void CpuTextures::drop(unsigned id) {
    auto it = images_.find(id);
    if (it == images_.end()) return;
    // Pictures waiting for their draw show the pixels as they were.
    if (flushUses_) flushUses_(id);
    if (it->second.source.image) pixman_image_unref(it->second.source.image);
    images_.erase(it);
    tiles_.dropTexture(id);
}

// A replaced image gets a new number: a memory picture held as 17 might come back as 18, which is
// how its source can claim to be still. The checker is shared by many entries, so it is never
// dropped here.
void CpuTextures::place(Entry& e, pixman_image_t* image, std::size_t bytes) {
    if (e.id && e.id != checker_) drop(e.id);
    e.id = image ? adopt(image, bytes) : checker_;
}

UvBox CpuTextures::opaqueInside(unsigned id) const {
    auto it = images_.find(id);
    return it == images_.end() ? UvBox{} : it->second.inside;
}

void CpuTextures::placeFile(Entry& e, const RgbaImage& pixels) {
    pixman_image_t* image = imageFromRgba(pixels, pixels.opaque);
    place(e, image, image ? bytesOf(image) : 0);
    e.opaque = pixels.opaque;
    // Has to follow `place`, which creates the record this is stored in. With no image, `e.id` is
    // the shared checker, which must not take on this picture's opaque part.
    if (image) images_[e.id].inside = opaqueSamples(pixels);
}

// Answers false for a texture that has no entry yet, so the answer counts only once `idFor` or
// `makeAhead` has made the image.
bool CpuTextures::opaque(const Texture2D* texture) const {
    auto it = texture ? textures_.find(texture) : textures_.end();
    return it != textures_.end() && it->second.opaque;
}

unsigned CpuTextures::idFor(Texture2D* texture) {
    if (!texture) return kSolid;
    // No entry is made for a placeholder, so the texture still counts as fresh once it has real
    // content.
    if (texture->isPlaceholder()) return checker_;
    auto [it, fresh] = textures_.try_emplace(texture);
    Entry& e = it->second;
    if (texture->isMemoryBacked()) {
        // A drawing target's pixels live in its image; the texture's own copy is empty.
        if (!e.target && (fresh || e.version != texture->version())) fromPixels(*texture, e);
    } else if (fresh) {
        // Runs once per entry: a file that failed keeps the checker, and is not tried again until
        // the texture is forgotten.
        fromFile(*texture, e);
    }
    texture->rendererId = e.id;
    texture->rendererVersion = e.version;
    return e.id;
}

void CpuTextures::fromPixels(Texture2D& texture, Entry& e) {
    const int w = std::max(texture.pixelsWide(), 1), h = std::max(texture.pixelsHigh(), 1);
    const auto& pixels = texture.pixels();
    pixman_image_t* img = nullptr;
    if (texture.format() == Texture2D::Format::A8) {
        // Drawn as black ink of that coverage, as a GPU draws an alpha-only picture.
        img = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
        // Copied row by row because the source rows are packed while pixman's are padded: at width
        // 5, source rows start 5 bytes apart and image rows 8.
        if (pixels.size() >= static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
            for (int y = 0; y < h; ++y)
                std::memcpy(reinterpret_cast<std::uint8_t*>(pixman_image_get_data(img)) +
                                static_cast<std::size_t>(y) * static_cast<std::size_t>(pixman_image_get_stride(img)),
                            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
    } else {
        img = imageFromRgba(RgbaImage{texture.pixelsWide(), texture.pixelsHigh(), pixels}, false);
    }
    place(e, img, img ? bytesOf(img) : 0);
    e.version = texture.version();
}

void CpuTextures::fromFile(Texture2D& texture, Entry& e) {
    // A picture decoded ahead of its first draw is only converted.
    std::optional<RgbaImage> img = TextureCache::instance().pixelsFor(texture);
    if (!img) {
        e.id = checker_;
        return;
    }
    placeFile(e, *img);
}

// Converts at most one picture a call. The entry is added only once the pixels are in hand,
// because `idFor` takes an existing entry of a file picture as finished and would return its
// number unset.
void CpuTextures::makeAhead() {
    Texture2D* t = TextureCache::instance().readyAhead();
    if (!t || t->isPlaceholder() || t->isMemoryBacked() || textures_.contains(t)) return;
    std::optional<RgbaImage> pixels = TextureCache::instance().takeDecoded(*t);
    if (!pixels) return;
    Entry& e = textures_[t];
    placeFile(e, *pixels);
    t->rendererId = e.id;
}

pixman_image_t* CpuTextures::targetImage(Texture2D& texture) {
    Entry& e = textures_[&texture];
    if (!e.target) {
        const int w = std::max(texture.pixelsWide(), 1), h = std::max(texture.pixelsHigh(), 1);
        pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        if (!img) return nullptr;
        place(e, img, bytesOf(img));
        // Drawing changes these pixels without changing the number, so nothing may treat them as
        // fixed.
        images_[e.id].source.still = false;
        // From here on `idFor` leaves the image alone, even when the texture's version changes.
        e.target = true;
        e.opaque = false;
        texture.rendererId = e.id;
    }
    return image(e.id);
}

pixman_image_t* CpuTextures::targetImageIfAny(const Texture2D& texture) const {
    auto it = textures_.find(&texture);
    return it == textures_.end() || !it->second.target ? nullptr : image(it->second.id);
}

// Entries are keyed by address, so this has to run before a texture is destroyed; a new one at the
// same address would otherwise inherit the old image.
void CpuTextures::forget(Texture2D& texture) {
    auto it = textures_.find(&texture);
    if (it == textures_.end()) return;
    if (it->second.id != checker_) drop(it->second.id);
    textures_.erase(it);
}

// Writes to every texture in the table, so all of them must still exist. Adopted images and the
// checker stay.
void CpuTextures::forgetAll() {
    for (auto& [tex, e] : textures_) {
        const_cast<Texture2D*>(tex)->rendererId = 0;
        if (e.id != checker_) drop(e.id);
    }
    textures_.clear();
}

std::size_t CpuTextures::liveBytes() const {
    std::size_t total = 0;
    for (const auto& [id, img] : images_) total += img.bytes;
    return total;
}

} // namespace stagekit
