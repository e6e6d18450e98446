#include "adventure/Playarea.h"

#include "kit/Tags.h"
#include "menus/Map_Screen.h"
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
#include <cstdlib>
#include <optional>

using namespace stagekit;
using namespace tallydoo;

namespace {

constexpr const char* kFont = "Pleasantly Plump";
constexpr const char* kHostGroup = "HelloWorldSelectors";
constexpr const char* kHostMessage = "ChangeLabelSelector";
constexpr Color3B kPopupText{133, 65, 33};

// The lane rows the objects ride in, and the line between the lanes.
constexpr float kUpperRow = 582;
constexpr float kLowerRow = 360;
constexpr float kLaneLine = 384;
constexpr float kEnterX = 1100;
constexpr float kLeaveX = -1500;
constexpr float kStripSpan = 2048;  // every strip tile is two screens wide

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

// The last step of a ride off the left edge: the node stays in the scene where
// it stopped (it is still found by its tag) but, out of sight, it no longer
// spins, pulses, puffs or gets drawn.
CallFunc* park() {
    return CallFunc::create(std::function<void(Node*)>([](Node* n) {
        n->stopAllActions();
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) {
            p->stopSystem();
            p->unscheduleUpdate();
        }
        n->setVisible(false);
    }));
}

// Moves `node` to `to` in `seconds` and parks it there.
void rideOff(Node* node, float seconds, Vec2 to) {
    node->runAction(Sequence::create({MoveTo::create(seconds, to), park()}));
}

bool present(const Sprite* life) { return life && life->getOpacity() == 255; }

// One draw of the random source reduced as the game always has.
int randomBelow(unsigned mod) { return static_cast<int>(Random::next() % mod); }

} // namespace

// Where each character stands, in which lane, and how a hit throws it back.
struct Playarea::CharacterRow {
    const char* smokeFile;
    const char* characterFile;  // "%d" is the character
    Vec2 smokeStart, objStart, characterStart, characterSettled;
    bool vehicleInFront;  // character 2 sits inside its vehicle
    Vec2 characterLow, characterUp, objLow, objUp, smokeLow, smokeUp;
    float homeCharacter, homeObj, homeSmoke;
    float knockCharacter;  // how far a hit throws the character left
};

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

Playarea::~Playarea() { MessageBridge::instance().removeSelectorsOf(this); }

int Playarea::targetFor(int level) {
    if (level >= 1 && level <= 5) return 10;
    if (level >= 6 && level <= 10) return 15;
    return 0;
}

int Playarea::starsFor(int right) {
    switch (right) {
    case 10: case 15: return 3;
    case 9: case 14: return 2;
    case 8: case 13: return 1;
    default: return 0;
    }
}

int Playarea::openingOperatorMode() const { return Which_Operator; }
int Playarea::backgroundOperator() const { return Which_Operator; }
std::string Playarea::bestStarsKey() const { return Keys::Level(Which_Operator, level_no); }
Scene* Playarea::freshScene() const { return Playarea::scene(); }

void Playarea::drawOperator() {
    if (Operator_Mode == 5) Which_Operator = static_cast<int>(Random::next() & 3) + 1;
}

int Playarea::drawKind() {
    // A coin cluster is drawn twice over, so it comes one time in 25.
    int kind = randomBelow(5) + 1;
    if (kind == 5) kind = randomBelow(5) + 1;
    return kind;
}

// ------------------------------------------------------------------ init

bool Playarea::init() {
    if (!Layer::init()) return false;
    st_ = Stretch::current();
    GoogleAnalytics::sendScreen(analyticsName());
    openScreen();
    registerHostMessage();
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
    Operator_Mode = openingOperatorMode();
    demoClass::ZelPromotion_HideMoreButton();
    Which_Phase = phase();
}

void Playarea::registerHostMessage() {
    if (!listensToHost()) return;
    MessageBridge& bridge = MessageBridge::instance();
    bridge.removeSelectorsInGroup(kHostGroup);
    bridge.addSelector(kHostGroup, kHostMessage, this, [](Node* target, const Value& params) {
        static_cast<Playarea*>(target)->ChangeLabelSelector(target, params);
    });
}

void Playarea::resetCounters() {
    Keypad_Open = 1;
    Lane = 2;
    Move_Time = 10;
    Spawn_Time = 5;
    Object_Tag = tags::kQuestionObject - 1;
    Label_Tag = tags::kTypedLabel - 1;
    Coin_Tag_High = tags::kCoinUpper - 1;
    Coin_Tag_Low = tags::kCoinLower - 1;
    Target_Count = targetFor(level_no);
    setTouchEnabled(true);
}

