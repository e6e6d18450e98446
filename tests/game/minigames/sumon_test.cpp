// SumOn as a child plays it: numbered boxes fall into the pit when play
// starts, taps pick boxes up to the target, an equal sum clears them and an
// empty pit deals the next board with the score and the clock going on.
#include "MiniGameSteps.h"

#include "engine/base/Random.h"

#include <set>
#include <string>
#include <vector>

using tallydoo::MiniGame;

namespace {

class SumOnFixture : public MiniGameFixture {
protected:
    // The game opened from the chooser on `seed`, its help still up.
    void openSumOn(std::uint64_t seed) {
        openChooser();
        deal(seed);
    }
    void deal(std::uint64_t seed) {
        driver().seed(seed);
        startFromChooser(MiniGame::SumOn_Playarea);
        ASSERT_NE(game(), nullptr);
    }
    // ... through the help and countdown, the boxes landed.
    void playSumOn(std::uint64_t seed) {
        openSumOn(seed);
        playFromHelp();
        wait(2.0);
    }
    static SumOn_Playarea* game() { return dynamic_cast<SumOn_Playarea*>(gameLayer()); }
    static AddBox* box(int k) { return game()->Box_List[k]; }
    void tapBox(int k) {
        const stagekit::Rect b = box(k)->worldBoundingBox();
        tap(b.midX(), b.midY());
    }
    static int timesPlayed(const std::string& file) {
        int n = 0;
        for (const auto& e : sounds()) n += e.op == stagekit::AudioOp::PlayEffect && e.file == file;
        return n;
    }
    static std::string targetShown() { return game()->Target_Label->labelText(); }
    // Boxes still on the board that add up to the target (three of them while
    // three or more are left, else all of them); empty when none do.
    static std::vector<int> boxesMakingTarget() {
        SumOn_Playarea* g = game();
        std::vector<int> left;
        for (int k = 0; k < g->Box_Count; ++k)
            if (g->Box_Alive[k]) left.push_back(k);
        if (left.size() < 3) return left;
        for (std::size_t a = 0; a < left.size(); ++a)
            for (std::size_t b = a + 1; b < left.size(); ++b)
                for (std::size_t c = b + 1; c < left.size(); ++c)
                    if (box(left[a])->box_value + box(left[b])->box_value + box(left[c])->box_value == g->Target_Sum)
                        return {left[a], left[b], left[c]};
        return {};
    }
    // Picks three boxes of the board and makes the target their sum.
    void aimAt(std::vector<int> ks) {
        int sum = 0;
        for (int k : ks) sum += box(k)->box_value;
        game()->Target_Sum = sum;
    }
    // What a child sees of the board, for comparing two runs.
    static std::string boardPicture() {
        std::string s = "target " + targetShown() + " score " + game()->Frame.Score_Label->labelText();
        for (int k = 0; k < game()->Box_Count; ++k) {
            const stagekit::Vec2 p = box(k)->getPosition();
            s += " | " + std::to_string(box(k)->box_value) + (box(k)->isExist() ? "" : "x") + " at " +
                 std::to_string(p.x) + "," + std::to_string(p.y);
        }
        return s;
    }
};

// Where each width of board is dealt: box 0 one cell right of the template.
struct Deal {
    int columns;
    float firstX, firstY;
};
const Deal kDeals[] = {{3, 328, 150}, {4, 263, 145}};

} // namespace

