#include "EngineFixture.h"

#include "engine/automation/Driver.h"
#include "engine/automation/Monkey.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

using namespace stagekit;

namespace {

MenuItem* itemAt(float x, float y) {
    auto* item = MenuItem::create(nullptr);
    item->setContentSize({100, 50});
    item->setPosition(x, y);
    return item;
}

bool sameBox(const Rect& a, const Rect& b) {
    return a.minX() == b.minX() && a.minY() == b.minY() && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

} // namespace

class MonkeyTest : public EngineTest {};

// Aimed taps go where something answers: enabled, shown menu items, and what
// is drawn on a layer that takes touches; not disabled or hidden items, nor
// pictures on a layer that takes none.
TEST_F(MonkeyTest, TapTargetsAreWhatTheScreenAnswers) {
    auto* scene = Scene::create();
    auto* menu = Menu::create({});
    MenuItem* enabled = itemAt(100, 100);
    MenuItem* disabled = itemAt(300, 100);
    disabled->setEnabled(false);
    MenuItem* hidden = itemAt(500, 100);
    hidden->setVisible(false);
    for (MenuItem* i : {enabled, disabled, hidden}) menu->addChild(i);
    scene->addChild(menu);
    auto* board = Layer::create();
    board->setTouchEnabled(true);
    Sprite* tile = Sprite::create("tile.png");
    tile->setPosition(700, 400);
    board->addChild(tile);
    scene->addChild(board);
    auto* scenery = Layer::create();
    Sprite* cloud = Sprite::create("cloud.png");
    cloud->setPosition(200, 600);
    scenery->addChild(cloud);
    scene->addChild(scenery);
    director().runWithScene(scene);
    frames(1);

    const std::vector<Rect> targets = Monkey::tapTargets();
    auto has = [&](const Node* n) {
        return std::any_of(targets.begin(), targets.end(), [&](const Rect& r) { return sameBox(r, n->worldBoundingBox()); });
    };
    EXPECT_TRUE(has(enabled));
    EXPECT_TRUE(has(tile));
    EXPECT_FALSE(has(disabled));
    EXPECT_FALSE(has(hidden));
    EXPECT_FALSE(has(cloud));
    EXPECT_EQ(targets.size(), 2u);
}

// Every clock the monkey sets is a real local time (the edges of months and
// 29 February included), and every event leaves the scene in place.
TEST_F(MonkeyTest, ClockJumpsAreRealDatesAndEveryEventRuns) {
    runLayer();
    Driver driver({"", "", "2016-02-28 23:59:00", 1, false});
    Monkey monkey(driver, 3);
    std::string refused;
    const auto failure = monkey.run(3000, [&]() -> std::optional<std::string> {
        for (const std::string& line : driver.pendingLog())
            if (line.rfind("clock \"", 0) == 0) return line;
        return std::nullopt;
    });
    EXPECT_FALSE(failure) << failure->eventText << ": " << failure->what;
    EXPECT_GT(monkey.kindCounts()[static_cast<int>(Monkey::Kind::Clock)], 20);
    EXPECT_EQ(monkey.eventsPlayed(), 3000);
}
