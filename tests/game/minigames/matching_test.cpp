// Jumping-pig matching as a child plays it: the pit settles into 11 columns of
// 6 blocks, a tap on a group of three or more blocks of one colour scores a
// point a block and sends the group back in at the top of its columns.
#include "MiniGameSteps.h"

#include "engine/render/Renderer.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using tallydoo::MiniGame;
using Cell = Matching::Cell;
namespace colors = stagekit::colors;

namespace {

// The settled pile seen from the front: 6 levels (0 at the bottom) of 11 columns.
constexpr int kLevels = Matching::kRows, kColumns = Matching::kCols;
constexpr float kFirstColumnX = 75.4f, kColumnStep = 88.4f;  // from the left wall at 20
constexpr float kFloorLevelY = 140.5f, kLevelStep = 78.5f;   // from the floor at 100
using Pile = std::array<std::array<Cell, kColumns>, kLevels>;

class MatchingFixture : public MiniGameFixture {
protected:
    // The game opened from the chooser on `seed`, played through help and countdown.
    void playMatching(std::uint64_t seed = 1) {
        openChooser();
        driver().seed(seed);
        startFromChooser(MiniGame::Matching);
        ASSERT_NE(game(), nullptr);
        playFromHelp();
    }
    static Matching* game() { return dynamic_cast<Matching*>(gameLayer()); }
    static stagekit::Sprite* sprite(Cell c) { return game()->Cell_Sprite[c.row][c.col]; }

    // Where every block lies now, by level and column; nothing when a block is
    // out of its place or two share one.
    static std::optional<Pile> pile() {
        Pile p{};
        for (int r = 0; r < Matching::kRows; ++r)
            for (int c = 0; c < Matching::kCols; ++c) {
                const stagekit::Vec2 at = game()->Cell_Sprite[r][c]->getPosition();
                const float col = (at.x - kFirstColumnX) / kColumnStep, level = (at.y - kFloorLevelY) / kLevelStep;
                const int ci = static_cast<int>(std::lround(col)), li = static_cast<int>(std::lround(level));
                if (std::abs(col - ci) > 0.1f || std::abs(level - li) > 0.1f) return std::nullopt;
                if (ci < 0 || ci >= kColumns || li < 0 || li >= kLevels || p[li][ci].found()) return std::nullopt;
                p[li][ci] = {r, c};
            }
        return p;
    }
    // Frames until the pile stands full and still again (at most `seconds`).
    std::optional<Pile> settle(double seconds = 4) {
        for (double t = 0; t < seconds; t += 0.25) {
            wait(0.25);
            if (auto p = pile()) return p;
        }
        return pile();
    }
    // Paints the pile from a picture of its lower levels ('R' red, anything
    // else green), the first line being the highest; the rest is green.
    static void paint(const Pile& p, const std::vector<std::string>& picture) {
        for (int l = 0; l < kLevels; ++l)
            for (int c = 0; c < kColumns; ++c) sprite(p[l][c])->setColor(colors::green);
        for (std::size_t line = 0; line < picture.size(); ++line) {
            const int level = static_cast<int>(picture.size() - 1 - line);
            for (std::size_t c = 0; c < picture[line].size(); ++c)
                if (picture[line][c] == 'R') sprite(p[level][c])->setColor(colors::red);
        }
    }
    void tapBlock(Cell c) {
        const stagekit::Vec2 at = sprite(c)->getPosition();
        tap(at.x, at.y);
    }
    static stagekit::Vec2 centreOf(Cell c) { return sprite(c)->getPosition(); }
    static int timesPlayed(const std::string& file) {
        int n = 0;
        for (const auto& e : sounds()) n += e.op == stagekit::AudioOp::PlayEffect && e.file == file;
        return n;
    }
};

// Records what a visit asks to draw, in order.
class DrawOrder : public stagekit::Renderer {
public:
    std::vector<std::string> calls;
    bool isDrawing() const override { return true; }
    void drawQuads(stagekit::Texture2D* t, const stagekit::Quad*, std::size_t, stagekit::Blend) override {
        calls.push_back(t ? t->name() : "?");
    }
    void drawTriangles(const stagekit::Vertex*, std::size_t count) override {
        calls.push_back("triangles " + std::to_string(count));
    }
};

} // namespace

