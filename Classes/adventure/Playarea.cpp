/*
 * Runs one adventure level: objects carrying sums ride in from the right, the pad takes answers,
 * and each outcome moves or strikes a character that stands in one of two lanes. Round_ asks the
 * questions, judges keys and contacts and keeps the counts; this class turns its verdicts into
 * sprites, sounds, coins and popups. After init, scheduled selectors drive the play: a spawner and
 * checks for position, collision and level end. Objects ties the round's object numbers to nodes,
 * while Popup_Up and Win_Requested close the input. Popup buttons and the back key leave through
 * leaveAtOnce.
 */
#include "adventure/Playarea.h"

#include "adventure/AdaptiveQuestions.h"
#include "adventure/AdventurePopup.h"
#include "adventure/FirstLesson.h"
#include "adventure/RoundRecord.h"
#include "kit/Tags.h"
#include "kit/Voice.h"
#include "menus/Map_Screen.h"
#include "record/PracticeRecord.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/demoClass.h"

#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/MessageBridge.h"
#include "engine/store/Store.h"

#include <cstdio>
#include <optional>
#include <vector>

using namespace stagekit;
using namespace tallydoo;
using adventure::Contact;
using adventure::Question;


namespace {

constexpr const char* kFont = "Pleasantly Plump";
constexpr const char* kHostGroup = "HelloWorldSelectors";
constexpr const char* kHostMessage = "ChangeLabelSelector";

// The lane rows the objects ride in, and the line between the lanes.
constexpr float kUpperRow = 582;
constexpr float kLowerRow = 360;
// Lies between the object rows at 360 and 582 and between the characters' resting heights, 337 to
// 350 below and 550 to 560 above, so a character at rest is never on it.
constexpr float kLaneLine = 384;
// From 1100 to -1500 is 2600 design points; with Move_Time at 10 an object crosses at 260 points a
// second.
constexpr float kEnterX = 1100;
constexpr float kLeaveX = -1500;
constexpr float kStripSpan = 2048;  // every strip tile is two screens wide

// snprintf cuts a longer text at the buffer's end; the file names and counters made here are far
// shorter than 64 characters.
std::string format(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void play(const std::string& file) { Audio::playEffect(file); }

// The first lesson's hints, read aloud as each comes down: its sum and what
// to do with it, counting the coins, erasing a wrong answer, then the rocket's sum.
void readLesson(int step) {
    using tallydoo::Voice;
    // One entry for each lesson step from 1 to 4, so the range check must come before hints[step -
    // 1]. Step 5, the finished lesson, is silent.
    static const std::vector<std::string> hints[] = {{"what_is_the_answer"},
                                                     {"count_the_coins"},
                                                     {"to_delete_your_answer", "tap_the_stage_or_the_X"},
                                                     {"then_type_the_right_answer"}};
    if (step < 1 || step > 4) return;
    std::vector<std::string> said;
    // Step 1 speaks the sum before its hint; step 4 speaks the hint first and then the sum 1 + 0.
    if (step == 1) said = Voice::questionClips(1, 1, 3, 1);
    for (const std::string& hint : hints[step - 1]) said.push_back(Voice::clip(hint));
    if (step == 4)
        for (const std::string& clip : Voice::questionClips(1, 1, 0, 1)) said.push_back(clip);
    Voice::shared().ask(said);
}

// Out of sight at the left edge, a node stays in the scene where it stopped
// (it is still found by its tag) but no longer spins, pulses, puffs or gets drawn.
void parkNode(Node* n) {
    // Objects and other members keep plain pointers to these nodes, so a node is stopped and
    // hidden, not removed. A later hit or slide can then still reach it.
    n->stopAllActions();
    // A particle system also runs on its own update, which stopping the actions does not end.
    if (auto* p = dynamic_cast<ParticleSystem*>(n)) {
        p->stopSystem();
        p->unscheduleUpdate();
    }
    n->setVisible(false);
}

CallFunc* park() { return CallFunc::create(std::function<void(Node*)>(parkNode)); }

// Moves `node` to `to` in `seconds` and parks it there.
void rideOff(Node* node, float seconds, Vec2 to, CallFunc* atTheEnd = park()) {
    // The default argument is evaluated at each call, so each ride gets a park action of its own.
    node->runAction(Sequence::create({MoveTo::create(seconds, to), atTheEnd}));
}

// Gives 0 to mod - 1, so mod must not be 0. Appreciation_Sound adds 1 to randomBelow(20) to pick a
// file numbered 1 to 20.
int randomBelow(unsigned mod) { return static_cast<int>(Random::next() % mod); }

std::string singleBestStarsKey() { return Keys::Level(Which_Operator, level_no); }
Scene* singleScene() { return Playarea::scene(); }

// The key and the scene are given as functions, not values: they read the operator and level at
// the moment of the call, so a scene made after level_no has been raised is the next level.
const AdventureMode kSingleMode{"Tallydoo_Playarea", 5, false, true, 0, "what is the answer?",
                                &singleBestStarsKey, &singleScene};

} // namespace

// Where each character stands, in which lane, and how a hit throws it back.
struct Playarea::CharacterRow {
    // Positions are design points. The start values are used once by addCharacter, the low and up
    // pairs are where a lane change ends, and the home values are the columns char_anim puts the
    // three parts back in.
    const char* smokeFile;
    const char* characterFile;  // "%d" is the character
    Vec2 smokeStart, objStart, characterStart, characterSettled;
    bool vehicleInFront;  // character 2 sits inside its vehicle
    Vec2 characterLow, characterUp, objLow, objUp, smokeLow, smokeUp;
    float homeCharacter, homeObj, homeSmoke;
    float knockCharacter;  // how far a hit throws the character left
};

// Any character number outside 1 to 3 takes the first row, so the index stays within the table.
const Playarea::CharacterRow& Playarea::rowFor(int character) {
    static const CharacterRow rows[] = {
        {"Car_Smoke_Particle.plist", "Character%d.png", {145, 260}, {250, 260}, {250, 330}, {250, 330}, false,
         {250, 337}, {250, 550}, {250, 260}, {250, 473}, {145, 260}, {145, 473}, 250, 250, 145, 550},
        {"Car_Smoke_Particle.plist", "Character%d.png", {145, 310}, {250, 310}, {250, 330}, {220, 350}, true,
         {220, 350}, {220, 560}, {250, 310}, {250, 523}, {145, 310}, {145, 523}, 220, 250, 145, 520},
        {"3_Char_Smoke_PArticle.plist", "Character%d_1.png", {204, 260}, {250, 260}, {250, 330}, {250, 330}, false,
         {250, 337}, {250, 550}, {250, 260}, {250, 473}, {204, 270}, {204, 483}, 250, 250, 204, 550},
    };
    return rows[(character >= 1 && character <= 3 ? character : 1) - 1];
}

Scene* Playarea::scene() { return sceneWith<Playarea>(); }

Playarea::Playarea() : Playarea(kSingleMode) {}
Playarea::Playarea(const AdventureMode& mode) : mode_(mode) {}

// Handlers are removed by owner and not by group: the next screen may already have registered its
// own in the same group before this one is destroyed. Round_ is still null if init stopped early.
Playarea::~Playarea() {
    MessageBridge::instance().removeSelectorsOf(this);
    // Leaving in the middle of a level (the back key, the map, a replay) ends it too.
    if (Round_) Round_->end(adventure::LevelOutcome::Left);
}

// The inner policy goes on drawing operators and kinds; AdaptiveQuestions takes it over and
// changes the choice of operands. It keeps a reference to the facts, so the shared record has to
// outlive the round.
std::unique_ptr<QuestionPolicy> Playarea::makePolicy() const {
    std::unique_ptr<QuestionPolicy> draws;
    if (mode_.mixed) draws = std::make_unique<MixedQuestions>();
    else draws = std::make_unique<SingleOperatorQuestions>();
    if (practise_hard != 1) return draws;
    return std::make_unique<AdaptiveQuestions>(std::move(draws), PracticeRecord::shared().facts());
}

// ------------------------------------------------------------------ init

bool Playarea::init() {
    // The order of the calls below matters. openScreen sets the Operator_Mode that startRound
    // passes on, the HUD prints counts held by Round_, and resetCounters sets the times and tags
    // that spawning uses. startPlay comes last, since it may create an object at once and needs
    // the character in place to know its lane.
    if (!Layer::init()) return false;
    st_ = Stretch::current();
    GoogleAnalytics::sendScreen(mode_.analyticsName);
    openScreen();
    registerHostMessage();
    startRound();
    resetCounters();
    addBackground();
    addClouds();
    addCharacter();
    addHud();
    addLives();
    addKeypad();
    addStage();
    startScrolling();
    addBlast();
    startPlay();
    return true;
}

void Playarea::openScreen() {
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(true);
    // The mixed adventure is mixed whatever operator the last question left behind.
    Operator_Mode = mode_.mixed ? 5 : Which_Operator;
    demoClass::ZelPromotion_HideMoreButton();
    Which_Phase = mode_.phase;
}

void Playarea::registerHostMessage() {
    if (!mode_.listensToHost) return;
    MessageBridge& bridge = MessageBridge::instance();
    // The group is emptied first, so a handler left by an earlier screen does not answer beside
    // this one. The cast below relies on getting back the node registered here.
    bridge.removeSelectorsInGroup(kHostGroup);
    bridge.addSelector(kHostGroup, kHostMessage, this, [](Node* target, const Value& params) {
        static_cast<Playarea*>(target)->ChangeLabelSelector(target, params);
    });
}

void Playarea::startRound() {
    // The round becomes the owner of the policy, and the record is connected before the first
    // question is asked.
    Round_ = std::make_unique<adventure::Round>(
        adventure::Round::Setup{Operator_Mode, Which_Operator, level_no, Which_Character}, makePolicy());
    adventure::keepRecordOf(*Round_, Operator_Mode);
}

// The round's clock runs with the lesson; in play the position check keeps it.
void Playarea::update(float dt) { Round_->tick(dt); }

void Playarea::resetCounters() {
    // A ride lasts 10 s and a new object comes every 5 s, so rides overlap. That is why hits and
    // answers look nodes up by object number and do not assume the newest one.
    Move_Time = 10;
    Spawn_Time = 5;
    // The counters start one below their series because they are raised before use: the first
    // object gets kQuestionObject itself.
    Object_Tag = tags::kQuestionObject - 1;
    Label_Tag = tags::kTypedLabel - 1;
    Coin_Tag_High = tags::kCoinUpper - 1;
    Coin_Tag_Low = tags::kCoinLower - 1;
    setTouchEnabled(true);
}

void Playarea::addBackground() {
    // A backgroundOperator of 0 means the world follows the chosen operator; the mixed mode sets
    // its own.
    const int op = mode_.backgroundOperator ? mode_.backgroundOperator : Which_Operator;
    const bool grass = op == 1 || op == 3;
    auto pair = [&](std::array<Sprite*, 2>& tiles, const char* pattern, float y, int z) {
        tiles[0] = st_.sprite(format(pattern, op), 0, y);
        addChild(tiles[0], z);
        // The second tile begins one unit inside the first one's right edge, so the two overlap
        // and no gap shows between them.
        const float second = tiles[0]->boundingBox().size.width - 1;
        tiles[1] = st_.place(Sprite::create(format(pattern, op)), 0, y);
        tiles[1]->setPositionX(second);
        addChild(tiles[1], z);
    };
    pair(Mountain, "Bg%d_mountain.png", 384, 0);
    // Only worlds 1 and 3 have a grass strip, so code that starts or stops its scrolling tests
    // Grass[0] first.
    if (grass) pair(Grass, "Bg%d_grass.png", op == 1 ? 480 : 310, 0);
    pair(Pannel, "Bg%d_pannel.png", op >= 4 ? 135 : 120, op == 4 ? 0 : zorder::kAdventureFront);
    if (op == 5) {
        ParticleSystem* wave = ParticleSystem::create("Water_Wave_Particle.plist");
        wave->setPosition(st_.at(520, 430));
        addChild(wave);
    }
    ParticleSystem* leaves = ParticleSystem::create("Leaf_FLY_Particle.plist");
    leaves->setPosition(st_.at(624, 551));
    addChild(leaves);
}

void Playarea::addClouds() {
    // Each cloud drifts off to the left, vanishes, jumps back and drifts again.
    struct Drift {
        float x, y, wait, seconds;
    };
    static constexpr Drift drifts[] = {{1100, 720, 0, 12}, {1300, 580, 0.5f, 15}, {1600, 659, 1.5f, 19}};
    const std::string file = format("Bg%d_Cloud.png", mode_.backgroundOperator ? mode_.backgroundOperator : Which_Operator);
    for (std::size_t i = 0; i < Cloud.size(); ++i) {
        const Drift& d = drifts[i];
        Sprite* c = st_.sprite(file, d.x, d.y);
        addChild(c);
        const float y = c->getPositionY();
        std::vector<FiniteTimeAction*> steps;
        if (d.wait > 0) steps.push_back(DelayTime::create(d.wait));
        // The first cloud covers 1200 design points in 12 s, 100 a second; the third covers 1700
        // in 19 s, about 89, so they drift apart. Scaling to 0 before the jump back to the right
        // hides the jump.
        steps.push_back(MoveTo::create(d.seconds, Vec2(-100 * st_.sx, y)));
        steps.push_back(ScaleTo::create(0.01f, 0));
        steps.push_back(MoveTo::create(0.01f, Vec2(d.x * st_.sx, y)));
        steps.push_back(ScaleTo::create(0.01f, st_.avg));
        steps.push_back(MoveTo::create(d.seconds, Vec2(-100 * st_.sx, y)));
        c->runAction(RepeatForever::create(Sequence::createWithArray(steps)));
        Cloud[i] = c;
    }
}

void Playarea::addCharacter() {
    const CharacterRow& row = rowFor(Which_Character);
    Char_Smoke = ParticleSystem::create(row.smokeFile);
    st_.place(Char_Smoke, row.smokeStart.x, row.smokeStart.y);
    addChild(Char_Smoke);
    Character_Obj = st_.sprite(format("Character%d_Obj.png", Which_Character), row.objStart.x, row.objStart.y);
    addChild(Character_Obj);
    Character = st_.sprite(format(row.characterFile, Which_Character), row.characterStart.x, row.characterStart.y);
    addChild(Character);
    Character->setPosition(st_.at(row.characterSettled));
    // Character 2 rides inside its vehicle, so the vehicle is drawn over it.
    if (row.vehicleInFront) reorderChild(Character_Obj, 1);
    // Must follow the placing above, because the bob swings around the position it finds.
    startBob();
}

void Playarea::addHud() {
    Score_Board = st_.sprite("Score_Board.png", 112, 724);
    addChild(Score_Board);
    Store& store = Store::shared();
    // The earned coins are written before the store is read back, so Coin_Text and the label start
    // from the same number.
    store.setInt(Keys::Coin_store, Coin_earned);
    store.flush();
    Coin_Text = std::to_string(store.getInt(Keys::Coin_store));
    Coin_Label = st_.place(LabelTTF::create(std::to_string(Coin_earned), kFont, 25), 125, 722);
    Coin_Label->setColor(colors::white);
    addChild(Coin_Label);
    Score_Label = st_.place(LabelTTF::create(format("%d/%d", Round_->Right_Count, Round_->Target_Count), kFont, 50), 680, 724);
    Score_Label->setColor({255, 0, 0});
    addChild(Score_Label);

    // The mini-game button is in the menu but scaled away: never seen, never
    // tapped; its badge still counts.
    MiniGame_Item = MenuItemImage::create("MiniGame_Btn.png", "MiniGame_Btn.png", menuSelector(this, &Playarea::Setting_Method));
    MiniGame_Item->setTag(tags::kMiniGameButton);
    MiniGame_Item->setScale(0);
    Badge = ZelRewards::AddMiniGameBadge(MiniGame_Item, "Babycakes");
    MiniGame_Badge = Badge.badge;
    MiniGame_Badge_Label = Badge.label;
    schedule(&Playarea::GetCoins);
    Pause_Item = MenuItemImage::create("Pause_Btn.png", "Pause_Btn.png", menuSelector(this, &Playarea::Setting_Method));
    Pause_Item->setTag(tags::kPauseButton);
    st_.place(Pause_Item, 0, 0);
    Hud_Menu = Menu::create({MiniGame_Item, Pause_Item});
    Hud_Menu->alignItemsHorizontally(30 * st_.sx);
    Hud_Menu->setPosition(st_.at(880, 724));
    addChild(Hud_Menu);
}

void Playarea::addLives() {
    // From left to right; loseLife empties them from the last index down.
    static constexpr float xs[] = {363, 441, 517};
    for (std::size_t i = 0; i < Life.size(); ++i) {
        Life[i] = st_.sprite("Life.png", xs[i], 723);
        addChild(Life[i]);
    }
}

void Playarea::addKeypad() {
    // Pad indices start at 1 and match the digits 1 to 9, with indices of their own for zero and
    // erase. The backs all start at one spot until btn_Original_Posi spreads them. The faces
    // follow in a second loop, so that they are drawn over all the backs.
    for (int k = 1; k <= kKeys; ++k) {
        Key_Sprite[k] = st_.sprite("Press_Btn.png", 48, 160);
        // On a keyboard the digits answer; the arrows and Enter can press the pad too.
        Key_Sprite[k]->setFocusRole(k == 1 ? stagekit::Node::FocusRole::First : stagekit::Node::FocusRole::Focusable);
        addChild(Key_Sprite[k], zorder::kAdventureFront);
    }
    for (int k = 1; k <= kKeys; ++k) {
        Key_Face[k] = st_.sprite(format("Btn_Off%d.png", k), 48 + 94.0f * static_cast<float>(k - 1), 160);
        addChild(Key_Face[k], zorder::kAdventureFront);
    }
    btn_Original_Posi();
}

void Playarea::addStage() {
    // The sprite is never shown. Its box in the middle of the screen is the area where a tap
    // erases the entry.
    Stage = st_.sprite("Icon.png", 512, 384);
    Stage->setVisible(false);
    addChild(Stage);
}

void Playarea::startScrolling() {
    schedule(&Playarea::Mountain_scroll, 0.001f);
    if (Grass[0]) schedule(&Playarea::Grass_scroll, 0.001f);
    schedule(&Playarea::Pannel_scroll, 0.001f);
}

void Playarea::addBlast() {
    Blast_Flash = Sprite::create("blast.png");
    Blast_Flash->setPosition(st_.at(300, 337));
    Blast_Flash->setScale(0);
    addChild(Blast_Flash);
    // Waits far off to the right until blast() brings it to the character.
    Blast_Sprite = st_.sprite("Blast_1_Anim.png", 30000, 337);
    addChild(Blast_Sprite);
    std::vector<std::string> frames;
    for (int i = 1; i <= 13; ++i) frames.push_back(format("Blast_%d_Anim.png", i));
    // Thirteen frames of 0.1 s make 1.3 s. The action built from them is a pattern only: blast()
    // runs a fresh clone for each hit.
    Blast_Animation = Animation::create(frames, 0.1f);
    Blast_Animate = Animate::create(Blast_Animation.get());
}

void Playarea::startPlay() {
    // Raising hint_display to 2 makes the lesson run once, so a replay of the level starts with
    // normal play. On the lesson's path nothing is spawned or checked here; FirstLesson::resume
    // starts the same selectors when it is done.
    if (Which_Operator == 1 && level_no == 1 && hint_display == 1) {
        hint_display = 2;
        Lesson_ = std::make_unique<FirstLesson>(*this);
        Lesson_->open(mode_.questionHint);
        return;
    }
    Create_Objects();
    schedule(&Playarea::Create_Objects, Spawn_Time);
    scheduleChecks();
}

// Reached from startPlay or from the end of the lesson, not from both, as startPlay returns early
// when it opens a lesson.
void Playarea::scheduleChecks() {
    schedule(&Playarea::Check_Position);
    schedule(&Playarea::Check_Intersect_Obj);
    schedule(&Playarea::Check_Level);
}

// A copy of the round's fields and the screen's own flags, taken at the moment of the call.
// Without a lesson the step reads 0, and without a question label the text is empty.
Value Playarea::liveState() const {
    const adventure::Round& r = *Round_;
    Value v = Value::map();
    v.set("Answer", r.Answer);
    v.set("Lane", r.Lane);
    v.set("Object_Kind", r.Object_Kind);
    v.set("Operand1", r.Operand1);
    v.set("Operand2", r.Operand2);
    v.set("Coin_Count", r.Coin_Count);
    v.set("Digit_Count", r.Digit_Count);
    v.set("Keypad_Open", r.Keypad_Open);
    v.set("Right_Count", r.Right_Count);
    v.set("Resolved_Count", r.Resolved_Count);
    v.set("Target_Count", r.Target_Count);
    v.set("Level_Done", r.Level_Done);
    v.set("Tutorial_Step", Lesson_ ? Lesson_->step() : 0);
    v.set("Lives", r.lives());
    v.set("Question", Question_Label ? Question_Label->getString() : std::string());
    v.set("Question_Open", r.Question_Open);
    v.set("Popup_Up", Popup_Up);
    return v;
}

// ------------------------------------------------------------------ host and HUD

void Playarea::ChangeLabelSelector(Node*, const Value&) {
    // The host's message ends a standstill: the screen, its direct children and the sound effects
    // go on. The parameters are not used.
    resumeWithChildren();
    Audio::resumeAllEffects();
}

void Playarea::GetCoins(float) { ZelRewards::CountTriedMiniGames(Badge); }

// ------------------------------------------------------------------ world

void Playarea::scrollStrip(std::array<Sprite*, 2>& tiles, float step) {
    // Both tiles shift left, and one that has run out on the left is set one span to the right of
    // the other, so the pair repeats without end. With sx at 1, a tile reaching -2048 goes to the
    // other's x plus 2048. The checks run in turn, so the second already sees the first tile's new
    // place.
    const float span = kStripSpan * st_.sx;
    tiles[0]->setPositionX(tiles[0]->getPositionX() - step);
    tiles[1]->setPositionX(tiles[1]->getPositionX() - step);
    if (tiles[0]->getPositionX() <= -span) tiles[0]->setPositionX(tiles[1]->getPositionX() + span);
    if (tiles[1]->getPositionX() <= -tiles[1]->boundingBox().size.width)
        tiles[1]->setPositionX(tiles[0]->getPositionX() + span);
}

// The steps of 1, 2 and 4 give depth: what lies nearer moves faster.
void Playarea::Mountain_scroll(float) { scrollStrip(Mountain, 1); }
void Playarea::Grass_scroll(float) { scrollStrip(Grass, 2); }
void Playarea::Pannel_scroll(float) { scrollStrip(Pannel, 4); }

// Returns 0 exactly on the line, which lets answerRight and the lesson refuse to judge.
// standingLane never returns 0 and counts the line as the lower lane.
int Playarea::laneOfCharacter() const {
    const float y = Character->getPositionY(), line = kLaneLine * st_.sy;
    return y > line ? adventure::kUpperLane : y < line ? adventure::kLowerLane : 0;
}

int Playarea::standingLane() const {
    return Character->getPositionY() > kLaneLine * st_.sy ? adventure::kUpperLane : adventure::kLowerLane;
}

void Playarea::Check_Position(float dt) {
    Round_->tick(dt);
    Round_->setLane(standingLane());
}

void Playarea::startBob() {
    // The targets are fixed heights around the position read here, so the bob cannot creep: from
    // 337 with sy at 1 it swings between 342 and 332. Older actions must be stopped before, or two
    // moves would pull at the same node. Equal times keep the three parts together.
    const float lift = 5 * st_.sy;
    for (Node* n : {static_cast<Node*>(Character), static_cast<Node*>(Character_Obj), static_cast<Node*>(Char_Smoke)}) {
        const Vec2 p = n->getPosition();
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveTo::create(0.5f, Vec2(p.x, p.y + lift)), MoveTo::create(0.5f, Vec2(p.x, p.y - lift))})));
    }
}