TEST_F(SumOnFixture, BoardsOfThreeAndFourColumnsHangWhereDealtUntilPlayStarts) {
    openChooser();
    std::set<int> widths;
    for (std::uint64_t seed = 1; widths.size() < 2 && seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        deal(seed);
        SumOn_Playarea* g = game();
        widths.insert(g->Box_Cols);
        ASSERT_EQ(g->Box_Count, 3 * g->Box_Cols);
        const Deal& d = kDeals[g->Box_Cols - 3];
        // Dealt in rows from the bottom, one cell (128 x 150) apart, numbers 1 to 9.
        for (int k = 0; k < g->Box_Count; ++k) {
            const stagekit::Vec2 p = box(k)->getPosition();
            EXPECT_FLOAT_EQ(p.x, d.firstX + 128.0f * static_cast<float>(k % g->Box_Cols));
            EXPECT_FLOAT_EQ(p.y, d.firstY + 150.0f * static_cast<float>(k / g->Box_Cols));
            EXPECT_GE(box(k)->box_value, 1);
            EXPECT_LE(box(k)->box_value, 9);
            EXPECT_EQ(g->Box_Label[k]->labelText(), std::to_string(box(k)->box_value));
        }
        // The first target adds up three of the first eight boxes dealt.
        bool fromFirstEight = false;
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b)
                for (int c = b + 1; c < 8; ++c)
                    fromFirstEight |= box(a)->box_value + box(b)->box_value + box(c)->box_value == g->Target_Sum;
        EXPECT_TRUE(fromFirstEight) << g->Target_Sum;
        EXPECT_EQ(targetShown(), std::to_string(g->Target_Sum));

        // Through the help and the countdown nothing falls.
        const stagekit::Vec2 dealt = box(0)->getPosition();
        wait(2.0);
        tap(kBoardX, kBoardY);
        wait(5.0);
        EXPECT_EQ(g->Frame.state(), State::CountingDown);
        EXPECT_EQ(box(0)->getPosition(), dealt);
        // Play starts: the bottom row drops onto the floor (y 90) and the others
        // onto it, and the stacks stay so: no box sinks into the one below.
        wait(2.0);
        ASSERT_EQ(g->Frame.state(), State::Playing);
        for (double later : {0.0, 4.0}) {
            SCOPED_TRACE(later);
            wait(later);
            for (int k = 0; k < g->Box_Cols; ++k) EXPECT_NEAR(box(k)->worldBoundingBox().minY(), 90, 1.5);
            for (int k = g->Box_Cols; k < g->Box_Count; ++k)
                EXPECT_NEAR(box(k)->getPositionY(), box(k - g->Box_Cols)->getPositionY() + 150.4f, 1.5);
        }
        back();
        frames(1);
    }
    EXPECT_EQ(widths, (std::set<int>{3, 4}));
}

TEST_F(SumOnFixture, TooMuchDropsTheWholePickAndAPickedBoxStaysPicked) {
    playSumOn(3);
    SumOn_Playarea* g = game();
    g->Target_Sum = 9;
    box(0)->replaceValue(7);
    box(1)->replaceValue(5);

    forgetSounds();
    tapBox(0);
    EXPECT_TRUE(g->isPicked(0));
    EXPECT_EQ(g->Box_Label[0]->getOpacity(), SumOn_Playarea::kPicked);
    EXPECT_EQ(g->Picked_Sum, 7);
    EXPECT_EQ(timesPlayed("number press.mp3"), 1);
    EXPECT_EQ(ofClass("ParticleSystem").size(), 1u);
    // Tapping it again does not put it back.
    tapBox(0);
    EXPECT_TRUE(g->isPicked(0));
    EXPECT_EQ(g->Picked_Sum, 7);

    // 7 + 5 is past 9: both go back and the child starts again from 0.
    tapBox(1);
    EXPECT_FALSE(g->isPicked(0));
    EXPECT_FALSE(g->isPicked(1));
    EXPECT_EQ(box(1)->getOpacity(), SumOn_Playarea::kUnpicked);
    EXPECT_EQ(g->Box_Label[1]->getOpacity(), SumOn_Playarea::kUnpicked);
    EXPECT_EQ(g->Picked_Sum, 0);
    EXPECT_EQ(g->Frame.score(), 0);
    EXPECT_TRUE(box(0)->isExist() && box(1)->isExist());
}

