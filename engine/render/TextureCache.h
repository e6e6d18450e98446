#pragma once
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <string>

namespace stagekit {

// Pictures by asset name, loaded once. A missing or unreadable file is logged
// once and becomes a visible placeholder, so a screen never crashes on it.
class TextureCache {
public:
    static TextureCache& instance();
    Texture2D* addImage(const std::string& name);
    // Drop the pictures no node uses any more.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

    static constexpr float kPlaceholderSide = 64;

private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace stagekit
