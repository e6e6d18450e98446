/*
 * Sends touches and back keys through the director's TouchDispatcher and checks who receives them:
 * menu items first, then layers. Events are only queued at first, and the frames run afterwards
 * deliver them, so what a test expects is read after frames(). Touches are given either in window
 * pixels, which are scaled to the 1024 x 768 design space, or directly in design points.
 * TouchLayer records what reaches a layer, while a counter passed to addButton() records activated
 * items.
 */
#include "EngineFixture.h"

#include "engine/director/Transition.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

using namespace stagekit;

namespace {
struct TouchLayer : Layer {
    std::vector<std::string> events;
    std::vector<Vec2> points;
    std::string name;
    // Shared by several layers so that the order between them can be read; left null where a test
    // does not care about the back key.
    std::vector<std::string>* backs = nullptr;
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void ccTouchesBegan(const TouchSet& t) override { events.push_back("began"); points.push_back(t[0]->getLocation()); }
    void ccTouchesMoved(const TouchSet&) override { events.push_back("moved"); }
    void ccTouchesEnded(const TouchSet&) override { events.push_back("ended"); }
    void keyBackClicked() override {
        if (backs) backs->push_back(name);
    }
    STAGEKIT_CREATE_FUNC(TouchLayer)
};
} // namespace

class InputTest : public EngineTest {
protected:
    // Began and Ended go out in separate frames under the same id, so a full tap takes two frames.
    void tap(Vec2 p, int id = 1) {
        director().getTouchDispatcher().queueTouchInDesign(TouchPhase::Began, id, p);
        frames(1);
        director().getTouchDispatcher().queueTouchInDesign(TouchPhase::Ended, id, p);
        frames(1);
    }
    // A menu with one 100 x 100 item centred at (200, 200).
    MenuItem* addButton(Node* parent, int* taps) {
        // The callback keeps the pointer, so the counter must live as long as the item can still
        // be tapped.
        auto* item = MenuItem::create([taps](Ref*) { ++*taps; });
        item->setContentSize({100, 100});
        item->setPosition(200, 200);
        parent->addChild(Menu::create({item}), 5);
        return item;
    }
};

TEST_F(InputTest, WindowPixelsMapToDesignPointsByExactFit) {
    auto* scene = Scene::create();
    auto* layer = TouchLayer::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    director().setFrameSize(2048, 1536 / 2);  // stretched twice as wide, same height ratio halved
    frames(1);
    // 1024 of 2048 window pixels is half the width, so design x is 1024 / 2 = 512. Window y 0 is
    // the top edge, which is 768 in design points.
    director().getTouchDispatcher().queueTouch(TouchPhase::Began, 1, 1024, 0);
    frames(1);
    ASSERT_EQ(layer->points.size(), 1u);
    EXPECT_FLOAT_EQ(layer->points[0].x, 512);
    EXPECT_FLOAT_EQ(layer->points[0].y, 768);  // window y runs down, design y up
}

