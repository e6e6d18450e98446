/*
 * Keeps a layer's registration with the touch dispatcher in step with its enabled flags and with
 * whether it is running. The setters register or unregister at once on a running layer; otherwise
 * onEnter() does it later from the flags. LayerColor adds a filled rectangle on top.
 */
#include "engine/nodes/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace stagekit {

Layer* Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter() reads it when the layer starts running.
    if (!isRunning()) return;
    auto& d = Director::instance().getTouchDispatcher();
    enabled ? d.addTouchLayer(this) : d.removeTouchLayer(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    auto& d = Director::instance().getTouchDispatcher();
    enabled ? d.addKeypadLayer(this) : d.removeKeypadLayer(this);
}

void Layer::onEnter() {
    auto& d = Director::instance().getTouchDispatcher();
    if (touchEnabled_) d.addTouchLayer(this);
    if (keypadEnabled_) d.addKeypadLayer(this);
    Node::onEnter();
}

void Layer::onExit() {
    auto& d = Director::instance().getTouchDispatcher();
    // The dispatcher holds raw pointers, so both entries must go whatever the flags say. The flags
    // stay set, and re-entering registers the layer again.
    d.removeTouchLayer(this);
    d.removeKeypadLayer(this);
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return makeNode<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
    Layer::init();
    // Must follow Layer::init(), which sets the window size.
    setContentSize({width, height});
    // The fill lives in the node's own colour and opacity, which draw() reads, so changing those
    // recolours the layer.
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    renderer.drawRect(world, {0, 0, size_.width, size_.height},
                      {color_.r, color_.g, color_.b, opacity_});
}

} // namespace stagekit