TEST_F(MatchingFixture, ThePitSettlesIntoElevenColumnsOfSixBeforePlay) {
    playMatching();
    Matching* g = game();
    const std::optional<Pile> p = pile();
    ASSERT_TRUE(p) << "every block in its place";
    // Side neighbours touch at about 88 units, stacked ones at about 78.
    EXPECT_NEAR(g->Gap_H, kColumnStep + 2, 1);
    EXPECT_NEAR(g->Gap_V, kLevelStep + 2, 1);
    EXPECT_GT(g->Gap_V, 78);
    for (int r = 0; r < Matching::kRows; ++r)
        for (int c = 0; c < Matching::kCols; ++c) {
            EXPECT_FLOAT_EQ(g->Cell_Sprite[r][c]->getScale(), 0.7f);
            const stagekit::Color3B colour = g->Cell_Sprite[r][c]->getColor();
            EXPECT_TRUE(colour == colors::red || colour == colors::green);
        }
    const stagekit::Value live = dump()["Matching"];
    EXPECT_EQ(live["blocks"].asInt(), 66);
    EXPECT_EQ(live["lastGroup"].asInt(), 0);
    EXPECT_EQ(live["score"].asInt(), 0);
    EXPECT_EQ(live["state"].asString(), "playing");
}

// A group is the tapped block and every block of its colour joined to it
// side by side or one on another; only three or more score.
struct Shape {
    const char* name;
    std::vector<std::string> picture;  // the pile's lower left corner, highest line first
    int tapLevel, tapColumn;
    int group;
};
const Shape kShapes[] = {
    {"lone block", {"R"}, 0, 0, 1},
    {"pair", {"RR"}, 0, 0, 2},
    {"three in a row", {"RRR"}, 0, 1, 3},
    {"three stacked", {"R", "R", "R"}, 2, 0, 3},
    {"U", {"R.R", "RRR"}, 1, 0, 5},
    {"L", {"R..", "R..", "RRR"}, 0, 2, 5},
    {"snake", {"RRR", "..R", "RRR"}, 2, 0, 7},
    {"corners only", {"R.R", ".R.", "R.R"}, 1, 1, 1},
};

TEST_F(MatchingFixture, AGroupIsFoundWholeAndScoresOnlyFromThree) {
    playMatching();
    int score = 0;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const std::optional<Pile> p = settle();
        ASSERT_TRUE(p);
        paint(*p, s.picture);
        const Cell tapped = (*p)[s.tapLevel][s.tapColumn];
        forgetSounds();
        const std::size_t labels = withText("+" + std::to_string(s.group)).size();
        tapBlock(tapped);
        EXPECT_EQ(game()->Last_Group, s.group);
        EXPECT_EQ(timesPlayed("tap.mp3"), 1);
        const bool scores = s.group >= 3;
        if (scores) score += s.group;
        EXPECT_EQ(game()->Frame.score(), score);
        EXPECT_EQ(timesPlayed("when match slides aways.mp3"), scores ? 1 : 0);
        const auto shown = withText("+" + std::to_string(s.group));
        ASSERT_EQ(shown.size(), labels + (scores ? 1 : 0));
        if (scores) {
            EXPECT_EQ(shown.back()->getColor(), colors::red);
        }
        // A scored group goes back to the top; the rest stays put.
        EXPECT_EQ(centreOf(tapped).y > 650, scores);
    }
    EXPECT_EQ(game()->Frame.Score_Label->labelText(), std::to_string(score));
}

TEST_F(MatchingFixture, RecycledBlocksKeepTheirColumnsAndThePitAlwaysHoldsSixtySix) {
    playMatching();
    std::optional<Pile> p = pile();
    ASSERT_TRUE(p);
    // The top level's middle three, all red.
    paint(*p, {"...RRR.....", "...........", "...........", "...........", "...........", "..........."});
    const Cell group[] = {(*p)[5][3], (*p)[5][4], (*p)[5][5]};
    std::vector<float> xs;
    for (Cell c : group) xs.push_back(centreOf(c).x);
    // The group is taken when the finger lifts.
    driver().touch(stagekit::TouchPhase::Began, centreOf(group[1]), 1);
    frames(1);
    EXPECT_EQ(game()->Frame.score(), 0);
    driver().touch(stagekit::TouchPhase::Ended, centreOf(group[1]), 1);
    frames(1);
    EXPECT_EQ(game()->Frame.score(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(centreOf(group[i]).x, xs[static_cast<std::size_t>(i)], 0.5f);
        EXPECT_GT(centreOf(group[i]).y, 650);
    }
    p = settle();
    ASSERT_TRUE(p);
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*p)[5][3 + i], group[i]) << "back on top of its own column";

    // A child tapping all over the pit for a while: it is full each time it settles.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        for (int t = 0; t < 5; ++t) tap(80 + static_cast<float>((round * 5 + t) * 137 % 880), 140 + 78.5f * (t % 6));
        EXPECT_TRUE(settle());
        EXPECT_EQ(game()->blockCount(), 66);
    }
    EXPECT_GT(game()->Frame.score(), 0);
}