TEST_F(SumOnFixture, AClearScoresTwoABoxLocksPicksAndShowsTheNextTargetASecondLater) {
    playSumOn(3);
    SumOn_Playarea* g = game();
    const int bottom[] = {0, 1, 2};
    aimAt({0, 1, 2});
    // The clear comes just before a tick is due: the tick starts again from it.
    const int ticksBefore = g->Frame.ticks();
    while (g->Frame.ticks() == ticksBefore) frames(1);
    wait(0.8);
    tapBox(0);
    tapBox(1);
    forgetSounds();
    const int ticks = g->Frame.ticks();
    tapBox(2);
    const double cleared = driver().gameTime();

    EXPECT_EQ(g->Frame.score(), 6);
    EXPECT_EQ(g->Frame.Score_Label->labelText(), "6");
    EXPECT_EQ(timesPlayed("Partical.mp3"), 3);
    for (int k : bottom) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(box(k)->isExist());
        EXPECT_EQ(box(k)->getBody(), nullptr);
        EXPECT_EQ(g->Box_Alive[k], 0);
        EXPECT_FALSE(box(k)->isVisible());
        EXPECT_EQ(box(k)->getOpacity(), SumOn_Playarea::kCleared);
        // Its copy jumps away, in front of everything.
        ZelImage* fly = g->Fly_Image[k];
        EXPECT_TRUE(fly->isVisible());
        EXPECT_EQ(fly->getZOrder(), 1000);
        EXPECT_EQ(fly->getTag(), SumOn_Playarea::kFirstFlyTag + k);
        EXPECT_EQ(fly->numberOfRunningActions(), 2u);
    }
    EXPECT_EQ(g->Sum_World->GetBodyCount(), 1 + g->Box_Count - 3);
    EXPECT_FALSE(g->isTouchOn);
    const std::string oldTarget = targetShown();

    // The next target and the next tick a second after the clear; for 1.5 s no box can be picked.
    wait(0.85);
    EXPECT_EQ(targetShown(), oldTarget);
    EXPECT_EQ(g->Target_Label->numberOfRunningActions(), 0u);
    EXPECT_EQ(g->Frame.ticks(), ticks);
    wait(0.25);
    EXPECT_EQ(g->Frame.ticks(), ticks - 1);
    EXPECT_EQ(g->Target_Label->numberOfRunningActions(), 1u) << "the new target pulses";
    EXPECT_NE(g->Target_Sum, 0);
    EXPECT_EQ(targetShown(), std::to_string(g->Target_Sum));
    EXPECT_FALSE(boxesMakingTarget().empty());
    g->Target_Sum = 100;
    const int above = 3;
    tapBox(above);
    EXPECT_FALSE(g->isPicked(above));
    while (driver().gameTime() - cleared < 1.55) frames(1);
    EXPECT_TRUE(g->isTouchOn);
    tapBox(above);
    EXPECT_TRUE(g->isPicked(above));
    // The boxes above fell into the gaps.
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(box(k)->worldBoundingBox().minY(), 90, 3) << k;
}

TEST_F(SumOnFixture, BoxesGoOnFallingUnderThePausePopup) {
    playSumOn(3);
    aimAt({0});
    tapBox(0);
    tapPauseButton();
    ASSERT_EQ(game()->Frame.state(), State::Paused);
    const float above = box(3)->getPositionY();
    wait(1.5);
    EXPECT_LT(box(3)->getPositionY(), above - 100) << "the box above drops into the gap";
}

