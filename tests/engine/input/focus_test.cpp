// The keyboard focus: reading order, what a tap could reach, a popup taking
// the focus and giving it back, Enter pressing as a tap, the ring shown only
// after a key, and the command keys a layer takes for itself.
#include "EngineFixture.h"

#include "engine/input/Key.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

using namespace stagekit;

namespace {

struct CommandLayer : Layer {
    std::vector<std::string> seen;
    bool takesUp = false;
    bool init() override {
        Layer::init();
        setKeypadEnabled(true);
        setTouchEnabled(true);
        return true;
    }
    bool keyCommand(Key k) override {
        seen.emplace_back(keyName(k));
        return takesUp && k == Key::Up;
    }
    void keyBackClicked() override { seen.emplace_back("back"); }
    void ccTouchesBegan(const TouchSet&) override { seen.emplace_back("touch"); }
    STAGEKIT_CREATE_FUNC(CommandLayer)
};

class FocusTest : public EngineTest {
protected:
    // A button of `w` x `h` at (x, y), pressed into `pressed`.
    MenuItem* button(Menu* menu, const std::string& name, float x, float y, float w = 100, float h = 60) {
        auto* item = MenuItemSprite::create(Sprite::create(), nullptr, [this, name](Ref*) { pressed.push_back(name); });
        item->setContentSize({w, h});
        item->setPosition(x, y);
        menu->addChild(item);
        names[item] = name;
        return item;
    }
    Menu* menuOn(Node* parent, int z = 0) {
        auto* m = Menu::create();
        m->setPosition(0, 0);
        parent->addChild(m, z);
        return m;
    }
    void press(Key k) {
        director().getTouchDispatcher().queueKey(k);
        frames(1);
    }
    KeyboardFocus& focus() { return director().getTouchDispatcher().focus(); }
    std::string focused() { return names[focus().focused(director().getRunningScene())]; }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (Node* n : focus().reachable(director().getRunningScene())) out.push_back(names[n]);
        return out;
    }

    std::map<Node*, std::string> names;
    std::vector<std::string> pressed;
};

TEST_F(FocusTest, ButtonsAreVisitedInReadingOrderAndEnterPressesAsATap) {
    CommandLayer* layer = CommandLayer::create();
    auto* scene = Scene::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    Menu* m = menuOn(layer);
    button(m, "low-right", 800, 200);
    button(m, "top-left", 150, 600);
    button(m, "low-left", 200, 210);  // shares the lower row though 10 points higher
    button(m, "top-right", 700, 590);
    button(m, "parked", 64564, 564564);
    MenuItem* off = button(m, "disabled", 500, 400);
    off->setEnabled(false);
    frames(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"top-left", "top-right", "low-left", "low-right"}));

    EXPECT_FALSE(focus().ringShown());
    press(Key::Right);  // the first key only shows the focus
    EXPECT_TRUE(focus().ringShown());
    EXPECT_EQ(focused(), "top-left");
    press(Key::Right);
    EXPECT_EQ(focused(), "top-right");
    press(Key::Down);
    EXPECT_EQ(focused(), "low-right") << "the nearest button of the row below";
    press(Key::Left);
    press(Key::Up);
    EXPECT_EQ(focused(), "top-left");
    press(Key::Left);
    EXPECT_EQ(focused(), "low-right") << "the order wraps round";
    press(Key::Enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"low-right"}));
    EXPECT_TRUE(focus().ringShown()) << "a key's own press keeps the ring";
    EXPECT_TRUE(std::find(layer->seen.begin(), layer->seen.end(), "touch") == layer->seen.end())
        << "a menu took the press, as it takes a tap";

    director().getTouchDispatcher().queueTouchInDesign(TouchPhase::Began, 1, {10, 10});
    director().getTouchDispatcher().queueTouchInDesign(TouchPhase::Ended, 1, {10, 10});
    frames(1);
    EXPECT_FALSE(focus().ringShown()) << "a touch hides the ring";
}

TEST_F(FocusTest, APopupTakesTheFocusAndGivesItBackWhenItCloses) {
    Layer* layer = runLayer();
    Menu* m = menuOn(layer);
    button(m, "play", 512, 200);
    MenuItem* shop = button(m, "shop", 800, 200);
    shop->setFocusRole(Node::FocusRole::First);
    frames(1);
    press(Key::Right);
    EXPECT_EQ(focused(), "shop") << "the screen's main action";
    press(Key::Left);
    EXPECT_EQ(focused(), "play");

    // A popup: a catcher over the whole screen, and two buttons of its own.
    Layer* popup = Layer::create();
    layer->addChild(popup, 100);
    Menu* pm = menuOn(popup);
    button(pm, "catcher", 512, 384, 1024, 768);
    button(pm, "close", 900, 700);
    button(pm, "buy", 512, 300);
    frames(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"close", "buy"})) << "nothing below a popup, never its catcher";
    EXPECT_EQ(focused(), "close");
    press(Key::Enter);
    EXPECT_EQ(pressed.back(), "close");

    popup->removeFromParent();
    frames(1);
    EXPECT_EQ(focused(), "play") << "back where the child left it";
}

// A layer that answers a command key itself keeps it from the focus; Escape
// that no layer takes is the back key.
TEST_F(FocusTest, CommandKeysGoToTheLayersFirstAndEscapeIsTheBackKey) {
    CommandLayer* layer = CommandLayer::create();
    layer->takesUp = true;
    auto* scene = Scene::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    Menu* m = menuOn(layer);
    button(m, "top", 512, 600);
    button(m, "bottom", 512, 200);
    frames(1);
    press(Key::Down);
    press(Key::Down);
    EXPECT_EQ(focused(), "bottom");
    press(Key::Up);
    EXPECT_EQ(focused(), "bottom") << "the layer took Up";
    press(Key::Escape);
    EXPECT_EQ(layer->seen, (std::vector<std::string>{"Down", "Down", "Up", "Escape", "back"}));
}

} // namespace
