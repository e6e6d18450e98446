// The bicycle race as a child plays it: hurdles along three lanes, the score of
// hurdles left behind, watches for time, arrows for speed, the lane buttons.
#include "MiniGameSteps.h"

#include <algorithm>
#include <cmath>
#include <set>

using tallydoo::MiniGame;
namespace tags = tallydoo::tags;

namespace {

// One frame at 60 a second, about 0.0167 s. Timing checks below use it as slack, because a change
// can only be seen once a whole frame has run.
constexpr double kFrame = 1.0 / 60;

// The helpers reach into the live Bicycle_Playarea on top of the scene stack, so ride() comes
// first in a test that measures play; the others use bike() without a null check. Tests then
// either let the road run and watch it, or place an object by hand and call fun_Check_InterSect
// themselves.
class BicycleFixture : public MiniGameFixture {
protected:
    static Bicycle_Playarea* bike() { return dynamic_cast<Bicycle_Playarea*>(gameLayer()); }
    void ride() {
        openChooser();
        startFromChooser(MiniGame::Bicycle_Playarea);
        playFromHelp();
        ASSERT_NE(bike(), nullptr);
        ASSERT_TRUE(bike()->isRideStarted);
    }
    // Puts `object` level with the bicycle at design height `y`.
    static void besideTheBike(stagekit::Node* object, float y) {
        // Only x is taken from the cart; the caller's y decides whether the object lies in the
        // bike's lane band.
        object->setPosition(bike()->Bike_Cart->getPositionX(), y);
    }
    // Everything on the road far to the right, where nothing meets the bicycle.
    static void clearTheRoad() {
        // Hidden objects are left where they are, since a taken watch or arrow is already out of
        // play. The road moves roughly 1000 units a second, so 50000 gives a test some 50 s of
        // peace, and hurdles laid later go 1400 beyond the newest, further out still.
        for (const auto* list : {&bike()->Hurdles, &bike()->Watches, &bike()->Arrows})
            for (stagekit::Sprite* s : *list)
                if (s->isVisible()) s->setPositionX(50000);
    }
    // How far the scenery carries a hurdle in `seconds`.
    double travel(double seconds) {
        stagekit::Sprite* h = bike()->Hurdles.front();  // on the road since the start: it takes every step
        const float from = h->getPositionX();
        wait(seconds);
        // The road scrolls left and x falls, so start minus end is positive. Moves come in steps
        // of 200 about every 0.2 s: 2.4 s gives around 12 steps, or 2400.
        return from - h->getPositionX();
    }
    // A struck hurdle stays in the list and keeps scrolling, so its raised z order is what tells
    // it from an untouched one.
    static bool knockedOver(const stagekit::Node* hurdle) { return hurdle->getZOrder() == 15; }
};

} // namespace

// Checks the layer while help is still showing: the ride has not begun, the lane buttons are
// disabled and the score label is blank.
TEST_F(BicycleFixture, OpeningLaysOutTheRoadTheBikeAndTheFirstHurdle) {
    openChooser();
    startFromChooser(MiniGame::Bicycle_Playarea);
    Bicycle_Playarea* b = bike();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Lane_No, 1);
    EXPECT_FALSE(b->isRideStarted);
    // Four scenery pieces edge to edge from x 0, every other one mirrored.
    float x = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(b->Bg_Piece[i]->getPositionX(), x);
        EXPECT_EQ(b->Bg_Piece[i]->isFlipX(), i % 2 == 1);
        // Each right edge becomes the left edge expected of the next piece, so a gap or overlap
        // anywhere in the row fails.
        x = b->Bg_Piece[i]->boundingBox().maxX();
    }
    ASSERT_EQ(b->Hurdles.size(), 1u);
    EXPECT_EQ(b->Hurdles[0]->getTag(), 10000);
    EXPECT_EQ(b->Hurdles[0]->getPosition(), stagekit::Vec2(2024, 300));
    EXPECT_FALSE(b->Up_Menu->isEnabled());
    EXPECT_FALSE(b->Down_Menu->isEnabled());
    EXPECT_EQ(frame()->Score_Label->getString(), "");
}

