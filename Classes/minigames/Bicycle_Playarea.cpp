/*
 * Drives the ride with four timers that work on the same lists of road objects: one scrolls, one
 * adds objects on the right, one tests them against the bicycle, and one counts the hurdles gone
 * by and hands the score to Frame. A scroll step gives the nodes a timed move, so speed depends on
 * how many such moves overlap, and a boost is one more timer adding its own. init places the first
 * hurdle before the timers start, because new objects are placed relative to the newest hurdle.
 * changeLane moves the cart and Lane_No together, and the hit test reads both.
 */
#include "minigames/Bicycle_Playarea.h"
#include "shell/Language.h"

#include "kit/Screen.h"
#include "kit/Tags.h"
#include "kit/ZelImage.h"
#include "shell/Globals.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <string>

using namespace stagekit;
using tallydoo::Stretch;

namespace {

// Heights of an object's centre that count as being in lane 1, 2 or 3.
struct Band {
    // Limits in design units: a centre must lie above the first and below the second. The lower
    // limit itself is outside, so 299 is not in lane 1 but 300 is.
    float above, below;
    bool includesTop;  // lane 2 takes its top edge
    bool holds(float y) const { return y > above && (includesTop ? y <= below : y < below); }
};
// Indexed by Lane_No - 1. The heights in Lane_Points (300, 455, 605) lie just inside the lower
// limits, so a change to one table needs a look at the other.
constexpr Band kBands[] = {{299, 355, false}, {454, 505, true}, {604, 656, false}};

// The cart's centre stands at 360, 500 or 640 design units in lanes 1 to 3.
constexpr float kLaneJump = 140;  // cart between lanes
constexpr float kTyreDrop = 70;   // tyres below the cart
// Road objects pass behind the tyres and the cart; a knocked hurdle is raised in front of them,
// and the buttons stay on top.
constexpr int kRoadZ = 3, kKnockedZ = 15, kCartZ = 5, kTyreZ = 4, kButtonZ = 30, kSecondsZ = 26;

std::string hurdlePicture() { return "L10_Hurdle_" + std::to_string(1 + Random::next() % 4) + ".png"; }
// Lane_Points runs from the top down: index 0 is 605, lane 3, and index 2 is 300, lane 1.
float randomLane() { return Bicycle_Playarea::Lane_Points[Random::next() % 3]; }

} // namespace

Scene* Bicycle_Playarea::scene() { return tallydoo::sceneWith<Bicycle_Playarea>(); }

bool Bicycle_Playarea::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { START_THE_GAME(); }, &Bicycle_Playarea::scene, nullptr});
    st_ = Stretch::current();
    addScenery();
    addBike();
    addButtons();
    // The first hurdle waits far to the right; each later one comes 1400 units after the newest.
    addHurdle(st_.at(2024, 0).x, Lane_Points[2] * st_.sy);
    Frame.Create_Gameover_PauseScreen();
    return true;
}

// ---------------------------------------------------------------- the scene

void Bicycle_Playarea::addScenery() {
    Bg_Layer = Layer::create();
    addChild(Bg_Layer, 1);
    float x = 0;
    for (std::size_t i = 0; i < Bg_Piece.size(); ++i) {
        Sprite* piece = st_.stretch(Sprite::create("Bicycle_bg.png"));
        // With the anchor on the left edge, a piece's x is where it begins; the chaining below and
        // the wrap test in scroll both count on that.
        piece->setAnchorPoint({0, 0.5f});
        // The number of pieces has to stay even: when piece 1 wraps round behind piece 4, a plain
        // piece again follows a mirrored one.
        piece->setFlipX(i % 2 == 1);  // pieces 2 and 4 mirrored, so the seams match
        piece->setPosition(x, 384 * st_.sy);
        Bg_Layer->addChild(piece);
        x = piece->boundingBox().maxX();
        Bg_Piece[i] = piece;
    }
}

void Bicycle_Playarea::addBike() {
    Bike_Cart = st_.sprite("Bicycle_Cart.png", 263, 360);
    addChild(Bike_Cart, kCartZ);
    const float tyreX[] = {295, 227};
    for (std::size_t i = 0; i < Bike_Tyre.size(); ++i) {
        Bike_Tyre[i] = Sprite::create("Bicycle_Tyre_Both.png");
        Bike_Tyre[i]->setPosition(st_.at(tyreX[i], 290));
        // One even scale for both axes keeps the wheels round while they spin.
        Bike_Tyre[i]->setScale(st_.avg);
        addChild(Bike_Tyre[i], kTyreZ);
    }
    Seconds_Label = LabelTTF::create(tallydoo::tr("seconds"), "Brady Bunch Remastered", 50);
    Seconds_Label->setColor(colors::yellow);
    Seconds_Label->setVisible(false);
    addChild(Seconds_Label, kSecondsZ);
}

