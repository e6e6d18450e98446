#pragma once
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"

#include <initializer_list>
#include <vector>

namespace stagekit {

class Touch;

// Holds menu items. A menu whose enabled, visible item is under a finger claims
// that touch before any layer sees it.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);
    const char* typeName() const override { return "Menu"; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    // The enabled, visible item under a world point, topmost first.
    MenuItem* itemAt(Vec2 world) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    void onExit() override;

    void dumpFields(Value& node) const override { node.set("enabled", enabled_); }

private:
    bool enabled_ = true;
    WeakRef<MenuItem> selected_;
};

} // namespace stagekit