void Playarea::addBackground() {
    const int op = backgroundOperator();
    const bool grass = op == 1 || op == 3;
    auto pair = [&](std::array<Sprite*, 2>& tiles, const char* pattern, float y, int z) {
        tiles[0] = st_.sprite(format(pattern, op), 0, y);
        addChild(tiles[0], z);
        const float second = tiles[0]->boundingBox().size.width - 1;
        tiles[1] = st_.place(Sprite::create(format(pattern, op)), 0, y);
        tiles[1]->setPositionX(second);
        addChild(tiles[1], z);
    };
    pair(Mountain, "Bg%d_mountain.png", 384, 0);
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
    const std::string file = format("Bg%d_Cloud.png", backgroundOperator());
    for (std::size_t i = 0; i < Cloud.size(); ++i) {
        const Drift& d = drifts[i];
        Sprite* c = st_.sprite(file, d.x, d.y);
        addChild(c);
        const float y = c->getPositionY();
        std::vector<FiniteTimeAction*> steps;
        if (d.wait > 0) steps.push_back(DelayTime::create(d.wait));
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
    startBob();
}

void Playarea::addHud() {
    Score_Board = st_.sprite("Score_Board.png", 112, 724);
    addChild(Score_Board);
    Store& store = Store::shared();
    store.setInt(Keys::Coin_store, Coin_earned);
    store.flush();
    Coin_Text = std::to_string(store.getInt(Keys::Coin_store));
    Coin_Label = st_.place(LabelTTF::create(std::to_string(Coin_earned), kFont, 25), 125, 722);
    Coin_Label->setColor(colors::white);
    addChild(Coin_Label);
    Score_Label = st_.place(LabelTTF::create(format("%d/%d", Right_Count, Target_Count), kFont, 50), 680, 724);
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
    static constexpr float xs[] = {363, 441, 517};
    for (std::size_t i = 0; i < Life.size(); ++i) {
        Life[i] = st_.sprite("Life.png", xs[i], 723);
        addChild(Life[i]);
    }
}

void Playarea::addKeypad() {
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
    Blast_Sprite = st_.sprite("Blast_1_Anim.png", 30000, 337);
    addChild(Blast_Sprite);
    std::vector<std::string> frames;
    for (int i = 1; i <= 13; ++i) frames.push_back(format("Blast_%d_Anim.png", i));
    Blast_Animation = Animation::create(frames, 0.1f);
    Blast_Animate = Animate::create(Blast_Animation.get());
}

void Playarea::startPlay() {
    if (Which_Operator == 1 && level_no == 1 && hint_display == 1) {
        hint_display = 2;
        openFirstLesson();
        return;
    }
    Create_Objects();
    schedule(&Playarea::Create_Objects, Spawn_Time);
    scheduleChecks();
}

void Playarea::openFirstLesson() {
    // A house asking 1 + 3 rolls in with four coins, and play stops while the
    // hint explains the pad.
    Tutorial_Step = 1;
    Hint_Bg = Sprite::create("hint_bg.png");
    Hint_Bg->setPosition(st_.at(512, 1300));
    Hint_Bg->setScaleX(st_.sx + 1);
    Hint_Bg->setScaleY(st_.sy);
    addChild(Hint_Bg, zorder::kAdventureHint);
    Hint_Label = st_.place(LabelTTF::create(tutorialQuestionHint(), kFont, 30), 512, 1300);
    Hint_Label->setColor(colors::white);
    addChild(Hint_Label, zorder::kAdventureHint);
    Hint_Hand = st_.sprite("finger.png", 324, 68);
    Hint_Hand->setOpacity(0);
    addChild(Hint_Hand, zorder::kAdventureFront);
    const Vec2 stop = st_.at(850, 360);
    Object_Sprite = st_.sprite("House.png", 1500, 360);
    addChild(Object_Sprite);
    Object_Sprite->runAction(MoveTo::create(2, stop));
    Question_Label = st_.place(LabelTTF::create("1 + 3", kFont, 30), 1500, 360);
    Question_Label->setColor(colors::black);
    addChild(Question_Label);
    Question_Label->runAction(MoveTo::create(2, stop));
    static constexpr Vec2 coins[] = {{1500, 360}, {1550, 360}, {1500, 300}, {1550, 300}};
    for (std::size_t i = 0; i < 4; ++i) {
        Coin_Sprite[i] = st_.sprite("Obj5.png", coins[i].x, coins[i].y);
        addChild(Coin_Sprite[i]);
    }
    Coin_Count = 4;
    scheduleOnce(&Playarea::Pause_Game, 2);
}

void Playarea::scheduleChecks() {
    schedule(&Playarea::Check_Position);
    schedule(&Playarea::Check_Intersect_Obj);
    schedule(&Playarea::Check_Level);
}

Value Playarea::liveState() const {
    int lives = 0;
    for (const Sprite* life : Life) lives += present(life) ? 1 : 0;
    Value v = Value::map();
    v.set("Answer", Answer);
    v.set("Lane", Lane);
    v.set("Object_Kind", Object_Kind);
    v.set("Operand1", Operand1);
    v.set("Operand2", Operand2);
    v.set("Coin_Count", Coin_Count);
    v.set("Digit_Count", Digit_Count);
    v.set("Keypad_Open", Keypad_Open);
    v.set("Right_Count", Right_Count);
    v.set("Resolved_Count", Resolved_Count);
    v.set("Target_Count", Target_Count);
    v.set("Level_Done", Level_Done);
    v.set("Tutorial_Step", Tutorial_Step);
    v.set("Lives", lives);
    v.set("Question", Question_Label ? Question_Label->getString() : std::string());
    v.set("Question_Open", Question_Open);
    v.set("Popup_Up", Popup_Up);
    return v;
}

// ------------------------------------------------------------------ host and HUD

void Playarea::ChangeLabelSelector(Node*, const Value&) {
    resumeWithChildren();
    Audio::resumeAllEffects();
}

void Playarea::GetCoins(float) { ZelRewards::CountTriedMiniGames(Badge); }

// ------------------------------------------------------------------ world

void Playarea::scrollStrip(std::array<Sprite*, 2>& tiles, float step) {
    const float span = kStripSpan * st_.sx;
    tiles[0]->setPositionX(tiles[0]->getPositionX() - step);
    tiles[1]->setPositionX(tiles[1]->getPositionX() - step);
    if (tiles[0]->getPositionX() <= -span) tiles[0]->setPositionX(tiles[1]->getPositionX() + span);
    if (tiles[1]->getPositionX() <= -tiles[1]->boundingBox().size.width)
        tiles[1]->setPositionX(tiles[0]->getPositionX() + span);
}

void Playarea::Mountain_scroll(float) { scrollStrip(Mountain, 1); }
void Playarea::Grass_scroll(float) { scrollStrip(Grass, 2); }
void Playarea::Pannel_scroll(float) { scrollStrip(Pannel, 4); }

int Playarea::laneOfCharacter() const { return Character->getPositionY() > kLaneLine * st_.sy ? 1 : 2; }
bool Playarea::characterUp() const { return Character->getPositionY() > kLaneLine * st_.sy; }
bool Playarea::characterDown() const { return Character->getPositionY() < kLaneLine * st_.sy; }

void Playarea::Check_Position(float) { Lane = laneOfCharacter(); }

void Playarea::startBob() {
    const float lift = 5 * st_.sy;
    for (Node* n : {static_cast<Node*>(Character), static_cast<Node*>(Character_Obj), static_cast<Node*>(Char_Smoke)}) {
        const Vec2 p = n->getPosition();
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveTo::create(0.5f, Vec2(p.x, p.y + lift)), MoveTo::create(0.5f, Vec2(p.x, p.y - lift))})));
    }
}

void Playarea::char_anim() {
    schedule(&Playarea::Check_Intersect_Obj);
    Keypad_Open = 1;
    Character->setRotation(0);
    Character_Obj->setRotation(0);
    const CharacterRow& row = rowFor(Which_Character);
    Character->setPositionX(row.homeCharacter * st_.sx);
    Character_Obj->setPositionX(row.homeObj * st_.sx);
    Char_Smoke->setPositionX(row.homeSmoke * st_.sx);
    Character->stopAllActions();
    Character_Obj->stopAllActions();
    Char_Smoke->stopAllActions();
    startBob();
}

// ------------------------------------------------------------------ questions