void Playarea::char_anim() {
    // Closes both a lane change and a knock-back. It turns the collision check on again after
    // answerRight switched it off, reports the end of the move to the round, straightens the
    // character and starts the bob anew.
    schedule(&Playarea::Check_Intersect_Obj);
    Round_->recovered();
    Round_->arrived();
    Round_->setLane(standingLane());
    Character->setRotation(0);
    Character_Obj->setRotation(0);
    const CharacterRow& row = rowFor(Which_Character);
    // Only the column is restored. The height stays where the move ended, because it decides the
    // lane.
    Character->setPositionX(row.homeCharacter * st_.sx);
    Character_Obj->setPositionX(row.homeObj * st_.sx);
    Char_Smoke->setPositionX(row.homeSmoke * st_.sx);
    // After a knock-back this also ends the legs still under way, so their own calls to this
    // method do not follow.
    Character->stopAllActions();
    Character_Obj->stopAllActions();
    Char_Smoke->stopAllActions();
    startBob();
}

// ------------------------------------------------------------------ questions

void Playarea::Create_Objects(float) {
    if (Round_->won()) unschedule(&Playarea::Create_Objects);
    // A throw at the fish moves nobody, so char_anim does not run after it. There the next spawn
    // is what turns the collision check on again.
    schedule(&Playarea::Check_Intersect_Obj);
    // Asked in the lane the character stands in, or the one it is moving to.
    Round_->setLane(standingLane());
    const Question& q = Round_->ask();
    // The mixed adventure leaves the latest question's operator behind.
    if (mode_.mixed) Which_Operator = q.op;
    buildObject(q);
    addQuestionLabel(q);
    // Chests and coin clusters show no sum; their label is made all the same and rides along
    // hidden.
    if (q.kind == 4 || q.kind == 5) Question_Label->setVisible(false);
    // The label is built after the object, so the entry is completed here. buildCoins adds no
    // entry, so q.object has to be below 0 for coins, or the label would go to an older object.
    if (q.object >= 0) Objects.back().label = Question_Label;
    tallydoo::Voice::shared().ask(tallydoo::Voice::questionClips(q.op, q.operand1, q.operand2, q.kind));
}

