#include "minigames/Boo_Slide.h"

#include "kit/Screen.h"
#include "kit/Tags.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"

#include <cmath>
#include <string>
#include <vector>

using namespace stagekit;
using tallydoo::Stretch;

namespace {

using Stop = Boo_Slide::Stop;
using Cell = Boo_Slide::Cell;

// The three layouts of 12 stops: (row, column, type).
constexpr Stop kStopLayouts[Boo_Slide::kLayouts][Boo_Slide::kStops] = {
    {{0, 0, 4}, {1, 0, 3}, {1, 2, 2}, {1, 3, 4}, {2, 0, 5}, {2, 5, 2}, {3, 3, 5}, {3, 4, 5}, {4, 2, 5}, {4, 5, 1}, {0, 6, 4}, {2, 7, 5}},
    {{2, 0, 4}, {1, 0, 3}, {0, 2, 2}, {0, 3, 4}, {4, 6, 5}, {2, 5, 2}, {3, 3, 5}, {3, 4, 5}, {4, 3, 5}, {4, 5, 1}, {0, 7, 2}, {3, 6, 5}},
    {{1, 0, 5}, {1, 2, 5}, {0, 0, 5}, {1, 7, 5}, {2, 5, 5}, {1, 5, 5}, {4, 0, 5}, {0, 7, 5}, {4, 1, 5}, {3, 5, 5}, {2, 2, 5}, {1, 1, 5}},
};

// Where a star may be placed; the first eleven places are listed twice.
constexpr Cell kStarCells[Boo_Slide::kStarPlaces] = {
    {0, 1}, {0, 4}, {0, 5}, {1, 4}, {1, 6}, {2, 1}, {2, 3}, {2, 4}, {2, 6}, {3, 0}, {3, 1}, {3, 2}, {3, 7},
    {4, 4}, {4, 7}, {0, 1}, {0, 4}, {0, 5}, {1, 4}, {1, 6}, {2, 1}, {2, 3}, {2, 4}, {2, 6}, {3, 0}, {3, 1},
};

// The walls of stop types 1..5.
constexpr unsigned kWalls[] = {
    0,
    Boo_Slide::Bottom | Boo_Slide::Right,
    Boo_Slide::Top | Boo_Slide::Right,
    Boo_Slide::Bottom | Boo_Slide::Left,
    Boo_Slide::Top | Boo_Slide::Left,
    Boo_Slide::Top | Boo_Slide::Bottom | Boo_Slide::Left | Boo_Slide::Right,
};

// Each direction: the wall that keeps Boo in its own stop, the wall that keeps
// it out of a stop ahead, and one cell's step (rows grow downwards).
struct Way {
    Boo_Slide::Wall leaving, entering;
    int dr, dc;
};
// slideEnd uses the Direction value as an index here, so the rows must stay in the order of that
// enum. Sliding up, for example, is barred by the top of Boo's own stop or the bottom of the one
// ahead.
constexpr Way kWays[] = {
    {Boo_Slide::Top, Boo_Slide::Bottom, -1, 0},   // up
    {Boo_Slide::Bottom, Boo_Slide::Top, 1, 0},    // down
    {Boo_Slide::Left, Boo_Slide::Right, 0, -1},   // left
    {Boo_Slide::Right, Boo_Slide::Left, 0, 1},    // right
};

constexpr Cell kStart{Boo_Slide::kRows - 1, Boo_Slide::kCols - 1};  // Boo opens in the bottom-right cell
constexpr float kCellSnap = 15;       // a row or column is found within this many pixels
// This equals the row spacing, while columns are 113 apart. Unstretched, a slide to the right
// against a stop at x = 680 ends at 568, one off the cell centre at 567 and well within kCellSnap.
constexpr float kHaltShort = 112;     // a halt ends this far short of the stop's centre
constexpr float kSlideTime = 0.2f;    // any length
constexpr int kStarTooOld = 10;       // seconds; the star moves on the next one
constexpr int kPointZ = 30;

std::string stopPicture(int type) {
    return type == 5 ? "Boo_Stop_Drum.png" : "Boo_Stop_" + std::to_string(type) + ".png";
}

} // namespace

Scene* Boo_Slide::scene() { return tallydoo::sceneWith<Boo_Slide>(); }