void Playarea::Create_Objects(float) {
    drawOperator();
    if (Level_Done == 1) unschedule(&Playarea::Create_Objects);
    schedule(&Playarea::Check_Intersect_Obj);
    const int kind = drawKind();
    // The lane is read from where the character is, not from the last check.
    const int lane = laneOfCharacter();
    if (lane != 1 && lane != 2) return;
    const bool up = lane == 1;
    Object_Kind = kind;
    buildObject(kind, up);
    drawQuestion(up);
    if (kind == 4 || kind == 5) Question_Label->setVisible(false);
    if (kind == 5) Answer = Coin_Count;
    Question_Open = true;
}

Sprite* Playarea::addMover(const std::string& file, float x, float y, float seconds, float endX) {
    Sprite* s = st_.sprite(file, x, y);
    addChild(s);
    rideOff(s, seconds, st_.at(endX, y));
    return s;
}

void Playarea::buildObject(int kind, bool up) {
    const float y = up ? kUpperRow : kLowerRow;
    switch (kind) {
    case 1:
        if (up) {
            Object_Sprite = addMover("board_change.png", kEnterX, 750, Move_Time, kLeaveX);
            Fish = addMover("Fish.png", 1300, 500, Move_Time, kLeaveX);
            Fish->runAction(RepeatForever::create(
                Sequence::create({ScaleTo::create(0.5f, 1.2f * st_.avg), ScaleTo::create(0.5f, st_.avg)})));
        } else {
            Object_Sprite = addMover("House.png", kEnterX, kLowerRow, Move_Time, kLeaveX);
        }
        break;
    case 2:
    case 3: {
        Rocket_Particle = ParticleSystem::create("rocket_new_particle.plist");
        st_.place(Rocket_Particle, kEnterX, y);
        addChild(Rocket_Particle);
        rideOff(Rocket_Particle, Move_Time, st_.at(kLeaveX, y));
        Object_Sprite = addMover(format("Obj%d.png", kind), kEnterX, y, Move_Time, kLeaveX);
        break;
    }
    case 4:
        Object_Sprite = addMover("Obj4.png", kEnterX, y, Move_Time, kLeaveX);
        break;
    default:
        buildCoins(up);
        return;
    }
    Object_Sprite->setTag(++Object_Tag);
    Objects.push_back(Object_Sprite);
}

void Playarea::buildCoins(bool below) {
    static constexpr int counts[] = {5, 4, 3, 4, 5, 6, 8, 8, 6, 10};
    Coin_Count = counts[randomBelow(10)];
    struct Spot {
        float x, y, endX, seconds;
    };
    std::vector<Spot> spots;
    const float top = below ? kLowerRow : kUpperRow;
    const float bottom = below ? 300 : 500;
    auto column = [&](float x, float y, int c) {
        spots.push_back({x, y, kLeaveX - 50.0f * static_cast<float>(c), Move_Time + 0.5f * static_cast<float>(c)});
    };
    if (Coin_Count == 3) {
        const float x0 = below ? 1100 : 1300;
        for (int c = 0; c < 3; ++c) column(x0 + 50.0f * static_cast<float>(c), top, c);
    } else if (Coin_Count == 5) {
        // Two pairs with one coin between them.
        const float high = below ? 380 : kUpperRow;
        const float middle = below ? 340 : 540;
        column(1100, high, 0);
        column(1150, high, 1);
        spots.push_back({1130, middle, kLeaveX - 30, Move_Time + 0.25f});
        column(1100, bottom, 0);
        column(1150, bottom, 1);
    } else {
        const int columns = Coin_Count / 2;
        for (float y : {top, bottom})
            for (int c = 0; c < columns; ++c) column(1100 + 50.0f * static_cast<float>(c), y, c);
    }
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const Spot& s = spots[i];
        Sprite* coin = Sprite::create("Obj5.png");
        coin->setPosition(st_.at(s.x, s.y));
        coin->setScaleX(0);
        coin->setScaleY(st_.sy);
        addChild(coin, 0, below ? ++Coin_Tag_Low : ++Coin_Tag_High);
        coin->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.8f, st_.sx, st_.sy), ScaleTo::create(0.8f, 0, st_.sy)})));
        rideOff(coin, s.seconds, st_.at(s.endX, s.y));
        Coin_Sprite[i] = coin;
    }
}

void Playarea::drawQuestion(bool up) {
    const int a = randomBelow(9), b = randomBelow(9), r = randomBelow(10);
    const int level = level_no;
    const char* pattern = "%d + %d";
    switch (Which_Operator) {
    case 2:
        // The larger number comes first, so a difference is never negative.
        Operand1 = a < level ? level : a;
        Operand2 = a < level ? a : level;
        pattern = "%d - %d";
        Answer = Operand1 - Operand2;
        break;
    case 3:
        Operand1 = up ? a : level;
        Operand2 = up ? level : b;
        pattern = "%d x %d";
        Answer = Operand1 * Operand2;
        break;
    case 4:
        // A multiple of the level over the level: the quotient is 1-10, exact.
        Operand2 = level;
        Operand1 = level * (r + 1);
        pattern = "%d / %d";
        Answer = r + 1;
        break;
    default:
        Operand1 = up ? a : level;
        Operand2 = up ? level : b;
        Answer = Operand1 + Operand2;
        break;
    }
    const float y = up ? kUpperRow : kLowerRow;
    Question_Label = st_.place(LabelTTF::create(format(pattern, Operand1, Operand2), kFont, 30), kEnterX, y);
    Question_Label->setColor(colors::black);
    addChild(Question_Label);
    rideOff(Question_Label, Move_Time, st_.at(kLeaveX, y));
}

// ------------------------------------------------------------------ touches and the pad

bool Playarea::touchesAccepted() const { return Level_Done != 1 && !Popup_Up; }

void Playarea::ccTouchesBegan(const TouchSet& touches) {
    Touch_Pos = touchPoint(this, touches);
    dispatchTouch();
}

void Playarea::keyPressed(Key key) {
    const std::optional<int> digit = keyDigit(key);
    const int k = !digit ? kEraseKey : *digit == 0 ? kZeroKey : *digit;
    // The same as a tap in the middle of that key.
    Touch_Pos = Key_Sprite[k]->getPosition();
    dispatchTouch();
}

void Playarea::dispatchTouch() {
    if (!touchesAccepted()) return;
    const bool firstLevel = Which_Operator == 1 && level_no == 1;
    if (firstLevel && Tutorial_Step >= 1 && Tutorial_Step <= 4) {
        tutorialTouch(Tutorial_Step);
        return;
    }
    // After a hit the pad waits for the character to recover, except on the
    // very first level.
    if (!firstLevel && Keypad_Open != 1) return;
    runPad(firstLevel);
}

