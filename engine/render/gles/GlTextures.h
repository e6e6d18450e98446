#pragma once
#include "engine/render/PngFile.h"

#include <cstddef>
#include <functional>
#include <unordered_map>

namespace stagekit {

class GlProgram;
class Texture2D;
class TileRepaint;

// The GPU copies of the game's pictures: uploaded on first draw (from pixels
// decoded ahead where a screen asked for them, else from the file), again when
// a memory picture's pixels change, and freed when the picture goes. A missing
// or broken picture shows as a loud magenta checker, never as nothing.
class GlTextures {
public:
    struct Entry {
        unsigned id = 0;
        std::size_t bytes = 0;
        unsigned version = 0;
        unsigned fbo = 0;  // set once the texture is a drawing target
        int width = 0, height = 0;
        bool owned = true;
        bool opaque = false;  // a picture file with no transparent pixel
    };

    // `flushUses(id)` draws whatever waits that samples the texture `id`,
    // before its pixels change or it goes.
    GlTextures(GlProgram& program, TileRepaint& tiles, std::function<void(unsigned)> flushUses);

    // Needs a current context: the plain white and the checker.
    void create();
    // Deletes every GPU object of the pictures (the context holds them).
    void destroy();
    // Forgets them without a word to the context (it is gone).
    void forgetAll();
    // Whether the current context still knows our own two pictures.
    bool alive() const;

    unsigned white() const { return white_; }
    // The GPU name `texture` is drawn with, uploaded now where it is not yet
    // or its pixels changed; white for none.
    unsigned idFor(Texture2D* texture);
    // Whether a picture with no transparent pixel: drawn without blending at full opacity.
    bool opaque(const Texture2D* texture) const;
    Entry* find(const Texture2D* texture);
    Entry& entry(const Texture2D* texture) { return textures_[texture]; }

    // Between frames: one step of the next picture decoded ahead. A big
    // picture's first upload costs about a frame on a software rasteriser,
    // most of it making the storage; so the storage goes up after one frame,
    // the pixels after the next (or at once, should the picture be drawn in between).
    void uploadAhead();
    void forget(Texture2D& texture);
    std::size_t liveBytes() const;

private:
    void uploadFile(Texture2D& texture, Entry& entry);
    void upload(Entry& entry, int w, int h, bool alpha, const std::uint8_t* pixels);
    void fillAhead();

    GlProgram& program_;
    TileRepaint& tiles_;
    std::function<void(unsigned)> flushUses_;
    unsigned white_ = 0, checker_ = 0;
    std::unordered_map<const Texture2D*, Entry> textures_;
    // A picture decoded ahead whose storage is made and whose pixels go in next.
    Texture2D* aheadTexture_ = nullptr;
    RgbaImage aheadPixels_;
};

} // namespace stagekit