TEST_F(SumOnFixture, TheLastClearDealsANewBoardAtOnceWithTheScoreAndClockGoingOn) {
    playSumOn(3);
    SumOn_Playarea* first = game();
    const int boxes = first->Box_Count;
    int clears = 0;
    while (game() == first && clears < 12) {
        ASSERT_EQ(game()->Frame.state(), State::Playing);
        const std::vector<int> pick = boxesMakingTarget();
        ASSERT_FALSE(pick.empty()) << "target " << first->Target_Sum;
        for (int k : pick) tapBox(k);
        ++clears;
        // The next target, or the next board, a second later; picks again at 1.5 s.
        wait(2.5);
    }
    SumOn_Playarea* next = game();
    ASSERT_NE(next, first);
    EXPECT_EQ(next->Frame.score(), 2 * boxes);
    EXPECT_EQ(next->Frame.Score_Label->labelText(), std::to_string(2 * boxes));
    EXPECT_EQ(store().getInt("MyScoreSumOn"), 2 * boxes);
    // No help and no countdown: the clock goes on from where it was.
    EXPECT_EQ(next->Frame.state(), State::Playing);
    EXPECT_EQ(next->Frame.CountDown_Sprite, nullptr);
    EXPECT_LT(next->Frame.ticks(), 60);
    EXPECT_EQ(next->Frame.Timer_Label->labelText(), std::to_string(next->Frame.ticks()));
    const int ticks = next->Frame.ticks();
    wait(1.05);
    EXPECT_EQ(next->Frame.ticks(), ticks - 1);
    // The new board's boxes land at once (pushed up onto the floor).
    EXPECT_GT(next->Box_List[0]->getPositionY(), next->Template_Box->getPositionY() + 10);
    EXPECT_TRUE(next->isTouchOn);
}

// The child pauses within a second of the clear that empties the board: the
// popup stays up and the clock stands still until Close, which deals the next
// board; Restart instead starts a fresh run.
TEST_F(SumOnFixture, APauseRightAfterTheLastClearHoldsTheNextBoardUntilClose) {
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "Close" : "Restart");
        playSumOn(3);
        stagekit::RefPtr<SumOn_Playarea> first(game());  // kept to tell it from the next board
        std::vector<int> left;
        for (int k = 0; k < first->Box_Count; ++k) left.push_back(k);
        const int boxes = first->Box_Count;
        aimAt(left);  // one clear empties the board
        first->Frame.setScore(10);
        for (int k : left) tapBox(k);
        for (int k : left) ASSERT_EQ(first->Box_Alive[k], 0) << "box " << k;
        wait(0.5);
        tapPauseButton();
        ASSERT_EQ(first->Frame.state(), State::Paused);
        const int ticks = first->Frame.ticks();
        wait(3);
        EXPECT_EQ(game(), first.get()) << "the board under the popup stays";
        EXPECT_EQ(first->Frame.state(), State::Paused);
        EXPECT_TRUE(first->Frame.Pause_Layer->isVisible());
        EXPECT_EQ(first->Frame.ticks(), ticks);
        EXPECT_TRUE(dump()["SumOn_Playarea"]["nextBoardWaits"].asBool());

        tapPopup(close ? tallydoo::tags::kPauseClose : tallydoo::tags::kPauseRestart);
        wait(0.6);
        SumOn_Playarea* next = game();
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, first.get());
        if (close) {
            EXPECT_EQ(next->Frame.state(), State::Playing);
            EXPECT_EQ(next->Frame.score(), 10 + 2 * boxes);
            EXPECT_EQ(next->Frame.ticks(), ticks);
            wait(1.0);
            EXPECT_EQ(next->Frame.ticks(), ticks - 1) << "the clock runs again on the next board";
        } else {
            EXPECT_EQ(next->Frame.state(), State::CountingDown);
            EXPECT_EQ(next->Frame.score(), 0);
            EXPECT_EQ(next->Frame.ticks(), 60);
        }
        back();
        frames(1);
        ASSERT_EQ(screenName(), "HelloWorld");
    }
}

