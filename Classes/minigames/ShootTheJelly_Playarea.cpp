/*
 * Runs a shooting game in which touches set the angle of one layer holding all the shooter's
 * parts, and each shot reads its start and target from two invisible markers that turn with it.
 * Once START_THE_GAME has run, a timer adds jellies and update compares them with the balls.
 * Jellies and Balls hold plain pointers to children of the layer; a hit moves both sprites away
 * but keeps their entries, so indices stay valid inside the loops. Limits such as kFiresBelow are
 * design heights, multiplied by st_.sy before use.
 */
#include "minigames/ShootTheJelly_Playarea.h"

#include "kit/Screen.h"
#include "kit/Tags.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

using namespace stagekit;
using tallydoo::Stretch;

namespace {

// The move aims at 50, but a jelly at kSinksTo (250) already ends the game, so play covers about
// 650 of the 850 units.
constexpr float kJellyStartY = 900, kJellyEndY = 50;
constexpr float kFlight = 2.0f;
constexpr int kBurstZ = 4, kIceZ = 10;

// The shooter's parts, in the order they are added, at their design points.
struct PartAt {
    const char* picture;
    Vec2 at;
};
// The rows must follow the Part enum, because Parts is indexed by it. letGo reads the same points
// to put the parts back at rest.
constexpr PartAt kPartsAt[] = {
    {"Shoot_Jelly_body.png", {521.3f, 113.25f}},      {"Shoot_Jelly_left_hand.png", {502.7f, 159}},
    {"Shoot_Jelly_right_hand.png", {560, 165}},       {"shootjelly_gun.png", {546.7f, 203.25f}},
    {"Shoot_Jelly_head.png", {524, 126.75f}},
};

// The pair must end where it began, or the part would drift further with each round.
RepeatForever* forever(FiniteTimeAction* there, FiniteTimeAction* back) {
    return RepeatForever::create(Sequence::create({there, back}));
}

} // namespace

Scene* ShootTheJelly_Playarea::scene() { return tallydoo::sceneWith<ShootTheJelly_Playarea>(); }

bool ShootTheJelly_Playarea::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {.start = [this] { START_THE_GAME(); },
                      .scene = &ShootTheJelly_Playarea::scene,
                      .beforeOver = [this] { hideJellies(); },
                      .letGo = [this] { letGo(); }});
    st_ = Stretch::current();
    addChild(st_.sprite("shootjelly_bg.png", 512, 384));
    addShooter();
    idleAction();
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void ShootTheJelly_Playarea::addShooter() {
    // The shooter turns about its feet, about (512, 77) of the window.
    Jelly_Man = Layer::create();
    Jelly_Man->setAnchorPoint({0.5f, 0.1f});
    addChild(Jelly_Man);
    for (int p = 0; p < kParts; ++p) {
        Parts[p] = st_.sprite(kPartsAt[p].picture, kPartsAt[p].at.x, kPartsAt[p].at.y);
        Jelly_Man->addChild(Parts[p]);
    }
    Gun_Tip = Sprite::create("CloseNormal.png");
    Gun_Tip->setVisible(false);
    const Size gun = Parts[Gun]->getContentSize();
    // In the gun's own units: half its width and about 91% of its height. As a child of the gun,
    // the marker follows both its bob and the shooter's turn.
    Gun_Tip->setPosition(gun.width / 2, gun.height / 1.1f);
    Parts[Gun]->addChild(Gun_Tip);
    // Straight above the shooter at rest, far above the screen: where every ball flies.
    Sky_Mark = Sprite::create("CloseNormal.png");
    Sky_Mark->setVisible(false);
    Sky_Mark->setPosition(st_.at(512, 1125));
    Jelly_Man->addChild(Sky_Mark);
}

// ---------------------------------------------------------------- the shooter's moves

void ShootTheJelly_Playarea::animate(float grow, float handBob, float gunBob, float beat) {
    // ScaleTo works with absolute sizes: a grow of 1.05 goes 5% over st_.avg and comes back to
    // st_.avg, wherever an earlier pulse was cut off.
    for (int p : {Body, Head})
        Parts[p]->runAction(forever(ScaleTo::create(beat, grow * st_.avg), ScaleTo::create(beat, st_.avg)));
    for (int p : {LeftHand, RightHand, Gun}) {
        // MoveBy is relative, so a bob cut short leaves the part off its rest point until letGo
        // moves it back.
        const Vec2 bob(0, (p == Gun ? gunBob : handBob) * st_.sy);
        Parts[p]->runAction(forever(MoveBy::create(beat, bob), MoveBy::create(beat, -bob)));
    }
}