void Playarea::ccTouchesMoved(const TouchSet& touches) { Touch_Pos = touchPoint(this, touches); }
void Playarea::ccTouchesEnded(const TouchSet& touches) { Touch_Pos = touchPoint(this, touches); }

void Playarea::runPad(bool firstLevel) {
    for (int k = 1; k <= kKeys; ++k) {
        if (!Key_Sprite[k]->boundingBox().containsPoint(Touch_Pos)) continue;
        pressKey(k);
        removeTypedLabels();
        typeDigit(k);
        showEntry();
        if (k == kEraseKey) remove_label();
        if (entryMatches()) answerRight(firstLevel);
    }
    if (Stage->boundingBox().containsPoint(Touch_Pos)) remove_label();
}

void Playarea::pressKey(int k) {
    play("Button_Select.mp3");
    Sprite* key = Key_Sprite[k];
    key->stopAllActions();
    const float lift = 10 * st_.sx;
    key->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(0, lift)), MoveBy::create(0.1f, Vec2(0, -lift)),
                                     CallFunc::create(this, &Playarea::btn_Original_Posi)}));
    Key_Face[k]->setTexture(format("Btn_On%d.png", k));
}

void Playarea::typeDigit(int k) {
    // The erase key goes in as 11 and is wiped straight after.
    const int d = k == kZeroKey ? 0 : k;
    if (Digit_Count == 0) {
        Digit_Count = 1;
        First_Digit = d;
    } else if (Digit_Count == 1) {
        Digit_Count = 2;
        Second_Digit = d;
    } else {
        First_Digit = Second_Digit;
        Second_Digit = d;
    }
}

void Playarea::showEntry() {
    std::string text;
    if (Digit_Count == 1) {
        text = std::to_string(First_Digit);
    } else {
        text = format("%d%d", First_Digit, Second_Digit);
        Answer_String = text;
    }
    addTypedLabel(text);
}

void Playarea::addTypedLabel(const std::string& text) {
    // Typed labels take their tags from their own series, wrapping round
    // before the coins' numbers, so clearing them never takes a coin.
    Label_Tag = Label_Tag >= tags::kTypedLabelLast ? tags::kTypedLabel : Label_Tag + 1;
    Answer_Label = st_.place(LabelTTF::create(text, kFont, 150), 512, 384);
    addChild(Answer_Label, 0, Label_Tag);
}

bool Playarea::entryMatches() const {
    if (!Question_Open) return false;
    if (Answer < 10) return Digit_Count == 1 && First_Digit == Answer;
    return Digit_Count == 2 && std::atoi(Answer_String.c_str()) == Answer;
}

void Playarea::btn_Original_Posi() {
    float x = 48 * st_.sx;
    for (int k = 1; k <= kKeys; ++k) {
        if (k > 1) x += Key_Sprite[k]->getContentSize().width * st_.sx;
        Key_Sprite[k]->setPosition(x, 160 * st_.sy);
        Key_Face[k]->setTexture(format("Btn_Off%d.png", k));
    }
}

void Playarea::removeTypedLabels() {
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
    Digit_Count = 0;
}

void Playarea::Appreciation_Sound() { play(format("Appreciation_sound%d.mp3", randomBelow(20) + 1)); }

void Playarea::playAnswerLabel(int answer) {
    play(format("%d.mp3", answer));
    if (!Answer_Label) return;
    Answer_Label->runAction(Sequence::create({ScaleTo::create(0.3f, 1.1f * st_.avg), ScaleTo::create(0.3f, st_.avg),
                                              ScaleTo::create(0.3f, 0),
                                              CallFunc::create(this, &Playarea::remove_label)}));
}

void Playarea::answerRight(bool firstLevel) {
    const int answer = Answer;
    const bool oneDigit = answer < 10;
    Answer = 0;
    Question_Open = false;
    playAnswerLabel(answer);
    const bool up = characterUp();
    if (!up && !characterDown()) return;  // exactly on the line between the lanes
    switch (Object_Kind) {
    case 1:
        Appreciation_Sound();
        if (up) {
            // The character throws at the fish and stays where it is.
            if (!oneDigit && !firstLevel) play("Single coin colleted.mp3");
            ++Resolved_Count;
            play("Arrow.mp3");
            const Vec2 from(Character->getPositionX(), Character->getPositionY() - 30 * st_.sy);
            Throw_Sprite = Sprite::create(format("Character%d_Throw.png", Which_Character));
            Throw_Sprite->setPosition(from);
            addChild(Throw_Sprite);
            rideOff(Throw_Sprite, 1, Vec2(from.x + 1500 * st_.sx, from.y));
            Update_Coin();
            coinParticle();
            schedule(&Playarea::Check_Intersect);
        } else {
            ++Resolved_Count;
            laneChange(true, true);
            slide({Object_Sprite, Question_Label}, 500);
            Update_Score();
            restartSpawner();
        }
        break;
    case 2:
    case 3:
        Appreciation_Sound();
        play("Rocket fly by.mp3");
        ++Resolved_Count;
        laneChange(!up, true);
        slide({Rocket_Particle, Object_Sprite, Question_Label}, 500);
        Update_Score();
        restartSpawner();
        break;
    case 4:
        Appreciation_Sound();
        laneChange(!up, true);
        slide({Object_Sprite, Question_Label}, 500);
        // In the upper lane a one-digit chest moves the character without scoring.
        if (!up || !oneDigit) Update_Score();
        restartSpawner();
        break;
    case 5:
        play("Coins collected.mp3");
        if (up && oneDigit) {
            laneChange(false, false);
            spawnNowAndRestart();
        } else {
            laneChange(!up, true);
            restartSpawner();
        }
        payCoins(up || !oneDigit || firstLevel);
        if (up) flyCoins(tags::kCoinLower, Coin_Tag_Low, 250, 337);
        else flyCoins(tags::kCoinUpper, Coin_Tag_High, 250, 550);
        break;
    default:
        return;
    }
    unschedule(&Playarea::Check_Intersect_Obj);
}

