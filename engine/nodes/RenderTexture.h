#pragma once
#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"

namespace stagekit {

class Sprite;

// An off-screen picture that nodes can be drawn into and that can be saved as a
// PNG in the writable folder. Needs a drawing renderer; without one, begin()
// and saveToFile() report failure.
class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    const char* typeName() const override { return "RenderTexture"; }

    bool begin();
    bool beginWithClear(float r, float g, float b, float a);
    void end();
    // Draws a node (and its subtree) into the texture between begin and end.
    void drawNode(Node* node);
    // `name` is a plain file name in the writable folder.
    bool saveToFile(const std::string& name);
    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool isBegun() const { return begun_; }

private:
    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;
    int w_ = 0, h_ = 0;
    bool begun_ = false;
};

} // namespace stagekit
