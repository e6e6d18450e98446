// The fall-down slide as a child plays it: swipes slide Boo until an edge or a
// stop halts it, stars are collected on the way, a star left alone moves on.
#include "MiniGameSteps.h"

#include <map>
#include <set>
#include <vector>

using tallydoo::MiniGame;
using stagekit::TouchPhase;
using stagekit::Vec2;
using Dir = Boo_Slide::Direction;

namespace {

class SlideFixture : public MiniGameFixture {
protected:
    static Boo_Slide* game() { return dynamic_cast<Boo_Slide*>(gameLayer()); }
    void play() {
        openChooser();
        startFromChooser(MiniGame::Boo_Slide);
        playFromHelp();
        ASSERT_NE(game(), nullptr);
    }
    static Vec2 cell(int r, int c) { return {115.0f + 113.0f * c, 605.0f - 112.0f * r}; }
    // One touch: down at (512, 400), dragged by d, lifted.
    void swipe(Vec2 d, int id = 4) {
        const Vec2 from(512, 400);
        driver().touch(TouchPhase::Began, from, id);
        frames(1);
        driver().touch(TouchPhase::Moved, from + d, id);
        frames(1);
        driver().touch(TouchPhase::Ended, from + d, id);
        frames(1);
    }
    void settle() { wait(0.3); }
    // A board of one stop: stop 0 of `type` at (2, 3), the other eleven piled in
    // the top-left corner, away from every line the cases slide along.
    static void oneStop(int type) {
        Boo_Slide* g = game();
        g->Stop_Kind[0] = type;
        g->Stop_Sprite[0]->setPosition(cell(2, 3));
        for (int i = 1; i < Boo_Slide::kStops; ++i) g->Stop_Sprite[i]->setPosition(cell(0, 0));
    }
    static void booAt(int r, int c) {
        game()->Boo->stopAllActions();
        game()->Boo->setPosition(cell(r, c));
    }
    static void starAway() {
        game()->Star_Sprite->setPosition(tallydoo::tags::kParkedX, tallydoo::tags::kParkedY);
    }
};

} // namespace

TEST_F(SlideFixture, OpeningPutsBooInTheBottomRightCornerAndTheStarOffTheBoard) {
    openChooser();
    startFromChooser(MiniGame::Boo_Slide);
    Boo_Slide* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Boo->getPosition(), cell(4, 7));
    EXPECT_EQ(g->Boo->getColor(), stagekit::colors::yellow);
    EXPECT_EQ(g->Row_Points[0][0], Vec2(115, 605));
    EXPECT_EQ(g->Row_Points[4][7], Vec2(906, 157));
    EXPECT_FALSE(g->Star_Sprite->boundingBox().intersectsRect(stagekit::Rect(0, 0, 1024, 768)));
    EXPECT_EQ(frame()->Score_Label->getString(), "00");
}