TEST_F(InputTest, AMenuClaimsTheTouchBeforeAnyLayer) {
    auto* scene = Scene::create();
    auto* layer = TouchLayer::create();
    scene->addChild(layer);
    int taps = 0;
    addButton(layer, &taps);
    director().runWithScene(scene);
    frames(1);
    // The item covers 150 to 250 on both axes, so this point hits it and (600, 600) below does
    // not.
    tap({200, 200});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(layer->events.empty());
    tap({600, 600});  // beside the button: the layer gets it
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(InputTest, TheTopmostMenuWinsAndAFullScreenItemSwallowsTapsBelow) {
    Layer* layer = runLayer();
    int below = 0, cover = 0;
    addButton(layer, &below);
    auto* overlay = Layer::create();
    auto* swallow = MenuItem::create([&](Ref*) { ++cover; });
    // Centred at (512, 384), this item covers the whole design area, the button included. Its
    // overlay sits at z 1000, above the button's menu at z 5 in the same layer.
    swallow->setContentSize({1024, 768});
    swallow->setPosition(512, 384);
    overlay->addChild(Menu::create({swallow}));
    layer->addChild(overlay, 1000);
    tap({200, 200});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(cover, 1);
}

TEST_F(InputTest, DisabledOrHiddenItemsClaimNothing) {
    Layer* layer = runLayer();
    int taps = 0;
    MenuItem* item = addButton(layer, &taps);
    item->setEnabled(false);
    tap({200, 200});
    item->setEnabled(true);
    // The parent is the menu. The item is enabled again first, so this second tap is refused for
    // the hidden menu alone.
    item->getParent()->setVisible(false);
    tap({200, 200});
    EXPECT_EQ(taps, 0);
}

TEST_F(InputTest, LiftingOutsideTheItemDoesNotActivateIt) {
    Layer* layer = runLayer();
    int taps = 0;
    MenuItem* item = addButton(layer, &taps);
    auto& d = director().getTouchDispatcher();
    // The three phases share id 3, which ties them to one finger.
    d.queueTouchInDesign(TouchPhase::Began, 3, {200, 200});
    frames(1);
    EXPECT_TRUE(item->isSelected());
    // (700, 700) lies outside the item's 150 to 250, so the selection drops while the finger is
    // still down.
    d.queueTouchInDesign(TouchPhase::Moved, 3, {700, 700});
    frames(1);
    EXPECT_FALSE(item->isSelected());
    d.queueTouchInDesign(TouchPhase::Ended, 3, {700, 700});
    frames(1);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputTest, LayersGetTouchesWhilePaused) {
    auto* scene = Scene::create();
    auto* layer = TouchLayer::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    frames(1);
    layer->pauseSchedulerAndActions();
    tap({10, 10});
    EXPECT_EQ(layer->events.size(), 2u);
}

TEST_F(InputTest, BackKeyReachesLayersInTheOrderTheyEntered) {
    std::vector<std::string> order;
    auto* scene = Scene::create();
    // create() returns an autoreleased object, and the frame below would let it go before it has a
    // parent. The RefPtr holds it until addChild().
    RefPtr<TouchLayer> keep(TouchLayer::create());  // added after the first frame
    TouchLayer* a = keep.get();
    auto* b = TouchLayer::create();
    a->name = "a";
    b->name = "b";
    a->backs = b->backs = &order;
    // With z 10 against -1, drawing order would put "a" below "b". The list expected at the end
    // follows the time of entry instead: "b" with the scene, "a" a frame later.
    scene->addChild(b, 10);  // drawn above, but entered first
    director().runWithScene(scene);
    frames(1);
    scene->addChild(a, -1);
    director().getTouchDispatcher().queueBackKey();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(InputTest, InputDuringATransitionIsDropped) {
    runLayer();
    auto* next = Scene::create();
    auto* layer = TouchLayer::create();
    next->addChild(layer);
    director().replaceScene(TransitionFade::create(1.0f, next));
    // The fade lasts one second, about 60 frames, so after two frames the tap falls well inside
    // it. The 70 frames further down carry it past its end.
    frames(2);
    tap({10, 10});
    EXPECT_TRUE(layer->events.empty());
    frames(70);
    EXPECT_EQ(director().getRunningScene(), next);
    tap({10, 10});
    EXPECT_EQ(layer->events.size(), 2u);
}

TEST_F(InputTest, StrayTouchEventsAreLoggedAndIgnored) {
    runLayer();
    // Id 42 never began, so there is no touch to end. The second event does begin, but at a pixel
    // beyond the window's edges.
    director().getTouchDispatcher().queueTouchInDesign(TouchPhase::Ended, 42, {1, 1});
    director().getTouchDispatcher().queueTouch(TouchPhase::Began, 1, -50, 99999);
    frames(1);
    EXPECT_TRUE(logged("without a touch down"));
    EXPECT_TRUE(logged("outside"));
}
