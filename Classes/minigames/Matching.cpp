/*
 * Plays a colour-matching game on blocks that a physics world piles up in a pit. Each block is a
 * body bound to a sprite, kept under a fixed row and column that serve only as its name. Who is
 * next to whom is worked out from the sprites' current positions and two distances measured once
 * the pile has settled. A lifted finger picks a block, a recursive search in four directions
 * gathers its group, and a group of three or more scores and is sent back to the top. The search
 * shares the group list and four grids of visited blocks, which must be reset together before each
 * group.
 */
#include "minigames/Matching.h"

#include "kit/Screen.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace stagekit;
using tallydoo::PhysicsWorld;
using tallydoo::Stretch;

namespace {

constexpr float kStep = 0.01f;  // the pit steps the same whatever the frame time
constexpr int kIterations = 8;
// Added to both measured distances, because neighbour compares with a strict "less than" and
// settled blocks shift a little.
constexpr float kGapSlack = 2;
constexpr float kStackedDx = 10;  // a block stands on another when their centres are this close across
constexpr int kGroupLeast = 3;
constexpr int kScoreZ = 30;

// The pit, in design units on the ground body: floor, left wall, right wall.
struct Edge {
    float x1, y1, x2, y2, density;
};
// The walls reach 968, above the recycling height of 700, so a block put back there is still
// between them. They stand 983 apart, room for 11 blocks of 88 with 15 to spare.
constexpr Edge kPit[] = {{1024, 100, 0, 100, 2}, {20, 968, 20, 0, 0}, {1003, 968, 1003, 0, 0}};

// Rows of blocks are laid out from here; every block drops in from height 500.
constexpr Vec2 kFirstBlock{220, 250};
// 62.5 units, less than a block's width of 88, so blocks in a row overlap at the start and are
// spread out by the physics.
constexpr float kColumnStep = 40 + 2.5f * 9;
constexpr float kRowStep = 40 + 2 * 4;
constexpr float kDropHeight = 500;
constexpr float kRecycleHeight = 700;
constexpr float kRecyclePush = 500;  // newtons, downwards, for the next step

} // namespace

Scene* Matching::scene() { return tallydoo::sceneWith<Matching>(); }

bool Matching::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { startGame(); }, &Matching::scene, nullptr});
    // The order matters: the pit's edges hang on the ground body made here, and the blocks need
    // the world.
    addWorld();
    addPit();
    addBlocks();
    // The pit settles from the opening on, under the help and the countdown.
    scheduleOnce(&Matching::Init_Box_Gap, 2.0f);
    scheduleUpdate();
    setTouchEnabled(true);
    Group_Points.reserve(20);
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Matching::addWorld() {
    Debug_Draw.SetFlags(tallydoo::GLESDebugDraw::kEverything);
    Match_World->SetDebugDraw(&Debug_Draw);
    const Stretch st = Stretch::current();
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground.position = PhysicsWorld::toMetres(st.at(1, 1));
    Ground_Body = Match_World->CreateBody(&ground);
}

void Matching::addPit() {
    const Stretch st = Stretch::current();
    for (const Edge& e : kPit) {
        b2EdgeShape edge;
        // The ends are relative to the ground body, which sits at (1, 1). CreateFixture clones the
        // shape, so the local edge may go out of scope.
        edge.SetTwoSided(PhysicsWorld::toMetres(st.at(e.x1, e.y1)), PhysicsWorld::toMetres(st.at(e.x2, e.y2)));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.density = e.density;
        Ground_Body->CreateFixture(&fixture);
    }
    Sprite* sky = Sprite::create("Boo_Sky.png");
    sky->setPosition(st.at(512, 384));
    // Added before the blocks, so it is drawn behind them.
    addChild(sky);
}

void Matching::addBlocks() {
    Vec2 at = kFirstBlock;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            addBlock(r, c, at);
            at.x += kColumnStep;
        }
        at.x = kFirstBlock.x;
        at.y += kRowStep;
    }
}

void Matching::addBlock(int r, int c, Vec2 at) {
    const Stretch st = Stretch::current();
    // Every block starts at the same height: the world pushes the overlaps apart.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Only x comes from the grid. The six blocks of a column therefore start at one and the same
    // point.
    def.position = PhysicsWorld::toMetres(st.at(at.x, kDropHeight));
    def.angle = 0;
    // Blocks stay upright, which lets neighbour judge contact from the distance between centres
    // alone.
    def.fixedRotation = true;
    def.awake = true;
    def.enabled = true;
    def.linearDamping = 2;
    def.angularDamping = 0;
    b2Body* body = Match_World->CreateBody(&def);

    // 88 x 78 design units, the picture at 0.7.
    b2PolygonShape shape;
    // SetAsBox takes half sizes: at scale 1 that is 49 - 5 = 44 across and 44 - 5 = 39 up.
    shape.SetAsBox((49 * st.sx - 5) / PhysicsWorld::kPixelsPerMetre, (44 * st.sy - 5) / PhysicsWorld::kPixelsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 10;
    fixture.friction = 0;
    fixture.restitution = 0;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);

    // The block pops in some time within its first two seconds.
    Sprite* sprite = Sprite::create("collecting chart.png");
    sprite->setPosition(st.at(at));
    sprite->setScale(0);
    addChild(sprite);
    // Waits 1 to 2 s at scale 0, then overshoots to 0.8 before settling at 0.7.
    sprite->runAction(Sequence::create({DelayTime::create(1 + Random::unit()), ScaleTo::create(0.1f, 0.8f * st.avg),
                                        ScaleTo::create(0.1f, 0.7f * st.avg)}));
    sprite->setColor(colors::red);
    // The low bit decides, so red and green are equally likely.
    if (Random::next() & 1) sprite->setColor(colors::green);

    // From here on the sprite stands for the body: neighbour, blockAt and Init_Box_Gap all read
    // positions from the sprite.
    PhysicsWorld::bind(body, sprite);
    Cell_Body[r][c] = body;
    Cell_Sprite[r][c] = sprite;
}