CallFunc* Playarea::parkObject(int object) {
    // Besides parking the node it reports the object's number to the round. Only the sprite that
    // stands for the object gets this action; its fish or trail uses plain park().
    return CallFunc::create(std::function<void(Node*)>([this, object](Node* n) {
        parkNode(n);
        Round_->park(object);
    }));
}

Sprite* Playarea::addMover(const std::string& file, float x, float y, float seconds, float endX, int object) {
    Sprite* s = st_.sprite(file, x, y);
    addChild(s);
    rideOff(s, seconds, st_.at(endX, y), object >= 0 ? parkObject(object) : park());
    return s;
}

void Playarea::buildObject(const Question& q) {
    const bool up = q.lane == adventure::kUpperLane;
    const float y = up ? kUpperRow : kLowerRow;
    ObjectNodes nodes;
    switch (q.kind) {
    case 1:
        if (up) {
            Object_Sprite = addMover("board_change.png", kEnterX, 750, Move_Time, kLeaveX, q.object);
            // The fish starts 200 points behind the sign but has the same 10 s, so it moves 280
            // points a second against 260 and slowly closes up. It counts as decoration for the
            // round, hence the -1.
            Fish = addMover("Fish.png", 1300, 500, Move_Time, kLeaveX, -1);
            Fish->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(0.5f, 1.2f * st_.avg), ScaleTo::create(0.5f, st_.avg)})));
            nodes.fish = Fish;
        } else {
            Object_Sprite = addMover("House.png", kEnterX, kLowerRow, Move_Time, kLeaveX, q.object);
        }
        break;
    case 2:
    case 3:
        // The trail is added before the rocket, so the rocket is drawn over it. Both share start,
        // end and time and stay together.
        Rocket_Particle = ParticleSystem::create("rocket_new_particle.plist");
        st_.place(Rocket_Particle, kEnterX, y);
        addChild(Rocket_Particle);
        rideOff(Rocket_Particle, Move_Time, st_.at(kLeaveX, y));
        Object_Sprite = addMover(format("Obj%d.png", q.kind), kEnterX, y, Move_Time, kLeaveX, q.object);
        nodes.trail = Rocket_Particle;
        break;
    case 4:
        Object_Sprite = addMover("Obj4.png", kEnterX, y, Move_Time, kLeaveX, q.object);
        break;
    default:
        buildCoins(q);
        return;
    }
    Object_Sprite->setTag(++Object_Tag);
    nodes.sprite = Object_Sprite;
    // One entry for each object, in the order of their numbers: hit, pickUp and answerRight use
    // the round's number as the index into this list.
    Objects.push_back(nodes);
}

