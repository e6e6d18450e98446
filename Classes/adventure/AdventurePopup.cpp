/*
 * Assembles a popup out of parts the caller names. The constructor puts a shade and an empty layer
 * into the screen, and later calls hang one more part on that layer at design coordinates, which
 * st_ stretches to the real screen. Showing and hiding are left to the caller, who moves layer()
 * and toggles shade(). The builder can be a short-lived local, because the nodes it made belong to
 * the screen.
 */
#include "adventure/AdventurePopup.h"
#include "shell/Language.h"

#include "kit/Tags.h"

#include "engine/actions/IntervalActions.h"

using namespace stagekit;

namespace {
constexpr const char* kFont = "Pleasantly Plump";
constexpr Color3B kPopupText{133, 65, 33};
} // namespace

AdventurePopup::AdventurePopup(Node* screen, const tallydoo::Stretch& st, MenuCallback onButton)
    : st_(st), onButton_(std::move(onButton)) {
    MenuItemImage* dimmer = MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", nullptr);
    st_.place(dimmer, 512, 384);
    dimmer->setOpacity(150);
    shade_ = Menu::create({dimmer});
    shade_->setPosition(0, 0);
    shade_->setVisible(false);
    screen->addChild(shade_, tallydoo::zorder::kAdventureShade);
    layer_ = Layer::create();
    // Parts are placed as if the layer stood at (0, 0), so moving the layer there shows the whole
    // popup at once.
    layer_->setPosition(0, kBelow * st_.sy);
    screen->addChild(layer_, tallydoo::zorder::kAdventurePopup);
}

// The item belongs to no menu yet; it must go into one, as button() and row() do, to be seen or
// pressed.
MenuItemImage* AdventurePopup::item(const char* file, int tag) {
    MenuItemImage* i = MenuItemImage::create(file, file, onButton_);
    i->setTag(tag);
    st_.place(i, 0, 0);
    return i;
}

MenuItemImage* AdventurePopup::button(const Button& b) {
    MenuItemImage* i = item(b.file, b.tag);
    Menu* menu = Menu::create({i});
    menu->setPosition(st_.at(b.x, b.y));
    layer_->addChild(menu);
    return i;
}

MenuItemImage* AdventurePopup::backing(const Button& b) {
    MenuItemImage* i = button(b);
    i->setEnabled(false);
    return i;
}

void AdventurePopup::mainAction(MenuItem* item) { item->setFocusRole(Node::FocusRole::First); }

void AdventurePopup::stopAnswering(Node* layer, Node* shade) {
    if (shade) shade->setVisible(false);
    if (!layer) return;
    // Looking at direct children is enough, since button() and row() add their menus straight to
    // the layer.
    for (Node* child : layer->getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setEnabled(false);
}

void AdventurePopup::buttons(std::initializer_list<Button> all) {
    for (const Button& b : all) button(b);
}

Sprite* AdventurePopup::picture(const char* file, float x, float y) {
    Sprite* s = st_.sprite(file, x, y);
    layer_->addChild(s);
    return s;
}

LabelTTF* AdventurePopup::text(const std::string& text, float size, float x, float y) {
    LabelTTF* label = st_.place(LabelTTF::create(tallydoo::tr(text), kFont, size), x, y);
    label->setColor(kPopupText);
    layer_->addChild(label);
    return label;
}

Menu* AdventurePopup::row(std::initializer_list<MenuItem*> items, float gap, float x, float y) {
    Menu* menu = Menu::create(items);
    menu->alignItemsHorizontally(gap * st_.sx);
    menu->setPosition(st_.at(x, y));
    layer_->addChild(menu);
    return menu;
}
