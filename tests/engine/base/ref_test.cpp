/*
 * Checks how long autoreleased nodes live and that a WeakRef reads null once its node is gone. A
 * node without a parent lasts until the end of the frame; one added to a running layer is kept by
 * it until it is removed.
 */
#include "EngineFixture.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using namespace stagekit;

class RefsTest : public EngineTest {};

TEST_F(RefsTest, AutoreleasedObjectsLiveToTheEndOfTheFrameUnlessKept) {
    Layer* layer = runLayer();
    WeakRef<Node> loose(Node::create());
    Node* keptRaw = Node::create();
    WeakRef<Node> kept(keptRaw);
    layer->addChild(keptRaw);
    EXPECT_TRUE(loose);
    frames(1);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(kept);
}

TEST_F(RefsTest, AWeakReferenceToAnOverlayThatRemovedItselfReadsNull) {
    Layer* screen = runLayer();
    WeakRef<Layer> overlay;  // as a screen keeps its popup
    auto* popup = Layer::create();
    overlay = popup;
    screen->addChild(popup, 1000);
    popup->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    // RemoveSelf is due after about six of these frames.
    frames(20);
    EXPECT_FALSE(overlay);
    if (Layer* l = overlay.get()) l->removeFromParent();  // the screen's back key: safe either way
    WeakRef<Layer> copy = overlay;
    EXPECT_EQ(copy.get(), nullptr);
}