void Playarea::buildCoins(const Question& q) {
    // With the character up the coins ride below, and the other way round.
    const bool below = q.lane == adventure::kUpperLane;
    struct Spot {
        float x, y, endX, seconds;
    };
    std::vector<Spot> spots;
    const float top = below ? kLowerRow : kUpperRow;
    const float bottom = below ? 300 : 500;
    // Each further column starts 50 points more to the right, ends 50 more to the left and takes
    // 0.5 s longer. From 1100, the second coin covers 2700 points in 10.5 s, about 257 a second
    // against 260, so the cluster nearly keeps its shape.
    auto column = [&](float x, float y, int c) {
        spots.push_back({x, y, kLeaveX - 50.0f * static_cast<float>(c), Move_Time + 0.5f * static_cast<float>(c)});
    };
    if (q.coinCount == 3) {
        const float x0 = below ? 1100 : 1300;
        for (int c = 0; c < 3; ++c) column(x0 + 50.0f * static_cast<float>(c), top, c);
    } else if (q.coinCount == 5) {
        // Two pairs with one coin between them.
        const float high = below ? 380 : kUpperRow;
        const float middle = below ? 340 : 540;
        column(1100, high, 0);
        column(1150, high, 1);
        spots.push_back({1130, middle, kLeaveX - 30, Move_Time + 0.25f});
        column(1100, bottom, 0);
        column(1150, bottom, 1);
    } else {
        // Two equal rows: eight coins make four columns, each with one coin above and one below.
        const int columns = q.coinCount / 2;
        for (float y : {top, bottom})
            for (int c = 0; c < columns; ++c) column(1100 + 50.0f * static_cast<float>(c), y, c);
    }
    // Only the newest cluster is remembered. Older coins ride off by themselves, and places left
    // null here are skipped when an answer collects the coins.
    Coin_Sprite.fill(nullptr);
    for (std::size_t i = 0; i < spots.size() && i < Coin_Sprite.size(); ++i) {
        const Spot& s = spots[i];
        Sprite* coin = Sprite::create("Obj5.png");
        coin->setPosition(st_.at(s.x, s.y));
        coin->setScaleX(0);
        coin->setScaleY(st_.sy);
        addChild(coin, 0, below ? ++Coin_Tag_Low : ++Coin_Tag_High);
        // Widening from 0 to full and back in 1.6 s looks like a coin turning, as the height does
        // not change.
        coin->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.8f, st_.sx, st_.sy), ScaleTo::create(0.8f, 0, st_.sy)})));
        rideOff(coin, s.seconds, st_.at(s.endX, s.y));
        Coin_Sprite[i] = coin;
    }
}

void Playarea::addQuestionLabel(const Question& q) {
    // Entry 0 is a filler that lets the operator be the index. Operators outside 1 to 4 use entry
    // 1, so they print as an addition too.
    static constexpr const char* patterns[] = {"%d + %d", "%d + %d", "%d - %d", "%d x %d", "%d / %d"};
    const float y = q.lane == adventure::kUpperLane ? kUpperRow : kLowerRow;
    const char* pattern = patterns[q.op >= 1 && q.op <= 4 ? q.op : 1];
    Question_Label = st_.place(LabelTTF::create(format(pattern, q.operand1, q.operand2), kFont, 30), kEnterX, y);
    Question_Label->setColor(colors::black);
    addChild(Question_Label);
    // Same start, end and time as the object, so the sum stays level with it all the way.
    rideOff(Question_Label, Move_Time, st_.at(kLeaveX, y));
}

// ------------------------------------------------------------------ touches and the pad

bool Playarea::touchesAccepted() const { return !Round_->won() && !Round_->ended() && !Popup_Up; }

void Playarea::ccTouchesBegan(const TouchSet& touches) {
    Touch_Pos = touchPoint(this, touches);
    dispatchTouch();
}

void Playarea::keyPressed(Key key) {
    // A key that is no digit falls to the erase key, and 0 needs its own index because the pad
    // counts from 1. Going on through dispatchTouch gives the keyboard the same lesson and
    // recovery rules as a finger.
    const std::optional<int> digit = keyDigit(key);
    const int k = !digit ? kEraseKey : *digit == 0 ? kZeroKey : *digit;
    // The same as a tap in the middle of that key.
    Touch_Pos = Key_Sprite[k]->getPosition();
    dispatchTouch();
}

bool Playarea::keyCommand(Key key) {
    // P only pauses, while Escape works both ways: it pauses during play and presses the resume
    // button when the pause popup is up.
    if ((key == Key::P || key == Key::Escape) && mayPause()) {
        Setting_Method(Pause_Item);
        return true;
    }
    // Resume_Item is set while the pause popup stands and cleared on resuming, so it tells whether
    // there is a pause to end.
    if (key == Key::Escape && Resume_Item) {
        Bg_Action_Pause(Resume_Item);
        return true;
    }
    return Layer::keyCommand(key);
}

// Where a tap on the pause button would pause.
bool Playarea::mayPause() const {
    // The lesson disables Hud_Menu from its first hint to its end, so the keyboard cannot pause
    // there either.
    return touchesAccepted() && !Win_Requested && Hud_Menu->isEnabled() && Pause_Item->isEnabled();
}

void Playarea::dispatchTouch() {
    if (!touchesAccepted()) return;
    const bool firstLevel = Which_Operator == 1 && level_no == 1;
    if (firstLevel && Lesson_) {
        // The step is read before the touch to notice the change from 3 to 4. That change happens
        // without Resume_Game, so its hint has to be read out from here.
        const int step = Lesson_->step();
        if (Lesson_->touch(Touch_Pos)) {
            if (Lesson_->step() == 4 && step == 3) readLesson(4);  // erased: now the right answer
            return;
        }
    }
    // After a hit the pad waits for the character to recover, except on the
    // very first level.
    if (!Round_->keysAccepted(firstLevel)) return;
    runPad();
}

void Playarea::ccTouchesMoved(const TouchSet& touches) { Touch_Pos = touchPoint(this, touches); }
void Playarea::ccTouchesEnded(const TouchSet& touches) { Touch_Pos = touchPoint(this, touches); }

