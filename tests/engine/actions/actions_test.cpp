/*
 * Runs actions on nodes through whole director frames and checks where the nodes end up and when
 * callbacks fire. A test starts actions on a node of a running layer, then steps time with
 * frames(), or with mainLoop() where uneven frame lengths matter. One default frames() step is
 * 1/60 s, so 30 of them make half a second. Where a timed action's end is checked, the frames run
 * some way past its duration, so that rounding cannot leave it one step short.
 */
#include "EngineFixture.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Sprite.h"

using namespace stagekit;

class ActionsTest : public EngineTest {
protected:
    // Runs a fresh layer on each call, so a test that calls it in a loop starts every round with a
    // new node.
    Node* node() {
        Layer* layer = runLayer();
        Node* n = Node::create();
        layer->addChild(n);
        return n;
    }
};

TEST_F(ActionsTest, SequenceKeepsTimeAcrossFramesAndFiresCallbacksOnce) {
    Node* n = node();
    std::vector<double> calls;
    double t = 0;
    // The callbacks are due at 0.25 s and 0.5 s. Frames of 0.1 s end at 0.1, 0.2 and 0.3, so the
    // first fires with t at 0.3 and the second at 0.5; the sixth frame would expose a repeated
    // call.
    n->runAction(Sequence::create({
        MoveBy::create(0.25f, {100, 0}),
        CallFunc::create([&] { calls.push_back(t); }),
        DelayTime::create(0.25f),
        CallFunc::create([&] { calls.push_back(t); }),
    }));
    // Uneven frames: each callback fires in the frame that crosses its moment.
    const float steps[] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    for (float dt : steps) {
        t += dt;
        director().mainLoop(dt);
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0], 0.3, 1e-6);
    EXPECT_NEAR(calls[1], 0.5, 1e-6);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatCarriesOvershootIntoTheNextRound) {
    Node* n = node();
    int rounds = 0;
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })}), 10));
    frames(30);  // 0.5 s: five rounds, whatever the rounding of 1/60 steps
    EXPECT_EQ(rounds, 5);
    frames(60);
    EXPECT_EQ(rounds, 10);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsBeat) {
    Node* n = node();
    int beats = 0;
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++beats; })})));
    frames(600);  // 10 s
    // A beat is 15 frames long. If each round lost one frame to rounding it would take 16, and
    // only 37 beats would fit, well outside the tolerance of one.
    EXPECT_NEAR(beats, 40, 1);
}

TEST_F(ActionsTest, TwoMovesOnOneNodeAddUp) {
    Node* n = node();
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    n->runAction(MoveBy::create(1.0f, {0, 50}));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50, 1.0);
    EXPECT_NEAR(n->getPositionY(), 25, 1.0);
    // Each move adds its own share to the position, so x ends at 100 - 20 = 80. If a move wrote
    // its start plus its progress instead, the moves would overwrite each other.
    n->runAction(MoveBy::create(0.5f, {-20, 0}));  // started while the others run
    frames(40);
    EXPECT_FLOAT_EQ(n->getPositionX(), 80);
    EXPECT_FLOAT_EQ(n->getPositionY(), 50);
}

TEST_F(ActionsTest, PositionSetDuringAMoveHolds) {
    Node* n = node();
    n->runAction(MoveBy::create(1.0f, {100, 0}));
    frames(30);
    n->setPosition(500, 500);
    frames(40);
    // Half of the move, 50, was still to come when the position was set, and it is added to the
    // new place: 500 + 50.
    EXPECT_NEAR(n->getPositionX(), 550, 1.0);
    EXPECT_FLOAT_EQ(n->getPositionY(), 500);
}