TEST_F(BicycleFixture, AHurdleEveryFifthOfASecondFourteenHundredAfterTheNewest) {
    ride();
    std::set<float> lanes;
    std::size_t seen = bike()->Hurdles.size();
    const double from = driver().gameTime();
    while (driver().gameTime() - from < 10) {
        const float newest = bike()->Hurdles.back()->getPositionX();
        frames(1);
        const auto& hurdles = bike()->Hurdles;
        if (hurdles.size() == seen) continue;
        ASSERT_EQ(hurdles.size(), seen + 1) << "one hurdle at a time";
        EXPECT_EQ(hurdles.back()->getTag(), 10000 + static_cast<int>(seen));
        // Placed after this frame's moves: 1400 past where the newest is now (to a float's
        // rounding, tens of thousands of units out).
        EXPECT_NEAR(hurdles.back()->getPositionX() - hurdles[seen - 1]->getPositionX(), 1400, 0.01);
        EXPECT_GT(hurdles.back()->getPositionX(), newest);
        lanes.insert(hurdles.back()->getPositionY());
        seen = hurdles.size();
    }
    EXPECT_NEAR(static_cast<double>(seen), 1 + 10 / 0.2, 2);
    EXPECT_EQ(lanes, (std::set<float>{300, 455, 605}));
}

// The road keeps one pace: 200 units every 0.19 s is 1,053 units a second, and a
// hurdle is never more than about one frame's travel off that line, nor does it
// stand still for a frame between two steps.
TEST_F(BicycleFixture, TheRoadScrollsAtTwoHundredUnitsEveryNineteenHundredthsOfASecond) {
    ride();
    clearTheRoad();
    stagekit::Sprite* h = bike()->Hurdles.front();
    h->setPositionX(12000);  // far out on the road: it takes every step for the whole run
    const double pace = 200 / 0.19;
    const double from = driver().gameTime();
    wait(0.5);  // a step or two under way
    const double x0 = h->getPositionX() + pace * (driver().gameTime() - from);  // where the line starts
    float last = h->getPositionX();
    for (int i = 0; i < 600; ++i) {  // 10 s
        frames(1);
        const double t = driver().gameTime() - from;
        const float x = h->getPositionX();
        ASSERT_NEAR(x, x0 - pace * t, 40) << "after " << t << " s";
        ASSERT_LT(x, last) << "a stall after " << t << " s";
        last = x;
    }
    EXPECT_NEAR((x0 - last) / (driver().gameTime() - from), pace, 5);
}

TEST_F(BicycleFixture, ScoreCountsHurdlesBehindTheLeftEdgeEveryHalfSecondKnockedOverOrNot) {
    ride();
    double lastChange = driver().gameTime();
    int score = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        frames(1);
        if (frame()->score() == score) continue;
        const double now = driver().gameTime();
        EXPECT_GE(now - lastChange, 0.5 - 1e-9);
        const auto& h = bike()->Hurdles;
        EXPECT_EQ(frame()->score(), std::count_if(h.begin(), h.end(), [](auto* s) { return s->getPositionX() < 0; }));
        EXPECT_EQ(frame()->Score_Label->getString(), std::to_string(frame()->score()));
        score = frame()->score();
        lastChange = now;
    }
    // Without a button pressed: one hurdle about every 1.33 s once the first is past.
    EXPECT_NEAR(score, (30 - 2.0) / (1400.0 / (200 / 0.19)), 2);
    const auto& h = bike()->Hurdles;
    const auto knockedAndCounted =
        std::count_if(h.begin(), h.end(), [](auto* s) { return s->getPositionX() < 0 && knockedOver(s); });
    EXPECT_GT(knockedAndCounted, 0);
    EXPECT_TRUE(played("Cycle passing.mp3"));
}

TEST_F(BicycleFixture, AWatchAddsFourTicksAndCanPushTheClockPastSixty) {
    ride();
    wait(8);
    ASSERT_GE(bike()->Watches.size(), 2u);
    clearTheRoad();
    bike()->pauseSchedulerAndActions();  // the clock stands still while the watches are met
    // Starting at 59, the first watch gives 63 and the second 67, so a cap at 60 would show.
    frame()->setTicks(59);
    for (int i = 0; i < 2; ++i) {
        stagekit::Sprite* watch = bike()->Watches[static_cast<std::size_t>(i)];
        const stagekit::Vec2 at(bike()->Bike_Cart->getPositionX(), 300);
        watch->setPosition(at);
        // With the scheduler paused no check runs by itself; this direct call makes exactly one,
        // at the position just set.
        bike()->fun_Check_InterSect(0);
        EXPECT_FALSE(watch->isVisible());
        EXPECT_EQ(watch->getPosition(), stagekit::Vec2(tags::kParkedX, tags::kParkedY));
        EXPECT_EQ(bike()->Seconds_Label->getPosition(), stagekit::Vec2()) << "moves on its next frame";
    }
    EXPECT_EQ(frame()->ticks(), 67);
    EXPECT_EQ(frame()->Timer_Label->getString(), "67");
    EXPECT_TRUE(played("time collect.mp3"));
    bike()->resumeSchedulerAndActions();
    frames(1);
    EXPECT_TRUE(bike()->Seconds_Label->isVisible());
    wait(0.7);
    EXPECT_FALSE(bike()->Seconds_Label->isVisible());
    // A parked watch keeps taking the scroll steps, far from every lane.
    const float parkedX = bike()->Watches[0]->getPositionX();
    wait(1);
    EXPECT_LT(bike()->Watches[0]->getPositionX(), parkedX);
    EXPECT_EQ(bike()->Watches[0]->getPositionY(), tags::kParkedY);
}

