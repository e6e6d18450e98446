/*
 * Deals numbered boxes as Box2D bodies and shows a target sum to be matched by tapping them. A tap
 * goes through pickAt, which adds to Picked_Sum and then drops the picks, clears them or waits for
 * more; a clear schedules the next target and the end of a touch lock. The box, label, alive and
 * copy arrays share one index k, and the tags follow it too. When no box is left the target comes
 * out as 0, and the scene is replaced by a new board, after the pause if there is one.
 */
#include "minigames/SumOn_Playarea.h"

#include "kit/Screen.h"
#include "shell/Globals.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace stagekit;
using tallydoo::PhysicsWorld;
using tallydoo::Stretch;

namespace {

constexpr int kBoxZ = 3;
constexpr int kNumberZ = 20001;
constexpr int kFlyingZ = 1000;
constexpr int kTargetZ = 5;
constexpr int kTargetFrom = 3;       // a target is the sum of the first three numbers drawn
constexpr int kFirstTargetPool = 8;  // the first target only draws from the first eight boxes dealt
// Longer than kNextTargetDelay, so the new target has been on show for half a second when taps
// count again.
constexpr float kPickLock = 1.5f;
constexpr float kNextTargetDelay = 1.0f;

// The pit, in design units: floor, left wall, ceiling, right wall.
struct Edge {
    float x1, y1, x2, y2;
};
constexpr Edge kPit[] = {{0, 90, 1024, 90}, {0, 0, 0, 768}, {0, 768, 1024, 768}, {1024, 768, 1024, 0}};
constexpr int kEdgeGroup = -1;

// Where the board starts for each width: the template box sits one cell left of column 1.
constexpr Vec2 kFourColumnsAt{135, 145};
constexpr Vec2 kThreeColumnsAt{200, 150};

// Fisher-Yates from the back: each place takes a value at or before it, so none is lost or
// doubled. With 0 or 1 values the loop doesn't run.
void shuffle(std::span<int> values) {
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[Random::next() % i]);
}

int targetOf(std::span<const int> drawn) {
    // Fewer than three values are all added: {4, 7, 2, 9} gives 13, {5, 3} gives 8, and an empty
    // list gives 0.
    const std::size_t n = std::min<std::size_t>(drawn.size(), kTargetFrom);
    return std::accumulate(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(n), 0);
}

LabelBMFont* numberLabel(int value, Node* on) {
    const Stretch st = Stretch::current();
    LabelBMFont* l = LabelBMFont::create(std::to_string(value), "MyFont.fnt");
    l->setColor(colors::white);
    l->setScale(0.8f * st.avg);
    const Size sz = on->getContentSize();
    l->setPosition(sz.width / 2, sz.height / 2);
    on->addChild(l, kNumberZ);
    return l;
}

} // namespace

Scene* SumOn_Playarea::scene() { return tallydoo::sceneWith<SumOn_Playarea>(); }