void Playarea::laneChange(bool up, bool spawnAtEnd) {
    const CharacterRow& row = rowFor(Which_Character);
    Character->stopAllActions();
    Character_Obj->stopAllActions();
    Char_Smoke->stopAllActions();
    std::vector<FiniteTimeAction*> steps{EaseBackOut::create(MoveTo::create(1, st_.at(up ? row.characterUp : row.characterLow)))};
    if (spawnAtEnd) steps.push_back(CallFunc::create(std::function<void()>([this] { Create_Objects(); })));
    steps.push_back(CallFunc::create(this, &Playarea::char_anim));
    Character->runAction(Sequence::createWithArray(steps));
    Character_Obj->runAction(EaseBackOut::create(MoveTo::create(1, st_.at(up ? row.objUp : row.objLow))));
    Char_Smoke->runAction(EaseBackOut::create(MoveTo::create(1, st_.at(up ? row.smokeUp : row.smokeLow))));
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

void Playarea::payCoins(bool particle) {
    ZelRewards::EarnCoins(Coin_Count);
    showCoins();
    if (particle) coinParticle();
}

void Playarea::flyCoins(int firstTag, int lastTag, float x, float y) {
    for (int tag = firstTag; tag <= lastTag; ++tag) {
        Node* coin = getChildByTag(tag);
        if (!coin) continue;
        // Coins of earlier clusters come back from where they were parked.
        coin->setVisible(true);
        coin->stopAllActions();
        coin->runAction(Sequence::create({MoveTo::create(1, st_.at(x, y)), ScaleTo::create(0.1f, 0), park()}));
    }
}

// ------------------------------------------------------------------ the first lesson

void Playarea::pauseForHint() {
    pauseSchedulerAndActions();
    Character->stopAllActions();
    Character_Obj->stopAllActions();
    Char_Smoke->stopAllActions();
}

void Playarea::showHints(const char* text) {
    if (text) Hint_Label->setString(text);
    for (Node* n : {static_cast<Node*>(Hint_Label), static_cast<Node*>(Hint_Bg)})
        n->runAction(EaseOut::create(MoveTo::create(0.5f, st_.at(512, 735)), 5));
}

void Playarea::hideHints(float seconds) {
    for (Node* n : {static_cast<Node*>(Hint_Label), static_cast<Node*>(Hint_Bg)})
        n->runAction(MoveTo::create(seconds, st_.at(512, 1300)));
    Hint_Hand->stopAllActions();
    Hint_Hand->setOpacity(0);
}

void Playarea::blinkHand() {
    Hint_Hand->stopAllActions();
    Hint_Hand->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1), FadeTo::create(0.1f, 255), DelayTime::create(1), FadeTo::create(0.1f, 0)})));
}

void Playarea::Pause_Game(float) {
    Hud_Menu->setEnabled(false);
    pauseForHint();
    showHints(nullptr);
    blinkHand();
}

void Playarea::Resume_Game(float) {
    if (Tutorial_Step == 2) {
        pauseForHint();
        showHints("count the coins");
        blinkHand();
    } else if (Tutorial_Step == 3) {
        pauseForHint();
        char text[96];
        std::snprintf(text, sizeof text, "%s, \n %s", "to delete your answer", "tap the stage or the X");
        showHints(text);
        removeChild(Hint_Hand);
        Hint_Hand = st_.sprite("Hand.png", 551, 477);
        addChild(Hint_Hand, zorder::kAdventureFront);
        Hint_Hand->runAction(RepeatForever::create(Sequence::create(
            {DelayTime::create(1), MoveTo::create(0.1f, st_.at(985, 209)), DelayTime::create(1),
             MoveTo::create(0.1f, st_.at(551, 477)), DelayTime::create(1)})));
        addTypedLabel("72");  // a wrong entry to erase
    } else {
        Hud_Menu->setEnabled(true);
        Create_Objects();
        schedule(&Playarea::Create_Objects, Spawn_Time);
        scheduleChecks();
    }
}

void Playarea::tutorialTouch(int step) {
    auto onKey = [this](int k) { return Key_Sprite[k]->boundingBox().containsPoint(Touch_Pos); };
    auto typeOne = [this](int k) {
        pressKey(k);
        removeTypedLabels();
        First_Digit = k;
        Digit_Count = 1;
        showEntry();
    };
    const Vec2 stop = st_.at(850, 360);
    if (step == 1 || step == 2) {
        if (!onKey(4)) return;
        typeOne(4);
        playAnswerLabel(4);
        if (step == 1) {
            if (!characterDown()) return;
            ++Resolved_Count;
            Tutorial_Step = 2;
            laneChange(true, false);
            slide({Object_Sprite, Question_Label}, 1500);
            Update_Score();
            hideHints(1);
            static constexpr Vec2 rest[] = {{850, 360}, {900, 360}, {850, 300}, {900, 300}};
            for (std::size_t i = 0; i < 4; ++i) Coin_Sprite[i]->runAction(MoveTo::create(2, st_.at(rest[i])));
            resumeSchedulerAndActions();
            scheduleOnce(&Playarea::Resume_Game, 2);
            return;
        }
        play("Coins collected.mp3");
        if (!characterUp()) return;
        Tutorial_Step = 3;
        laneChange(false, false);
        for (std::size_t i = 0; i < 4; ++i) {
            Coin_Sprite[i]->stopAllActions();
            Coin_Sprite[i]->runAction(Sequence::create({MoveTo::create(1, st_.at(250, 337)), ScaleTo::create(0.1f, 0)}));
        }
        payCoins(false);
        hideHints(1);
        if (Object_Sprite) removeChild(Object_Sprite);
        Question_Label->setVisible(false);
        // A rocket asking 1 + 0 comes next.
        Rocket_Particle = ParticleSystem::create("rocket_new_particle.plist");
        st_.place(Rocket_Particle, 1500, 360);
        addChild(Rocket_Particle);
        Object_Sprite = st_.sprite("Obj3.png", 1500, 360);
        addChild(Object_Sprite);
        Question_Label = st_.place(LabelTTF::create("1 + 0", kFont, 30), 1500, 360);
        Question_Label->setColor(colors::black);
        addChild(Question_Label);
        for (Node* n : {static_cast<Node*>(Rocket_Particle), static_cast<Node*>(Object_Sprite),
                        static_cast<Node*>(Question_Label)})
            n->runAction(MoveTo::create(2, stop));
        resumeSchedulerAndActions();
        scheduleOnce(&Playarea::Resume_Game, 2);
        return;
    }
    if (step == 3) {
        const bool erase = onKey(kEraseKey);
        if (!erase && !Stage->boundingBox().containsPoint(Touch_Pos)) return;
        if (erase) pressKey(kEraseKey);
        std::vector<Node*> typed;
        for (Node* child : getChildren())
            if (child->getTag() >= tags::kTypedLabel && child->getTag() <= tags::kTypedLabelLast) typed.push_back(child);
        for (Node* label : typed) {
            if (label == Answer_Label) Answer_Label = nullptr;
            removeChild(label);
            Hint_Label->setString(erase ? "Then type the right answer" : "then type the right answer");
            Hint_Hand->stopAllActions();
            Hint_Hand->setPosition(st_.at(82, 217));
            blinkHand();
            Tutorial_Step = 4;
        }
        Digit_Count = 0;
        return;
    }
    if (!onKey(level_no)) return;
    typeOne(level_no);
    play("Rocket fly by.mp3");
    playAnswerLabel(1);
    if (!characterDown()) return;
    ++Resolved_Count;
    Tutorial_Step = 5;
    laneChange(true, false);
    slide({Object_Sprite, Question_Label}, 1500);
    if (Rocket_Particle)
        Rocket_Particle->runAction(MoveTo::create(
            1, Vec2(Question_Label->getPositionX() - 1500 * st_.sx, Rocket_Particle->getPositionY())));
    Update_Score();
    hideHints(1);
    resumeSchedulerAndActions();
    scheduleOnce(&Playarea::Resume_Game, 1);
}

