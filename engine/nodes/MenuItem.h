/*
 * Declares the tappable entries of a menu: a base item that holds a callback and two state flags,
 * and variants that show up to three images or a label. The base class setters only store state,
 * and the image variant overrides them so that its pictures can follow. The file-based variant
 * builds on the image one and adds setters that take file names. Callbacks receive a Ref pointer
 * as sender, and menuSelector adapts a member function to that shape.
 */
#pragma once
#include "engine/nodes/Node.h"

#include <functional>

namespace stagekit {

class Sprite;
class LabelTTF;

using MenuCallback = std::function<void(Ref* sender)>;

// Binds a game method `void T::m(Ref*)` as a menu callback.
template <class T>
MenuCallback menuSelector(T* target, void (T::*method)(Ref*)) {
    // The target is captured as a bare pointer and not retained, so it must outlive every copy of
    // the callback.
    return [target, method](Ref* sender) { (target->*method)(sender); };
}

// Something a child taps in a menu.
class MenuItem : public Node {
public:
    static MenuItem* create(MenuCallback callback);
    bool init(MenuCallback callback);
    const char* typeName() const override { return "MenuItem"; }

    virtual void activate();
    // Only the flag changes here; a subclass that shows the pressed state overrides this pair.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Independent of selected_: disabling an item that is pressed leaves isSelected() true until
    // unselected() runs.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // The tappable area in the menu's space.
    Rect rect() const { return boundingBox(); }

    void dumpFields(Value& node) const override { node.set("enabled", enabled_); }

private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// A menu item drawn by up to three images: normal, selected, disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    bool init(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    const char* typeName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // Node keeps opacity and tint to itself and does not hand them to children, so an item drawn
    // by separate image nodes needs its own versions of these two setters.
    void setOpacity(std::uint8_t o) override;
    void setColor(Color3B c) override;
    std::string pictureName() const override;
    void dumpFields(Value& node) const override;

private:
    // Takes the slot by reference, so one routine can serve all three image pointers.
    void replace(Node*& slot, Node* image);
    void updateImages();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A menu item made from picture files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, MenuCallback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuCallback callback);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              MenuCallback callback);
    const char* typeName() const override { return "MenuItemImage"; }
    // Declaring these names here hides the Node* setters of MenuItemSprite; the using lines below
    // bring them back, so both forms can be called.
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    using MenuItemSprite::setNormalImage;
    using MenuItemSprite::setSelectedImage;
};

// A menu item showing a label.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, MenuCallback callback);
    bool init(Node* label, MenuCallback callback);
    const char* typeName() const override { return "MenuItemLabel"; }
    Node* getLabel() const { return label_; }
    std::string labelText() const override;
    void dumpFields(Value& node) const override;

private:
    Node* label_ = nullptr;
};

} // namespace stagekit
