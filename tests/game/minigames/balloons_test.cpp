// The balloon shooter as a child plays it: balloons rising, the bow turning to
// each tap, one arrow per 0.6 s, a pop for each arrow that meets a balloon's mark.
#include "MiniGameSteps.h"

#include <algorithm>
#include <cmath>

using tallydoo::MiniGame;
namespace tags = tallydoo::tags;

namespace {

constexpr double kFrame = 1.0 / 60;

class BalloonsFixture : public MiniGameFixture {
protected:
    static Bubblel_Shooter* game() { return dynamic_cast<Bubblel_Shooter*>(gameLayer()); }
    void play() {
        openChooser();
        startFromChooser(MiniGame::Bubblel_Shooter);
        playFromHelp();
        ASSERT_NE(game(), nullptr);
    }
    // Balloon k and its mark stop rising and stand with the mark at (x, y).
    static void holdStill(std::size_t k, float x, float y) {
        stagekit::Sprite* mark = game()->Marks[k];
        stagekit::Sprite* balloon = game()->Balloons[k];
        const stagekit::Vec2 offset = balloon->getPosition() - mark->getPosition();
        for (auto* s : {mark, balloon}) s->stopAllActions();
        mark->setPosition(x, y);
        balloon->setPosition(mark->getPosition() + offset);
    }
    static bool parked(const stagekit::Node* n) {
        return !n->isVisible() && n->getPosition() == stagekit::Vec2(tags::kParkedX, tags::kParkedY);
    }
    // Taps and waits until the arrow has flown its two seconds.
    void shootAt(float x, float y) {
        tap(x, y);
        wait(2.1);
    }
};

} // namespace

TEST_F(BalloonsFixture, TheBowWaitsBesideTheBalloonSky) {
    openChooser();
    startFromChooser(MiniGame::Bubblel_Shooter);
    Bubblel_Shooter* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->canShoot);
    EXPECT_TRUE(g->Balloons.empty());
    EXPECT_FALSE(g->Aim_Mark->isVisible());
    EXPECT_FALSE(g->Launch_Mark->isVisible());
    EXPECT_EQ(g->Aim_Mark->getPosition(), stagekit::Vec2(1400, 735));
    // The bow turns about its grip.
    EXPECT_NEAR(g->Bow_Layer->getAnchorPointInPoints().x, 184.3, 0.1);
    EXPECT_NEAR(g->Bow_Layer->getAnchorPointInPoints().y, 169.0, 0.1);
}

TEST_F(BalloonsFixture, ABalloonAtTheStartThenEveryPointTwoSecondsRisingInSevenToTwelve) {
    play();
    ASSERT_EQ(game()->Balloons.size(), 1u);
    std::vector<double> born{driver().gameTime()};
    std::vector<double> arrived(100, -1);
    const double start = driver().gameTime();
    while (driver().gameTime() - start < 26) {
        frames(1);
        const auto& b = game()->Balloons;
        if (b.size() > born.size()) born.push_back(driver().gameTime());
        for (std::size_t k = 0; k < b.size(); ++k)
            if (arrived[k] < 0 && b[k]->numberOfRunningActions() == 1) arrived[k] = driver().gameTime();
    }
    const auto& b = game()->Balloons;
    ASSERT_GE(b.size(), 20u);
    for (std::size_t k = 0; k < b.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(b[k]->getTag(), 12000 + static_cast<int>(k));
        EXPECT_EQ(game()->Marks[k]->getTag(), 10000 + static_cast<int>(k));
        // (The first one's birth was seen a few frames late, once play had begun.)
        if (k > 1) {
            EXPECT_NEAR(born[k] - born[k - 1], 1.2, kFrame + 1e-6);
        }
        if (arrived[k] < 0 || k == 0) continue;
        // Whole seconds from 7 to 12, then floating above the top, still pulsing.
        const double rise = arrived[k] - born[k];
        EXPECT_GE(rise, 7 - 1e-6);
        EXPECT_LE(rise, 12 + 2 * kFrame);
        EXPECT_NEAR(rise, std::round(rise), 2 * kFrame);
        EXPECT_FLOAT_EQ(b[k]->getPositionY(), 900);
        EXPECT_GE(b[k]->getPositionX(), 333.3f);
        EXPECT_LE(b[k]->getPositionX(), 933.4f);
        EXPECT_NEAR(game()->Marks[k]->getPositionX() - b[k]->getPositionX(), -53.3, 1e-3);
        EXPECT_NEAR(game()->Marks[k]->getPositionY() - b[k]->getPositionY(), 30, 1e-3);
    }
    // The newest is still on its way up from below the screen.
    EXPECT_LT(b.back()->getPositionY(), -75 + 975 / 7.0 * 1.2);
    EXPECT_GT(b.back()->getPositionY(), -75);
}

