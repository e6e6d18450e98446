// Engine behaviours the arcade games stand on: a node parked far off screen
// keeps the moves it is given but meets nothing on screen, and a layer can see
// a touch end that began before it listened.
#include "EngineFixture.h"

#include "engine/actions/IntervalActions.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"

using namespace stagekit;

namespace {

constexpr Vec2 kParked{64564, 564564};

struct EndCounter : Layer {
    int began = 0, ended = 0;
    void ccTouchesBegan(const TouchSet&) override { ++began; }
    void ccTouchesEnded(const TouchSet&) override { ++ended; }
    STAGEKIT_CREATE_FUNC(EndCounter)
};

} // namespace

class PlayRulesTest : public EngineTest {};

TEST_F(PlayRulesTest, AParkedNodeKeepsItsMovesAndMeetsNothingOnScreen) {
    Layer* layer = runLayer();
    Node* parked = Node::create();
    parked->setContentSize({100, 100});
    parked->setAnchorPoint({0.5f, 0.5f});
    layer->addChild(parked);
    parked->runAction(MoveBy::create(0.5f, {-200, 0}));
    frames(10);
    parked->setVisible(false);
    parked->setPosition(kParked);  // the running move goes on from here
    parked->runAction(MoveBy::create(0.5f, {-200, 0}));
    frames(40);
    EXPECT_NEAR(parked->getPositionX(), kParked.x - 200 - 200 * 20 / 30.0f, 1);
    EXPECT_FLOAT_EQ(parked->getPositionY(), kParked.y);
    EXPECT_EQ(parked->numberOfRunningActions(), 0u);
    const Rect window(0, 0, 1024, 768);
    EXPECT_FALSE(parked->boundingBox().intersectsRect(window));
    // Two parked nodes do meet each other: a game's own test must tell them apart.
    Node* other = Node::create();
    other->setContentSize({40, 40});
    other->setAnchorPoint({0.5f, 0.5f});
    other->setPosition(parked->getPosition());
    layer->addChild(other);
    EXPECT_TRUE(parked->boundingBox().intersectsRect(other->boundingBox()));
}

TEST_F(PlayRulesTest, ATouchCanEndOnALayerThatDidNotSeeItBegin) {
    auto* scene = Scene::create();
    auto* layer = EndCounter::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    frames(1);
    auto& touches = director().getTouchDispatcher();
    touches.queueTouchInDesign(TouchPhase::Began, 3, {500, 400});
    frames(1);
    EXPECT_EQ(layer->began, 0);  // not listening yet
    layer->setTouchEnabled(true);
    touches.queueTouchInDesign(TouchPhase::Ended, 3, {500, 400});
    frames(1);
    EXPECT_EQ(layer->began, 0);
    EXPECT_EQ(layer->ended, 1);
}