void Bicycle_Playarea::addButtons() {
    const struct {
        const char* picture;
        float x;
        void (Bicycle_Playarea::*press)(Ref*);
        Menu** menu;
    } buttons[] = {{"L10_Up.png", 180, &Bicycle_Playarea::fun_btn_UpAction, &Up_Menu},
                   {"L10_Down.png", 834, &Bicycle_Playarea::fun_btn_DownAction, &Down_Menu}};
    for (const auto& b : buttons) {
        // The handler is copied into the callback because the table is a local, gone long before
        // the first press.
        MenuItemImage* item = MenuItemImage::create(b.picture, b.picture, [this, press = b.press](Ref* s) { (this->*press)(s); });
        item->setAnchorPoint({0.5f, 0});
        item->setScale(st_.avg);
        item->setPosition(st_.at(b.x, 100));
        Menu* menu = Menu::create({item});
        menu->setPosition(0, 0);
        menu->setEnabled(false);  // until play starts
        addChild(menu, kButtonZ);
        *b.menu = menu;
    }
}

// ---------------------------------------------------------------- the ride

void Bicycle_Playarea::START_THE_GAME() {
    Frame.START_THE_GAME();
    Up_Menu->setEnabled(true);
    Down_Menu->setEnabled(true);
    // The ride may already have been started by changeLane. Starting it twice would give the tyres
    // a second endless turn and double their spin.
    if (!isRideStarted) fun_Start_game();
}

void Bicycle_Playarea::fun_Start_game() {
    isRideStarted = true;
    // The interval equals the length of the move, so one step begins about when the last ends and
    // the road glides on at about 1050 units a second.
    schedule(&Bicycle_Playarea::fun_backGround_Move, kStepTime);
    schedule(&Bicycle_Playarea::fun_Generate_Pattern, 0.2f);
    schedule(&Bicycle_Playarea::fun_Check_InterSect, 0.1f);
    schedule(&Bicycle_Playarea::fun_ProgressFill, 0.5f);
    // A quarter turn in 0.1 s makes two and a half turns a second.
    for (Sprite* tyre : Bike_Tyre) tyre->runAction(RepeatForever::create(RotateBy::create(0.1f, 90)));
}

void Bicycle_Playarea::fun_backGround_Move(float) { scroll(kStep); }

void Bicycle_Playarea::fun_SpeedAction(float) { scroll(kBoostStep); }

void Bicycle_Playarea::scroll(float step) {
    const Vec2 left(-step * st_.sx, 0);
    for (Sprite* piece : Bg_Piece) piece->runAction(MoveBy::create(kStepTime, left));
    // The piece that has left the screen goes to the right end of the one before it
    // in the chain (1 after 4, 2 after 1, ...); its move goes on from there.
    const float wrapAt = -1024 * st_.sx;
    for (std::size_t i = 0; i < Bg_Piece.size(); ++i) {
        if (Bg_Piece[i]->getPositionX() > wrapAt) continue;
        // Adding the size before taking 1 keeps the unsigned index from dropping below zero: 0
        // gives 3, and 2 gives 1.
        const Sprite* before = Bg_Piece[(i + Bg_Piece.size() - 1) % Bg_Piece.size()];
        Bg_Piece[i]->setPositionX(before->boundingBox().maxX());
    }
    for (const auto* list : {&Hurdles, &Watches, &Arrows})
        for (Sprite* object : *list) object->runAction(MoveBy::create(kStepTime, left));
}

// Takes screen pixels, already scaled. The new hurdle goes to the end of the list, which makes
// back() the newest one for the code that places the next objects.
void Bicycle_Playarea::addHurdle(float x, float y) {
    ZelImage* hurdle = ZelImage::imageAdd(hurdlePicture());
    st_.stretch(hurdle);
    hurdle->setPosition(x, y);
    addChild(hurdle, kRoadZ, Next_Hurdle_Tag++);
    Hurdles.push_back(hurdle);
}

