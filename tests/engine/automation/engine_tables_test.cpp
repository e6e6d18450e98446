// The engine's per-target tables as the dump and the soak read them: each
// counts what a screen put there, and all of it goes with the screen.
#include "EngineFixture.h"

#include "engine/actions/IntervalActions.h"
#include "engine/automation/EngineTables.h"
#include "engine/platform/MessageBridge.h"

using namespace stagekit;

class EngineTablesTest : public EngineTest {};

TEST_F(EngineTablesTest, AScreenFillsEachTableAndTakesItAllWithIt) {
    Layer* root = runLayer();
    const EngineTables before = EngineTables::now();

    auto* screen = Layer::create();
    screen->setTouchEnabled(true);
    screen->setKeypadEnabled(true);
    auto* cloud = Node::create();
    screen->addChild(cloud);
    root->addChild(screen);
    cloud->runAction(MoveBy::create(10, {5, 0}));
    cloud->scheduleKey(SelectorKey{}, [](float) {}, 0.5f);
    screen->scheduleUpdate();
    MessageBridge::instance().addSelector("Screen", "Hello", screen, [](Node*, const Value&) {});
    frames(1);

    const EngineTables during = EngineTables::now();
    EXPECT_EQ(during.actionTargets, before.actionTargets + 1);
    EXPECT_EQ(during.actions, before.actions + 1);
    EXPECT_EQ(during.timerTargets, before.timerTargets + 2);
    EXPECT_EQ(during.timers, before.timers + 1);
    EXPECT_EQ(during.updates, before.updates + 1);
    EXPECT_EQ(during.touchLayers, before.touchLayers + 1);
    EXPECT_EQ(during.keyLayers, before.keyLayers + 1);
    EXPECT_EQ(during.selectors, before.selectors + 1);
    EXPECT_EQ(during.toValue()["actionTargets"].asInt(), static_cast<std::int64_t>(during.actionTargets));
    EXPECT_NE(during.text().find("1 selectors"), std::string::npos) << during.text();

    // The screen's owner takes its selectors away as it goes (a selector
    // otherwise stays under its name until the name is registered again).
    MessageBridge::instance().removeSelectorsOf(screen);
    screen->removeFromParentAndCleanup(true);
    frames(1);
    EXPECT_EQ(EngineTables::now(), before) << EngineTables::now().text();
}

TEST_F(EngineTablesTest, ABoundNamesTheFirstTableOverIt) {
    struct Case {
        EngineTables tables;
        std::string over;
    };
    EngineTables fine;
    fine.actionTargets = fine.timerTargets = 30;
    fine.actions = 5000;  // many actions on few nodes are no leak
    fine.textures = 100;
    EngineTables actions = fine, layers = fine, textures = fine;
    actions.actionTargets = 31;
    layers.keyLayers = 40;
    textures.textures = 101;
    const Case cases[] = {{fine, ""},
                          {actions, "31 action targets with 20 nodes alive"},
                          {layers, "40 key layers with 20 nodes alive"},
                          {textures, "101 textures cached"}};
    for (const Case& c : cases) EXPECT_EQ(c.tables.overBound(20, 10, 100), c.over);
}