// Stops no earlier loops, so the parts must be free of actions: init calls it on new sprites,
// letGo after stopping them.
void ShootTheJelly_Playarea::idleAction() { animate(1.05f, 3, 3, 0.3f); }

void ShootTheJelly_Playarea::characterAction() {
    for (Sprite* part : Parts) part->stopAllActions();
    animate(1.1f, 5, 4, 0.2f);
}

// ---------------------------------------------------------------- play

void ShootTheJelly_Playarea::START_THE_GAME() {
    Frame.START_THE_GAME();
    schedule(&ShootTheJelly_Playarea::Create_Jelly, 0.9f);
    scheduleUpdate();
}

void ShootTheJelly_Playarea::Create_Jelly(float) {
    Sprite* jelly = st_.stretch(Sprite::create("jellie_" + std::to_string(1 + Random::next() % 11) + ".png"));
    const float x = 100 + static_cast<float>(Random::next() % 751);
    // Sinking takes 7 to 12 whole seconds over the same distance, so a later jelly can overtake an
    // earlier one.
    const float sink = static_cast<float>(7 + Random::next() % 6);
    jelly->setPosition(st_.at(x, kJellyStartY));
    addChild(jelly, 0, Next_Jelly_Tag++);
    Jellies.push_back(jelly);
    jelly->runAction(forever(ScaleTo::create(0.15f, st_.sx, 0.9f * st_.sy), ScaleTo::create(0.15f, st_.sx, st_.sy)));
    jelly->runAction(st_.moveTo(sink, x, kJellyEndY));
}

// Fills point in either case; returns false, without turning, for a touch under kIgnoredBelow.
bool ShootTheJelly_Playarea::turnTo(const TouchSet& touches, Vec2& point) {
    point = tallydoo::touchPoint(this, touches);
    if (point.y < kIgnoredBelow * st_.sy) return false;
    // The head's position is counted inside Jelly_Man and doesn't change when that layer rotates,
    // so the angle is measured from a fixed spot.
    const Vec2 d = point - Parts[Head]->getPosition();
    // With x before y the angle counts clockwise from straight up: d = (100, 100) gives 45
    // degrees, (-100, 100) gives -45. The head rests well under kIgnoredBelow, so d.y is positive
    // and the turn stays within 90 degrees either way.
    Jelly_Man->setRotation(std::atan2(d.x, d.y) * 180 / std::numbers::pi_v<float>);
    return true;
}

void ShootTheJelly_Playarea::ccTouchesBegan(const TouchSet& touches) {
    Vec2 point;
    if (!turnTo(touches, point)) return;
    characterAction();
    // A touch at 870 or higher turns the shooter without firing. A finger that never moves gets
    // one try here; repeated fire starts in ccTouchesMoved.
    if (point.y < kFiresBelow * st_.sy) Shoot();
}

void ShootTheJelly_Playarea::ccTouchesMoved(const TouchSet& touches) {
    Vec2 point;
    // A move into the ignored strip ends here, so the angle and any repeated fire stay as they
    // were.
    if (!turnTo(touches, point)) return;
    if (point.y < kFiresBelow * st_.sy) {
        Shoot();
        schedule(&ShootTheJelly_Playarea::fireEachFrame, 0);
    } else {
        unschedule(&ShootTheJelly_Playarea::fireEachFrame);
    }
}

void ShootTheJelly_Playarea::ccTouchesEnded(const TouchSet& touches) {
    unschedule(&ShootTheJelly_Playarea::fireEachFrame);
    Frame.pauseTouch(touches, tallydoo::TouchStage::Ended);
    letGo();
}

void ShootTheJelly_Playarea::letGo() {
    unschedule(&ShootTheJelly_Playarea::fireEachFrame);
    // The shooter settles back into its idle pose.
    for (int p = 0; p < kParts; ++p) {
        // Only positions need setting back, since the new pulse reaches its absolute sizes by
        // itself.
        Parts[p]->stopAllActions();
        Parts[p]->setPosition(st_.at(kPartsAt[p].at));
    }
    idleAction();
}

void ShootTheJelly_Playarea::fireEachFrame(float) { Shoot(); }

bool ShootTheJelly_Playarea::isFiring() const { return isScheduled(&ShootTheJelly_Playarea::fireEachFrame); }

bool ShootTheJelly_Playarea::newestBallClimbing() const {
    if (Balls.empty()) return false;
    // Balls are added in firing order, so back() is the latest. Moving at height 300 it blocks the
    // next shot; at 450 or above it doesn't, which also covers a parked ball.
    const Sprite* newest = Balls.back();
    // A ball that has come to rest low on the screen (a shot to the side) blocks nothing.
    return newest->getPositionY() < kClimbedAbove * st_.sy && newest->numberOfRunningActions() > 0;
}