TEST_F(BicycleFixture, AnArrowAddsTwoHundredTwentyForFiveSecondsFromTheFirstArrow) {
    ride();
    wait(6);
    ASSERT_GE(bike()->Arrows.size(), 2u);
    clearTheRoad();
    const double normal = travel(2.4);
    EXPECT_NEAR(normal / 2.4, 200 / 0.19, 25);

    besideTheBike(bike()->Arrows[0], 300);
    bike()->fun_Check_InterSect(0);
    const double tookFirst = driver().gameTime();
    EXPECT_TRUE(bike()->isBoosted());
    EXPECT_FALSE(bike()->Arrows[0]->isVisible());
    EXPECT_EQ(bike()->Arrows[0]->getZOrder(), 15);
    const double boosted = travel(2.4);
    EXPECT_NEAR(boosted / normal, 420.0 / 200, 0.1);

    // A second arrow two seconds on: the boost still ends five seconds after the first.
    besideTheBike(bike()->Arrows[1], 300);
    bike()->fun_Check_InterSect(0);
    EXPECT_TRUE(bike()->isBoosted());
    while (bike()->isBoosted() && driver().gameTime() - tookFirst < 10) frames(1);
    EXPECT_NEAR(driver().gameTime() - tookFirst, 5.0, 2 * kFrame);
    wait(0.2);  // the last boosted step finishes
    EXPECT_NEAR(travel(2.4) / normal, 1, 0.05);
}

TEST_F(BicycleFixture, AHurdleHitEndsTheBoostAtOnce) {
    ride();
    wait(6);
    ASSERT_FALSE(bike()->Arrows.empty());
    clearTheRoad();
    besideTheBike(bike()->Arrows[0], 300);
    bike()->fun_Check_InterSect(0);
    ASSERT_TRUE(bike()->isBoosted());
    wait(1);
    stagekit::Sprite* hurdle = bike()->Hurdles.back();
    besideTheBike(hurdle, 300);
    forgetSounds();
    bike()->fun_Check_InterSect(0);
    EXPECT_TRUE(knockedOver(hurdle));
    EXPECT_TRUE(played("Cycle passing.mp3"));
    EXPECT_FALSE(bike()->isBoosted());
    // A false isBoosted() therefore does not mean that no reset is waiting.
    EXPECT_TRUE(bike()->isScheduled(&Bicycle_Playarea::fun_Reset_Speed)) << "the pending reset stays";
    // Taken before another frame runs, so the whole 100-unit fall is measured.
    const float y = hurdle->getPositionY();
    wait(0.6);
    EXPECT_FLOAT_EQ(hurdle->getRotation(), 180);
    EXPECT_FLOAT_EQ(hurdle->getPositionY(), y - 100);
}

TEST_F(BicycleFixture, OnlyObjectsInTheBikesOwnLaneBandAreHit) {
    ride();
    wait(4);
    clearTheRoad();
    bike()->pauseSchedulerAndActions();
    struct Case {
        int lane;
        float y;
        bool hit;
    };
    // Each lane is tried just under its band, on the lowest and highest heights that hit, just
    // over it, and at a height well outside. Lane 1 takes 300 to 354, while lanes 2 and 3 take 455
    // to 505 and 605 to 655.
    const Case cases[] = {
        {1, 299, false}, {1, 300, true}, {1, 354, true}, {1, 355, false}, {1, 455, false},
        {2, 454, false}, {2, 455, true}, {2, 505, true}, {2, 506, false}, {2, 400, false},
        {3, 604, false}, {3, 605, true}, {3, 655, true}, {3, 656, false}, {3, 560, false},
    };
    // Every case overlaps the cart's picture, so only the band decides.
    std::size_t next = 0;
    auto& hurdles = bike()->Hurdles;
    for (const Case& c : cases) {
        SCOPED_TRACE("lane " + std::to_string(c.lane) + " at " + std::to_string(c.y));
        while (bike()->Lane_No < c.lane) bike()->fun_btn_UpAction(nullptr);
        while (bike()->Lane_No > c.lane) bike()->fun_btn_DownAction(nullptr);
        while (next < hurdles.size() && knockedOver(hurdles[next])) ++next;
        // A missed hurdle is used again, a struck one is skipped. Six cases hit and the last ones
        // miss, so seven upright hurdles are needed; the 4 s wait lays far more.
        ASSERT_LT(next, hurdles.size());
        stagekit::Sprite* h = hurdles[next];
        besideTheBike(h, c.y);
        ASSERT_TRUE(h->boundingBox().intersectsRect(bike()->Bike_Cart->boundingBox()));
        bike()->fun_Check_InterSect(0);
        EXPECT_EQ(knockedOver(h), c.hit);
        // Moved away so that it cannot be struck again by the next case's check.
        h->setPositionX(50000);
    }
}

