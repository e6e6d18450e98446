#pragma once
#include "minigames/MiniGameFrame.h"

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <optional>

// The fall-down slide: a sliding puzzle against the clock. Boo, a yellow block,
// sits on a board of 5 rows by 8 columns; a swipe slides it up, down, left or
// right until the board's edge or a stop (a piece with walls on some sides)
// halts it. Sliding over the star collects it for a point and a new star is
// placed; a star left alone for about 11 s moves by itself. It plays inside
// the shared mini-game frame.
//
// Rows count from the top (row 0 at y 605), columns from the left (column 0
// at x 115). One of three fixed layouts of 12 stops is drawn at each opening;
// the same 0-based number picks its cells and their types.
class Boo_Slide : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Boo_Slide)
    static stagekit::Scene* scene();
    bool init() override;

    static constexpr int kRows = 5, kCols = 8, kStops = 12, kLayouts = 3, kStarPlaces = 26;
    enum class Direction { Up, Down, Left, Right };
    // A stop's walls, by the sides of its cell.
    enum Wall : unsigned { Top = 1, Bottom = 2, Left = 4, Right = 8 };
    struct Stop {
        int row, col, type;
    };
    struct Cell {
        int row, col;
        bool operator==(const Cell&) const = default;
    };
    // Where a slide comes to rest: at the board's edge (no stop), on a stop
    // open towards Boo, or in the cell before a stop that halts it.
    struct Landing {
        Cell cell;
        int stop = -1;  // index of the stop that ends it; -1 at the edge
        bool inside = false;
    };
    using Stops = std::array<Stop, kStops>;
    using CellSet = std::array<std::array<bool, kCols>, kRows>;

    void initialize_array();
    int Get_Row_No(float y) const;
    int Get_Col_No(float x) const;
    // The stop types of layout 0..2, in the order of its stops.
    std::array<int, kStops> Get_Stop_Type(int layout) const;
    static int Generate_Int_Value(int a, int b);
    void Generate_Star(float = 0);
    void Schedule_Star(float);
    void Reset_Boo_Postion(float);
    void Reset_Intersect(float);
    void startGame();
    void update(float) override;
    // Slides Boo as a swipe in `d` would: nothing at an edge or against a wall.
    void slide(Direction d);
    static unsigned wallsOf(int type);
    // The board's slide rule: where a slide in `d` from `from` ends among
    // `stops`, or nothing when it does not start.
    static std::optional<Landing> landing(const Stops& stops, Cell from, Direction d);
    // Every cell a block starting on `from` can stop on or slide over, by any
    // number of slides: the cells where a star can be collected.
    static CellSet reachable(const Stops& stops, Cell from);

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    // The arrow keys are the four swipes on a keyboard.
    bool keyCommand(stagekit::Key key) override;
    stagekit::Value liveState() const override;

    std::array<std::array<stagekit::Vec2, kCols>, kRows> Row_Points{};
    std::array<std::array<Stop, kStops>, kLayouts> Stop_Layout{};
    std::array<Cell, kStarPlaces> Star_Cells{};
    int Layout_No = 0;
    // The cells of this layout that Boo can reach from its start; stars go only there.
    CellSet Star_Reachable{};
    stagekit::Sprite* Boo = nullptr;
    stagekit::Vec2 Boo_Target;
    std::array<stagekit::Sprite*, kStops> Stop_Sprite{};
    std::array<int, kStops> Stop_Kind{};
    stagekit::Sprite* Star_Sprite = nullptr;
    int Star_Age = 0;
    stagekit::Vec2 Touch_Start;
    stagekit::Vec2 Touch_Point;  // where the finger is now: the "+1" shows there
    float Swipe_Min = 40;
    bool canSwipe = false;
    bool canCollect = true;

    tallydoo::MiniGameFrame Frame{tallydoo::MiniGame::Boo_Slide};

private:
    void addBoard();
    void addStops();
    // Where a slide in `d` from Boo's cell ends, or nothing when it does not start.
    std::optional<stagekit::Vec2> slideEnd(Direction d) const;
    void collectStar();

    tallydoo::Stretch st_;
};