void Playarea::runPad() {
    const bool firstLevel = Which_Operator == 1 && level_no == 1;
    // The old label is removed before the key is judged and the new one made before answerRight,
    // which animates it. The erase key makes no label, so the stage stays empty after it.
    for (int k = 1; k <= kKeys; ++k) {
        if (!Key_Sprite[k]->boundingBox().containsPoint(Touch_Pos)) continue;
        pressKey(k);
        removeTypedLabels();
        const bool right = Round_->press(k);
        if (k != kEraseKey) showEntry();
        if (right) answerRight(firstLevel);
    }
    if (Stage->boundingBox().containsPoint(Touch_Pos)) {
        removeTypedLabels();
        Round_->erase(adventure::Keystroke::kStageTap);
    }
}

void Playarea::pressKey(int k) {
    play("Button_Select.mp3");
    Sprite* key = Key_Sprite[k];
    // A second press during the bounce starts from a lifted key, and moving by steps would leave
    // it too high. The closing btn_Original_Posi sets exact places, so the error does not last.
    key->stopAllActions();
    const float lift = 10 * st_.sx;
    key->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(0, lift)), MoveBy::create(0.1f, Vec2(0, -lift)),
                                     CallFunc::create(this, &Playarea::btn_Original_Posi)}));
    Key_Face[k]->setTexture(format("Btn_On%d.png", k));
}

void Playarea::showEntry() { addTypedLabel(Round_->shown()); }

void Playarea::addTypedLabel(const std::string& text) {
    // Typed labels take their tags from their own series, wrapping round
    // before the coins' numbers, so clearing them never takes a coin.
    Label_Tag = Label_Tag >= tags::kTypedLabelLast ? tags::kTypedLabel : Label_Tag + 1;
    Answer_Label = st_.place(LabelTTF::create(text, kFont, 150), 512, 384);
    tallydoo::outlineDigits(Answer_Label, 9);
    addChild(Answer_Label, 0, Label_Tag);
}

void Playarea::btn_Original_Posi() {
    // Lays the pad out from the left: the first key at 48, each further one its own width to the
    // right. It resets every key and turns every face off, not only those of the key just pressed.
    float x = 48 * st_.sx;
    for (int k = 1; k <= kKeys; ++k) {
        if (k > 1) x += Key_Sprite[k]->getContentSize().width * st_.sx;
        Key_Sprite[k]->setPosition(x, 160 * st_.sy);
        Key_Face[k]->setTexture(format("Btn_Off%d.png", k));
    }
}

void Playarea::removeTypedLabels() {
    // Collected first and removed in a second loop, since removing a child changes the list being
    // walked. Answer_Label is cleared with its node, so playAnswerLabel can test it for null.
    std::vector<Node*> typed;
    for (Node* child : getChildren())
        if (child->getTag() >= tags::kTypedLabel && child->getTag() <= tags::kTypedLabelLast) typed.push_back(child);
    for (Node* label : typed) {
        if (label == Answer_Label) Answer_Label = nullptr;
        removeChild(label);
    }
}

void Playarea::remove_label() {
    removeTypedLabels();
    Round_->clearEntry();
}

void Playarea::Appreciation_Sound() { play(format("Appreciation_sound%d.mp3", randomBelow(20) + 1)); }

void Playarea::playAnswerLabel(int answer) {
    play(format("%d.mp3", answer));
    if (!Answer_Label) return;
    // The label swells, settles and shrinks away within 0.9 s; then remove_label clears both the
    // label and the round's entry. If the next key takes the label away sooner, this action goes
    // with it.
    Answer_Label->runAction(Sequence::create({ScaleTo::create(0.3f, 1.1f * st_.avg), ScaleTo::create(0.3f, st_.avg),
                                              ScaleTo::create(0.3f, 0),
                                              CallFunc::create(this, &Playarea::remove_label)}));
}

// Plays out a right answer by the kind of object. A house, rocket, chest or coin cluster sends the
// character to the other lane and arranges the next question; the sign with the fish, met in the
// upper lane, is answered by a throw without leaving the lane.
void Playarea::answerRight(bool firstLevel) {
    // What was answered is taken before anything new can be spawned: the
    // coins paid and flown are the ones the child counted.
    const Question q = Round_->answered();
    tallydoo::Voice::shared().stop();
    const bool oneDigit = q.answer < 10;
    playAnswerLabel(q.answer);
    // A character moving between the lanes is judged in the lane it moves to,
    // where the question it answers was asked (a house below is jumped, not
    // shot at, even while the character is still above the middle).
    const int lane = Round_->Heading ? Round_->Heading : laneOfCharacter();
    if (lane == 0) return;  // exactly on the line between the lanes
    const bool up = lane == adventure::kUpperLane;
    // Scored once before the switch, so the counts that Update_Score prints and the coins in s
    // already include this answer.
    const adventure::Score s = Round_->score(lane, oneDigit);
    const ObjectNodes nodes = q.object >= 0 ? Objects[static_cast<std::size_t>(q.object)] : ObjectNodes{};
    switch (q.kind) {
    case 1:
        Appreciation_Sound();
        if (up) {
            // The character throws at the fish and stays where it is.
            if (!oneDigit && !firstLevel) play("Single coin colleted.mp3");
            play("Arrow.mp3");
            const Vec2 from(Character->getPositionX(), Character->getPositionY() - 30 * st_.sy);
            Throw_Sprite = Sprite::create(format("Character%d_Throw.png", Which_Character));
            Throw_Sprite->setPosition(from);
            addChild(Throw_Sprite);
            rideOff(Throw_Sprite, 1, Vec2(from.x + 1500 * st_.sx, from.y));
            Update_Coin();
            coinParticle();
            // The throw needs time to reach the fish, so a check of its own watches the two until
            // they touch.
            schedule(&Playarea::Check_Intersect);
        } else {
            laneChange(true, true);
            slide({nodes.sprite, nodes.label}, 500);
            Update_Score();
            // The lane change asks the next question when it lands, after 1 s. Starting the timer
            // again now puts the one after that 5 s from this answer, where the old timer might
            // have fired right behind the first.
            restartSpawner();
        }
        break;
    case 2:
    case 3:
        Appreciation_Sound();
        play("Rocket fly by.mp3");
        laneChange(!up, true);
        slide({nodes.trail, nodes.sprite, nodes.label}, 500);
        Update_Score();
        restartSpawner();
        break;
    case 4:
        Appreciation_Sound();
        laneChange(!up, true);
        slide({nodes.sprite, nodes.label}, 500);
        if (s.right) Update_Score();
        restartSpawner();
        break;
    case 5: {
        play("Coins collected.mp3");
        std::vector<Sprite*> coins;
        for (Sprite* c : Coin_Sprite)
            if (c) coins.push_back(c);
        if (up && oneDigit) {
            // The next question comes at once, asked in the lane the character drops to.
            laneChange(false, false);
            spawnNowAndRestart();
        } else {
            laneChange(!up, true);
            restartSpawner();
        }
        // The burst at the counter is left out only for a one-digit count collected from below
        // outside the first level.
        payCoins(s.coins, up || !oneDigit || firstLevel);
        flyCoins(coins, 250, up ? 337 : 550);
        break;
    }
    default:
        return;
    }
    // Keeps the character from being struck by the very object it has just answered while it
    // changes lanes. It has to stand after the switch, because spawnNowAndRestart turns the check
    // on again; char_anim or the next spawn then restores it.
    unschedule(&Playarea::Check_Intersect_Obj);
}

Playarea::LaneTargets Playarea::laneTargets(bool up) const {
    const CharacterRow& row = rowFor(Which_Character);
    return up ? LaneTargets{row.characterUp, row.objUp, row.smokeUp}
              : LaneTargets{row.characterLow, row.objLow, row.smokeLow};
}

void Playarea::laneChange(bool up, bool spawnAtEnd) { laneChange(up, spawnAtEnd, laneTargets(up)); }

void Playarea::laneChange(bool up, bool spawnAtEnd, const LaneTargets& to) {
    // Set before the move begins, so an answer given in mid-air is judged in the lane ahead.
    Round_->headTo(up ? adventure::kUpperLane : adventure::kLowerLane);
    Character->stopAllActions();
    Character_Obj->stopAllActions();
    Char_Smoke->stopAllActions();
    // The spawn must come before char_anim, which stops all of the character's actions, this
    // sequence among them. It also runs before the round is told of the arrival.
    std::vector<FiniteTimeAction*> steps{EaseBackOut::create(MoveTo::create(1, st_.at(to.character)))};
    if (spawnAtEnd) steps.push_back(CallFunc::create(std::function<void()>([this] { Create_Objects(); })));
    steps.push_back(CallFunc::create(this, &Playarea::char_anim));
    Character->runAction(Sequence::createWithArray(steps));
    Character_Obj->runAction(EaseBackOut::create(MoveTo::create(1, st_.at(to.obj))));
    Char_Smoke->runAction(EaseBackOut::create(MoveTo::create(1, st_.at(to.smoke))));
}

void Playarea::restartSpawner() {
    unschedule(&Playarea::Create_Objects);
    schedule(&Playarea::Create_Objects, Spawn_Time);
}