TEST_F(ActionsTest, StoppingFromInsideACallbackIsSafe) {
    Node* n = node();
    int after = 0;
    n->runAction(Sequence::create({
        CallFunc::create([n] { n->stopAllActions(); }),  // stops the running action itself
        CallFunc::create([&] { ++after; }),
    }));
    // With a delay shorter than a frame, this would count within the five frames if
    // stopAllActions() had left it running.
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.01f), CallFunc::create([&] { ++after; })})));
    frames(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfInASequenceLeavesNothingRunning) {
    Layer* layer = runLayer();
    WeakRef<Node> weak;
    {
        Node* n = Node::create();
        weak = n;
        layer->addChild(n);
        // Removal comes after about six frames. The callback behind RemoveSelf must not run,
        // although it is next in the sequence.
        n->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] { FAIL(); })}));
    }
    frames(10);
    EXPECT_FALSE(weak);  // gone with its actions
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, EasesStartAndEndWhereTheirActionDoes) {
    for (auto make : {+[](ActionInterval* a) { return EaseBackIn::create(a); },
                      +[](ActionInterval* a) { return EaseBackOut::create(a); },
                      +[](ActionInterval* a) { return EaseBackInOut::create(a); },
                      +[](ActionInterval* a) { return EaseBounceOut::create(a); },
                      +[](ActionInterval* a) { return EaseIn::create(a, 2.0f); },
                      +[](ActionInterval* a) { return EaseOut::create(a, 2.0f); }}) {
        Node* n = node();
        n->runAction(make(ScaleTo::create(0.5f, 2.0f)));
        // A frame of no length shows the action at progress 0, where the scale must still be 1.
        frames(1, 0.0f);
        EXPECT_NEAR(n->getScale(), 1.0f, 1e-4);
        frames(40);
        EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
    }
    EXPECT_GT(ease::backOut(0.5f, 0), 1.0f);  // overshoots in the middle
}

TEST_F(ActionsTest, EveryActionReachesItsEnd) {
    Layer* layer = runLayer();
    Sprite* s = Sprite::create("nothing-here.png");
    layer->addChild(s);
    s->setOpacity(0);
    s->runAction(Spawn::create({
        MoveTo::create(0.5f, {10, 20}),
        JumpBy::create(0.5f, {30, 0}, 40, 2),
        RotateBy::create(0.5f, 90),
        FadeIn::create(0.5f),
        TintTo::create(0.5f, 10, 20, 30),
        BezierBy::create(0.5f, {{0, 50}, {50, 50}, {50, 0}}),
    }));
    frames(40);
    // MoveTo heads for x 10 while the jump adds 30 and the curve 50. In y the jump lands at the
    // height it left and the curve ends at 0, which leaves 20.
    EXPECT_FLOAT_EQ(s->getPositionX(), 10 + 30 + 50);
    EXPECT_FLOAT_EQ(s->getPositionY(), 20);
    EXPECT_FLOAT_EQ(s->getRotation(), 90);
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_EQ(s->getColor(), (Color3B{10, 20, 30}));
    s->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create(), Place::create({1, 2}),
                                   RotateTo::create(0.2f, 0), ScaleBy::create(0.1f, 3), FadeOut::create(0.1f)}));
    frames(40);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->getPosition(), Vec2(1, 2));
    EXPECT_FLOAT_EQ(s->getRotation(), 0);
    EXPECT_FLOAT_EQ(s->getScale(), 3);
    EXPECT_EQ(s->getOpacity(), 0);
}

TEST_F(ActionsTest, FrameAnimationSwapsPictures) {
    Layer* layer = runLayer();
    Sprite* s = Sprite::create("a.png");
    layer->addChild(s);
    auto* anim = Animation::create({"f1.png", "f2.png", "f3.png"}, 0.1f);
    std::vector<std::string> seen;
    s->runAction(Animate::create(anim));
    for (int i = 0; i < 24; ++i) {
        frames(1);
        // Notes a picture only when it changes. a.png must be gone after the first frame and must
        // not come back when the 0.3 s animation ends within the 24 frames.
        if (seen.empty() || seen.back() != s->pictureName()) seen.push_back(s->pictureName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f2.png", "f3.png"}));
}

TEST_F(ActionsTest, CallbackWithDataGetsTheNodeAndData) {
    Node* n = node();
    int data = 7;
    Node* got = nullptr;
    void* gotData = nullptr;
    n->runAction(CallFuncND::create([&](Node* who, void* d) { got = who; gotData = d; }, &data));
    frames(1);
    EXPECT_EQ(got, n);
    EXPECT_EQ(gotData, &data);
}