bool SumOn_Playarea::init() {
    if (!Layer::init()) return false;
    // The frame carries the run's clock and score from board to board.
    Frame.open(this, {[this] { START_THE_GAME(); }, &SumOn_Playarea::scene, nullptr, [this] { dealWaitingBoard(); }});
    isTouchOn = true;
    // dealBox raises the tag before using it, so starting one below gives box k the tag
    // kFirstBoxTag + k, which pickAt and clearBox count on.
    Last_Box_Tag = kFirstBoxTag - 1;
    Last_Image_Tag = kFirstFlyTag - 1;
    Target_Sum = 0;
    Picked_Sum = 0;
    Box_Alive.fill(1);
    addBackground();
    // The order matters: the deal writes to Target_Label, adds fixtures to Ground_Body and
    // measures Template_Box, so it has to follow these two steps.
    addTargetBoard();
    addWorld();
    createNoofBox();
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void SumOn_Playarea::addBackground() { addChild(Stretch::current().sprite("sumon_minigame_bg.png", 512, 384)); }

void SumOn_Playarea::addTargetBoard() {
    Target_Board = Stretch::current().sprite("sumon_target.png", 512, 612);
    addChild(Target_Board, kTargetZ);
    Target_Label = LabelBMFont::create(std::to_string(Target_Sum), "MyFont.fnt");
    Target_Label->setColor(colors::white);
    // showTarget ends its pulse at this same scale, so the two values belong together.
    Target_Label->setScale(0.5f);
    const Size sz = Target_Board->getContentSize();
    Target_Label->setPosition(sz.width / 1.6f, sz.height / 2.25f);
    Target_Board->addChild(Target_Label);
}

void SumOn_Playarea::addWorld() {
    // Boxes never sleep: one cleared below must let the ones above fall at once.
    Sum_World->SetContinuousPhysics(true);
    Sum_World->SetAllowSleeping(false);
    b2BodyDef ground;
    // At the origin, so edge points given in world metres are also the body's local points.
    ground.position.Set(0, 0);
    Ground_Body = Sum_World->CreateBody(&ground);
    Template_Box = Stretch::current().sprite("Color_box1.png", 173, 410);
    Template_Box->setVisible(false);
    addChild(Template_Box);
}

void SumOn_Playarea::createEdge(float x1, float y1, float x2, float y2, int group) {
    const Stretch st = Stretch::current();
    b2EdgeShape edge;
    edge.SetTwoSided(PhysicsWorld::toMetres(st.at(x1, y1)), PhysicsWorld::toMetres(st.at(x2, y2)));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    fixture.density = 0;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    // In Box2D, fixtures sharing a negative group never collide, so a box given this same group
    // would fall through the pit.
    fixture.filter.groupIndex = static_cast<int16>(group);
    // Box2D clones the shape into the fixture, so the local edge may go out of scope.
    Ground_Body->CreateFixture(&fixture);
}

// ---------------------------------------------------------------- the deal

void SumOn_Playarea::createNoofBox() {
    const Stretch st = Stretch::current();
    Target_Sum = 0;
    // One random bit decides between 3 and 4 columns, so a board has 9 or 12 boxes.
    const bool fourColumns = (Random::next() & 1) != 0;
    Box_Cols = fourColumns ? 4 : 3;
    Template_Box->setPosition(st.at(fourColumns ? kFourColumnsAt : kThreeColumnsAt));
    Box_Rows = 3;
    for (const Edge& e : kPit) createEdge(e.x1, e.y1, e.x2, e.y2, kEdgeGroup);
    Box_Count = Box_Rows * Box_Cols;

    // Row 0 stands on the template's height, column 1 one cell right of it.
    const Vec2 origin = Template_Box->getPosition();
    const Size cell = Template_Box->getContentSize();
    int k = 0;
    for (int i = 0; i < Box_Rows; ++i)
        for (int j = 1; j <= Box_Cols; ++j) {
            // From 1 to 9 and never 0, so a drawn target of 0 can only mean that no box is left.
            const int value = static_cast<int>(Random::next() % 9) + 1;
            // Slots run along each row, starting at the bottom: with four columns, k = 5 is row 1,
            // column 2. The content size is unscaled, hence the stretch factors.
            dealBox(k++, origin.x + static_cast<float>(j) * cell.width * st.sx,
                    origin.y + static_cast<float>(i) * cell.height * st.sy, value);
        }
    drawFirstTarget();
}

// Fills slot k of the box, copy and label arrays. Call it with k rising from 0 in steps of one,
// because the tags come from counters and not from k.
void SumOn_Playarea::dealBox(int k, float x, float y, int value) {
    AddBox* box = AddBox::create("Color_box1.png");
    addChild(box, kBoxZ, ++Last_Box_Tag);
    box->setBody(Sum_World.world(), x, y, value);
    // The step callback and pickAt both reach the node from the body through this link.
    PhysicsWorld::bind(box->getBody(), box);
    Box_List[k] = box;
    Box_Label[k] = numberLabel(value, box);

    // The copy that jumps off the screen when the box is cleared.
    ZelImage* fly = ZelImage::imageAdd(this, "Color_box1.png", x, y);
    fly->setScale(1);
    fly->setVisible(false);
    fly->setTag(++Last_Image_Tag);
    Fly_Image[k] = fly;
    Fly_Label[k] = numberLabel(value, fly);
}

void SumOn_Playarea::drawFirstTarget() {
    std::vector<int> values;
    for (int k = 0; k < Box_Count; ++k) values.push_back(Box_List[k]->box_value);
    // Only the first eight values are mixed and the rest keep their places. The three summed
    // therefore come from the two bottom rows of a four-column board, or from all but the last box
    // of a three-column one.
    shuffle(std::span(values).first(std::min<std::size_t>(values.size(), kFirstTargetPool)));
    Target_Sum = targetOf(values);
    Target_Label->setString(std::to_string(Target_Sum));
}

// ---------------------------------------------------------------- play

void SumOn_Playarea::START_THE_GAME() {
    Frame.START_THE_GAME();
    // The physics advances only in update, so the boxes hold still until play begins.
    scheduleUpdate();
}

void SumOn_Playarea::update(float dt) {
    // The cast requires that only AddBox nodes are bound to bodies, as dealBox does.
    Sum_World.step(dt, 3, 2, [](b2Body&, Node& box) { static_cast<AddBox&>(box).followBody(); });
}

void SumOn_Playarea::ccTouchesBegan(const TouchSet& touches) {
    Touch_Point = tallydoo::touchPoint(this, touches);
    if (isTouchOn)
        for (int k = 0; k < Box_Count && kFirstBoxTag + k <= Last_Box_Tag; ++k) pickAt(k, Touch_Point);
    Frame.pauseTouch(touches, tallydoo::TouchStage::Began);
}

void SumOn_Playarea::ccTouchesMoved(const TouchSet& touches) { Touch_Point = tallydoo::touchPoint(this, touches); }

void SumOn_Playarea::ccTouchesEnded(const TouchSet& touches) { Touch_Point = tallydoo::touchPoint(this, touches); }

void SumOn_Playarea::pickAt(int k, Vec2 point) {
    AddBox* box = Box_List[k];
    // A cleared box has no body: it is never looked at again.
    if (!box || !box->isExist() || !box->getBody()) return;
    // A second tap on a picked box neither adds its value again nor unpicks it.
    if (isPicked(k)) return;
    Node* shown = getChildByTag(kFirstBoxTag + k);
    if (!shown || !shown->boundingBox().containsPoint(point)) return;
    if (!PhysicsWorld::nodeOf(box->getBody())) return;

    ParticleSystem* sparkle = ParticleSystem::create("Tap_on_number_particale.plist");
    // If the effect can't be created, the pick still counts.
    if (sparkle) {
        sparkle->setPosition(box->getPosition());
        Stretch::current().stretch(sparkle);
        sparkle->setAutoRemoveOnFinish(true);
        addChild(sparkle);
    }
    box->setOpacity(kPicked);
    Box_Label[k]->setOpacity(kPicked);
    Audio::playEffect("number press.mp3");
    Picked_Sum += box->box_value;

    // With a target of 12, picks of 5 and 4 stand at 9; a 6 then makes 15, and all three are
    // dropped, the last one too. The sum is then 0, which the test below can't match while the
    // target is at least 1.
    if (Picked_Sum > Target_Sum) dropPicks();
    if (Picked_Sum == Target_Sum) clearPicks();
}

void SumOn_Playarea::dropPicks() {
    for (int k = 0; k < Box_Count; ++k) {
        if (!isPicked(k)) continue;
        Box_List[k]->setOpacity(kUnpicked);
        Box_Label[k]->setOpacity(kUnpicked);
    }
    Picked_Sum = 0;
}

void SumOn_Playarea::clearPicks() {
    for (int m = 0; m < Box_Count; ++m)
        if (isPicked(m)) clearBox(m);
    // Scheduled once per matched set, when its boxes are already marked dead, so the new target
    // can't include them.
    scheduleOnce(&SumOn_Playarea::createNextTarget, kNextTargetDelay);
}

void SumOn_Playarea::clearBox(int m) {
    // This runs for each box of the set, so every call cuts off the sounds of the one before
    // instead of piling them up.
    Audio::stopAllEffects();
    Audio::playEffect("number press.mp3");
    Audio::playEffect("Partical.mp3");
    isTouchOn = false;
    scheduleOnce(&SumOn_Playarea::getingTouch, kPickLock);

    AddBox* box = Box_List[m];
    Box_Alive[m] = 0;
    box->death();
    // Box2D forbids destroying bodies during a step; this is reached from a touch, not from the
    // step callback. The box gives up its body first, which pickAt's body test relies on.
    Sum_World.destroyBody(box->releaseBody());
    getChildByTag(kFirstBoxTag + m)->setVisible(false);
    box->setOpacity(kCleared);
    Picked_Sum = 0;

    // Its copy jumps off the bottom of the screen, turning once.
    ZelImage* fly = Fly_Image[m];
    // Taken from the box now, since it may have fallen from where it was dealt.
    const Vec2 at = box->getPosition();
    fly->setPosition(at);
    fly->setVisible(true);
    fly->runAction(JumpTo::create(1.0f, at - Vec2(0, 800), 500, 1));
    reorderChild(fly, kFlyingZ);
    fly->runAction(RotateBy::create(1.0f, 360));

    // Counted per box, so a set of three brings 6 points.
    Frame.setScore(Frame.score() + 2);
    // A clear starts the running tick again.
    Frame.restartClock(Frame.row().laterTickInterval);
}

void SumOn_Playarea::getingTouch(float) { isTouchOn = true; }

void SumOn_Playarea::createNextTarget(float) {
    Picked_Sum = 0;
    std::vector<int> left;
    for (int k = 0; k < Box_Count; ++k)
        if (Box_Alive[k] == 1) left.push_back(Box_List[k]->box_value);
    // Unlike the first draw, all remaining boxes take part. The target is a sum of some of them,
    // so it can be reached.
    shuffle(left);
    Target_Sum = targetOf(left);
    showTarget();
    if (Target_Sum == 0) dealNextBoard();
}

void SumOn_Playarea::showTarget() {
    Target_Label->setString(std::to_string(Target_Sum));
    Target_Label->runAction(Sequence::create({ScaleTo::create(0.3f, 0.6f), ScaleTo::create(0.3f, 0.5f)}));
}

void SumOn_Playarea::dealNextBoard() {
    // A finished run gets no further board, even when the target timer fires after the end.
    if (Frame.isOver()) return;
    // The board keeps moving under the pause popup, but a new one would replace
    // the popup with it: it waits for Close (Restart and Quit go on without it).
    if (Frame.state() == tallydoo::MiniGameFrame::State::Paused) {
        nextBoardWaits = true;
        return;
    }
    Frame.stopClock();
    // Saved and flushed before the replacement, because this layer goes away with its scene.
    Store::shared().setInt(Keys::MyScoreSumOn, var_score);
    Store::shared().flush();
    Director::instance().replaceScene(scene());
}

void SumOn_Playarea::dealWaitingBoard() {
    if (!nextBoardWaits) return;
    // Cleared first, because dealNextBoard sets it again if the frame still counts as paused.
    nextBoardWaits = false;
    dealNextBoard();
}

void SumOn_Playarea::keyBackClicked() { Frame.keyBackClicked(); }

Value SumOn_Playarea::liveState() const {
    Value v = Frame.liveState();
    v.set("targetSum", Target_Sum);
    v.set("pickedSum", Picked_Sum);
    v.set("touchOn", isTouchOn);
    v.set("columns", Box_Cols);
    v.set("nextBoardWaits", nextBoardWaits);
    Value picked = Value::array();
    Value boxes = Value::array();
    for (int k = 0; k < Box_Count; ++k) {
        if (isPicked(k)) picked.push(k);
        Value box = Value::map();
        // Cleared boxes stay in Box_List, so their values are still reported; exists tells them
        // apart.
        box.set("value", Box_List[k]->box_value);
        box.set("exists", Box_List[k]->isExist());
        boxes.push(std::move(box));
    }
    v.set("picked", std::move(picked));
    v.set("boxes", std::move(boxes));
    return v;
}