// ------------------------------------------------------------------ collisions

void Playarea::Check_Intersect_Obj(float) {
    const Rect me = Character->boundingBox();
    for (auto it = Objects.rbegin(); it != Objects.rend(); ++it) {
        Node* object = *it;
        // A parked object lies far off the left edge: it cannot touch the character.
        if (!object->isVisible()) continue;
        if (!me.intersectsRect(object->boundingBox())) continue;
        // Whatever touches the character wipes the entry.
        remove_label();
        if (object->getRotation() != 0) continue;  // spent: it hit or was picked up already
        const int lane = laneOfCharacter();
        if (Object_Kind == 4) pickUp(object, lane);
        else if (Object_Kind >= 1 && Object_Kind <= 3) hit(object, lane, Object_Kind);
    }
}

void Playarea::hit(Node* object, int lane, int kind) {
    ++Resolved_Count;
    Keypad_Open = 2;
    loseLife();
    Answer = 0;
    Question_Open = false;
    play("Explosion.mp3");
    const Vec2 at = object->getPosition();
    object->setRotation(1);
    object->stopAllActions();
    const float drop = (lane == 1 ? 1500 : 500) * st_.sy;
    object->runAction(Sequence::create(
        {Spawn::create({RotateBy::create(1, 720), MoveTo::create(1, Vec2(at.x, at.y - drop))}), park()}));
    const bool rocket = kind == 2 || kind == 3;
    Question_Label->setVisible(false);
    if (rocket && Rocket_Particle) Rocket_Particle->setVisible(false);
    if (lane == 1 && kind == 1) {
        ParticleSystem* puff = ParticleSystem::create("White_Explosion_Particle.plist");
        puff->setPosition(Character->getPositionX() + 50 * st_.sx, Character->getPositionY());
        puff->setAutoRemoveOnFinish(true);
        addChild(puff);
        // No fish when the sign never came with one.
        if (Fish) {
            Fish->stopAllActions();
            Fish->runAction(Sequence::create(
                {Spawn::create({RotateBy::create(1, 720), MoveTo::create(1, Vec2(at.x, at.y - 1500 * st_.sy))}), park()}));
        }
    }
    knockBack(lane, kind);
    if (lane == 1 && rocket) blast(550);
    else if (lane == 2) blast(337);
}

void Playarea::loseLife() {
    if (present(Life[0]) && present(Life[1]) && present(Life[2])) {
        Life[2]->runAction(FadeTo::create(0.1f, 0));
    } else if (present(Life[0]) && present(Life[1])) {
        Life[1]->runAction(FadeTo::create(0.1f, 0));
    } else if (present(Life[0])) {
        Life[0]->setOpacity(0);
        unschedule(&Playarea::Create_Objects);
        scheduleOnce(&Playarea::Level_Failed, 2);
    }
}

void Playarea::knockBack(int lane, int kind) {
    const CharacterRow& row = rowFor(Which_Character);
    const bool rocket = kind == 2 || kind == 3;
    const bool house = lane == 2 && !rocket;
    struct Leg {
        Node* node;
        float distance, wait;
    };
    const Leg legs[] = {
        {Character, row.knockCharacter, house && Which_Character == 1 ? 0.3f : 0.5f},
        {Character_Obj, rocket || house ? 550.0f : 250.0f, house ? 0.3f : 0.5f},
        {Char_Smoke, row.homeSmoke, house && Which_Character != 3 ? 0.3f : 0.5f},
    };
    const float turn = lane == 2 && rocket ? 1.0f : 0.5f;
    for (const Leg& leg : legs) {
        leg.node->stopAllActions();
        Vec2 back = leg.node->getPosition();
        if (house && leg.node == Character && Which_Character == 2) back.x = 220 * st_.sx;
        leg.node->runAction(Sequence::create({MoveBy::create(0.3f, Vec2(-leg.distance * st_.sx, 0)),
                                              DelayTime::create(leg.wait), MoveTo::create(0.3f, back),
                                              CallFunc::create(this, &Playarea::char_anim)}));
        if (leg.node != Char_Smoke) leg.node->runAction(RotateTo::create(turn, -30));
    }
}

void Playarea::blast(float y) {
    Blast_Sprite->stopAllActions();
    Blast_Sprite->setPosition(st_.at(300, y));
    Blast_Sprite->runAction(Blast_Animate->clone());
    Blast_Flash->setPositionY(y * st_.sy);
    Blast_Flash->stopAllActions();
    Blast_Flash->runAction(Sequence::create({ScaleTo::create(0.3f, st_.avg), ScaleTo::create(0.3f, 0)}));
}

void Playarea::pickUp(Node* object, int lane) {
    Answer = 0;
    Question_Open = false;
    play("Treasure collected.mp3");
    if (Object_Sprite) Object_Sprite->setTexture("tressure_open.png");
    ParticleSystem* shower = ParticleSystem::create("Coin_earn_Particle.plist");
    shower->setPosition(st_.at(320, lane == 1 ? 550 : 350));
    shower->setAutoRemoveOnFinish(true);
    addChild(shower);
    object->setRotation(1);
    object->runAction(Sequence::create({ScaleTo::create(0.3f, 1.2f * st_.avg), ScaleTo::create(0.3f, st_.avg),
                                        ScaleTo::create(0.1f, 0)}));
    ZelRewards::EarnCoins(6);
    showCoins();
}

void Playarea::Check_Intersect(float) {
    if (laneOfCharacter() != 1 || Object_Kind != 1) return;
    if (!Fish || !Throw_Sprite) {
        unschedule(&Playarea::Check_Intersect);
        return;
    }
    if (!Throw_Sprite->boundingBox().intersectsRect(Fish->boundingBox())) return;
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
    ++Right_Count;
    Score_Label->setString(format("%d/%d", Right_Count, Target_Count));
    if (Right_Count >= Target_Count && Target_Count > 0 && present(Life[0])) requestWin();
}

