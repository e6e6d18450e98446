#pragma once
#include "minigames/MiniGameFrame.h"
#include "minigames/physics/GLESDebugDraw.h"
#include "minigames/physics/PhysicsWorld.h"

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <vector>

// Jumping-pig matching: a pit holds 66 blocks (6 rows of 11), red or green,
// piled up by the physics world. A tapped block and every block of its colour
// joined to it through touching neighbours make a group; three or more score a
// point each, fly back to the top of their columns and drop in again with a
// push, maybe in another colour, so the pit is always full. It plays inside the
// shared mini-game frame (help, countdown, 60 ticks, pause, game over, the
// 25-coin award in target mode).
//
// A block's name is the (row, column) it was made at; blocks move freely
// afterwards, so the names say nothing about where a block lies now.
class Matching : public stagekit::Layer {
public:
    static constexpr int kRows = 6, kCols = 11, kBlocks = kRows * kCols;

    struct Cell {
        int row = -1, col = -1;
        bool found() const { return row >= 0; }
        bool operator==(const Cell&) const = default;
    };
    using Grid = std::array<std::array<bool, kCols>, kRows>;

    STAGEKIT_CREATE_FUNC(Matching)
    static stagekit::Scene* scene();
    bool init() override;

    // Play begins: the frame's clock (the pit has been settling since the opening).
    void startGame();
    void update(float dt) override;
    // The world's debug view, under every child of the layer.
    void draw(stagekit::Renderer& renderer, const stagekit::AffineTransform& world) override;
    // How far apart side and stacked neighbours stand, measured once the pit has settled.
    void Init_Box_Gap(float);

    // The neighbour of a block on that side, or (-1, -1).
    Cell Get_Left(int row, int col) const;
    Cell Get_Right(int row, int col) const;
    Cell Get_Up(int row, int col) const;
    Cell Get_Down(int row, int col) const;
    // The flood fill: adds the same-coloured blocks found that way to Group_Points.
    void check_left(int row, int col);
    void check_right(int row, int col);
    void check_up(int row, int col);
    void check_down(int row, int col);
    bool Check_For_Duplicate_Control_Point(int row, int col) const;
    // Red or green each one time in four; the colour stays as it is otherwise.
    void Set_Color(stagekit::Sprite* sprite);

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    // The frame's state, the score, the size of the last group, the block count.
    stagekit::Value liveState() const override;

    // The block whose picture holds `point` (layer space), first in creation order.
    Cell blockAt(stagekit::Vec2 point) const;
    int blockCount() const;

    tallydoo::PhysicsWorld Match_World{b2Vec2(0, -200)};
    tallydoo::GLESDebugDraw Debug_Draw{tallydoo::PhysicsWorld::kPixelsPerMetre};
    b2Body* Ground_Body = nullptr;
    std::array<std::array<b2Body*, kCols>, kRows> Cell_Body{};
    std::array<std::array<stagekit::Sprite*, kCols>, kRows> Cell_Sprite{};
    float Gap_H = 0, Gap_V = 0;
    Grid Seen_Left{}, Seen_Right{}, Seen_Up{}, Seen_Down{};
    std::vector<Cell> Group_Points;
    int Tapped_Row = -1, Tapped_Col = -1;
    int Last_Group = 0;
    stagekit::Vec2 Touch_Point;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::Matching};

private:
    enum class Side { Left, Right, Up, Down };
    void addWorld();
    void addPit();
    void addBlocks();
    void addBlock(int row, int col, stagekit::Vec2 at);
    Cell neighbour(int row, int col, Side side) const;
    void search(Side side, int row, int col);
    Grid& seen(Side side);
    // A fresh group: no search has run from any block yet.
    void newGroup();
    void tapAt(stagekit::Vec2 point);
    void scoreGroup(stagekit::Vec2 point);
    void recycle(Cell cell);
    stagekit::Color3B colourOf(Cell c) const { return Cell_Sprite[c.row][c.col]->getColor(); }
};
