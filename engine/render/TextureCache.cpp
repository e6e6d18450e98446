#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageInfo.h"

namespace stagekit {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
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
    std::erase_if(textures_, [](const auto& kv) { return kv.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace stagekit