TEST_F(SumOnFixture, AClearedBoxKeepsItsLastPlaceAndTapsThereFindNothing) {
    playSumOn(3);
    SumOn_Playarea* g = game();
    // A box of the top row: nothing falls into its place.
    const int top = g->Box_Count - 1;
    aimAt({top});
    tapBox(top);
    ASSERT_FALSE(box(top)->isExist());
    const stagekit::AffineTransform last = box(top)->bodyTransform();
    const stagekit::Rect lastBox = box(top)->boundingBox();
    wait(2.0);
    EXPECT_EQ(box(top)->getBody(), nullptr);
    EXPECT_EQ(box(top)->bodyTransform().tx, last.tx);
    EXPECT_EQ(box(top)->bodyTransform().ty, last.ty);
    EXPECT_EQ(box(top)->boundingBox().origin, lastBox.origin);

    // Touches are back: a tap where the cleared box lies picks nothing.
    ASSERT_TRUE(g->isTouchOn);
    forgetSounds();
    tap(lastBox.midX(), lastBox.midY());
    EXPECT_EQ(g->Picked_Sum, 0);
    EXPECT_FALSE(g->isPicked(top));
    EXPECT_EQ(timesPlayed("number press.mp3"), 0);
}

TEST_F(SumOnFixture, TheDumpListsTheTargetThePicksAndEveryBox) {
    playSumOn(3);
    SumOn_Playarea* g = game();
    g->Target_Sum = 30;
    tapBox(4);
    const stagekit::Value live = dump()["SumOn_Playarea"];
    EXPECT_EQ(live["state"].asString(), "playing");
    EXPECT_EQ(live["targetSum"].asInt(), 30);
    EXPECT_EQ(live["pickedSum"].asInt(), box(4)->box_value);
    ASSERT_EQ(live["picked"].size(), 1u);
    EXPECT_EQ(live["picked"][0].asInt(), 4);
    ASSERT_EQ(live["boxes"].size(), static_cast<std::size_t>(g->Box_Count));
    for (int k = 0; k < g->Box_Count; ++k) {
        EXPECT_EQ(live["boxes"][static_cast<std::size_t>(k)]["value"].asInt(), box(k)->box_value);
        EXPECT_TRUE(live["boxes"][static_cast<std::size_t>(k)]["exists"].asBool());
    }
}

TEST_F(SumOnFixture, TheSameSeedDealsTheSameBoardAndPlaysTheSameWay) {
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        openSumOn(11);
        playFromHelp();
        wait(2.0);
        const std::vector<int> pick = boxesMakingTarget();
        ASSERT_EQ(pick.size(), 3u);
        for (int k : pick) tapBox(k);
        wait(2.5);
        runs.push_back(boardPicture());
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// A child picking the first set that makes each target, over two boards:
// after every clear, every box left comes down onto the floor or onto the box
// under it in its column; none stays on the corner of a box in the next
// column (seed 77200 left one there after its second clear).
TEST_F(SumOnFixture, EveryBoxFallsIntoTheGapsAClearLeaves) {
    for (std::uint64_t seed : {77200u, 12u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        playSumOn(seed);
        const float floorY = 90, half = box(0)->getContentSize().height / 2;
        for (int clear = 1; clear <= 6; ++clear) {
            SCOPED_TRACE("clear " + std::to_string(clear));
            const std::vector<int> set = boxesMakingTarget();
            ASSERT_EQ(set.size(), 3u);
            for (int k : set) tapBox(k);
            wait(4.0);  // an emptied pit has dealt the next board by then, and its boxes have landed
            SumOn_Playarea* g = game();
            for (int k = 0; k < g->Box_Count; ++k) {
                if (!g->Box_Alive[k]) continue;
                const stagekit::Vec2 p = box(k)->getPosition();
                float support = floorY;  // the floor, or the top of the box below in the column
                for (int j = 0; j < g->Box_Count; ++j) {
                    const stagekit::Vec2 q = box(j)->getPosition();
                    if (j != k && g->Box_Alive[j] && std::abs(q.x - p.x) < half && q.y < p.y)
                        support = std::max(support, q.y + half);
                }
                EXPECT_NEAR(p.y - half, support, 3.0f) << "box " << k << " at " << p.x << "," << p.y;
            }
        }
    }
}
