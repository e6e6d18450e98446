#pragma once
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace stagekit {

// A picture from an asset file (or a part of one), with tint, opacity and flip.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    bool init() override;
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    const char* typeName() const override { return "Sprite"; }

    // Swaps the picture; the sprite takes the new picture's size.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    Rect getTextureRect() const { return rect_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlend(Blend b) { blend_ = b; }
    Blend getBlend() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    std::string pictureName() const override;
    void dumpFields(Value& node) const override;

    // The quad this sprite would draw with `world` (tests, render texture).
    Quad quadFor(const AffineTransform& world) const;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    Blend blend_ = Blend::Normal;
};

} // namespace stagekit
