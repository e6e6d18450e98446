#pragma once
#include "minigames/AddBox.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/physics/PhysicsWorld.h"

#include "kit/ZelImage.h"

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>

// SumOn: numbered boxes (1 to 9) fall into a walled pit and pile up; the child
// taps boxes that add up to the target on top. An equal sum clears them (they
// jump off the screen, 2 points a box) and a new target comes from the boxes
// left; too much drops the whole pick. An empty pit deals the next board at
// once, the score and the clock going on. It plays inside the shared
// mini-game frame (help, countdown, 60 ticks, pause, game over, the 25-coin
// award in target mode).
//
// A box is picked exactly while its picture is at opacity 100; a cleared box
// is hidden at opacity 0 and has no body any more.
class SumOn_Playarea : public stagekit::Layer {
public:
    // Box k is the layer's child 10001 + k; its flying copy is child 201 + k.
    static constexpr int kFirstBoxTag = 10001;
    static constexpr int kFirstFlyTag = 201;
    static constexpr int kMostBoxes = 12;  // 3 rows of 3 or 4
    static constexpr std::uint8_t kPicked = 100, kUnpicked = 255, kCleared = 0;

    STAGEKIT_CREATE_FUNC(SumOn_Playarea)
    static stagekit::Scene* scene();
    bool init() override;

    // Play begins: the frame's clock, then the world starts falling.
    void START_THE_GAME();
    // Deals a board (3 x 3 or 3 x 4 by one random bit) and its first target.
    void createNoofBox();
    // One edge of the pit on Ground_Body, ends in design units.
    void createEdge(float x1, float y1, float x2, float y2, int group);
    // A new target from the boxes left, or the next board when none is left.
    void createNextTarget(float);
    void getingTouch(float);
    void update(float dt) override;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    // The frame's state, the target, the picked boxes and their sum, and
    // each box's number and whether it is still on the board.
    stagekit::Value liveState() const override;

    bool isPicked(int k) const { return Box_List[k] && Box_List[k]->getOpacity() == kPicked; }

    tallydoo::PhysicsWorld Sum_World{b2Vec2(0, -10)};
    b2Body* Ground_Body = nullptr;
    stagekit::Sprite* Template_Box = nullptr;
    int Box_Rows = 3, Box_Cols = 3, Box_Count = 0;
    std::array<AddBox*, kMostBoxes> Box_List{};
    std::array<int, kMostBoxes> Box_Alive{};
    std::array<stagekit::LabelBMFont*, kMostBoxes> Box_Label{};
    std::array<ZelImage*, kMostBoxes> Fly_Image{};
    std::array<stagekit::LabelBMFont*, kMostBoxes> Fly_Label{};
    int Last_Box_Tag = 10000;
    int Last_Image_Tag = 200;
    int Target_Sum = 0;
    int Picked_Sum = 0;
    bool isTouchOn = true;
    stagekit::Sprite* Target_Board = nullptr;
    stagekit::LabelBMFont* Target_Label = nullptr;
    stagekit::Vec2 Touch_Point;
    // The board was emptied just before a pause: the next one is dealt on Close.
    bool nextBoardWaits = false;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::SumOn_Playarea};

private:
    void addBackground();
    void addTargetBoard();
    void addWorld();
    void dealBox(int k, float x, float y, int value);
    void drawFirstTarget();
    void showTarget();
    // One box of the pick loop at `point`: picked when hit, then the sum is checked.
    void pickAt(int k, stagekit::Vec2 point);
    void dropPicks();
    void clearPicks();
    void clearBox(int m);
    void dealNextBoard();
    void dealWaitingBoard();
};
