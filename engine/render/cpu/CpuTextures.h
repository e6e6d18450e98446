#pragma once
#include "engine/render/Occlusion.h"
#include "engine/render/PngFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

typedef union pixman_image pixman_image_t;

namespace stagekit {

class Texture2D;
class TileRepaint;

// The game's pictures as images in memory the compositor draws from, in
// premultiplied 32-bit words (a picture with no transparent pixel without
// alpha, which lets the compositor copy it where it is drawn at full opacity).
// Made on first draw (from pixels decoded ahead where a screen asked for them,
// else from the file), again when a memory picture's pixels change, and freed
// when the picture goes. A missing or broken picture shows as a loud magenta
// checker, never as nothing. Every picture has a name of its own (never 0),
// which is what the batches of a frame carry.
class CpuTextures {
public:
    // What a batch draws from (see Compositor.h).
    struct Source {
        pixman_image_t* image = nullptr;
        bool coverage = false;  // white ink whose alpha is the coverage: drawn in the quad's colour
        bool smooth = true;     // filtered bilinear; else the nearest pixel (the checker's hard squares)
        bool still = true;      // its pixels never change under its name (not a drawing target or an atlas)
    };

    // Names that are no picture file: a solid colour, and untextured triangles.
    static constexpr unsigned kSolid = 1, kTriangles = 2;

    // `flushUses(id)` draws whatever waits that samples the picture `id`,
    // before its image changes or goes.
    CpuTextures(TileRepaint& tiles, std::function<void(unsigned)> flushUses);
    ~CpuTextures();
    CpuTextures(const CpuTextures&) = delete;
    CpuTextures& operator=(const CpuTextures&) = delete;

    // The name `texture` is drawn with, its image made now where it is not yet
    // or its pixels changed; kSolid for none.
    unsigned idFor(Texture2D* texture);
    bool opaque(const Texture2D* texture) const;
    // The part of the picture named `id` whose samples are opaque (Occlusion.h).
    UvBox opaqueInside(unsigned id) const;
    // The image a name stands for; null for kSolid and kTriangles.
    pixman_image_t* image(unsigned id) const;
    Source source(unsigned id) const;

    // An image of the renderer's (a glyph atlas: `coverage`), kept and freed here under a new name.
    unsigned adopt(pixman_image_t* image, std::size_t bytes, bool coverage = false);
    // A picture that is a drawing target: its image, made with room for alpha.
    pixman_image_t* targetImage(Texture2D& texture);
    // The image a target texture draws into; null when it is no target yet.
    pixman_image_t* targetImageIfAny(const Texture2D& texture) const;

    // Between frames: the next picture decoded ahead becomes an image.
    void makeAhead();
    void forget(Texture2D& texture);
    void forgetAll();
    std::size_t liveBytes() const;

private:
    struct Entry {
        unsigned id = 0;
        unsigned version = 0;
        bool opaque = false;
        bool target = false;
    };
    struct Image {
        Source source;
        std::size_t bytes = 0;
        UvBox inside{};
    };
    void placeFile(Entry& e, const RgbaImage& pixels);
    void fromFile(Texture2D& texture, Entry& e);
    void fromPixels(Texture2D& texture, Entry& e);
    void place(Entry& e, pixman_image_t* image, std::size_t bytes);
    void drop(unsigned id);

    TileRepaint& tiles_;
    std::function<void(unsigned)> flushUses_;
    unsigned nextId_ = 16;
    unsigned checker_ = 0;
    std::unordered_map<const Texture2D*, Entry> textures_;
    std::unordered_map<unsigned, Image> images_;
};

// RGBA pixels, top row first and not premultiplied, as a compositor image.
pixman_image_t* imageFromRgba(const RgbaImage& rgba, bool opaque);
// A compositor image as RGBA pixels, top row first; alpha is left as stored.
void rowToRgba(pixman_image_t* image, int y, std::uint8_t* rgba);

} // namespace stagekit
