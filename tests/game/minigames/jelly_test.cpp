// The jelly shooter as a child plays it: jellies sinking, the shooter turning
// to the finger and firing ice balls, bursts low on the screen, and the game
// that ends as soon as a jelly sinks down to the shooter.
#include "MiniGameSteps.h"

#include <algorithm>
#include <cmath>

using tallydoo::MiniGame;
using stagekit::TouchPhase;
using stagekit::Vec2;
namespace tags = tallydoo::tags;

namespace {

constexpr double kFrame = 1.0 / 60;

class JellyFixture : public MiniGameFixture {
protected:
    static ShootTheJelly_Playarea* game() { return dynamic_cast<ShootTheJelly_Playarea*>(gameLayer()); }
    void play() {
        openChooser();
        startFromChooser(MiniGame::ShootTheJelly_Playarea);
        playFromHelp();
        ASSERT_NE(game(), nullptr);
    }
    // Jelly i stops sinking and stands at (x, y).
    static void holdStill(std::size_t i, float x, float y) {
        game()->Jellies[i]->stopAllActions();
        game()->Jellies[i]->setPosition(x, y);
    }
    static bool parked(const stagekit::Node* n) {
        return !n->isVisible() && n->getPosition() == Vec2(tags::kParkedX, tags::kParkedY);
    }
    // Every jelly so far held high up, out of the way of the test.
    static void holdAllHigh() {
        for (std::size_t i = 0; i < game()->Jellies.size(); ++i)
            if (!parked(game()->Jellies[i])) holdStill(i, 100 + 10.0f * static_cast<float>(i), 740);
    }
    std::size_t balls() const { return game()->Balls.size(); }
};

} // namespace

TEST_F(JellyFixture, AJellyEveryPointNineSecondsSinkingFromAboveInSevenToTwelve) {
    play();
    std::vector<double> born;
    std::vector<float> firstX;
    const double start = driver().gameTime();
    while (driver().gameTime() - start < 4.6) {
        frames(1);
        const auto& j = game()->Jellies;
        if (j.size() > born.size()) {
            born.push_back(driver().gameTime());
            EXPECT_EQ(j.back()->getTag(), 10000 + static_cast<int>(born.size()) - 1);
            EXPECT_GE(j.back()->getPositionX(), 100);
            EXPECT_LE(j.back()->getPositionX(), 850);
            EXPECT_GT(j.back()->getPositionY(), 850);  // from 900, one frame down
        }
    }
    ASSERT_EQ(born.size(), 5u);
    for (std::size_t k = 1; k < born.size(); ++k) EXPECT_NEAR(born[k] - born[k - 1], 0.9, kFrame + 1e-6);
    // Each sinks at its own whole-second pace towards height 50.
    for (std::size_t k = 0; k < born.size(); ++k) {
        const double sunk = 900 - game()->Jellies[k]->getPositionY();
        const double seconds = driver().gameTime() - born[k] + kFrame;
        const double pace = 850 / (sunk / seconds);
        EXPECT_GE(pace, 7 - 0.2);
        EXPECT_LE(pace, 12 + 0.2);
    }
}

TEST_F(JellyFixture, AJellyAtTwoHundredFiftyEndsTheGameAtOnceWithTheScoreSoFar) {
    play();
    wait(1);
    holdStill(0, 300, 400);
    tap(300, 400);  // straight at it: a burst for 2
    wait(1.5);
    ASSERT_EQ(frame()->score(), 2);
    forgetSounds();
    while (frame()->state() == State::Playing) {
        const bool low = std::any_of(game()->Jellies.begin(), game()->Jellies.end(),
                                     [](auto* j) { return j->getPositionY() <= 250; });
        ASSERT_FALSE(low) << "a sunk jelly was seen while the game went on";
        frames(1);
    }
    EXPECT_EQ(frame()->state(), State::Over);
    EXPECT_GT(frame()->ticks(), 0);
    EXPECT_EQ(frame()->score(), 2);
    EXPECT_TRUE(played("character fall on floor.mp3"));
    EXPECT_TRUE(frame()->Pause_Layer->isVisible());
    for (auto* j : game()->Jellies) EXPECT_FALSE(j->isVisible());
    const std::size_t jellies = game()->Jellies.size();
    wait(2);
    EXPECT_EQ(game()->Jellies.size(), jellies) << "nothing spawns after the end";
}

TEST_F(JellyFixture, TheRegularEndHidesEveryJellyToo) {
    play();
    wait(1);
    holdAllHigh();
    runOutTheClock();
    for (auto* j : game()->Jellies) EXPECT_FALSE(j->isVisible());
}

TEST_F(JellyFixture, BallsBurstJelliesOnlyBelowSixSeventyFiveForTwoPoints) {
    play();
    wait(2);
    holdAllHigh();
    // High up, the ball passes through.
    holdStill(0, 512, 700);
    tap(512, 600);
    wait(2.1);
    EXPECT_EQ(frame()->score(), 0);
    EXPECT_FALSE(parked(game()->Jellies[0]));
    // Lower down it bursts, once.
    holdStill(1, 512, 600);
    forgetSounds();
    tap(512, 600);
    wait(1.5);
    EXPECT_EQ(frame()->score(), 2);
    EXPECT_EQ(frame()->Score_Label->getString(), "2");
    EXPECT_TRUE(parked(game()->Jellies[1]));
    EXPECT_TRUE(parked(game()->Balls.back()));
    EXPECT_TRUE(played("Monster  kill (1).mp3") || played("Monster  kill (2).mp3"));
    EXPECT_FALSE(withPicture("Explosion.plist").empty());
}

