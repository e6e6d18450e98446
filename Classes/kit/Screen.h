#pragma once
// The screen kit: what every screen of the game does the same way, written once.
// A screen's init reads as a list of named steps that stand on these.
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace tallydoo {

// The game is laid out on a 1024 x 768 board; the app hands this to the director.
inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

// Exact fit: the board is stretched over the window, so a design point (x, y)
// lands at (x * sx, y * sy) and a picture is scaled by sx and sy. Pictures that
// must keep their shape (titles, buttons that squash) take the average.
struct Stretch {
    float sx = 1, sy = 1, avg = 1;

    // The factors of the window the director shows now.
    static Stretch current();

    stagekit::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    stagekit::Vec2 at(stagekit::Vec2 p) const { return at(p.x, p.y); }
    // Gives `node` `factor` times the stretch-fit scale on both axes.
    template <class N>
    N* stretch(N* node, float factor = 1) const {
        node->setScaleX(factor * sx);
        node->setScaleY(factor * sy);
        return node;
    }
    // Moves `node` to design point (x, y) and stretches it (by `factor`).
    template <class N>
    N* place(N* node, float x, float y, float factor = 1) const {
        node->setPosition(at(x, y));
        return stretch(node, factor);
    }
    // A picture made, placed at design point (x, y) and stretched; not added anywhere.
    stagekit::Sprite* sprite(const std::string& file, float x, float y) const;
    // Actions towards design values: a move to design point (x, y), a scale to
    // `factor` times the stretch-fit scale.
    stagekit::MoveTo* moveTo(float duration, float x, float y) const;
    stagekit::ScaleTo* scaleTo(float duration, float factor = 1) const;
};

// White numbers the child must read (the typed answer, the "+25" flying to the
// coins) carry a plum ring, so they stay readable on snow, sand and cream.
inline void outlineDigits(stagekit::LabelTTF* label, float width) { label->setOutline({61, 43, 86}, width); }

// The entry squeeze: four screens open drawn 80 % wide about their centre, a
// window onto the world; their backgrounds are widened by 0.4 so the sky still
// reaches both edges.
inline constexpr float kEntrySqueeze = 0.2f;
inline constexpr float kBackgroundWiden = 0.4f;
void entrySqueeze(stagekit::Layer* layer);
void widenBackground(stagekit::Node* background, const Stretch& st);

// Every screen's static scene(): a fresh scene holding a fresh screen.
template <class Screen>
stagekit::Scene* sceneWith() {
    stagekit::Scene* s = stagekit::Scene::create();
    if (Screen* layer = Screen::create()) s->addChild(layer);
    return s;
}

// Where the first of `touches` lies in `layer`'s own coordinates (design points
// even while the layer is squeezed).
stagekit::Vec2 touchPoint(const stagekit::Node* layer, const stagekit::TouchSet& touches);

// A frame animation from a picture pattern with one "%d": pattern(first) ...
// pattern(first + count - 1), `delay` seconds a frame.
stagekit::Animate* frameAnimation(const char* pattern, int count, float delay, int first = 1);

// The button squash a tapped button plays before the screen acts (through a
// call scheduled about a second later): (wide, scale), (scale, wide), twice,
// then back to `scale`, 0.1 s each. Most buttons squash to 1.1 times their scale.
void squash(stagekit::Node* button, float scale, float wide);
void squash(stagekit::Node* button, float scale);

// A spent mini-game object: hidden, stopped and parked far off screen
// (tags::kParkedX, kParkedY), where it meets nothing on the board.
void park(stagekit::Node* node);

} // namespace tallydoo