TEST_F(SlideFixture, EachOpeningShowsOneOfTheThreeLayoutsWithItsOwnStopTypes) {
    openChooser();
    std::set<int> seen;
    for (int opening = 0; opening < 12 && seen.size() < 3; ++opening) {
        startFromChooser(MiniGame::Boo_Slide);
        Boo_Slide* g = game();
        const int layout = g->Layout_No;
        ASSERT_GE(layout, 0);
        ASSERT_LT(layout, 3);
        seen.insert(layout);
        for (int i = 0; i < Boo_Slide::kStops; ++i) {
            const Boo_Slide::Stop& s = g->Stop_Layout[layout][i];
            EXPECT_EQ(g->Stop_Kind[i], s.type);
            EXPECT_EQ(g->Stop_Sprite[i]->getPosition(), cell(s.row, s.col));
            const std::string picture =
                s.type == 5 ? "Boo_Stop_Drum.png" : "Boo_Stop_" + std::to_string(s.type) + ".png";
            EXPECT_EQ(g->Stop_Sprite[i]->pictureName(), picture);
        }
        back();
        frames(1);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(SlideFixture, StopsLetBooInOrHaltItByTheirWalls) {
    play();
    starAway();
    // Per direction: where Boo starts two cells off the stop, the cell it halts
    // in, and the types it enters, leaves and is held in by.
    struct Way {
        Dir d;
        int fromRow, fromCol, haltRow, haltCol;
        std::set<int> enters, heldIn;
    };
    const Way ways[] = {
        {Dir::Up, 4, 3, 3, 3, {2, 4}, {2, 4}},
        {Dir::Down, 0, 3, 1, 3, {1, 3}, {1, 3}},
        {Dir::Left, 2, 6, 2, 4, {3, 4}, {3, 4}},
        {Dir::Right, 2, 0, 2, 2, {1, 2}, {1, 2}},
    };
    for (const Way& w : ways) {
        for (int type = 1; type <= 5; ++type) {
            SCOPED_TRACE("direction " + std::to_string(static_cast<int>(w.d)) + " type " + std::to_string(type));
            oneStop(type);
            booAt(w.fromRow, w.fromCol);
            game()->slide(w.d);
            settle();
            const bool enters = w.enters.contains(type);
            const Vec2 halt = cell(w.haltRow, w.haltCol);
            const Vec2 at = game()->Boo->getPosition();
            if (enters) {
                EXPECT_EQ(at, cell(2, 3));
            } else {
                // Horizontal halts end 1 short of the column centre (cells are 113 wide, halts 112).
                EXPECT_NEAR(at.x, halt.x, 1.01f);
                EXPECT_FLOAT_EQ(at.y, halt.y);
            }
            // Standing on the stop: its wall on the side of the swipe holds Boo in.
            booAt(2, 3);
            game()->slide(w.d);
            settle();
            const bool held = w.heldIn.contains(type) || type == 5;
            EXPECT_EQ(game()->Boo->getPosition() == cell(2, 3), held);
        }
    }
}

TEST_F(SlideFixture, EdgesHoldBooAndAFacingWallNextDoorGivesASlideOfNoLength) {
    play();
    starAway();
    oneStop(1);
    const struct {
        int r, c;
        Dir d;
    } edges[] = {{0, 5, Dir::Up}, {4, 5, Dir::Down}, {3, 0, Dir::Left}, {3, 7, Dir::Right}};
    for (const auto& e : edges) {
        booAt(e.r, e.c);
        forgetSounds();
        game()->slide(e.d);
        settle();
        EXPECT_EQ(game()->Boo->getPosition(), cell(e.r, e.c));
        EXPECT_FALSE(played("sliding.mp3"));
    }
    // Right under a type-1 stop, whose bottom wall faces Boo: the sound, and Boo stays.
    booAt(3, 3);
    forgetSounds();
    game()->slide(Dir::Up);
    EXPECT_TRUE(played("sliding.mp3"));
    settle();
    EXPECT_EQ(game()->Boo->getPosition(), cell(3, 3));
}

TEST_F(SlideFixture, SwipesOfFortyOrLessDoNothingAndTheDirectionFollowsTheRules) {
    play();
    starAway();
    oneStop(5);
    struct Case {
        Vec2 drag;
        Vec2 to;  // Boo from (3, 5)
    };
    const Case cases[] = {
        {{0, 39}, cell(3, 5)},     {{28, 28}, cell(3, 5)},   // no farther than 40
        {{0, 41}, cell(0, 5)},     {{29, 29}, cell(0, 5)},   // up, even leaning right
        {{0, -41}, cell(4, 5)},    {{-41, 0}, cell(3, 0)},   // down, left
        {{50, 50}, cell(3, 7)},    {{-50, -50}, cell(3, 7)}, // every diagonal goes right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drag.x) + "," + std::to_string(c.drag.y));
        booAt(3, 5);
        swipe(c.drag);
        settle();
        EXPECT_EQ(game()->Boo->getPosition(), c.to);
    }
}

TEST_F(SlideFixture, OneSlidePerTouchTakingAFifthOfASecondForAnyLength) {
    play();
    starAway();
    oneStop(5);
    booAt(4, 7);
    const Vec2 from(512, 400);
    driver().touch(TouchPhase::Began, from, 6);
    frames(1);
    driver().touch(TouchPhase::Moved, from + Vec2(-60, 0), 6);  // left, seven cells
    frames(1);
    EXPECT_TRUE(game()->Boo->numberOfRunningActions() > 0);
    wait(0.2);
    EXPECT_EQ(game()->Boo->getPosition(), cell(4, 0));
    driver().touch(TouchPhase::Moved, from + Vec2(0, 80), 6);  // the same touch: nothing
    frames(1);
    driver().touch(TouchPhase::Ended, from + Vec2(0, 80), 6);
    settle();
    EXPECT_EQ(game()->Boo->getPosition(), cell(4, 0));

    // A touch that begins while Boo slides starts nothing.
    game()->slide(Dir::Right);
    driver().touch(TouchPhase::Began, from, 8);
    frames(1);
    driver().touch(TouchPhase::Moved, from + Vec2(0, -60), 8);
    frames(1);
    driver().touch(TouchPhase::Ended, from + Vec2(0, -60), 8);
    settle();
    EXPECT_EQ(game()->Boo->getPosition(), cell(4, 7));
}

TEST_F(SlideFixture, AStarOnTheWayIsCollectedMidSlideAndANewOnePlaced) {
    play();
    oneStop(5);
    booAt(4, 7);
    game()->Star_Sprite->setPosition(cell(4, 4));
    game()->Star_Age = 0;
    swipe({-60, 0});
    EXPECT_EQ(frame()->score(), 0);
    wait(0.15);  // half way along the row
    EXPECT_EQ(frame()->score(), 1);
    EXPECT_EQ(frame()->Score_Label->getString(), "1");
    EXPECT_FALSE(game()->Star_Sprite->isVisible());
    EXPECT_FALSE(game()->canCollect);
    ASSERT_FALSE(withText("+1").empty());
    wait(0.25);
    EXPECT_TRUE(game()->Star_Sprite->isVisible());
    EXPECT_TRUE(game()->canCollect);
    EXPECT_NE(game()->Star_Sprite->getPosition(), cell(4, 4));
}

TEST_F(SlideFixture, AStarIsNeverPlacedOnBoosCell) {
    play();
    for (const Boo_Slide::Cell& c : game()->Star_Cells) {
        booAt(c.row, c.col);
        for (int i = 0; i < 20; ++i) {
            game()->Generate_Star();
            EXPECT_NE(game()->Star_Sprite->getPosition(), cell(c.row, c.col));
        }
    }
}

namespace {

using Cell = Boo_Slide::Cell;

// The swipes that take Boo from `from` over `star`, fewest first, planned with
// the board's own slide rule; empty when no sequence of slides gets there.
std::vector<Dir> swipesOver(const Boo_Slide::Stops& stops, Cell from, Cell star) {
    struct Plan {
        Cell at;
        std::vector<Dir> swipes;
    };
    std::vector<Plan> frontier{{from, {}}};
    std::set<std::pair<int, int>> rested{{from.row, from.col}};
    while (!frontier.empty()) {
        std::vector<Plan> further;
        for (const Plan& p : frontier)
            for (Dir d : {Dir::Up, Dir::Down, Dir::Left, Dir::Right}) {
                const auto end = Boo_Slide::landing(stops, p.at, d);
                if (!end) continue;
                std::vector<Dir> swipes = p.swipes;
                swipes.push_back(d);
                const int dr = (end->cell.row > p.at.row) - (end->cell.row < p.at.row);
                const int dc = (end->cell.col > p.at.col) - (end->cell.col < p.at.col);
                for (Cell c = p.at;; c = {c.row + dr, c.col + dc}) {
                    if (c == star) return swipes;
                    if (c == end->cell) break;
                }
                if (rested.insert({end->cell.row, end->cell.col}).second) further.push_back({end->cell, swipes});
            }
        frontier = std::move(further);
    }
    return {};
}

} // namespace

// In every layout, each place the game draws a star on is collected by a child
// swiping from Boo's start; the places no slide reaches are never drawn, and
// the places listed twice stay twice as likely as the others.
TEST_F(SlideFixture, EveryStarIsDrawnWhereSwipesFromTheStartCollectIt) {
    const std::map<int, std::set<std::pair<int, int>>> outOfReach = {{0, {}}, {1, {{2, 6}, {3, 1}}}, {2, {{2, 3}}}};
    const Vec2 drag[] = {{0, 100}, {0, -100}, {-100, 0}, {100, 0}};  // up, down, left, right
    openChooser();
    std::set<int> played;
    for (int opening = 0; opening < 30 && played.size() < 3; ++opening) {
        startFromChooser(MiniGame::Boo_Slide);
        const int layout = game()->Layout_No;
        if (played.contains(layout)) {
            back();
            frames(1);
            continue;
        }
        played.insert(layout);
        SCOPED_TRACE("layout " + std::to_string(layout));
        playFromHelp();
        frame()->setTicks(1000);
        Boo_Slide* g = game();

        std::map<std::pair<int, int>, int> drawn;
        for (int i = 0; i < 2600; ++i) {
            g->Generate_Star();
            const Vec2 at = g->Star_Sprite->getPosition();
            ++drawn[{g->Get_Row_No(at.y), g->Get_Col_No(at.x)}];
        }
        std::map<std::pair<int, int>, int> listed;
        for (const Cell& c : g->Star_Cells) ++listed[{c.row, c.col}];
        double once = 0, twice = 0;
        int onceKinds = 0, twiceKinds = 0;
        for (const auto& [place, times] : listed) {
            if (place == std::pair{4, 7}) continue;  // Boo's own cell
            if (outOfReach.at(layout).contains(place)) {
                EXPECT_EQ(drawn[place], 0) << place.first << "," << place.second;
                continue;
            }
            EXPECT_GT(drawn[place], 0) << place.first << "," << place.second;
            (times == 2 ? twice : once) += drawn[place];
            ++(times == 2 ? twiceKinds : onceKinds);
        }
        EXPECT_NEAR((twice / twiceKinds) / (once / onceKinds), 2.0, 0.4);

        Boo_Slide::Stops stops{};
        for (int i = 0; i < Boo_Slide::kStops; ++i) stops[i] = g->Stop_Layout[layout][i];
        for (const auto& [place, times] : drawn) {
            if (times == 0) continue;  // looked up above, never drawn
            SCOPED_TRACE("star at " + std::to_string(place.first) + "," + std::to_string(place.second));
            const std::vector<Dir> swipes = swipesOver(stops, {4, 7}, {place.first, place.second});
            ASSERT_FALSE(swipes.empty());
            wait(0.3);  // the star the last run collected has been placed anew
            booAt(4, 7);
            g->Star_Sprite->setPosition(cell(place.first, place.second));
            g->Star_Sprite->setVisible(true);
            g->Star_Age = 0;
            const int score = frame()->score();
            for (Dir d : swipes) {
                swipe(drag[static_cast<int>(d)]);
                settle();
            }
            EXPECT_EQ(frame()->score(), score + 1);
        }
        back();
        frames(1);
    }
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(SlideFixture, AStarLeftAloneMovesAfterElevenSeconds) {
    play();
    starAway();
    booAt(0, 0);  // a cell no star uses, so the star is never collected here
    game()->Generate_Star();
    const Vec2 placed = game()->Star_Sprite->getPosition();
    const double from = driver().gameTime();
    while (game()->Star_Age != 0 || driver().gameTime() - from < 1) {
        frames(1);
        ASSERT_LT(driver().gameTime() - from, 13);
    }
    EXPECT_NEAR(driver().gameTime() - from, 11, 0.2);
    // Placed afresh (the draw may give the same cell again: a fresh age tells).
    EXPECT_TRUE(game()->Star_Sprite->isVisible());
    EXPECT_NE(game()->Star_Sprite->getPosition(), cell(0, 0));
    (void)placed;
}

TEST_F(SlideFixture, ThePauseButtonIsTestedWhenTheTouchEnds) {
    play();
    tapPauseButton();
    EXPECT_EQ(frame()->state(), State::Paused);
}

TEST_F(SlideFixture, TheDumpShowsTheBoard) {
    play();
    const stagekit::Value v = dump()["Boo_Slide"];
    EXPECT_EQ(v["booRow"].asInt(), 4);
    EXPECT_EQ(v["booCol"].asInt(), 7);
    EXPECT_EQ(v["layout"].asInt(), game()->Layout_No);
    EXPECT_EQ(v["stops"].size(), 12u);
    EXPECT_TRUE(v["starShown"].asBool());
}
