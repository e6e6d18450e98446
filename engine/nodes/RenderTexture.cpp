/*
 * Backs an off-screen picture with a texture of its own and shows it through a child sprite.
 * Drawing is a bracket: begin or beginWithClear asks the director's renderer to start, drawNode
 * visits nodes, and end closes it. The renderer's answer is kept in begun_, so after a refused
 * start both drawNode and end do nothing.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace stagekit {

RenderTexture* RenderTexture::create(int width, int height) { return makeNode<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
    // A width of 0 becomes 1 and 5000 becomes 4096, so width() and height() can differ from what
    // was asked for.
    w_ = std::clamp(width, 1, 4096);
    h_ = std::clamp(height, 1, 4096);
    texture_ = RefPtr<Texture2D>(Texture2D::createFromPixels("RenderTexture", w_, h_, Texture2D::Format::RGBA8, {}));
    sprite_ = Sprite::createWithTexture(texture_.get());
    sprite_->setFlipY(false);
    addChild(sprite_);
    setContentSize({static_cast<float>(w_), static_cast<float>(h_)});
    setAnchorPoint({0.5f, 0.5f});
    // Sprites are anchored at their middle, so half the size each way makes the picture cover this
    // node exactly: 256 by 128 puts it at 128, 64.
    sprite_->setPosition(w_ / 2.0f, h_ / 2.0f);
    return true;
}

bool RenderTexture::begin() { return beginWithClear(0, 0, 0, 0); }

bool RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Adding 0.5 rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, while 1.5 is first
    // clamped to 1 and gives 255.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    begun_ = Director::instance().getRenderer().beginRenderTexture(*this, {to8(r), to8(g), to8(b), to8(a)});
    if (!begun_) log("render texture: nothing draws here (no graphics context)");
    return begun_;
}

void RenderTexture::drawNode(Node* node) {
    if (!begun_ || !node) return;
    // The node is drawn where it stands in the world.
    AffineTransform parent = node->getParent() ? node->getParent()->nodeToWorldTransform() : AffineTransform::identity();
    node->visit(Director::instance().getRenderer(), parent);
}

void RenderTexture::end() {
    if (!begun_) return;
    Director::instance().getRenderer().endRenderTexture(*this);
    begun_ = false;
}

bool RenderTexture::saveToFile(const std::string& name) {
    // Two dots are refused anywhere in the name, so "a..b.png" is turned down as well.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        log("render texture: \"%s\" is not a plain file name; not saved", name.c_str());
        return false;
    }
    const std::string path = FileUtils::instance().getWritablePath() + name;
    if (!Director::instance().getRenderer().saveRenderTexture(*this, path)) {
        log("render texture: could not save \"%s\"", path.c_str());
        return false;
    }
    return true;
}

} // namespace stagekit