void Matching::startGame() { Frame.START_THE_GAME(); }

// Scheduled in init, not in startGame, so the pit already moves before play. The step is fixed: 60
// frames in a second advance the physics by 0.6 s.
void Matching::update(float) { Match_World.step(kStep, kIterations, kIterations); }

void Matching::draw(Renderer& renderer, const AffineTransform& world) {
    Debug_Draw.drawWorld(Match_World.world(), renderer, world);
}

// Takes three blocks as samples and relies on the first two standing side by side and the third on
// top of the first. With centres 88 and 78 apart the gaps become 90 and 80. Until this has run
// both gaps are 0, no block has a neighbour, and a tap gives a group of one.
void Matching::Init_Box_Gap(float) {
    const Vec2 first = Cell_Sprite[0][0]->getPosition();
    Gap_H = first.distance(Cell_Sprite[0][1]->getPosition()) + kGapSlack;
    Gap_V = first.distance(Cell_Sprite[1][0]->getPosition()) + kGapSlack;
}

// ---------------------------------------------------------------- neighbours

Matching::Cell Matching::neighbour(int row, int col, Side side) const {
    // Every block is scanned, since the names say nothing about places. At gaps of 90 and 80, a
    // side neighbour at 88 lies between them, a stacked one at 78 below both, and a corner one at
    // about 118 beyond both. The block itself, at distance 0, fails the strict x and y
    // comparisons.
    const Vec2 at = Cell_Sprite[row][col]->getPosition();
    const float stackedDx = kStackedDx * Stretch::current().sx;
    Cell found;
    // Side neighbours lie between the two gaps, stacked ones nearer and
    // straight above or below; blocks meeting at a corner are further off.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const Vec2 p = Cell_Sprite[r][c]->getPosition();
            const float d = at.distance(p);
            bool is = false;
            switch (side) {
            case Side::Left: is = Gap_V < d && d < Gap_H && p.x < at.x; break;
            case Side::Right: is = Gap_V < d && d < Gap_H && p.x > at.x; break;
            case Side::Down: is = d < Gap_V && std::abs(p.x - at.x) < stackedDx && p.y < at.y; break;
            case Side::Up: is = d < Gap_V && std::abs(p.x - at.x) < stackedDx && p.y > at.y; break;
            }
            if (is) found = {r, c};  // the last one found wins
        }
    return found;
}

Matching::Cell Matching::Get_Left(int row, int col) const { return neighbour(row, col, Side::Left); }
Matching::Cell Matching::Get_Right(int row, int col) const { return neighbour(row, col, Side::Right); }
Matching::Cell Matching::Get_Up(int row, int col) const { return neighbour(row, col, Side::Up); }
Matching::Cell Matching::Get_Down(int row, int col) const { return neighbour(row, col, Side::Down); }

Matching::Grid& Matching::seen(Side side) {
    switch (side) {
    case Side::Left: return Seen_Left;
    case Side::Right: return Seen_Right;
    case Side::Up: return Seen_Up;
    case Side::Down: break;
    }
    return Seen_Down;
}

void Matching::search(Side side, int row, int col) {
    // A search goes on straight and to both sides, never straight back.
    static constexpr Side kOnwards[4][3] = {
        {Side::Left, Side::Up, Side::Down},     // from a left search
        {Side::Right, Side::Up, Side::Down},    // right
        {Side::Up, Side::Left, Side::Right},    // up
        {Side::Down, Side::Left, Side::Right},  // down
    };
    // A block is marked per direction, not once for all, because it may have to be left by several
    // sides. The recursion enters only unmarked pairs, at most 4 * 66 = 264, so it ends even when
    // blocks of one colour form a ring.
    seen(side)[row][col] = true;
    const Cell n = neighbour(row, col, side);
    // A missing neighbour or another colour ends this branch. Colours are compared step by step,
    // so the whole group has the tapped block's colour.
    if (!n.found() || !(colourOf(n) == colourOf({row, col}))) return;
    // A block can be reached by several routes but must count and be recycled once.
    if (!Check_For_Duplicate_Control_Point(n.row, n.col)) Group_Points.push_back(n);
    for (Side next : kOnwards[static_cast<int>(side)])
        if (!seen(next)[n.row][n.col]) search(next, n.row, n.col);
}