void ShootTheJelly_Playarea::Shoot() {
    // Checked before the sound, so a refused shot is silent.
    if (newestBallClimbing()) return;
    Audio::playEffect("gun shot.mp3");
    // The ball is a child of the layer while the markers sit inside the turned shooter, so both
    // points pass through world space. The target is fixed here: turning later doesn't bend a ball
    // in flight.
    const Vec2 from = convertToNodeSpace(Gun_Tip->convertToWorldSpace(Gun_Tip->getAnchorPointInPoints()));
    const Vec2 to = convertToNodeSpace(Sky_Mark->convertToWorldSpace(Sky_Mark->getAnchorPointInPoints()));
    Sprite* ball = st_.stretch(Sprite::create("Phase2_ball.png"));
    ball->setPosition(from);
    addChild(ball, 0, Next_Ball_Tag++);
    Balls.push_back(ball);
    ball->runAction(MoveTo::create(kFlight, to));
    ParticleSystem* ice = st_.stretch(ParticleSystem::create("Ice_particle1.plist"));
    ice->setPosition(from);
    addChild(ice, kIceZ);
}

// ---------------------------------------------------------------- hits and the end

void ShootTheJelly_Playarea::update(float) {
    // Only jellies low enough burst; parked ones lie far above.
    std::vector<Rect> balls(Balls.size());
    for (std::size_t j = 0; j < Balls.size(); ++j) balls[j] = Balls[j]->boundingBox();
    for (std::size_t i = 0; i < Jellies.size(); ++i) {
        if (Jellies[i]->getPositionY() >= kBurstsBelow * st_.sy) continue;
        const Rect jelly = Jellies[i]->boundingBox();
        for (std::size_t j = 0; j < balls.size(); ++j) {
            if (!jelly.intersectsRect(balls[j])) continue;
            burst(i, j);
            // The ball has just been parked; with its old box still stored, it could burst a
            // second jelly in this frame.
            balls[j] = Balls[j]->boundingBox();
            break;  // on to the next jelly
        }
    }
    // Tested after the hits, so a jelly burst in this frame has already been moved away and can't
    // end the game.
    const bool sunk = std::any_of(Jellies.begin(), Jellies.end(),
                                  [this](const Sprite* j) { return j->getPositionY() <= kSinksTo * st_.sy; });
    if (sunk) Frame.endGame();
}

void ShootTheJelly_Playarea::burst(std::size_t i, std::size_t j) {
    Audio::playEffect(Random::next() & 1 ? "Monster  kill (2).mp3" : "Monster  kill (1).mp3");
    ParticleSystem* boom = st_.stretch(ParticleSystem::create("Explosion.plist"));
    // Read before the jelly is parked, or the explosion would appear far off screen.
    boom->setPosition(Jellies[i]->getPosition());
    addChild(boom, kBurstZ);
    tallydoo::park(Jellies[i]);
    tallydoo::park(Balls[j]);
    Frame.setScore(Frame.score() + 2);
}

void ShootTheJelly_Playarea::hideJellies() {
    for (Sprite* j : Jellies) j->setVisible(false);
}

// ---------------------------------------------------------------- frame hooks and dumps

void ShootTheJelly_Playarea::keyBackClicked() { Frame.keyBackClicked(); }

Value ShootTheJelly_Playarea::liveState() const {
    Value v = Frame.liveState();
    const auto parked = [](const std::vector<Sprite*>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Sprite* s) {
            return s->getPositionY() == tallydoo::tags::kParkedY;
        }));
    };
    const int flying = static_cast<int>(
        std::count_if(Balls.begin(), Balls.end(), [](const Sprite* b) { return b->numberOfRunningActions() > 0; }));
    v.set("rotation", static_cast<double>(Jelly_Man->getRotation()));
    v.set("firing", isFiring());
    v.set("jellies", static_cast<int>(Jellies.size()) - parked(Jellies));
    v.set("jelliesParked", parked(Jellies));
    v.set("ballsFlying", flying);
    // What neither flies nor is parked has stopped by itself: 5 balls with 1 flying and 3 parked
    // leave 1 resting. This relies on parked balls running no action, or they would be subtracted
    // twice.
    v.set("ballsResting", static_cast<int>(Balls.size()) - flying - parked(Balls));
    v.set("ballsParked", parked(Balls));
    int bursts = 0;
    for (const Node* n : getChildren()) bursts += dynamic_cast<const ParticleSystem*>(n) != nullptr;
    v.set("particleSystems", bursts);
    return v;
}
