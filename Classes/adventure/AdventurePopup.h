#pragma once
// One popup of the adventure (won, failed, paused): a dimmer over the scene
// and a layer parked below the screen that slides up to show, holding
// pictures, labels in the popups' brown and buttons that each sit in a menu of
// their own and call one handler with their tag. The three popups are this one
// builder with their own tables of parts.
//
// The dimmer is a full-screen button with no action, like every other popup's
// backdrop: while it shows, no tap and no key reaches the screen under it, and
// the keyboard's focus is on the popup's buttons, starting on its main one.
#include "kit/Screen.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

#include <initializer_list>
#include <string>

class AdventurePopup {
public:
    // A button where it stands on the popup.
    struct Button {
        const char* file;
        int tag;
        float x, y;
    };

    // Adds the dimmer (hidden) and the layer (below the screen) to `screen`.
    AdventurePopup(stagekit::Node* screen, const tallydoo::Stretch& st, stagekit::MenuCallback onButton);

    stagekit::MenuItemImage* button(const Button& b);
    // The popup's picture behind its buttons: drawn, never pressed or focused
    // (the dimmer takes the taps around the buttons).
    stagekit::MenuItemImage* backing(const Button& b);
    // The button the keyboard's focus starts on.
    static void mainAction(stagekit::MenuItem* item);
    void buttons(std::initializer_list<Button> all);
    stagekit::Sprite* picture(const char* file, float x, float y);
    stagekit::LabelTTF* text(const std::string& text, float size, float x, float y);
    // A button not yet placed, for a row.
    stagekit::MenuItemImage* item(const char* file, int tag);
    // Buttons side by side, `gap` design points apart, centred at (x, y).
    stagekit::Menu* row(std::initializer_list<stagekit::MenuItem*> items, float gap, float x, float y);

    stagekit::Layer* layer() const { return layer_; }
    stagekit::Node* shade() const { return shade_; }

    // Once the child is back in the game, a popup sliding away takes no
    // touch and no key: its dimmer goes at once, its buttons stop answering.
    static void stopAnswering(stagekit::Node* layer, stagekit::Node* shade);

    static constexpr float kBelow = -1500;

private:
    tallydoo::Stretch st_;
    stagekit::MenuCallback onButton_;
    stagekit::Menu* shade_ = nullptr;
    stagekit::Layer* layer_ = nullptr;
};