void Matching::check_left(int row, int col) { search(Side::Left, row, col); }
void Matching::check_right(int row, int col) { search(Side::Right, row, col); }
void Matching::check_up(int row, int col) { search(Side::Up, row, col); }
void Matching::check_down(int row, int col) { search(Side::Down, row, col); }

bool Matching::Check_For_Duplicate_Control_Point(int row, int col) const {
    return std::find(Group_Points.begin(), Group_Points.end(), Cell{row, col}) != Group_Points.end();
}

void Matching::Set_Color(Sprite* sprite) {
    // Of four equal cases two keep the colour, so a red block turns green one time in four.
    switch (Random::next() & 3) {
    case 0: sprite->setColor(colors::red); break;
    case 1: sprite->setColor(colors::green); break;
    default: break;  // the colour stays
    }
}

// ---------------------------------------------------------------- taps

void Matching::newGroup() {
    // A mark left from an earlier tap would cut the next search short.
    for (Grid* g : {&Seen_Left, &Seen_Right, &Seen_Up, &Seen_Down}) *g = Grid{};
    Group_Points.clear();
}

void Matching::ccTouchesBegan(const TouchSet&) { newGroup(); }

void Matching::ccTouchesMoved(const TouchSet& touches) { Touch_Point = tallydoo::touchPoint(this, touches); }

void Matching::ccTouchesEnded(const TouchSet& touches) {
    Touch_Point = tallydoo::touchPoint(this, touches);
    Frame.pauseTouch(touches, tallydoo::TouchStage::Ended);
    tapAt(Touch_Point);
}

Matching::Cell Matching::blockAt(Vec2 point) const {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (Cell_Sprite[r][c]->boundingBox().containsPoint(point)) return {r, c};
    return {};
}

void Matching::tapAt(Vec2 point) {
    const Cell tapped = blockAt(point);
    if (!tapped.found()) return;
    // Each lift builds its own group, whatever other fingers did meanwhile.
    newGroup();
    Audio::playEffect("tap.mp3");
    Tapped_Row = tapped.row;
    Tapped_Col = tapped.col;
    // All four searches share the grids and the list, so later ones skip recursive steps that
    // earlier ones have done.
    check_right(tapped.row, tapped.col);
    check_left(tapped.row, tapped.col);
    check_up(tapped.row, tapped.col);
    check_down(tapped.row, tapped.col);
    // The search may or may not come back to its start. With a single match on the left it does
    // not, and the group is 1 + 1 = 2, too small to score; in a square of four it comes round and
    // adds the tapped block itself.
    if (!Check_For_Duplicate_Control_Point(tapped.row, tapped.col)) Group_Points.push_back(tapped);
    // Kept for liveState before the list is cleared, also for groups too small to score.
    Last_Group = static_cast<int>(Group_Points.size());
    if (Last_Group >= kGroupLeast) scoreGroup(point);
    Group_Points.clear();
}

void Matching::scoreGroup(Vec2 point) {
    const Stretch st = Stretch::current();
    Audio::playEffect("when match slides aways.mp3");
    const int size = static_cast<int>(Group_Points.size());
    Frame.setScore(Frame.score() + size);

    LabelTTF* points = LabelTTF::create("+" + std::to_string(size), "Verdana", 100);
    st.stretch(points);
    // The colour must be read before the loop below, where recycling may change it.
    points->setColor(colourOf({Tapped_Row, Tapped_Col}));
    points->setPosition(point);
    addChild(points, kScoreZ);
    points->runAction(Spawn::create({MoveBy::create(1.0f, Vec2(0, 150 * st.sy)), FadeOut::create(1.0f)}));

    for (const Cell& c : Group_Points) recycle(c);
}

void Matching::recycle(Cell cell) {
    // Back to the top of its own column, pushed down into the pit again.
    b2Body* body = Cell_Body[cell.row][cell.col];
    const float top = PhysicsWorld::toMetres(Stretch::current().at(0, kRecycleHeight)).y;
    // Keeps the body's present x and only lifts it. Blocks of a group that stood in one column
    // land on the same spot, and the solver pushes them apart as it did at the start.
    body->SetTransform(b2Vec2(body->GetPosition().x, top), 0);
    body->SetAwake(true);
    body->ApplyForceToCenter(b2Vec2(0, -kRecyclePush), true);
    Set_Color(Cell_Sprite[cell.row][cell.col]);
}

void Matching::keyBackClicked() { Frame.keyBackClicked(); }

int Matching::blockCount() const {
    int n = 0;
    // Counts bodies in the world itself rather than using kBlocks. The ground is static and so
    // left out; recycling moves bodies without making new ones, so the count stays at 66.
    for (const b2Body* b = Match_World.world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) ++n;
    return n;
}

Value Matching::liveState() const {
    Value v = Frame.liveState();
    v.set("lastGroup", Last_Group);
    v.set("blocks", blockCount());
    v.set("gapH", Gap_H);
    v.set("gapV", Gap_V);
    return v;
}