bool Boo_Slide::init() {
    if (!Layer::init()) return false;
    // A swipe begun before the pause slides nothing after it.
    Frame.open(this, {.start = [this] { startGame(); }, .scene = &Boo_Slide::scene, .letGo = [this] { canSwipe = false; }});
    st_ = Stretch::current();
    initialize_array();
    addBoard();
    addStops();
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Boo_Slide::initialize_array() {
    for (int l = 0; l < kLayouts; ++l)
        for (int i = 0; i < kStops; ++i) Stop_Layout[l][i] = kStopLayouts[l][i];
    for (int i = 0; i < kStarPlaces; ++i) Star_Cells[i] = kStarCells[i];
}

// ---------------------------------------------------------------- the board

void Boo_Slide::addBoard() {
    Sprite* bg = st_.sprite("Boo_BG_slide.png", 512, 384);
    bg->setRotation(-90);
    addChild(bg);
    addChild(st_.sprite("slidiing_box.png", 512, 384));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) Row_Points[r][c] = st_.at(115.0f + 113.0f * c, 605.0f - 112.0f * r);

    Boo = st_.stretch(Sprite::create("collecting chart.png"), 0.6f);
    Boo->setColor(colors::yellow);
    Boo->setPosition(Row_Points[kStart.row][kStart.col]);
    Boo_Target = Boo->getPosition();
    addChild(Boo);
}

void Boo_Slide::addStops() {
    Layout_No = static_cast<int>(Random::next() % kLayouts);
    const std::array<int, kStops> types = Get_Stop_Type(Layout_No);
    for (int i = 0; i < kStops; ++i) {
        const Stop& s = Stop_Layout[Layout_No][i];
        Stop_Kind[i] = types[i];
        Stop_Sprite[i] = Sprite::create(stopPicture(types[i]));
        Stop_Sprite[i]->setScale(0.9f * st_.avg);
        Stop_Sprite[i]->setPosition(Row_Points[s.row][s.col]);
        addChild(Stop_Sprite[i]);
    }
    // Some star places lie where no slide from Boo's start ever reaches in
    // this layout: a star there would leave the child nothing to do.
    Star_Reachable = reachable(Stop_Layout[Layout_No], kStart);
    // The star waits off screen, pulsing, until play places it.
    Star_Sprite = Sprite::create("Boo_Star_1.png");
    Star_Sprite->setScale(st_.avg);
    Star_Sprite->setPosition(tallydoo::tags::kParkedX, tallydoo::tags::kParkedY);
    Star_Sprite->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.1f, 0.8f * st_.avg), ScaleTo::create(0.1f, 0.9f * st_.avg)})));
    addChild(Star_Sprite);
}

std::array<int, Boo_Slide::kStops> Boo_Slide::Get_Stop_Type(int layout) const {
    std::array<int, kStops> types{};
    for (int i = 0; i < kStops; ++i) types[i] = Stop_Layout[layout][i].type;
    return types;
}

// A height near no row also gives 0, so the answer means something only for a sprite at rest on a
// cell. Unstretched, 493 is row 1, but 550, between two rows, reads as row 0.
int Boo_Slide::Get_Row_No(float y) const {
    for (int r = 0; r < kRows; ++r)
        if (std::fabs(Row_Points[r][0].y - y) <= kCellSnap * st_.sy) return r;
    return 0;
}

int Boo_Slide::Get_Col_No(float x) const {
    for (int c = 0; c < kCols; ++c)
        if (std::fabs(Row_Points[0][c].x - x) <= kCellSnap * st_.sx) return c;
    return 0;
}

// Both ends are included: 2 and 5 give 2 + (0 to 3). b must not be a - 1, which would make the
// divisor zero.
int Boo_Slide::Generate_Int_Value(int a, int b) {
    return a + static_cast<int>(Random::next() % static_cast<unsigned>(b - a + 1));
}

// A type outside 1 to 5 counts as having no walls, which also keeps the index inside the table.
unsigned Boo_Slide::wallsOf(int type) { return type >= 1 && type <= 5 ? kWalls[type] : 0; }

// ---------------------------------------------------------------- play

void Boo_Slide::startGame() {
    Frame.START_THE_GAME();
    scheduleUpdate();
    Generate_Star();
    schedule(&Boo_Slide::Schedule_Star, 1.0f);
}

void Boo_Slide::Generate_Star(float) {
    Star_Age = 0;
    const Vec2 boo = Boo->getPosition();
    const auto onBoo = [&](Vec2 at) { return std::fabs(at.x - boo.x) < 10 && std::fabs(at.y - boo.y) < 10; };
    // Drawn again until it is a place Boo can reach and not where Boo is: the
    // places kept stay as likely as ever to one another.
    Cell cell{};
    do cell = Star_Cells[Generate_Int_Value(0, kStarPlaces - 1)];
    while (!Star_Reachable[cell.row][cell.col] || onBoo(Row_Points[cell.row][cell.col]));
    Star_Sprite->setPosition(Row_Points[cell.row][cell.col]);
    Star_Sprite->setVisible(true);
}

