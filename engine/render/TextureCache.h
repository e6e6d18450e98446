#pragma once
#include "engine/base/Ref.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stagekit {

// Pictures by asset name, loaded once. A missing or unreadable file is logged
// once and becomes a visible placeholder, so a screen never crashes on it.
//
// A picture's pixels are decoded when the renderer first uploads it, which on
// a phone costs a frame several milliseconds for a large one. A screen that
// knows what it will show names those pictures to prefetch() as it is built:
// their files are decoded on a worker thread meanwhile, and the renderer's
// first upload takes the pixels from takeDecoded() instead of decoding the
// file. Nothing of this reaches the renderer before that first draw, so a
// prefetch never starts a graphics context, and what is drawn is the same
// picture either way.
class TextureCache {
public:
    static TextureCache& instance();
    Texture2D* addImage(const std::string& name);
    // Drop the pictures no node uses any more.
    void removeUnusedTextures();
    // For a screen that shows once (a splash), as it hands over: once the next
    // scene has taken over, these pictures leave, their GPU copies and decoded
    // pixels with them, unless that scene shows them too. Other pictures stay
    // cached, so coming back to a screen decodes nothing again.
    void dropWhenSceneChanges(std::vector<std::string> names);
    // From the director: a scene has taken over from the one before.
    void sceneTookOver();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }
    bool has(const std::string& name) const { return textures_.contains(name); }

    // Adds the pictures and, where the director's renderer draws on a surface,
    // has the files of those not yet on the GPU decoded ahead, in the order
    // given (the first one shown first).
    void prefetch(const std::vector<std::string>& names);
    // For the renderer's first upload of `texture`: its prefetched pixels, or
    // nothing when it was not prefetched (or its file would not decode), and
    // the renderer decodes the file as before. A decode still under way is
    // waited for, one still queued is done here; either way the file is
    // decoded once. The pixels leave the cache: after the upload the GPU holds
    // the only copy, and a lost context decodes the file again.
    std::optional<RgbaImage> takeDecoded(const Texture2D& texture);
    // The pixels of a file-backed picture for its first upload: decoded ahead,
    // else decoded now; nothing (with a log line) when the file will not
    // decode, and the renderer draws its placeholder.
    std::optional<RgbaImage> pixelsFor(const Texture2D& texture);
    // A picture whose prefetched pixels are ready, for the renderer to upload
    // before anything draws it; null when there is none.
    Texture2D* readyAhead();
    // Whether `name` has prefetched pixels held or coming.
    bool isPrefetched(const std::string& name) const { return decoder_.holds(name); }
    ImageDecoder& decoder() { return decoder_; }

    static constexpr float kPlaceholderSide = 64;

private:
    void dropDecodedNoOneNeeds();

    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::vector<std::string> dropWhenSceneChanges_;
    // Destroyed (joined) before the textures.
    ImageDecoder decoder_;
};

} // namespace stagekit