TEST_F(MatchingFixture, ARecolouredBlockKeepsItsColourThreeTimesInFour) {
    playMatching();
    stagekit::Sprite* s = sprite({0, 0});
    for (const stagekit::Color3B from : {colors::red, colors::green}) {
        int kept = 0;
        constexpr int kTimes = 4000;
        for (int i = 0; i < kTimes; ++i) {
            s->setColor(from);
            game()->Set_Color(s);
            EXPECT_TRUE(s->getColor() == colors::red || s->getColor() == colors::green);
            kept += s->getColor() == from;
        }
        EXPECT_NEAR(static_cast<double>(kept) / kTimes, 0.75, 0.03);
    }
}

TEST_F(MatchingFixture, EachLiftOfATwoFingerTapMakesItsOwnGroup) {
    playMatching();
    const std::optional<Pile> p = pile();
    ASSERT_TRUE(p);
    // A red pair on the left, a lone red block and a red three on the right.
    paint(*p, {".........RR", "RR.....R...", "..........."});
    const auto finger = [&](stagekit::TouchPhase phase, Cell c, int id) {
        driver().touch(phase, centreOf(c), id);
        frames(1);
    };
    // Down on the pair, down on the lone block, the pair's finger lifts first.
    finger(stagekit::TouchPhase::Began, (*p)[1][0], 1);
    finger(stagekit::TouchPhase::Began, (*p)[1][7], 2);
    finger(stagekit::TouchPhase::Ended, (*p)[1][0], 1);
    EXPECT_EQ(game()->Last_Group, 2);
    finger(stagekit::TouchPhase::Ended, (*p)[1][7], 2);
    EXPECT_EQ(game()->Last_Group, 1) << "the pair found before is no part of it";
    EXPECT_EQ(game()->Frame.score(), 0);

    // Both lifts in one frame, the second on a group of three with the first's search behind it.
    paint(*p, {".........RR", "RR.....R..R", "..........."});
    driver().touch(stagekit::TouchPhase::Began, centreOf((*p)[1][0]), 3);
    driver().touch(stagekit::TouchPhase::Began, centreOf((*p)[2][10]), 4);
    frames(1);
    driver().touch(stagekit::TouchPhase::Ended, centreOf((*p)[1][0]), 3);
    driver().touch(stagekit::TouchPhase::Ended, centreOf((*p)[2][10]), 4);
    frames(1);
    EXPECT_EQ(game()->Last_Group, 3);
    EXPECT_EQ(game()->Frame.score(), 3);
}

TEST_F(MatchingFixture, TheDebugViewIsDrawnUnderTheSkyAndTheBlocks) {
    playMatching();
    DrawOrder order;
    game()->visit(order, stagekit::AffineTransform::identity());
    ASSERT_GE(order.calls.size(), 2u);
    EXPECT_EQ(order.calls[0].rfind("triangles ", 0), 0u) << "the layer's own drawing comes first";
    EXPECT_GT(game()->Debug_Draw.triangleCount(), 66u * 4);
    EXPECT_EQ(order.calls[1], "Boo_Sky.png");
}

TEST_F(MatchingFixture, TheSameSeedColoursThePileAndPlaysTheSameWay) {
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        playMatching(5);
        std::string seen;
        for (int t = 0; t < 6; ++t) {
            tap(120 + 150.0f * static_cast<float>(t), 150 + 70.0f * static_cast<float>(t % 5));
            wait(1.0);
        }
        seen += "score " + std::to_string(game()->Frame.score());
        for (int r = 0; r < Matching::kRows; ++r)
            for (int c = 0; c < Matching::kCols; ++c) {
                const stagekit::Vec2 at = sprite({r, c})->getPosition();
                seen += " " + std::to_string(sprite({r, c})->getColor().r) + "@" + std::to_string(at.x) + "," +
                        std::to_string(at.y);
            }
        runs.push_back(seen);
    }
    EXPECT_EQ(runs[0], runs[1]);
}
