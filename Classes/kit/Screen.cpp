/*
 * Maps positions and scales from the design board to the window, and supplies the small actions
 * and node changes that screens share. Stretch::current() measures the window once, and sprite(),
 * moveTo() and scaleTo() then work from those stored factors, so a kept Stretch does not follow a
 * later change of window size. The free functions change the node they are given or build an
 * action for the caller to run.
 */
#include "kit/Screen.h"

#include "kit/Tags.h"

#include "engine/director/Director.h"

#include <cstdio>
#include <vector>

using namespace stagekit;

namespace tallydoo {

// A 2048 x 768 window gives sx 2, sy 1 and avg 1.5.
Stretch Stretch::current() {
    const Size win = Director::instance().getWinSize();
    Stretch st;
    st.sx = win.width / kDesignWidth;
    st.sy = win.height / kDesignHeight;
    st.avg = (st.sx + st.sy) / 2;
    return st;
}

Sprite* Stretch::sprite(const std::string& file, float x, float y) const {
    return place(Sprite::create(file), x, y);
}

MoveTo* Stretch::moveTo(float duration, float x, float y) const { return MoveTo::create(duration, at(x, y)); }

ScaleTo* Stretch::scaleTo(float duration, float factor) const {
    return ScaleTo::create(duration, factor * sx, factor * sy);
}

// The squeeze is subtracted, not multiplied: a scale of 1 becomes 0.8, and a second call would
// make it 0.6.
void entrySqueeze(Layer* layer) {
    // Computed in double as the screens always did, so positions stay bit-identical.
    layer->setScaleX(static_cast<float>(static_cast<double>(layer->getScaleX()) - kEntrySqueeze));
}

void widenBackground(Node* background, const Stretch& st) {
    background->setScaleX(st.sx + kBackgroundWiden);
    background->setScaleY(st.sy);
}

Vec2 touchPoint(const Node* layer, const TouchSet& touches) {
    // front() needs at least one touch, so an empty set gives a default point.
    if (touches.empty()) return {};
    return layer->convertToNodeSpace(touches.front()->getLocation());
}

Animate* frameAnimation(const char* pattern, int count, float delay, int first) {
    std::vector<std::string> files;
    // A negative count cast straight to size_t would ask for a huge reservation.
    files.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    char name[128];
    for (int i = first; i < first + count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        files.emplace_back(name);
    }
    return Animate::create(Animation::create(files, delay));
}

void squash(Node* button, float scale, float wide) {
    // The values are absolute scales, so the button ends at `scale` on both axes whatever it had
    // before.
    button->runAction(Sequence::create({ScaleTo::create(0.1f, wide, scale), ScaleTo::create(0.1f, scale, wide),
                                        ScaleTo::create(0.1f, wide, scale), ScaleTo::create(0.1f, scale, wide),
                                        ScaleTo::create(0.1f, scale)}));
}

void squash(Node* button, float scale) { squash(button, scale, 1.1f * scale); }

void park(Node* node) {
    node->setVisible(false);
    // A move still running would carry the node away from its parking place.
    node->stopAllActions();
    node->setPosition(tags::kParkedX, tags::kParkedY);
}

} // namespace tallydoo
