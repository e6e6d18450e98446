/*
 * Keeps one texture per asset name and pairs it with pixels decoded ahead of its first upload.
 * prefetch adds textures and queues their files with the decoder; the renderer later collects the
 * pixels through pixelsFor or takeDecoded. Textures leave when the cache holds the only reference,
 * and their decoded pixels leave with them.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/PngFile.h"

namespace stagekit {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    // Placeholders are found here too, so a name that failed is not looked up on disk again while
    // it stays cached.
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    const std::string path = FileUtils::instance().fullPathFor(name);
    Texture2D* t = nullptr;
    if (!path.empty()) {
        if (auto size = readPngSize(path))
            t = Texture2D::createFromFile(name, path, *size);
        else
            log("picture \"%s\" is not a readable PNG; drawing a placeholder", name.c_str());
    }
    if (!t) t = Texture2D::createPlaceholder(name, {kPlaceholderSide, kPlaceholderSide});
    textures_.emplace(name, RefPtr<Texture2D>(t));
    return t;
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [this](const auto& kv) {
        if (kv.second->referenceCount() != 1) return false;
        decoder_.drop(kv.first);
        return true;
    });
}

void TextureCache::dropWhenSceneChanges(std::vector<std::string> names) {
    dropWhenSceneChanges_.insert(dropWhenSceneChanges_.end(), names.begin(), names.end());
}

void TextureCache::sceneTookOver() {
    for (const std::string& name : dropWhenSceneChanges_) {
        auto it = textures_.find(name);
        // A name may be listed twice or have left already; one that the new scene also holds has a
        // count above 1 and stays.
        if (it == textures_.end() || it->second->referenceCount() != 1) continue;
        decoder_.drop(name);
        textures_.erase(it);
    }
    dropWhenSceneChanges_.clear();
}

void TextureCache::removeAllTextures() {
    dropWhenSceneChanges_.clear();
    decoder_.dropAll();
    textures_.clear();
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    // Must run before the loop: pictures added below may have no node holding them yet, and this
    // would drop their pixels.
    dropDecodedNoOneNeeds();
    // Where nothing reaches a surface (tests, a host without a context) nothing
    // is uploaded, so decoding ahead would be wasted.
    const bool drawn = Director::instance().getRenderer().isDrawing();
    for (const std::string& name : names) {
        const Texture2D* t = addImage(name);
        // A placeholder has no file; a picture on the GPU is not uploaded again.
        if (!drawn || t->isPlaceholder() || t->rendererId != 0) continue;
        decoder_.request(name, t->path());
    }
}

Texture2D* TextureCache::readyAhead() {
    // Only points to a texture; its pixels stay with the decoder until takeDecoded collects them.
    for (const std::string& key : decoder_.decodedKeys())
        if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    return nullptr;
}

std::optional<RgbaImage> TextureCache::takeDecoded(const Texture2D& texture) {
    auto it = textures_.find(texture.name());
    // Compares addresses as well as names, so another texture that shares a cached name does not
    // take its pixels.
    if (it == textures_.end() || it->second.get() != &texture) return std::nullopt;
    return decoder_.take(texture.name());
}

std::optional<RgbaImage> TextureCache::pixelsFor(const Texture2D& texture) {
    std::optional<RgbaImage> img = takeDecoded(texture);
    if (img) return img;
    std::string error = "no file";
    // emplace fills the optional even when the read fails, so the failure path returns nullopt and
    // not `img`.
    if (!texture.path().empty() && readPng(texture.path(), img.emplace(), error)) return img;
    log("picture \"%s\" could not be decoded (%s); drawn as a placeholder",
        texture.path().empty() ? texture.name().c_str() : texture.path().c_str(), error.c_str());
    return std::nullopt;
}

// Pixels decoded for a screen that left before showing them, or for a picture
// the renderer uploaded from its file, would otherwise stay until the picture
// leaves the cache.
void TextureCache::dropDecodedNoOneNeeds() {
    for (const std::string& name : decoder_.decodedKeys()) {
        auto it = textures_.find(name);
        // Pixels go if the texture left the cache, if only the cache holds it, or if it already
        // has a renderer id.
        if (it == textures_.end() || it->second->referenceCount() == 1 || it->second->rendererId != 0)
            decoder_.drop(name);
    }
}

} // namespace stagekit
