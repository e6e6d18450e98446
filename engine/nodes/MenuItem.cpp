/*
 * Implements tappable items: a base that runs a callback, one that switches between up to three
 * pictures, and one that wraps a label. The pictures and the label are child nodes, and the item
 * takes its content size from the normal picture or the label. Each change of picture, selection
 * or enabled state ends in updateImages(), which leaves just the fitting picture visible.
 * MenuItemImage only builds sprites from file names and hands them to the picture item.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/nodes/Sprite.h"

namespace stagekit {

MenuItem* MenuItem::create(MenuCallback callback) { return makeNode<MenuItem>(std::move(callback)); }

bool MenuItem::init(MenuCallback callback) {
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<Ref> keep(this);  // the callback may remove the item's whole screen
    // Running a copy keeps the function object alive even if callback_ is changed or destroyed
    // during the call.
    auto cb = callback_;
    cb(this);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    return makeNode<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    MenuItem::init(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the picture in one of the three members, passed by reference so the member itself is
// updated. Null empties the slot, and passing the picture already there does nothing.
void MenuItemSprite::replace(Node*& slot, Node* image) {
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Anchoring at the lower-left corner lines the picture up with the item's origin, so the
        // normal picture exactly fills the content box.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    // Only the normal picture sets the size, so a larger pressed or disabled picture doesn't
    // change the box. Removing the normal picture keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replace(selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replace(disabled_, image); }

void MenuItemSprite::updateImages() {
    Node* shown = normal_;
    // Disabled takes priority over selected, and a missing picture falls back to the normal one: a
    // disabled item without a disabled picture shows normal even while selected.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    // The base call goes first because updateImages() reads the state it changes.
    MenuItem::selected();
    updateImages();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}
void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setOpacity(std::uint8_t o) {
    Node::setOpacity(o);
    // Hidden pictures get the value too, so a later switch of state shows the same opacity.
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setOpacity(o);
}

void MenuItemSprite::setColor(Color3B c) {
    Node::setColor(c);
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setColor(c);
}

std::string MenuItemSprite::pictureName() const {
    // Names the picture on show, which follows the item's state; if none is visible, the normal
    // picture's name stands in.
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n && n->isVisible()) return n->pictureName();
    return normal_ ? normal_->pictureName() : std::string();
}

void MenuItemSprite::dumpFields(Value& node) const {
    MenuItem::dumpFields(node);
    if (auto picture = pictureName(); !picture.empty()) node.set("picture", picture);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     MenuCallback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    return makeNode<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         MenuCallback callback) {
    // An empty file name leaves its slot null instead of creating a sprite.
    return MenuItemSprite::init(normal.empty() ? nullptr : Sprite::create(normal),
                                selected.empty() ? nullptr : Sprite::create(selected),
                                disabled.empty() ? nullptr : Sprite::create(disabled), std::move(callback));
}

// A Sprite pointer selects the Node* overload, so this doesn't call itself.
void MenuItemImage::setNormalImage(const std::string& file) { setNormalImage(Sprite::create(file)); }
void MenuItemImage::setSelectedImage(const std::string& file) { setSelectedImage(Sprite::create(file)); }

MenuItemLabel* MenuItemLabel::create(Node* label, MenuCallback callback) {
    return makeNode<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Node* label, MenuCallback callback) {
    MenuItem::init(std::move(callback));
    // The label may be null; the item then has no child, and labelText() returns an empty string.
    label_ = label;
    if (label) {
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        addChild(label);
        setContentSize(label->getContentSize());
    }
    return true;
}

// Asks the label each time instead of keeping a copy, so a changed label text shows up here at
// once.
std::string MenuItemLabel::labelText() const { return label_ ? label_->labelText() : std::string(); }

void MenuItemLabel::dumpFields(Value& node) const {
    MenuItem::dumpFields(node);
    if (auto text = labelText(); !text.empty()) node.set("text", text);
}

} // namespace stagekit