void Boo_Slide::Schedule_Star(float) {
    if (++Star_Age > kStarTooOld) Generate_Star();
}

// ---------------------------------------------------------------- swipes

void Boo_Slide::ccTouchesBegan(const TouchSet& touches) {
    Touch_Start = Touch_Point = tallydoo::touchPoint(this, touches);
    // A touch that begins while Boo is sliding can't swipe at all, because between two cells its
    // row and column can't be told.
    canSwipe = Boo->numberOfRunningActions() == 0;
}

void Boo_Slide::ccTouchesMoved(const TouchSet& touches) {
    Touch_Point = tallydoo::touchPoint(this, touches);
    const Vec2 d = Touch_Point - Touch_Start;
    // Measured from where the touch began, not from the last move, so a slow drag counts as well.
    if (!canSwipe || d.length() <= Swipe_Min) return;
    canSwipe = false;  // one slide per touch
    // Nearly straight up or down first, then left; every other swipe goes right.
    if (d.y > 0 && std::fabs(d.x) < Swipe_Min) slide(Direction::Up);
    else if (d.y < 0 && std::fabs(d.x) < Swipe_Min) slide(Direction::Down);
    else if (d.x < 0 && std::fabs(d.y) < Swipe_Min) slide(Direction::Left);
    else slide(Direction::Right);
}

void Boo_Slide::ccTouchesEnded(const TouchSet& touches) {
    canSwipe = false;
    Frame.pauseTouch(touches, tallydoo::TouchStage::Ended);
}

std::optional<Boo_Slide::Landing> Boo_Slide::landing(const Stops& stops, Cell from, Direction d) {
    const Way& way = kWays[static_cast<int>(d)];
    const int r = from.row, c = from.col;
    const int lastRow = kRows - 1, lastCol = kCols - 1;
    if (r + way.dr < 0 || r + way.dr > lastRow || c + way.dc < 0 || c + way.dc > lastCol) return std::nullopt;

    int ahead = -1;
    int nearest = kRows + kCols;
    for (int i = 0; i < kStops; ++i) {
        const Stop& s = stops[i];
        if (s.row == r && s.col == c) {
            if (wallsOf(s.type) & way.leaving) return std::nullopt;  // its own wall holds Boo in
            continue;
        }
        const int along = way.dc == 0 ? (s.col == c ? (s.row - r) * way.dr : -1) : (s.row == r ? (s.col - c) * way.dc : -1);
        if (along > 0 && along < nearest) {
            nearest = along;
            ahead = i;
        }
    }
    if (ahead < 0) {
        // To the edge cell of Boo's line.
        if (way.dc == 0) return Landing{{way.dr < 0 ? 0 : lastRow, c}};
        return Landing{{r, way.dc < 0 ? 0 : lastCol}};
    }
    const Stop& s = stops[ahead];
    if (!(wallsOf(s.type) & way.entering)) return Landing{{s.row, s.col}, ahead, true};  // open towards Boo: in it goes
    return Landing{{s.row - way.dr, s.col - way.dc}, ahead, false};
}

Boo_Slide::CellSet Boo_Slide::reachable(const Stops& stops, Cell from) {
    CellSet over{};    // stopped on or slid over
    CellSet rested{};  // stopped on: where the next slides start
    std::vector<Cell> next{from};
    over[from.row][from.col] = rested[from.row][from.col] = true;
    while (!next.empty()) {
        const Cell at = next.back();
        next.pop_back();
        for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
            const std::optional<Landing> end = landing(stops, at, d);
            if (!end) continue;
            const Way& way = kWays[static_cast<int>(d)];
            for (Cell c = at; !(c == end->cell);) {
                c = {c.row + way.dr, c.col + way.dc};
                over[c.row][c.col] = true;
            }
            if (!rested[end->cell.row][end->cell.col]) {
                rested[end->cell.row][end->cell.col] = true;
                next.push_back(end->cell);
            }
        }
    }
    return over;
}