Sprite* Bicycle_Playarea::addPickup(std::vector<Sprite*>& list, int& nextTag, const char* picture, bool stretch) {
    // With stretch the picture follows both screen factors as the hurdles do; without it, one
    // average factor keeps its proportions.
    Sprite* pickup = Sprite::create(picture);
    if (stretch) st_.stretch(pickup);
    else pickup->setScale(st_.avg);
    const float y = randomLane() * st_.sy;
    // 200 to 800 units past the newest hurdle, which falls inside the 1400 unit gap before the
    // next one. Hurdles must not be empty here.
    pickup->setPosition(Hurdles.back()->getPositionX() + (200 + Random::unit() * 600) * st_.sx, y);
    addChild(pickup, kRoadZ, nextTag++);
    list.push_back(pickup);
    return pickup;
}

void Bicycle_Playarea::fun_Generate_Pattern(float) {
    // One hurdle every 0.2 s is far more than the road uses up in that time, so they queue up
    // beyond the right edge. It comes first, so the pickups below are placed after this new
    // hurdle.
    addHurdle(Hurdles.back()->getPositionX() + 1400 * st_.sx, randomLane() * st_.sy);
    // One chance in six for a watch at each call.
    if (Random::next() % 6 == 2) addPickup(Watches, Next_Watch_Tag, "L10_Watch.png", false);
    // The low three bits give 0 to 7, and two of the eight values bring an arrow: one chance in
    // four.
    const unsigned low = Random::next() & 7;
    if (low == 2 || low == 5) addPickup(Arrows, Next_Arrow_Tag, "L10_aRROW.png", true);
}

// ---------------------------------------------------------------- what the bicycle meets

bool Bicycle_Playarea::hits(const Sprite* object) const {
    // The bands are in design units, so the height is scaled back before the test. The band keeps
    // an object in another lane from counting where its picture overlaps the cart's.
    return kBands[Lane_No - 1].holds(object->getPositionY() / st_.sy) &&
           object->boundingBox().intersectsRect(Bike_Cart->boundingBox());
}

// The boost has no flag of its own; the running timer is the state.
bool Bicycle_Playarea::isBoosted() const { return isScheduled(&Bicycle_Playarea::fun_SpeedAction); }

void Bicycle_Playarea::fun_Check_InterSect(float) {
    // Finds the oldest object being hit, so at most one of each kind is handled per check; another
    // has its turn 0.1 s later if it still touches.
    const auto first = [this](const std::vector<Sprite*>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](const Sprite* s) { return hits(s); });
        return it == list.end() ? nullptr : *it;
    };
    // The hurdle comes before the arrow: if both are met in one check, the old boost ends first
    // and the arrow then starts a new one.
    if (Sprite* hurdle = first(Hurdles)) knockOver(hurdle);
    if (Sprite* watch = first(Watches)) takeWatch(watch);
    if (Sprite* arrow = first(Arrows)) takeArrow(arrow);
}

void Bicycle_Playarea::knockOver(Sprite* hurdle) {
    Audio::playEffect("Cycle passing.mp3");
    hurdle->stopAllActions();
    reorderChild(hurdle, kKnockedZ);
    // The drop takes the hurdle out of its lane's band almost at once, so it is not hit again
    // there: from 300 it needs to fall just 1 unit to leave lane 1. It stays in the list, scrolls
    // on and still counts for the score.
    hurdle->runAction(Spawn::create({RotateTo::create(0.5f, 180), MoveBy::create(0.1f, {0, -100 * st_.sy})}));
    // Any boost ends; a reset still pending stays pending.
    unschedule(&Bicycle_Playarea::fun_SpeedAction);
    schedule(&Bicycle_Playarea::fun_backGround_Move, kStepTime);
}

void Bicycle_Playarea::takeWatch(Sprite* watch) {
    Audio::playEffect("time collect.mp3");
    // Saved before the watch is parked, since the label has to appear where the watch was.
    const Vec2 at = watch->getPosition();
    watch->setVisible(false);
    // Hiding alone would not do: hits does not look at visibility, so a watch left on the road
    // would be taken again at the next check.
    watch->setPosition(tallydoo::tags::kParkedX, tallydoo::tags::kParkedY);
    Frame.setTicks(Frame.ticks() + 4);
    // The single label is reused for each watch, so the sequence first puts back its place and
    // half size, then lets it grow and rise for 0.5 s.
    Seconds_Label->runAction(Sequence::create({
        Hide::create(),
        Place::create(at),
        ScaleTo::create(0, 0.5f * st_.avg),
        Show::create(),
        Spawn::create({ScaleTo::create(0.5f, st_.avg), MoveBy::create(0.5f, {0, 100 * st_.sy})}),
        DelayTime::create(0.1f),
        Hide::create(),
    }));
}