void Playarea::spawnNowAndRestart() {
    unschedule(&Playarea::Create_Objects);
    Create_Objects();
    schedule(&Playarea::Create_Objects, Spawn_Time);
}

void Playarea::slide(std::initializer_list<Node*> nodes, float distance) {
    // Null entries are skipped, so a caller can pass the label or trail without checking that
    // there is one. The slide lasts 1 s, like the lane change it goes with.
    for (Node* n : nodes)
        if (n) n->runAction(MoveBy::create(1, Vec2(-distance * st_.sx, 0)));
}

void Playarea::coinParticle() {
    ParticleSystem* p = ParticleSystem::create("Coin_earned_Particle.plist");
    p->setPosition(st_.at(66, 724));
    p->setAutoRemoveOnFinish(true);
    addChild(p);
}

void Playarea::showCoins() {
    Coin_Text = std::to_string(Store::shared().getInt(Keys::Coin_store));
    Coin_Label->setString(Coin_Text);
}

void Playarea::payCoins(int count, bool particle) {
    ZelRewards::EarnCoins(count);
    showCoins();
    if (particle) coinParticle();
}

void Playarea::flyCoins(const std::vector<Sprite*>& coins, float x, float y) {
    for (Sprite* coin : coins) {
        // A coin may already be parked at the left edge, hidden. It is shown again, and a ride
        // still under way is stopped, before it flies to the character.
        coin->setVisible(true);
        coin->stopAllActions();
        coin->runAction(Sequence::create({MoveTo::create(1, st_.at(x, y)), ScaleTo::create(0.1f, 0), park()}));
    }
}

// ------------------------------------------------------------------ the first lesson

void Playarea::pauseForHint() {
    // Halts this node's selectors, such as the clock, while the hint board and hand, being
    // children, go on moving by their own actions. The bob belongs to children too, so it has to
    // be stopped separately.
    pauseSchedulerAndActions();
    Character->stopAllActions();
    Character_Obj->stopAllActions();
    Char_Smoke->stopAllActions();
}

void Playarea::Pause_Game(float) {
    Lesson_->pause();
    readLesson(Lesson_->step());
}

void Playarea::Resume_Game(float) {
    // The lesson acts first and the step is read afterwards. When the lesson has ended, the step
    // is 5 and readLesson says nothing.
    Lesson_->resume();
    readLesson(Lesson_->step());
}

// ------------------------------------------------------------------ collisions

void Playarea::Check_Intersect_Obj(float) {
    Round_->setLane(standingLane());
    // The round asks about objects by number and this side only supplies the geometry, comparing
    // both bounding boxes as they are in this frame.
    const Rect me = Character->boundingBox();
    const auto& contacts = Round_->collide([&](int object) {
        return me.intersectsRect(Objects[static_cast<std::size_t>(object)].sprite->boundingBox());
    });
    // Whatever touches the character wipes the entry.
    if (!contacts.empty()) removeTypedLabels();
    // A contact that is neither a hit nor a pick-up has no effect beyond the wiped entry.
    for (const Contact& c : contacts) {
        if (c.touch == adventure::Touch::Hit) hit(c);
        else if (c.touch == adventure::Touch::PickUp) pickUp(c);
    }
}

void Playarea::hit(const Contact& c) {
    // The life is already gone from the round at this point; loseLife only shows it and books the
    // failure.
    const ObjectNodes& o = Objects[static_cast<std::size_t>(c.object)];
    loseLife();
    play("Explosion.mp3");
    Node* object = o.sprite;
    const Vec2 at = object->getPosition();
    object->setRotation(1);  // a hit object is drawn turned as it spins away
    object->stopAllActions();
    // Far enough to fall out of sight: an object in the lower row ends at 360 - 500 = -140, and
    // one struck from the upper lane falls 1500. Two full turns go with the one-second fall, after
    // which the object is parked and reported.
    const float drop = (c.lane == 1 ? 1500 : 500) * st_.sy;
    object->runAction(Sequence::create(
        {Spawn::create({RotateBy::create(1, 720), MoveTo::create(1, Vec2(at.x, at.y - drop))}), parkObject(c.object)}));
    const bool rocket = c.kind == 2 || c.kind == 3;
    // The question that goes with the object that hit disappears with it.
    if (o.label) o.label->setVisible(false);
    if (rocket && o.trail) o.trail->setVisible(false);
    // The sign of the upper lane bursts in a white puff at the character and takes its fish along,
    // which falls with it.
    if (c.lane == 1 && c.kind == 1) {
        ParticleSystem* puff = ParticleSystem::create("White_Explosion_Particle.plist");
        puff->setPosition(Character->getPositionX() + 50 * st_.sx, Character->getPositionY());
        puff->setAutoRemoveOnFinish(true);
        addChild(puff);
        // No fish when the sign never came with one.
        if (o.fish) {
            o.fish->stopAllActions();
            o.fish->runAction(Sequence::create(
                {Spawn::create({RotateBy::create(1, 720), MoveTo::create(1, Vec2(at.x, at.y - 1500 * st_.sy))}), park()}));
        }
    }
    // The blast shows for rockets in the upper lane and for whatever hits below; 550 and 337 are
    // the heights at which characters 1 and 3 stand in the two lanes.
    knockBack(c.lane, c.kind);
    if (c.lane == 1 && rocket) blast(550);
    else if (c.lane == 2) blast(337);
}

void Playarea::loseLife() {
    // The hearts go from the right; the last one at once.
    switch (Round_->lives()) {
    case 2:
        Life[2]->runAction(FadeTo::create(0.1f, 0));
        break;
    case 1:
        Life[1]->runAction(FadeTo::create(0.1f, 0));
        break;
    case 0:
        // An empty last heart means the failure is already booked, so another hit during the 2 s
        // wait does not book it again.
        if (Life[0]->getOpacity() == 0) break;
        Life[0]->setOpacity(0);
        unschedule(&Playarea::Create_Objects);
        scheduleOnce(&Playarea::Level_Failed, 2);
        break;
    default:
        break;
    }
}

void Playarea::knockBack(int lane, int kind) {
    // A hit stops any move between the lanes: the character stays where it was struck.
    Round_->arrived();
    const CharacterRow& row = rowFor(Which_Character);
    const bool rocket = kind == 2 || kind == 3;
    const bool house = lane == 2 && !rocket;
    struct Leg {
        Node* node;
        float distance, wait;
    };
    // Each part is thrown left in 0.3 s, waits and returns in 0.3 s: 1.1 s with a wait of 0.5, 0.9
    // s with 0.3. The first part to finish runs char_anim, which stops the others and sets their
    // columns, so the shortest wait decides how long the blow lasts.
    const Leg legs[] = {
        {Character, row.knockCharacter, house && Which_Character == 1 ? 0.3f : 0.5f},
        {Character_Obj, rocket || house ? 550.0f : 250.0f, house ? 0.3f : 0.5f},
        {Char_Smoke, row.homeSmoke, house && Which_Character != 3 ? 0.3f : 0.5f},
    };
    const float turn = lane == 2 && rocket ? 1.0f : 0.5f;
    for (const Leg& leg : legs) {
        leg.node->stopAllActions();
        // The way back leads to where the part stands now, height included, so a character struck
        // between the lanes returns to that height. Character 2 hit by a house is brought to its
        // own column instead.
        Vec2 back = leg.node->getPosition();
        if (house && leg.node == Character && Which_Character == 2) back.x = 220 * st_.sx;
        leg.node->runAction(Sequence::create({MoveBy::create(0.3f, Vec2(-leg.distance * st_.sx, 0)),
                                              DelayTime::create(leg.wait), MoveTo::create(0.3f, back),
                                              CallFunc::create(this, &Playarea::char_anim)}));
        if (leg.node != Char_Smoke) leg.node->runAction(RotateTo::create(turn, -30));
    }
}

void Playarea::blast(float y) {
    // A blow may follow while the last blast still runs, so both sprites are stopped before they
    // start again.
    Blast_Sprite->stopAllActions();
    Blast_Sprite->setPosition(st_.at(300, y));
    Blast_Sprite->runAction(Blast_Animate->clone());
    Blast_Flash->setPositionY(y * st_.sy);
    Blast_Flash->stopAllActions();
    Blast_Flash->runAction(Sequence::create({ScaleTo::create(0.3f, st_.avg), ScaleTo::create(0.3f, 0)}));
}

void Playarea::pickUp(const Contact& c) {
    Node* object = Objects[static_cast<std::size_t>(c.object)].sprite;
    play("Treasure collected.mp3");
    if (Object_Sprite) Object_Sprite->setTexture("tressure_open.png");
    ParticleSystem* shower = ParticleSystem::create("Coin_earn_Particle.plist");
    shower->setPosition(st_.at(320, c.lane == 1 ? 550 : 350));
    shower->setAutoRemoveOnFinish(true);
    addChild(shower);
    object->setRotation(1);
    // The ride is not stopped, so the chest goes on moving left as it shrinks, and the action at
    // the end of its ride still reports it to the round.
    object->runAction(Sequence::create({ScaleTo::create(0.3f, 1.2f * st_.avg), ScaleTo::create(0.3f, st_.avg),
                                        ScaleTo::create(0.1f, 0)}));
    ZelRewards::EarnCoins(6);
    showCoins();
}

