/*
 * Runs a bow-and-balloon round on top of a shared frame that supplies the clock, the pause and the
 * score. Balloons come in pairs with a hidden mark, arrows in pairs with a hidden shot, and each
 * pair shares one index in two parallel lists. A touch turns the bow, then fires along the line
 * between two hidden marks that turn with it. Every frame the update compares marks with shots by
 * bounding box, and a hit parks all four sprites and adds a point. The lists only grow, so an
 * index stays valid for the whole round.
 */
#include "minigames/Bubblel_Shooter.h"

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

constexpr float kStartY = -75, kTopY = 900;  // balloons rise from below the screen to above it
constexpr Vec2 kMarkOffset{-53.3f, 30};      // the hit mark, up and left of the balloon's centre
constexpr int kPopZ = 4;

// The pulse balloons and their marks keep while they rise.
RepeatForever* pulse(const Stretch& st) {
    // ScaleTo sets absolute scales, so the pulse settles each sprite at the plain stretch,
    // whatever scale it had before.
    return RepeatForever::create(
        Sequence::create({ScaleTo::create(0.15f, st.sx, 0.9f * st.sy), ScaleTo::create(0.15f, st.sx, st.sy)}));
}

} // namespace

Scene* Bubblel_Shooter::scene() { return tallydoo::sceneWith<Bubblel_Shooter>(); }

bool Bubblel_Shooter::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { START_THE_GAME(); }, &Bubblel_Shooter::scene, nullptr});
    // Must come before addScene, which places and scales everything through it; balloons, arrows
    // and bursts use the same value later.
    st_ = Stretch::current();
    addScene();
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Bubblel_Shooter::addScene() {
    addChild(st_.sprite("Baloon_bg.png", 512, 384));
    // The bow turns about its grip, about (184, 169) of the window.
    Bow_Layer = Layer::create();
    Bow_Layer->setAnchorPoint({0.18f, 0.22f});
    addChild(Bow_Layer);
    Bow = st_.sprite("Baloon_bow-1.png", 170.7f, 162.75f);
    Bow_Layer->addChild(Bow);
    Bow_Layer->addChild(st_.sprite("Baloong_rop.png", 162.7f, 162));
    Bow_Arrow = st_.sprite("Arroow.png", 178.7f, 165.75f);
    Bow_Layer->addChild(Bow_Arrow);
    // A child of the arrow, so it follows the bow's turn. It is hidden but still has a position,
    // which Shoot reads as the start of a flight.
    Launch_Mark = Sprite::create("CloseNormal.png");
    Launch_Mark->setVisible(false);
    const Size arrow = Bow_Arrow->getContentSize();
    Launch_Mark->setPosition(arrow.width / 2, arrow.height / 2);
    Bow_Arrow->addChild(Launch_Mark);
    // Off screen to the upper right: where an arrow flies when the bow rests.
    Aim_Mark = Sprite::create("CloseNormal.png");
    Aim_Mark->setVisible(false);
    // From the grip this point lies 1216 across and 566 up, an angle of about 65 degrees from
    // vertical. That is the 65 that aim subtracts.
    Aim_Mark->setPosition(st_.at(1400, 735));
    Bow_Layer->addChild(Aim_Mark);
}

void Bubblel_Shooter::START_THE_GAME() {
    Frame.START_THE_GAME();
    // The schedule first fires after a full interval, so the first balloon is made by hand.
    Create_Baloon();
    schedule(&Bubblel_Shooter::Create_Baloon, kBalloonEvery);
    scheduleUpdate();
}

// ---------------------------------------------------------------- balloons

void Bubblel_Shooter::Create_Baloon(float) {
    Sprite* balloon = st_.stretch(Sprite::create("balloon" + std::to_string(1 + Random::next() % 3) + ".png"));
    // Gives x from 250 * 4 / 3 = 333 to 700 * 4 / 3 = 933 in design units, to the right of the
    // bow.
    const Vec2 start = st_.at((250 + static_cast<float>(Random::next() % 451)) * 4 / 3, kStartY);
    // Whole seconds from 7 to 12 for the same climb of 975 design units, so balloons differ in
    // speed.
    const float rise = static_cast<float>(7 + Random::next() % 6);
    const Vec2 up(0, (kTopY - kStartY) * st_.sy);
    balloon->setPosition(start);
    addChild(balloon, 0, Next_Balloon_Tag++);
    // Balloon and mark must be pushed in the same call: pop finds the balloon by the mark's index.
    Balloons.push_back(balloon);

    // The hit mark rises beside it by as much in as long, so it keeps its offset.
    Sprite* mark = st_.stretch(Sprite::create("Icon-72.png"), 0.75f);
    mark->setVisible(false);
    mark->setPosition(start + st_.at(kMarkOffset));
    addChild(mark, 0, Next_Mark_Tag++);
    Marks.push_back(mark);

    for (Sprite* s : {balloon, mark}) {
        s->runAction(pulse(st_));
        s->runAction(MoveBy::create(rise, up));
    }
}

// ---------------------------------------------------------------- the bow

void Bubblel_Shooter::aim(const TouchSet& touches) {
    // The bow sits inside the turning layer, so its position there does not change with the
    // rotation and can serve as a fixed pivot.
    const Vec2 d = tallydoo::touchPoint(this, touches) - Bow->getPosition();
    // With x first, atan2 measures clockwise from straight up, as the rotation does. A touch level
    // with the bow to its right gives 90 - 65 = 25 degrees clockwise.
    Bow_Layer->setRotation(std::atan2(d.x, d.y) * 180 / std::numbers::pi_v<float> - 65);
}