void Playarea::Update_Coin() {
    ZelRewards::EarnCoins(1);
    showCoins();
    Update_Score();
}

void Playarea::requestWin() {
    Level_Done = 1;
    if (Win_Requested) return;
    Win_Requested = true;
    // The stars are the child's as soon as the level is won, even if they
    // leave before the popup shows.
    storeBestStars();
    scheduleOnce(&Playarea::Level_Completed, 1);
}

void Playarea::storeBestStars() {
    Stars_Won = starsFor(Right_Count);
    Store& store = Store::shared();
    const std::string key = bestStarsKey();
    store.flush();
    Best_Stars = store.getInt(key);
    if (Stars_Won > Best_Stars) {
        store.setInt(key, Stars_Won);
        store.flush();
    }
}

void Playarea::Check_Level(float) {
    if (level_no < 1 || level_no > 10) return;
    if (!present(Life[0])) {
        unscheduleAllSelectors();
        Level_Failed(0);
        return;
    }
    // Reaches or passes: two questions resolved in one frame still end the level.
    if (Resolved_Count >= Target_Count) {
        unschedule(&Playarea::Check_Level);
        unschedule(&Playarea::Create_Objects);
        unschedule(&Playarea::Mountain_scroll);
        unschedule(&Playarea::Pannel_scroll);
        if (Grass[0]) unschedule(&Playarea::Grass_scroll);
        requestWin();
    }
}

void Playarea::Level_Completed(float) {
    Level_Done = 1;
    unschedule(&Playarea::Create_Objects);
    unschedule(&Playarea::Check_Intersect_Obj);
    unschedule(&Playarea::Check_Position);
    Character->setRotation(0);
    Character_Obj->setRotation(0);
    for (Node* n : {static_cast<Node*>(Character), static_cast<Node*>(Character_Obj), static_cast<Node*>(Char_Smoke)}) {
        n->stopAllActions();
        reorderChild(n, 10);
        const Vec2 p = n->getPosition();
        n->runAction(Sequence::create(
            {DelayTime::create(0.5f), EaseBackIn::create(MoveTo::create(1, Vec2(p.x + 1500 * st_.sx, p.y)))}));
    }
    Create_PopUp();
    scheduleOnce(&Playarea::Show_PopUp, 3);
}

Layer* Playarea::addPopupLayer(Sprite*& shade) {
    shade = st_.sprite("Complete_PopupBg.png", 512, 384);
    shade->setOpacity(150);
    shade->setVisible(false);
    addChild(shade, zorder::kAdventureShade);
    Layer* layer = Layer::create();
    layer->setPosition(0, -1500 * st_.sy);
    addChild(layer, zorder::kAdventurePopup);
    return layer;
}

MenuItemImage* Playarea::addPopupItem(Node* parent, const char* file, int tag, float x, float y,
                                      void (Playarea::*handler)(Ref*)) {
    MenuItemImage* item = MenuItemImage::create(file, file, menuSelector(this, handler));
    item->setTag(tag);
    st_.place(item, 0, 0);
    Menu* menu = Menu::create({item});
    menu->setPosition(st_.at(x, y));
    parent->addChild(menu);
    return item;
}

LabelTTF* Playarea::addPopupLabel(Node* parent, const std::string& text, float size, float x, float y) {
    LabelTTF* label = st_.place(LabelTTF::create(text, kFont, size), x, y);
    label->setColor(kPopupText);
    parent->addChild(label);
    return label;
}

void Playarea::Create_PopUp() {
    Win_Layer = addPopupLayer(Win_Shade);
    addPopupItem(Win_Layer, "PopUp_Bg.png", tags::kPopupBackground, 512, 384, &Playarea::Bg_Action);
    Win_Layer->addChild(st_.sprite("PopUp_BlankStar.png", 512, 470));
    static constexpr float starX[] = {350, 510, 672};
    for (std::size_t i = 0; i < Win_Star.size(); ++i) {
        Win_Star[i] = st_.sprite("PopUp_Star.png", starX[i], 472);
        Win_Star[i]->setScaleX(5.4f * st_.sx);
        Win_Star[i]->setScaleY(5.4f * st_.sy);
        Win_Star[i]->setVisible(false);
        Win_Layer->addChild(Win_Star[i]);
    }
    Win_Layer->addChild(st_.sprite("PopUp_Target.png", 302, 336));
    Win_Layer->addChild(st_.sprite("PopUp_Coin.png", 560, 336));
    const bool last = level_no == 10;
    addPopupItem(Win_Layer, "PopUp_replay.png", tags::kReplayItem, 332, 192, &Playarea::Bg_Action);
    // On the last level the map takes the next button's place.
    addPopupItem(Win_Layer, "PopUP_map.png", tags::kMapItem, last ? 686 : 512, 192, &Playarea::Bg_Action);
    if (!last) addPopupItem(Win_Layer, "PopUp_next.png", tags::kNextItem, 686, 192, &Playarea::Bg_Action);
    addPopupLabel(Win_Layer, format("%d/%d", Right_Count, Target_Count), 50, 436, 330);
    addPopupLabel(Win_Layer, std::to_string(Coin_earned), 50, 702, 330);
    addPopupLabel(Win_Layer, "level completed", 30, 512, 570);
}

void Playarea::Show_PopUp(float) {
    Popup_Up = true;
    play("Level win.mp3");
    Win_Shade->setVisible(true);
    Win_Layer->runAction(EaseOut::create(MoveTo::create(1, Vec2(0, 0)), 5));
    const int stars = starsFor(Right_Count);
    using Landing = void (Playarea::*)();
    static constexpr Landing landings[] = {&Playarea::Call_Particle1, &Playarea::Call_Particle2,
                                           &Playarea::Call_Particle3};
    static constexpr float waits[] = {1, 1.5f, 2};
    for (int n = 0; n < stars; ++n) {
        Win_Star[n]->runAction(Sequence::create({DelayTime::create(waits[n]), Show::create(),
                                                 ScaleTo::create(0.1f, st_.sx, st_.sy),
                                                 CallFunc::create(this, landings[n])}));
    }
    if (stars > 0) Stars_Won = stars;
    // Stored when the level was won; the popup only shows it.
    Best_Stars = Store::shared().getInt(bestStarsKey());
}

void Playarea::Call_Particle1() { starLanded(0); }
void Playarea::Call_Particle2() { starLanded(1); }
void Playarea::Call_Particle3() { starLanded(2); }