void Playarea::Check_Intersect(float) {
    // Nothing to test while the character is not up or the round's object is of another kind; the
    // check stays scheduled and tries again.
    if (laneOfCharacter() != 1 || Round_->Object_Kind != 1) return;
    if (!Fish || !Throw_Sprite) {
        unschedule(&Playarea::Check_Intersect);
        return;
    }
    if (!Throw_Sprite->boundingBox().intersectsRect(Fish->boundingBox())) return;
    // The ride is stopped so that the fish falls from the spot where it was struck. The sign and
    // the sum are scaled to 0 and not removed, since Objects still points to them.
    Fish->stopAllActions();
    const Vec2 at = Fish->getPosition();
    Fish->runAction(Sequence::create(
        {Spawn::create({RotateBy::create(1, 720), MoveTo::create(1, Vec2(at.x, at.y - 600 * st_.sy))}), park()}));
    if (Object_Sprite) Object_Sprite->setScale(0);
    Question_Label->setScale(0);
    unschedule(&Playarea::Check_Intersect);
}

// ------------------------------------------------------------------ score and level end

void Playarea::Update_Score() {
    Score_Label->setString(format("%d/%d", Round_->Right_Count, Round_->Target_Count));
    // The win may be noticed here, right after an answer, or by Check_Level; requestWin lets only
    // the first one through.
    if (Round_->won()) requestWin();
}

void Playarea::Update_Coin() {
    ZelRewards::EarnCoins(1);
    showCoins();
    Update_Score();
}

void Playarea::requestWin() {
    if (Win_Requested) return;
    Win_Requested = true;
    // The pause button has nothing more to pause: the run-off and the win popup follow.
    Pause_Item->setEnabled(false);
    // The stars are the child's as soon as the level is won, even if they
    // leave before the popup shows.
    storeBestStars();
    Round_->end(adventure::LevelOutcome::Won);
    // One second is the length of a lane change, so the last jump can land before the character
    // runs off.
    scheduleOnce(&Playarea::Level_Completed, 1);
}

void Playarea::storeBestStars() {
    Stars_Won = Round_->stars();
    Store& store = Store::shared();
    const std::string key = mode_.bestStarsKey();
    store.flush();
    Best_Stars = store.getInt(key);
    // Only a better result is written: three stars replace a stored two, while two against two
    // leave the store alone.
    if (Stars_Won > Best_Stars) {
        store.setInt(key, Stars_Won);
        store.flush();
    }
}

void Playarea::Check_Level(float) {
    if (Round_->Target_Count == 0) return;  // levels outside 1-10 never end here
    if (Round_->failed()) {
        // This also drops a Level_Failed that loseLife may still have waiting, so the fail popup
        // is built only once.
        unscheduleAllSelectors();
        Level_Failed(0);
        return;
    }
    // Reaches or passes: two questions resolved in one frame still end the level.
    if (Round_->checkResolved()) {
        // The world and the spawner stop at once, while the position and collision checks run on
        // until Level_Completed ends them.
        unschedule(&Playarea::Check_Level);
        unschedule(&Playarea::Create_Objects);
        unschedule(&Playarea::Mountain_scroll);
        unschedule(&Playarea::Pannel_scroll);
        if (Grass[0]) unschedule(&Playarea::Grass_scroll);
        requestWin();
    }
}

void Playarea::Level_Completed(float) {
    // The spawner is stopped here as well, because a win noticed by Update_Score has not been
    // through Check_Level and its stops.
    unschedule(&Playarea::Create_Objects);
    unschedule(&Playarea::Check_Intersect_Obj);
    unschedule(&Playarea::Check_Position);
    Character->setRotation(0);
    Character_Obj->setRotation(0);
    for (Node* n : {static_cast<Node*>(Character), static_cast<Node*>(Character_Obj), static_cast<Node*>(Char_Smoke)}) {
        n->stopAllActions();
        // Raised above the world for the run-off, which is over 1.5 s from now: 0.5 s of waiting
        // and 1 s of moving. The popup follows at 3 s.
        reorderChild(n, 10);
        const Vec2 p = n->getPosition();
        n->runAction(Sequence::create(
            {DelayTime::create(0.5f), EaseBackIn::create(MoveTo::create(1, Vec2(p.x + 1500 * st_.sx, p.y)))}));
    }
    Create_PopUp();
    scheduleOnce(&Playarea::Show_PopUp, 3);
}

void Playarea::Create_PopUp() {
    // The builder is a local and ends with this method. The layer and shade stay with the screen,
    // so their pointers are kept for Show_PopUp.
    AdventurePopup popup(this, st_, menuSelector(this, &Playarea::Bg_Action));
    Win_Layer = popup.layer();
    Win_Shade = popup.shade();
    popup.backing({"PopUp_Bg.png", tags::kPopupBackground, 512, 384});
    popup.picture("PopUp_BlankStar.png", 512, 470);
    static constexpr float starX[] = {350, 510, 672};
    for (std::size_t i = 0; i < Win_Star.size(); ++i) {
        // The stars wait hidden at 5.4 times their size and shrink to full scale in 0.1 s, so they
        // seem to drop onto the blank ones.
        Win_Star[i] = popup.picture("PopUp_Star.png", starX[i], 472);
        Win_Star[i]->setScaleX(5.4f * st_.sx);
        Win_Star[i]->setScaleY(5.4f * st_.sy);
        Win_Star[i]->setVisible(false);
    }
    popup.picture("PopUp_Target.png", 302, 336);
    popup.picture("PopUp_Coin.png", 560, 336);
    popup.button({"PopUp_replay.png", tags::kReplayItem, 332, 192});
    // On the last level the map takes the next button's place, and the focus with it.
    if (level_no == 10) {
        AdventurePopup::mainAction(popup.button({"PopUP_map.png", tags::kMapItem, 686, 192}));
    } else {
        popup.button({"PopUP_map.png", tags::kMapItem, 512, 192});
        AdventurePopup::mainAction(popup.button({"PopUp_next.png", tags::kNextItem, 686, 192}));
    }
    popup.text(format("%d/%d", Round_->Right_Count, Round_->Target_Count), 50, 436, 330);
    popup.text(std::to_string(Coin_earned), 50, 702, 330);
    popup.text("level completed", 30, 512, 570);
}

void Playarea::Show_PopUp(float) {
    Popup_Up = true;
    play("Level win.mp3");
    Win_Shade->setVisible(true);
    Win_Layer->runAction(EaseOut::create(MoveTo::create(1, Vec2(0, 0)), 5));
    const int stars = Round_->stars();
    using Landing = void (Playarea::*)();
    static constexpr Landing landings[] = {&Playarea::Call_Particle1, &Playarea::Call_Particle2,
                                           &Playarea::Call_Particle3};
    static constexpr float waits[] = {1, 1.5f, 2};
    // Each star comes half a second after the one before, the first as the popup's slide ends. The
    // three arrays hold three entries each, so the count must lie between 0 and 3.
    for (int n = 0; n < stars; ++n) {
        Win_Star[n]->runAction(Sequence::create({DelayTime::create(waits[n]), Show::create(),
                                                 ScaleTo::create(0.1f, st_.sx, st_.sy),
                                                 CallFunc::create(this, landings[n])}));
    }
    if (stars > 0) Stars_Won = stars;
    // Stored when the level was won; the popup only shows it.
    Best_Stars = Store::shared().getInt(mode_.bestStarsKey());
}

// The action calls a method without arguments, so each star needs one of its own to pass on its
// index.
void Playarea::Call_Particle1() { starLanded(0); }
void Playarea::Call_Particle2() { starLanded(1); }
void Playarea::Call_Particle3() { starLanded(2); }

void Playarea::starLanded(std::size_t n) {
    play("star rating.mp3");
    Win_Layer->runAction(Sequence::create({ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1)}));
    ParticleSystem* sparkle = ParticleSystem::create("Complete_star_Particle.plist");
    // place() is used for the screen's scale only; the position is then copied from the star,
    // whose coordinates are already stretched.
    st_.place(sparkle, 0, 0)->setPosition(Win_Star[n]->getPosition());
    Win_Layer->addChild(sparkle);
}

