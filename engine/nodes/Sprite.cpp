/*
 * Draws a picture, or a part of one, as a single quad. The ways to set a picture all end in
 * setTexture, which selects the whole texture through setTextureRect, and that in turn sets the
 * node's content size. At draw time quadFor combines the rect, flips, tint and world transform
 * into four vertices.
 */
#include "engine/nodes/Sprite.h"

#include "engine/render/TextureCache.h"

namespace stagekit {

Sprite* Sprite::create() { return makeNode<Sprite>(); }
Sprite* Sprite::create(const std::string& file) { return makeNode<Sprite>(file); }
Sprite* Sprite::create(const std::string& file, const Rect& rect) { return makeNode<Sprite>(file, rect); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeNodeWith<Sprite>([texture](Sprite& s) { return s.initWithTexture(texture); });
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) { return initWithTexture(TextureCache::instance().addImage(file)); }

bool Sprite::init(const std::string& file, const Rect& rect) {
    // The rect has to be set after this call, because setTexture inside it selects the whole
    // picture and would overwrite the part asked for.
    initWithTexture(TextureCache::instance().addImage(file));
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = RefPtr<Texture2D>(texture);
    // A part chosen earlier with setTextureRect is lost here, so set it again after swapping the
    // picture.
    setTextureRect(texture ? Rect({0, 0}, texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::instance().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

Quad Sprite::quadFor(const AffineTransform& world) const {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture_) {
        Size ts = texture_->getContentSize();
        // A texture without a size keeps the full 0 to 1 range, which avoids a division by zero.
        if (ts.width > 0 && ts.height > 0) {
            // A rect from x 32 to 64 in a texture 128 wide gives u from 0.25 to 0.5.
            u0 = rect_.minX() / ts.width;
            u1 = rect_.maxX() / ts.width;
            v0 = rect_.minY() / ts.height;
            v1 = rect_.maxY() / ts.height;
        }
    }
    // Flipping swaps only the texture coordinates; the corners stay put, so place and size do not
    // change.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    // The alpha comes from the node's opacity, and color_ gives only the tint.
    const Color4B c{color_.r, color_.g, color_.b, opacity_};
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 p = world.apply({x, y});
        return Vertex{p.x, p.y, u, v, c};
    };
    const float w = size_.width, h = size_.height;
    // v grows downwards in the picture, y upwards on screen.
    return {vert(0, 0, u0, v1), vert(w, 0, u1, v1), vert(0, h, u0, v0), vert(w, h, u1, v0)};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || opacity_ == 0) return;
    Quad q = quadFor(world);
    renderer.drawQuads(texture_.get(), &q, 1, blend_);
}

std::string Sprite::pictureName() const { return texture_ ? texture_->name() : std::string(); }

void Sprite::dumpFields(Value& node) const {
    if (auto picture = pictureName(); !picture.empty()) node.set("picture", picture);
}

} // namespace stagekit
