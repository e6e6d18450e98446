#pragma once
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

#include <functional>

namespace stagekit {

// A full-screen node that can take touches, the device back key and keyboard
// keys. Touches reach every touch-enabled layer of the running scene, paused
// or not; the back key and keyboard keys reach every keypad-enabled layer.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void ccTouchesBegan(const TouchSet&) {}
    virtual void ccTouchesMoved(const TouchSet&) {}
    virtual void ccTouchesEnded(const TouchSet&) {}
    // A finger the system took away is not a lift: by default it does nothing.
    virtual void ccTouchesCancelled(const TouchSet&) {}
    virtual void keyBackClicked() {}
    // A desktop keyboard key (a digit or Delete) went down; by default nothing.
    virtual void keyPressed(Key) {}
    // A command key (an arrow, Enter, Space, P, Escape) went down: true when
    // the layer acts on it itself (a lane change, a pause), so the keyboard
    // focus does not. By default the function set with setKeyCommand answers.
    virtual bool keyCommand(Key key) { return keyCommand_ && keyCommand_(key); }
    // For a part of a screen that answers keys for its layer (a game's frame).
    void setKeyCommand(std::function<bool(Key)> command) { keyCommand_ = std::move(command); }

    void onEnter() override;
    void onExit() override;

    void dumpFields(Value& node) const override { node.set("touch", touchEnabled_); }

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    std::function<bool(Key)> keyCommand_;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init(Color4B color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& world) override;
};

} // namespace stagekit