void Playarea::Level_Failed(float) {
    Popup_Up = true;
    // Under the fail popup the pause button takes no touch.
    Pause_Item->setEnabled(false);
    Round_->end(adventure::LevelOutcome::Failed);
    play("Level Fail.mp3");
    // Pauses this node alone, which ends the scrolling and spawning. The popup's layer is a child
    // with its own actions and can still slide in.
    pauseSchedulerAndActions();
    unschedule(&Playarea::Check_Level);
    unschedule(&Playarea::Check_Intersect_Obj);
    unschedule(&Playarea::Check_Position);
    for (Node* n : {static_cast<Node*>(Character), static_cast<Node*>(Character_Obj), static_cast<Node*>(Char_Smoke)})
        n->stopAllActions();
    Character->setRotation(0);
    Character_Obj->setRotation(0);
    Create_PopUp_Fail();
    Show_PopUp_Fail();
}

std::string Playarea::lastQuestionWithAnswer() const {
    // The latest question asked, with the operator it was asked with.
    const Question& q = Round_->question();
    const int a = q.operand1, b = q.operand2;
    char text[64];
    // The result is worked out again from the operands, so 7 and 3 under operator 2 print "7 - 3 =
    // 4". A divisor of 0 prints 0 instead of dividing. In the mixed adventure Create_Objects has
    // set Which_Operator for this question.
    switch (Which_Operator) {
    case 2: std::snprintf(text, sizeof text, "%d - %d = %d", a, b, a - b); break;
    case 3: std::snprintf(text, sizeof text, "%d x %d = %d", a, b, a * b); break;
    case 4: std::snprintf(text, sizeof text, "%d / %d = %d", a, b, b ? a / b : 0); break;
    default: std::snprintf(text, sizeof text, "%d + %d = %d", a, b, a + b); break;
    }
    return text;
}

void Playarea::Create_PopUp_Fail() {
    AdventurePopup popup(this, st_, menuSelector(this, &Playarea::Bg_Action_Fail));
    Fail_Layer = popup.layer();
    Fail_Shade = popup.shade();
    popup.backing({"PopUp_Bg.png", tags::kFailBackground, 512, 384});
    popup.backing({"Box_Failed.png", tags::kPopupBackground, 512, 424});
    AdventurePopup::mainAction(popup.button({"PopUp_replay.png", tags::kReplayItem, 425, 230}));
    popup.button({"PopUP_map.png", tags::kMapItem, 603, 230});
    popup.text("level failed", 30, 512, 570);
    popup.text(lastQuestionWithAnswer(), 50, 512, 424);
}

void Playarea::Show_PopUp_Fail() {
    Fail_Shade->setVisible(true);
    Fail_Layer->runAction(EaseBackInOut::create(MoveTo::create(2, Vec2(0, 0))));
}

void Playarea::pauseWithChildren() {
    // Reaches this node and its direct children but nothing deeper; the character, the objects and
    // the labels are all added straight to this node.
    pauseSchedulerAndActions();
    for (Node* child : getChildren()) child->pauseSchedulerAndActions();
}

void Playarea::resumeWithChildren() {
    resumeSchedulerAndActions();
    for (Node* child : getChildren()) child->resumeSchedulerAndActions();
}

void Playarea::Setting_Method(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    // The mini-game button uses this handler too, so the tag decides and only the pause button
    // goes further.
    if (!item || item->getTag() != tags::kPauseButton) return;
    // Nothing to pause once the level is won or failed.
    if (Popup_Up || Win_Requested) return;
    Popup_Up = true;
    Pause_Item->setEnabled(false);
    play("Button_Select.mp3");
    // A popup still sliding away from the last pause goes at once: frozen
    // half-way by this pause, it would stand beside the new one.
    dropLeavingPause();
    // Must come before the popup is built: the popup's layer is added afterwards, is not among the
    // paused children, and so can slide in over a still scene.
    pauseWithChildren();
    Create_PopUp_Pause();
    Show_PopUp_Pause();
}

void Playarea::Create_PopUp_Pause() {
    AdventurePopup popup(this, st_, menuSelector(this, &Playarea::Bg_Action_Pause));
    Pause_Layer = popup.layer();
    Pause_Shade = popup.shade();
    popup.backing({"PopUp_Bg.png", tags::kPopupBackground, 512, 384});
    popup.picture("PopUp_Target.png", 302, 385);
    popup.picture("PopUp_Coin.png", 560, 385);
    popup.text(format("%d/%d", Round_->Right_Count, Round_->Target_Count), 50, 436, 385);
    popup.text(std::to_string(Coin_earned), 50, 702, 385);
    popup.text("paused screen", 30, 512, 570);
    MenuItemImage* replay = popup.item("PopUp_replay.png", tags::kReplayItem);
    MenuItemImage* map = popup.item("PopUP_map.png", tags::kMapItem);
    // The sound switch keeps its gap in the row but is never seen, pressed or focused.
    Sound_Item = popup.item(music == 1 ? "PopUP_sound_on.png" : "PopUP_sound_off.png", tags::kNextItem);
    Sound_Item->setScale(0);
    Sound_Item->setEnabled(false);
    MenuItemImage* resume = popup.item("PopUP_play.png", tags::kPlayItem);
    AdventurePopup::mainAction(resume);
    // Kept so that Escape in keyCommand can press the same button and take the same path as a tap.
    Resume_Item = resume;
    popup.item("PopUP_share.png", tags::kShareItem);  // made, never shown
    popup.row({replay, map, Sound_Item, resume}, 5, 510, 230);
}

void Playarea::dropLeavingPause() {
    // Runs at the end of the slide or when a new pause comes sooner. With the pointers cleared, a
    // second call finds nothing to remove.
    if (Leaving_Pause) removeChild(Leaving_Pause);
    if (Leaving_Shade) removeChild(Leaving_Shade);
    Leaving_Pause = nullptr;
    Leaving_Shade = nullptr;
}

void Playarea::Show_PopUp_Pause() {
    pauseSchedulerAndActions();
    Pause_Shade->setVisible(true);
    Pause_Layer->runAction(EaseBackInOut::create(MoveTo::create(1, Vec2(0, 0))));
}

void Playarea::openMap() { leave(Map_Screen::scene()); }

void Playarea::leave(Scene* next) {
    play("Button_Select.mp3");
    leaveAtOnce(next);
}

void Playarea::leaveAtOnce(Scene* next) {
    // The level ends in this frame, not in the next one when the new screen
    // comes: no spawn, pickup or touch of this frame is part of it any more.
    Round_->end(adventure::LevelOutcome::Left);
    // The old screen stays in place until the new scene takes over, so its selectors are dropped
    // and its children frozen for the time between.
    unscheduleAllSelectors();
    pauseWithChildren();
    Director::instance().replaceScene(next);
}

void Playarea::Bg_Action(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case tags::kReplayItem:
        leave(mode_.freshScene());
        break;
    case tags::kMapItem:
        openMap();
        break;
    case tags::kNextItem:
        // Raised before the scene is made, because the new screen reads level_no while it is set
        // up. The popup has no next button on level 10, so this does not go past it.
        level_no += 1;
        leave(mode_.freshScene());
        break;
    default:
        break;
    }
}

void Playarea::Bg_Action_Fail(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (item->getTag() == tags::kReplayItem) leave(mode_.freshScene());
    else if (item->getTag() == tags::kMapItem) openMap();
}

void Playarea::Bg_Action_Pause(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case tags::kReplayItem:
        Pause_Item->setEnabled(true);
        leave(mode_.freshScene());
        break;
    case tags::kMapItem:
        Pause_Item->setEnabled(true);
        openMap();
        break;
    case tags::kPlayItem:
        play("Button_Select.mp3");
        Pause_Item->setEnabled(true);
        resumeWithChildren();
        Audio::resumeAllEffects();
        // The child is back in the game: the popup slides away answering nothing
        // (its home button passing under a finger on the stage included) and
        // is gone when it is out of sight.
        AdventurePopup::stopAnswering(Pause_Layer, Pause_Shade);
        // The popup moves to the leaving pair, which frees Pause_Layer and Pause_Shade for another
        // pause while this one is still sliding. Clearing Resume_Item makes Escape pause again.
        Leaving_Pause = Pause_Layer;
        Leaving_Shade = Pause_Shade;
        Pause_Layer = nullptr;
        Pause_Shade = nullptr;
        Resume_Item = nullptr;
        Leaving_Pause->runAction(Sequence::create(
            {EaseBackInOut::create(MoveTo::create(1, Vec2(0, AdventurePopup::kBelow * st_.sy))),
             CallFunc::create(this, &Playarea::dropLeavingPause)}));
        // Lowered as the last step: from here on touches and keys reach the pad again, although
        // the popup is still on its way out.
        Popup_Up = false;
        break;
    default:
        break;
    }
}

void Playarea::keyBackClicked() {
    // With this flag at 1 the back key only clears it and lets the level go on; it takes another
    // press to leave for the map.
    if (var_chk_minigame == 1) {
        var_chk_minigame = 0;
        resumeWithChildren();
        Audio::resumeAllEffects();
        return;
    }
    // The back key leaves at once, without a sound.
    leaveAtOnce(Map_Screen::scene());
}
