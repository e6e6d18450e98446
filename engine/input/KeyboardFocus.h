#pragma once
// The keyboard's way through a screen: the arrow keys move a focus between
// the buttons a tap could reach now, Enter or Space press the focused one as a
// tap on its middle would (its squash, its sound, its delay: the same path).
//
// - Reachable means a tap at the button's middle would land on it: a popup or
//   chooser whose full-screen catcher covers the screen hides the buttons
//   below, so the focus is on the popup while it is up, and goes back to the
//   button it left when the popup closes. Catchers themselves (a button as big
//   as most of the screen that no one marked as a card to press) and buttons
//   parked off the screen are never focused.
// - Reading order: rows top to bottom (buttons whose middles lie within half a
//   button's height share a row), each row left to right. Left and Right step
//   through that order; Up and Down go to the nearest button of the row above
//   or below.
// - The focus starts on the screen's main action (a node marked
//   FocusRole::First), else on the first button in reading order.
// - The ring is drawn only after a key moved or pressed the focus, and hides
//   at the next touch or click.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Key.h"

#include <functional>
#include <vector>

namespace stagekit {

class Menu;
class Node;
class Scene;

class KeyboardFocus {
public:
    // Makes the ring drawn round the focused button, sized to `box` (design
    // points); the game gives its own art. By default a plain outline.
    using RingMaker = std::function<Node*(Size box)>;
    void setRingMaker(RingMaker maker) { ringMaker_ = std::move(maker); }

    // Finds the menu a tap at a design point would reach (the dispatcher's rule).
    using MenuAt = std::function<Menu*(Vec2 design)>;
    // Presses like a tap at a design point.
    using Tap = std::function<void(Vec2 design)>;
    void connect(MenuAt menuAt, Tap tap) {
        menuAt_ = std::move(menuAt);
        tap_ = std::move(tap);
    }

    // Up, Down, Left, Right, Enter or Space that no layer took; true when used.
    bool command(Key key);
    // A finger or a click: the ring hides until the next key.
    void touched() { shown_ = false; }
    // Once a frame: the ring follows its button (buttons grow and slide) or goes.
    void follow(Scene* running);

    // What has the focus on `running` now (settling it first), or null.
    Node* focused(Scene* running);
    bool ringShown() const { return shown_; }
    // The buttons a key can reach on `running`, in reading order.
    std::vector<Node*> reachable(Scene* running) const;

private:
    bool isReachable(Node* n) const;
    Node* settle(Scene* running);
    void moveTo(Node* n);
    void placeRing(Scene* running, Node* target);

    RingMaker ringMaker_;
    MenuAt menuAt_;
    Tap tap_;
    WeakRef<Node> focus_;
    // Where the focus was before a popup took it, newest last.
    std::vector<WeakRef<Node>> earlier_;
    // The focus was picked for want of the main action, which is not up yet.
    bool provisional_ = false;
    WeakRef<Node> ring_;
    Size ringSize_;
    bool shown_ = false;
};

} // namespace stagekit