std::optional<Vec2> Boo_Slide::slideEnd(Direction d) const {
    // The stops where the board shows them now.
    Stops shown{};
    for (int i = 0; i < kStops; ++i)
        shown[i] = {Get_Row_No(Stop_Sprite[i]->getPositionY()), Get_Col_No(Stop_Sprite[i]->getPositionX()), Stop_Kind[i]};
    const Vec2 boo = Boo->getPosition();
    const std::optional<Landing> end = landing(shown, {Get_Row_No(boo.y), Get_Col_No(boo.x)}, d);
    if (!end) return std::nullopt;
    const Way& way = kWays[static_cast<int>(d)];
    if (end->stop < 0) {
        if (way.dc == 0) return Vec2(boo.x, Row_Points[end->cell.row][0].y);
        return Vec2(Row_Points[0][end->cell.col].x, boo.y);
    }
    const Vec2 stop = Stop_Sprite[end->stop]->getPosition();
    if (end->inside) return stop;
    // Halted in the cell before it, 112 short of its centre along the slide.
    const float shortBy = kHaltShort * st_.sy;
    if (way.dc == 0) return Vec2(boo.x, stop.y + static_cast<float>(way.dr) * shortBy);
    return Vec2(stop.x - static_cast<float>(way.dc) * shortBy, boo.y);
}

void Boo_Slide::slide(Direction d) {
    const std::optional<Vec2> end = slideEnd(d);
    if (!end) return;
    Audio::playEffect("sliding.mp3");
    Boo->stopAllActions();
    Boo->runAction(MoveTo::create(kSlideTime, *end));
    Boo_Target = *end;
    // Sets Boo exactly on the end point when the slide's time is up, so that the next row and
    // column lookup starts from a true position.
    scheduleOnce(&Boo_Slide::Reset_Boo_Postion, kSlideTime);
}

void Boo_Slide::Reset_Boo_Postion(float) { Boo->setPosition(Boo_Target); }

// ---------------------------------------------------------------- the star

void Boo_Slide::update(float) {
    if (!canCollect) return;
    const Vec2 star = Star_Sprite->getPosition();
    // A fixed box of 20 x 20 units around the star's centre, so the pulsing of the picture doesn't
    // change how near Boo must come.
    const Rect box(star.x - 10 * st_.sx, star.y - 10 * st_.sy, 20 * st_.sx, 20 * st_.sy);
    if (Boo->boundingBox().intersectsRect(box)) collectStar();
}

void Boo_Slide::collectStar() {
    Frame.setScore(Frame.score() + 1);
    LabelTTF* point = st_.stretch(LabelTTF::create("+" + std::to_string(1), "Verdana", 100));
    point->setColor(colors::red);
    point->setPosition(Touch_Point);
    addChild(point, kPointZ);
    point->runAction(Spawn::create({MoveBy::create(0.2f, {0, 150 * st_.sy}), FadeOut::create(0.2f)}));
    Star_Sprite->setVisible(false);
    // The hidden star stays where it is for another 0.2 s, so without this the following frames
    // would score it again. Collecting resumes after the same delay that brings the new star.
    canCollect = false;
    scheduleOnce(&Boo_Slide::Reset_Intersect, 0.2f);
    scheduleOnce(&Boo_Slide::Generate_Star, 0.2f);
}

void Boo_Slide::Reset_Intersect(float) { canCollect = true; }

// ---------------------------------------------------------------- frame hooks and dumps

void Boo_Slide::keyBackClicked() { Frame.keyBackClicked(); }

bool Boo_Slide::keyCommand(Key key) {
    struct Arrow {
        Key key;
        Direction way;
    };
    static constexpr Arrow kArrows[] = {
        {Key::Up, Direction::Up}, {Key::Down, Direction::Down}, {Key::Left, Direction::Left}, {Key::Right, Direction::Right}};
    if (Frame.state() == tallydoo::MiniGameFrame::State::Playing)
        for (const Arrow& a : kArrows)
            if (a.key == key) {
                // As a swipe: one slide at a time, none while the block still moves.
                if (Boo->numberOfRunningActions() == 0) slide(a.way);
                return true;
            }
    return Layer::keyCommand(key);
}

Value Boo_Slide::liveState() const {
    Value v = Frame.liveState();
    const Vec2 boo = Boo->getPosition();
    v.set("layout", Layout_No);
    v.set("booRow", Get_Row_No(boo.y));
    v.set("booCol", Get_Col_No(boo.x));
    v.set("sliding", Boo->numberOfRunningActions() > 0);
    const Vec2 star = Star_Sprite->getPosition();
    v.set("starRow", Get_Row_No(star.y));
    v.set("starCol", Get_Col_No(star.x));
    // Being visible isn't enough: before play the star is parked but not hidden, and its row and
    // column are then no real cell.
    v.set("starShown", Star_Sprite->isVisible() && star.y != tallydoo::tags::kParkedY);
    v.set("starAge", Star_Age);
    v.set("canSwipe", canSwipe);
    v.set("canCollect", canCollect);
    Value kinds = Value::array();
    for (int k : Stop_Kind) kinds.push(k);
    v.set("stops", kinds);
    return v;
}