TEST_F(JellyFixture, OneBallClimbsAtATimeAndAMovingFingerFiresEveryFrameBelowEightSeventy) {
    play();
    holdAllHigh();
    const int id = 9;
    driver().touch(TouchPhase::Began, {600, 500}, id);
    frames(1);
    ASSERT_EQ(balls(), 1u);
    driver().touch(TouchPhase::Moved, {610, 500}, id);
    frames(1);
    EXPECT_TRUE(game()->isFiring());
    // Each frame the newest ball is tested: a new one leaves once it has climbed above 450.
    std::size_t seen = balls();
    for (int f = 0; f < 180; ++f) {
        frames(1);
        if (balls() == seen) continue;
        const stagekit::Sprite* before = game()->Balls[seen - 1];
        EXPECT_GE(before->getPositionY(), 450) << "fired while the newest was still low";
        seen = balls();
    }
    EXPECT_GE(balls(), 4u);
    EXPECT_LE(balls(), 8u);
    // At 870 and above the fire stops, but the shooter still turns.
    driver().touch(TouchPhase::Moved, {300, 880}, id);
    frames(1);
    EXPECT_FALSE(game()->isFiring());
    const std::size_t stopped = balls();
    wait(1.5);
    EXPECT_EQ(balls(), stopped);
    EXPECT_LT(game()->Jelly_Man->getRotation(), 0);
    // Lifting the finger resets the pose.
    driver().touch(TouchPhase::Moved, {600, 500}, id);
    frames(1);
    EXPECT_TRUE(game()->isFiring());
    driver().touch(TouchPhase::Ended, {600, 500}, id);
    frames(1);
    EXPECT_FALSE(game()->isFiring());
    // Back at its design point, one frame into its idle bob.
    const Vec2 gun = game()->Parts[ShootTheJelly_Playarea::Gun]->getPosition();
    EXPECT_FLOAT_EQ(gun.x, 546.7f);
    EXPECT_NEAR(gun.y, 203.25f, 0.2f);
}

TEST_F(JellyFixture, TouchesInTheBottomStripDoNothing) {
    play();
    holdAllHigh();
    const float rotation = game()->Jelly_Man->getRotation();
    tap(700, 310);
    wait(0.5);
    EXPECT_EQ(balls(), 0u);
    EXPECT_EQ(game()->Jelly_Man->getRotation(), rotation);
    tap(700, 311);
    EXPECT_EQ(balls(), 1u);
    EXPECT_GT(game()->Jelly_Man->getRotation(), 0);
}

TEST_F(JellyFixture, ABallAtRestLowOnTheScreenDoesNotStopTheShooter) {
    play();
    holdAllHigh();
    tap(10, 315);  // far to the side: the ball's flight ends below 450, off the left edge
    ASSERT_EQ(balls(), 1u);
    EXPECT_NEAR(game()->Jelly_Man->getRotation(), -70, 3);
    wait(2.2);
    const stagekit::Sprite* resting = game()->Balls.back();
    EXPECT_EQ(resting->numberOfRunningActions(), 0u);
    EXPECT_LT(resting->getPositionY(), 450);
    EXPECT_LT(resting->getPositionX(), 0);
    tap(512, 600);
    EXPECT_EQ(balls(), 2u);
    wait(0.1);
    tap(512, 600);
    EXPECT_EQ(balls(), 2u) << "the new one is still climbing";
}

TEST_F(JellyFixture, TappingThePauseButtonFiresAndThenPauses) {
    play();
    holdAllHigh();
    tapPauseButton();
    EXPECT_EQ(balls(), 1u);
    EXPECT_EQ(frame()->state(), State::Paused);
}

TEST_F(JellyFixture, TheDumpCountsJelliesBallsAndBursts) {
    play();
    wait(1);
    holdStill(0, 300, 400);
    tap(300, 400);
    wait(1.5);
    const stagekit::Value v = dump()["ShootTheJelly_Playarea"];
    EXPECT_EQ(v["jelliesParked"].asInt(), 1);
    EXPECT_EQ(v["ballsParked"].asInt(), 1);
    EXPECT_EQ(v["particleSystems"].asInt(), 2);  // the ice at the gun, the burst
    EXPECT_EQ(v["score"].asInt(), 2);
}

// A finger held down from before the pause: under the pause popup its moves
// turn the shooter no more and it fires nothing; after Close a new touch aims.
TEST_F(JellyFixture, AFingerHeldFromBeforeThePauseTurnsNothingUnderThePopup) {
    play();
    holdAllHigh();
    driver().touch(TouchPhase::Began, {700, 600}, 5);
    frames(1);
    driver().touch(TouchPhase::Moved, {720, 600}, 5);
    frames(1);
    const float aimed = game()->Jelly_Man->getRotation();
    ASSERT_GT(aimed, 10.0f);
    ASSERT_TRUE(game()->liveState()["firing"].asBool());
    driver().key(stagekit::Key::P);
    ASSERT_EQ(frame()->state(), State::Paused);
    EXPECT_FALSE(game()->liveState()["firing"].asBool());
    const std::size_t shot = balls();
    driver().touch(TouchPhase::Moved, {300, 600}, 5);
    frames(1);
    driver().touch(TouchPhase::Moved, {310, 600}, 5);
    frames(1);
    EXPECT_FLOAT_EQ(game()->Jelly_Man->getRotation(), aimed);
    driver().touch(TouchPhase::Ended, {310, 600}, 5);
    frames(1);
    driver().key(stagekit::Key::Escape);  // closes the popup
    ASSERT_EQ(frame()->state(), State::Playing);
    wait(1.0);
    EXPECT_EQ(balls(), shot) << "nothing fired for a finger lifted under the popup";
    tap(300, 600);
    EXPECT_LT(game()->Jelly_Man->getRotation(), -10.0f);
}