TEST_F(BalloonsFixture, AtMostOneArrowEveryPointSixSecondsWhileTheBowTurnsToEveryTap) {
    play();
    float lastRotation = game()->Bow_Layer->getRotation();
    for (int i = 0; i < 30; ++i) {  // a tap every 0.1 s for 3 s
        const float x = 400 + 15.0f * static_cast<float>(i);
        tap(x, 500);
        EXPECT_NE(game()->Bow_Layer->getRotation(), lastRotation);
        lastRotation = game()->Bow_Layer->getRotation();
        const stagekit::Vec2 d = stagekit::Vec2(x, 500) - game()->Bow->getPosition();
        EXPECT_NEAR(lastRotation, std::atan2(d.x, d.y) * 180 / 3.14159265 - 65, 1e-3);
        frames(4);
    }
    EXPECT_EQ(game()->Shots.size(), 5u);
    EXPECT_EQ(game()->Flights.size(), 5u);
    EXPECT_EQ(game()->Shots.back()->getTag(), 5);
    EXPECT_EQ(game()->Flights.back()->getTag(), 5004);
    // The marker flies unseen beside the arrow (unless a balloon popped and parked them).
    for (std::size_t j = 0; j < 5; ++j) {
        EXPECT_FALSE(game()->Shots[j]->isVisible());
        EXPECT_TRUE(parked(game()->Flights[j]) || game()->Flights[j]->isVisible());
    }
}

TEST_F(BalloonsFixture, AnArrowThroughAMarkPopsItsBalloonForAPoint) {
    play();
    wait(1);
    holdStill(0, 500, 450);
    forgetSounds();
    shootAt(500, 450);
    EXPECT_EQ(frame()->score(), 1);
    EXPECT_EQ(frame()->Score_Label->getString(), "1");
    EXPECT_TRUE(played("balloon pop.mp3"));
    ASSERT_NE(picture("Explosion.plist"), nullptr);
    for (auto* spent : {game()->Marks[0], game()->Balloons[0], game()->Shots[0], game()->Flights[0]})
        EXPECT_TRUE(parked(spent));
}

TEST_F(BalloonsFixture, OneArrowPopsOneBalloonAndOnlyBelowTheTop) {
    play();
    wait(2.5);
    ASSERT_GE(game()->Balloons.size(), 3u);
    // Two marks one behind the other on the arrow's line: the first in tag order pops.
    holdStill(0, 520, 430);
    holdStill(1, 520, 430);
    shootAt(520, 430);
    EXPECT_EQ(frame()->score(), 1);
    EXPECT_TRUE(parked(game()->Balloons[0]));
    EXPECT_FALSE(parked(game()->Balloons[1]));

    // A mark at the top edge or above it is out of reach, even when a marker meets it.
    struct Case {
        float y;
        bool pops;
    };
    for (const Case c : {Case{780, false}, Case{768, false}, Case{760, true}}) {
        SCOPED_TRACE(c.y);
        const int before = frame()->score();
        holdStill(2, 600, c.y);
        stagekit::Sprite* shot = game()->Shots.back();
        if (parked(shot)) {
            tap(600, 600);
            frames(1);
            shot = game()->Shots.back();
        }
        shot->stopAllActions();
        shot->setPosition(600, c.y);
        frames(1);
        EXPECT_EQ(frame()->score() - before, c.pops ? 1 : 0);
        EXPECT_EQ(parked(game()->Balloons[2]), c.pops);
        wait(0.7);
    }
}

TEST_F(BalloonsFixture, OnlyTheMarkIsTheHitAreaNotTheBalloonPicture) {
    play();
    wait(1);
    // The marker meets the balloon's picture well right of its mark.
    holdStill(0, 300, 400);
    tap(600, 600);
    stagekit::Sprite* shot = game()->Shots.back();
    shot->stopAllActions();
    shot->setPosition(game()->Balloons[0]->getPositionX() + 60, game()->Balloons[0]->getPositionY());
    ASSERT_TRUE(shot->boundingBox().intersectsRect(game()->Balloons[0]->boundingBox()));
    ASSERT_FALSE(shot->boundingBox().intersectsRect(game()->Marks[0]->boundingBox()));
    wait(0.5);
    EXPECT_EQ(frame()->score(), 0);
}

TEST_F(BalloonsFixture, ThePauseButtonPausesAndShootsNothing) {
    play();
    tapPauseButton();
    EXPECT_EQ(frame()->state(), State::Paused);
    EXPECT_TRUE(game()->Shots.empty());
    tapPopup(tags::kPauseClose);
    tap(600, 500);
    EXPECT_EQ(game()->Shots.size(), 1u);
}

TEST_F(BalloonsFixture, TheDumpCountsBalloonsAndArrows) {
    play();
    wait(1);
    holdStill(0, 500, 450);
    shootAt(500, 450);
    const stagekit::Value v = dump()["Bubblel_Shooter"];
    EXPECT_EQ(v["balloonsParked"].asInt(), 1);
    EXPECT_EQ(v["arrowsParked"].asInt(), 1);
    EXPECT_EQ(v["balloons"].asInt() + v["balloonsAbove"].asInt() + 1, static_cast<int>(game()->Balloons.size()));
    EXPECT_EQ(v["score"].asInt(), 1);
}
