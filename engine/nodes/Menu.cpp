/*
 * Arranges menu items and follows one touch across them. touchBegan() claims the touch only when
 * it lands on a usable item; touchMoved() then shifts the highlight, and touchEnded() activates
 * whichever item is still selected. All of them share selected_, a weak reference, so an item
 * destroyed mid-touch is not kept alive by the menu.
 */
#include "engine/nodes/Menu.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace stagekit {

Menu* Menu::create() { return makeNode<Menu>(); }
Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return makeNode<Menu>(items); }

bool Menu::init() { return init({}); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra gap after the last item. Two items 20 high
    // with padding 5 give -5 + 25 + 25 = 45, so their centres land at 12.5 and -12.5.
    float height = -padding;
    for (Node* c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const Vec2 local = convertToNodeSpace(world);
    auto kids = sortedChildren();
    // Walks the sorted children backwards so that where items overlap, the topmost one wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    if (!enabled_ || !isEffectivelyVisible()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    // Sliding off every item leaves nothing selected, so lifting there activates nothing; sliding
    // onto another item selects that one instead.
    MenuItem* now = itemAt(touch->getLocation());
    MenuItem* before = selected_.get();
    if (now == before) return;
    if (before) before->unselected();
    selected_ = now;
    if (now) now->selected();
}

void Menu::touchEnded(Touch* touch) {
    (void)touch;
    MenuItem* item = selected_.get();
    // Cleared before activate(), whose callback may take down the whole screen; nothing here
    // touches the menu after that call.
    selected_.reset();
    if (!item) return;
    item->unselected();
    if (enabled_) item->activate();
}

void Menu::touchCancelled(Touch*) {
    if (MenuItem* item = selected_.get()) item->unselected();
    selected_.reset();
}

void Menu::onExit() {
    // Drops the highlight if the menu leaves while a finger is down, so a late touchEnded() finds
    // no item to activate.
    if (MenuItem* item = selected_.get()) item->unselected();
    selected_.reset();
    Node::onExit();
}

} // namespace stagekit