void Bicycle_Playarea::takeArrow(Sprite* arrow) {
    arrow->setVisible(false);
    arrow->setPosition(tallydoo::tags::kParkedX, tallydoo::tags::kParkedY);
    reorderChild(arrow, kKnockedZ);
    // The boost: a 220 step now and every 0.19 s on top of the 200 ones. A reset
    // already pending keeps its time, so a second arrow does not prolong the boost.
    fun_SpeedAction(0);
    schedule(&Bicycle_Playarea::fun_SpeedAction, kStepTime);
    // With arrows at 0 s and 3 s, the boost therefore ends at 5 s, not 8 s.
    scheduleOnce(&Bicycle_Playarea::fun_Reset_Speed, kBoostTime);
}

void Bicycle_Playarea::fun_Reset_Speed(float) {
    unschedule(&Bicycle_Playarea::fun_SpeedAction);
    schedule(&Bicycle_Playarea::fun_backGround_Move, kStepTime);
}

void Bicycle_Playarea::fun_ProgressFill(float) {
    // Counted afresh every half second instead of added up, so no hurdle can score twice; the
    // score may lag by that half second.
    const auto passed = std::count_if(Hurdles.begin(), Hurdles.end(), [](const Sprite* h) { return h->getPositionX() < 0; });
    Frame.setScore(static_cast<int>(passed));
}

// ---------------------------------------------------------------- the lane buttons

void Bicycle_Playarea::fun_btn_UpAction(Ref*) { changeLane(+1, Up_Menu); }

void Bicycle_Playarea::fun_btn_DownAction(Ref*) { changeLane(-1, Down_Menu); }

void Bicycle_Playarea::changeLane(int by, Menu* button) {
    Audio::playEffect("number press.mp3");
    if (!isRideStarted) fun_Start_game();
    const int lane = Lane_No + by;
    // At the edge of the road the press has sounded, but nothing moves.
    if (lane < 1 || lane > 3) return;
    Node* item = button->getChildren().front();
    // Setting the scale first lets a quick second press start from full size instead of a
    // half-squeezed one.
    item->setScaleX(st_.sx);
    item->setScaleY(st_.sy);
    item->runAction(Sequence::create({ScaleTo::create(0.1f, st_.sx, 0.9f * st_.sy), ScaleTo::create(0.1f, st_.avg)}));
    Bike_Cart->setPositionY(Bike_Cart->getPositionY() + by * kLaneJump * st_.sy);
    // Taken from the cart's new height, so the tyres cannot drift from it: in lane 2 the cart is
    // at 500 and the tyres at 430.
    for (Sprite* tyre : Bike_Tyre) tyre->setPositionY(Bike_Cart->getPositionY() - kTyreDrop * st_.sy);
    Lane_No = lane;
}

// ---------------------------------------------------------------- frame hooks and dumps

void Bicycle_Playarea::ccTouchesBegan(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Began); }

void Bicycle_Playarea::keyBackClicked() { Frame.keyBackClicked(); }

bool Bicycle_Playarea::keyCommand(Key key) {
    // Keys do not pass through the menus, whose enabled state holds back taps, so the frame's
    // state is tested here. Outside play the keys go on to Layer.
    if ((key == Key::Up || key == Key::Down) && Frame.state() == tallydoo::MiniGameFrame::State::Playing) {
        if (key == Key::Up) fun_btn_UpAction(nullptr);
        else fun_btn_DownAction(nullptr);
        return true;
    }
    return Layer::keyCommand(key);
}

Value Bicycle_Playarea::liveState() const {
    Value v = Frame.liveState();
    v.set("lane", Lane_No);
    v.set("rideStarted", isRideStarted);
    v.set("boosted", isBoosted());
    // A taken watch or arrow is known by being hidden: false counts the visible ones, true the
    // hidden ones.
    const auto count = [](const std::vector<Sprite*>& list, bool parked) {
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [parked](const Sprite* s) { return s->isVisible() != parked; }));
    };
    v.set("hurdles", static_cast<int>(Hurdles.size()));
    v.set("hurdlesPassed",
          static_cast<int>(std::count_if(Hurdles.begin(), Hurdles.end(), [](const Sprite* h) { return h->getPositionX() < 0; })));
    v.set("watches", count(Watches, false));
    v.set("watchesParked", count(Watches, true));
    v.set("arrows", count(Arrows, false));
    v.set("arrowsParked", count(Arrows, true));
    // Adds one for each object with any action running, however many moves overlap on it.
    int moving = 0;
    for (const auto* list : {&Hurdles, &Watches, &Arrows})
        for (const Sprite* s : *list) moving += s->numberOfRunningActions() > 0;
    v.set("moving", moving);
    return v;
}