void Bubblel_Shooter::ccTouchesBegan(const TouchSet& touches) {
    if (Frame.pauseTouch(touches, tallydoo::TouchStage::Began)) return;
    // The turn has to come first, since Shoot takes both ends of the flight from marks that move
    // with the bow.
    aim(touches);
    Shoot();
}

void Bubblel_Shooter::ccTouchesMoved(const TouchSet& touches) { aim(touches); }

// Builds a sprite that flies from one point to the other in a fixed time; the caller adds it to
// the layer. The same ends and time keep a shot and its arrow together.
Sprite* Bubblel_Shooter::launched(const char* picture, Vec2 from, Vec2 to) {
    Sprite* s = st_.stretch(Sprite::create(picture));
    s->setPosition(from);
    s->runAction(MoveTo::create(kFlight, to));
    return s;
}

void Bubblel_Shooter::Shoot() {
    if (!canShoot) return;
    canShoot = false;
    Audio::playEffect("Bow release.mp3");
    // Both ends go through world space into this layer's space. The flying sprites are children of
    // this layer, not of the bow, so turning the bow later does not bend their paths.
    const Vec2 from = convertToNodeSpace(Launch_Mark->convertToWorldSpace(Launch_Mark->getAnchorPointInPoints()));
    const Vec2 to = convertToNodeSpace(Aim_Mark->convertToWorldSpace(Aim_Mark->getAnchorPointInPoints()));
    Sprite* shot = launched("CloseNormal.png", from, to);
    shot->setVisible(false);
    addChild(shot, 0, Next_Shot_Tag++);
    Shots.push_back(shot);
    Sprite* flight = launched("Arroow.png", from, to);
    // Copied once, because the flying arrow does not inherit the bow's rotation.
    flight->setRotation(Bow_Layer->getRotation());
    addChild(flight, 0, Next_Flight_Tag++);
    Flights.push_back(flight);
    Bow_Arrow->setVisible(false);
    // Reloading takes 0.6 s and a flight 2 s, so several arrows can be in the air at once.
    scheduleOnce(&Bubblel_Shooter::isShootMethod, kReload);
}

void Bubblel_Shooter::isShootMethod(float) {
    canShoot = true;
    Bow_Arrow->setVisible(true);
}

// ---------------------------------------------------------------- hits

void Bubblel_Shooter::update(float) {
    const float top = tallydoo::kDesignHeight * st_.sy;
    // A mark at or above the top can no longer be popped; a parked one lies far above.
    std::vector<std::size_t> low;
    for (std::size_t m = 0; m < Marks.size(); ++m)
        if (Marks[m]->getPositionY() < top) low.push_back(m);
    if (low.empty()) return;
    std::vector<Rect> shots(Shots.size());
    for (std::size_t s = 0; s < Shots.size(); ++s) shots[s] = Shots[s]->boundingBox();
    for (std::size_t m : low) {
        const Rect mark = Marks[m]->boundingBox();
        for (std::size_t s = 0; s < shots.size(); ++s) {
            if (!mark.intersectsRect(shots[s])) continue;
            pop(m, s);
            // The spent shot has just been parked, so its box is read again; the old one could pop
            // a second balloon in this frame.
            shots[s] = Shots[s]->boundingBox();
            // The mark's box was taken before the pop, so going on could score the same balloon
            // twice.
            break;  // on to the next mark
        }
    }
}

void Bubblel_Shooter::pop(std::size_t m, std::size_t s) {
    Audio::playEffect("balloon pop.mp3");
    ParticleSystem* burst = ParticleSystem::create("Explosion.plist");
    // Read before the parking below moves the mark away.
    burst->setPosition(Marks[m]->getPosition());
    st_.stretch(burst);
    addChild(burst, kPopZ);
    for (Sprite* spent : {Marks[m], Shots[s], Balloons[m], Flights[s]}) tallydoo::park(spent);
    Frame.setScore(Frame.score() + 1);
}

// ---------------------------------------------------------------- frame hooks and dumps

void Bubblel_Shooter::keyBackClicked() { Frame.keyBackClicked(); }

Value Bubblel_Shooter::liveState() const {
    Value v = Frame.liveState();
    const float top = tallydoo::kDesignHeight * st_.sy;
    const auto parked = [](const std::vector<Sprite*>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Sprite* s) {
            return s->getPositionY() == tallydoo::tags::kParkedY;
        }));
    };
    const int popped = parked(Balloons);
    // Unpopped balloons that have left the top. With 10 made, 3 popped and 2 above, the state
    // shows 5 still in play.
    const int aloft = static_cast<int>(std::count_if(Marks.begin(), Marks.end(), [top](const Sprite* s) {
        return s->getPositionY() >= top && s->getPositionY() != tallydoo::tags::kParkedY;
    }));
    v.set("canShoot", canShoot);
    v.set("bowRotation", static_cast<double>(Bow_Layer->getRotation()));
    v.set("balloons", static_cast<int>(Balloons.size()) - popped - aloft);
    v.set("balloonsAbove", aloft);
    v.set("balloonsParked", popped);
    // Arrows that missed are counted here too, even after their flight has ended.
    v.set("arrows", static_cast<int>(Shots.size()) - parked(Shots));
    v.set("arrowsParked", parked(Shots));
    return v;
}