void Playarea::starLanded(std::size_t n) {
    play("star rating.mp3");
    Win_Layer->runAction(Sequence::create({ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1)}));
    ParticleSystem* sparkle = ParticleSystem::create("Complete_star_Particle.plist");
    st_.place(sparkle, 0, 0)->setPosition(Win_Star[n]->getPosition());
    Win_Layer->addChild(sparkle);
}

void Playarea::Level_Failed(float) {
    Popup_Up = true;
    play("Level Fail.mp3");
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
    char text[64];
    switch (Which_Operator) {
    case 2: std::snprintf(text, sizeof text, "%d - %d = %d", Operand1, Operand2, Operand1 - Operand2); break;
    case 3: std::snprintf(text, sizeof text, "%d x %d = %d", Operand1, Operand2, Operand1 * Operand2); break;
    case 4:
        std::snprintf(text, sizeof text, "%d / %d = %d", Operand1, Operand2, Operand2 ? Operand1 / Operand2 : 0);
        break;
    default: std::snprintf(text, sizeof text, "%d + %d = %d", Operand1, Operand2, Operand1 + Operand2); break;
    }
    return text;
}

void Playarea::Create_PopUp_Fail() {
    Fail_Layer = addPopupLayer(Fail_Shade);
    addPopupItem(Fail_Layer, "PopUp_Bg.png", tags::kFailBackground, 512, 384, &Playarea::Bg_Action_Fail);
    addPopupItem(Fail_Layer, "Box_Failed.png", tags::kPopupBackground, 512, 424, &Playarea::Bg_Action_Fail);
    addPopupItem(Fail_Layer, "PopUp_replay.png", tags::kReplayItem, 425, 230, &Playarea::Bg_Action_Fail);
    addPopupItem(Fail_Layer, "PopUP_map.png", tags::kMapItem, 603, 230, &Playarea::Bg_Action_Fail);
    addPopupLabel(Fail_Layer, "level failed", 30, 512, 570);
    addPopupLabel(Fail_Layer, lastQuestionWithAnswer(), 50, 512, 424);
}

void Playarea::Show_PopUp_Fail() {
    Fail_Shade->setVisible(true);
    Fail_Layer->runAction(EaseBackInOut::create(MoveTo::create(2, Vec2(0, 0))));
}

void Playarea::pauseWithChildren() {
    pauseSchedulerAndActions();
    for (Node* child : getChildren()) child->pauseSchedulerAndActions();
}

void Playarea::resumeWithChildren() {
    resumeSchedulerAndActions();
    for (Node* child : getChildren()) child->resumeSchedulerAndActions();
}

void Playarea::Setting_Method(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || item->getTag() != tags::kPauseButton) return;
    Popup_Up = true;
    Pause_Item->setEnabled(false);
    play("Button_Select.mp3");
    pauseWithChildren();
    Create_PopUp_Pause();
    Show_PopUp_Pause();
}

void Playarea::Create_PopUp_Pause() {
    Pause_Layer = addPopupLayer(Pause_Shade);
    addPopupItem(Pause_Layer, "PopUp_Bg.png", tags::kPopupBackground, 512, 384, &Playarea::Bg_Action_Pause);
    Pause_Layer->addChild(st_.sprite("PopUp_Target.png", 302, 385));
    Pause_Layer->addChild(st_.sprite("PopUp_Coin.png", 560, 385));
    addPopupLabel(Pause_Layer, format("%d/%d", Right_Count, Target_Count), 50, 436, 385);
    addPopupLabel(Pause_Layer, std::to_string(Coin_earned), 50, 702, 385);
    addPopupLabel(Pause_Layer, "paused screen", 30, 512, 570);
    auto item = [this](const char* file, int tag) {
        MenuItemImage* i = MenuItemImage::create(file, file, menuSelector(this, &Playarea::Bg_Action_Pause));
        i->setTag(tag);
        st_.place(i, 0, 0);
        return i;
    };
    MenuItemImage* replay = item("PopUp_replay.png", tags::kReplayItem);
    MenuItemImage* map = item("PopUP_map.png", tags::kMapItem);
    // The sound switch keeps its gap in the row but is never seen.
    Sound_Item = item(music == 1 ? "PopUP_sound_on.png" : "PopUP_sound_off.png", tags::kNextItem);
    Sound_Item->setScale(0);
    MenuItemImage* resume = item("PopUP_play.png", tags::kPlayItem);
    item("PopUP_share.png", tags::kShareItem);  // made, never shown
    Menu* menu = Menu::create({replay, map, Sound_Item, resume});
    menu->alignItemsHorizontally(5 * st_.sx);
    menu->setPosition(st_.at(510, 230));
    Pause_Layer->addChild(menu);
}

void Playarea::Show_PopUp_Pause() {
    pauseSchedulerAndActions();
    Pause_Shade->setVisible(true);
    Pause_Layer->runAction(EaseBackInOut::create(MoveTo::create(1, Vec2(0, 0))));
}

void Playarea::openMap() { Director::instance().replaceScene(Map_Screen::scene()); }

void Playarea::Bg_Action(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case tags::kReplayItem:
        play("Button_Select.mp3");
        Director::instance().replaceScene(freshScene());
        break;
    case tags::kMapItem:
        play("Button_Select.mp3");
        openMap();
        break;
    case tags::kNextItem:
        play("Button_Select.mp3");
        level_no += 1;
        Director::instance().replaceScene(freshScene());
        break;
    default:
        break;
    }
}

void Playarea::Bg_Action_Fail(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (item->getTag() == tags::kReplayItem) {
        play("Button_Select.mp3");
        Director::instance().replaceScene(freshScene());
    } else if (item->getTag() == tags::kMapItem) {
        play("Button_Select.mp3");
        openMap();
    }
}

void Playarea::Bg_Action_Pause(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case tags::kReplayItem:
        play("Button_Select.mp3");
        Pause_Item->setEnabled(true);
        Director::instance().replaceScene(freshScene());
        break;
    case tags::kMapItem:
        play("Button_Select.mp3");
        Pause_Item->setEnabled(true);
        openMap();
        break;
    case tags::kPlayItem:
        play("Button_Select.mp3");
        Pause_Item->setEnabled(true);
        resumeWithChildren();
        Audio::resumeAllEffects();
        Pause_Shade->setVisible(false);
        Pause_Layer->runAction(EaseBackInOut::create(MoveTo::create(1, Vec2(0, -1500 * st_.sy))));
        Popup_Up = false;
        break;
    default:
        break;
    }
}

void Playarea::keyBackClicked() {
    if (var_chk_minigame == 1) {
        var_chk_minigame = 0;
        resumeWithChildren();
        Audio::resumeAllEffects();
        return;
    }
    openMap();
}