TEST_F(BicycleFixture, LaneButtonsMoveTheBikeOneLaneAndStopAtTheEdges) {
    ride();
    stagekit::Node* up = bike()->Up_Menu->getChildren().front();
    stagekit::Node* down = bike()->Down_Menu->getChildren().front();
    EXPECT_TRUE(bike()->Up_Menu->isEnabled());
    const float cartY = bike()->Bike_Cart->getPositionY();
    forgetSounds();
    tap(down);  // lane 1 is the bottom: only the sound
    EXPECT_EQ(bike()->Lane_No, 1);
    EXPECT_FLOAT_EQ(bike()->Bike_Cart->getPositionY(), cartY);
    EXPECT_TRUE(played("number press.mp3"));
    for (int lane = 2; lane <= 3; ++lane) {
        tap(up);
        EXPECT_EQ(bike()->Lane_No, lane);
        // Each lane lifts the cart 140: lane 2 is 140 above the start and lane 3 is 280.
        EXPECT_FLOAT_EQ(bike()->Bike_Cart->getPositionY(), cartY + 140 * (lane - 1));
        for (auto* tyre : bike()->Bike_Tyre) EXPECT_FLOAT_EQ(tyre->getPositionY(), bike()->Bike_Cart->getPositionY() - 70);
    }
    tap(up);
    EXPECT_EQ(bike()->Lane_No, 3);
    EXPECT_FLOAT_EQ(bike()->Bike_Cart->getPositionY(), cartY + 280);
    tap(down);
    EXPECT_EQ(bike()->Lane_No, 2);
    // The tyres keep turning through the jumps.
    const float turned = bike()->Bike_Tyre[0]->getRotation();
    wait(0.5);
    EXPECT_NE(bike()->Bike_Tyre[0]->getRotation(), turned);
}

TEST_F(BicycleFixture, ARaceOpenedAfterAnotherGameLastsSixtyTicks) {
    openChooser();
    // A SumOn board played for a while and left through Quit leaves its clock behind.
    startFromChooser(MiniGame::SumOn_Playarea);
    playFromHelp();
    wait(5);
    // The shared clock must really have run down, or finding 60 in the next game would prove
    // nothing.
    ASSERT_LT(var_timer, 60);
    tapPauseButton();
    tapPopup(tags::kPauseQuit);
    frames(1);
    // Quit may lead to the chooser or to the main menu; from the menu the chooser is opened again.
    if (!chooser()) tap(picture("minigames.png"));
    ASSERT_NE(chooser(), nullptr);

    startFromChooser(MiniGame::Bicycle_Playarea);
    EXPECT_EQ(frame()->ticks(), 60);
    playFromHelp();
    const double started = driver().gameTime();
    int ticks = 0, last = frame()->ticks();
    while (frame()->state() == State::Playing && driver().gameTime() - started < 80) {
        frames(1);
        // Only a drop of exactly one counts. When a watch lifts the clock from 40 to 44, last
        // follows to 44, and the added ticks are counted as they run down.
        if (frame()->ticks() == last - 1) ++ticks;
        last = frame()->ticks();
    }
    EXPECT_EQ(frame()->state(), State::Over);
    // Sixty ticks and four more for each watch the bicycle met on its way.
    EXPECT_EQ(ticks, 60 + 4 * static_cast<int>(std::count_if(bike()->Watches.begin(), bike()->Watches.end(),
                                                         [](auto* w) { return !w->isVisible(); })));
    EXPECT_EQ(frame()->ticks(), 0);
}

TEST_F(BicycleFixture, TheDumpShowsTheRoad) {
    ride();
    wait(3);
    const stagekit::Value v = bike()->liveState();
    EXPECT_EQ(v["lane"].asInt(), 1);
    // The count covers the whole list, including hurdles already left behind, since those are
    // never removed from it during the ride.
    EXPECT_EQ(v["hurdles"].asInt(), static_cast<int>(bike()->Hurdles.size()));
    EXPECT_FALSE(v["boosted"].asBool());
    EXPECT_EQ(v["state"].asString(), "playing");
}
