/*
 * Shows the map on which the child picks one of five operators, buying the locked ones with coins.
 * init lays the picture down in layers (landscape, operator buttons, price clouds, then back
 * button, coin board and mini-games button) and registers Lock_Check to run at every wallet
 * change. A touch goes through the operators first, then the back and mini-games buttons. A tap on
 * an open operator stores its number in Which_Operator, which Level_Screen reads a second later to
 * choose its title and stars; a tap on a locked one tries a purchase and falls back to the shop.
 */
#include "menus/Map_Screen.h"

#include "kit/Progress.h"
#include "kit/Tags.h"
#include "menus/MenuParts.h"
#include "menus/ZelRewards.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/ScreenTable.h"
#include "shell/demoClass.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"

#include <cstdio>

using namespace stagekit;
using tallydoo::Stretch;

int isMiniLevelClose = 0;

namespace {

// Operator k at index k - 1: where its button hops, how long it rests before
// each hop, and (from operator 2 on) its bought flag and where its price cloud sits.
struct OperatorSpot {
    // Positions here are design coordinates; they go through st_ before a sprite gets them.
    Vec2 button;
    float rest;
    const char* boughtFlag;  // null for the free operator
    Vec2 lock;
};
// The array order is the operator number, and kPrice is read with the same index. Price clouds
// exist from operator 2 on, so operator k has its cloud at k - 2: operator 4 is entry 3 here and
// Cloud_Coin[2].
constexpr std::array<OperatorSpot, Map_Screen::kOperators> kOperatorSpots{{
    {{460, 313}, 0.0f, nullptr, {}},
    {{229, 441}, 0.5f, Keys::isPurchase3, {216, 413}},
    {{280, 685}, 1.0f, Keys::isPurchase4, {272, 652}},
    {{686, 700}, 0.0f, Keys::isPurchase5, {674, 669}},
    {{900, 501}, 1.0f, Keys::isPurchase6, {861, 465}},
}};

constexpr std::array<Vec2, Map_Screen::kTrees> kTreeSpots{
    {{449, 310}, {90, 387}, {64, 358}, {90, 339}, {451, 622}, {522, 643}, {553, 597}, {949, 574}, {918, 553}, {948, 534}}};

constexpr std::array<Vec2, Map_Screen::kClouds> kCloudSpots{{{375, 189}, {508, 193}, {150, 370}, {298, 383},
                                                             {227, 339}, {206, 605}, {356, 652}, {324, 589},
                                                             {750, 637}, {638, 605}, {822, 455}, {889, 396}}};

// A tree rooted at its foot, swaying 3 degrees each way, 2 s a side.
void sway(Node* tree, bool leftFirst) {
    // The angles are absolute, so only the very first swing is short: 0 to 3 degrees in 2 s, then
    // 3 to -3 and back at 2 s each.
    const float first = leftFirst ? -3.0f : 3.0f;
    tree->setAnchorPoint({0.5f, 0});
    tree->runAction(RepeatForever::create(Sequence::create({RotateTo::create(2, first), RotateTo::create(2, -first)})));
}

} // namespace

bool Map_Screen::init() {
    if (!OverlayScreen::init()) return false;
    st_ = Stretch::current();

    GoogleAnalytics::sendScreen("Tallydoo_Map_Screen");
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    tallydoo::entrySqueeze(this);
    setKeypadEnabled(true);
    demoClass::ShowFullScreenAd();
    demoClass::ZelPromotion_ShowMoreButton();
    Which_Operator = 1;
    Which_Phase = 3;
    setTouchEnabled(false);

    // Children added later draw over earlier ones, so this order is also the layering.
    addLandscape();
    addOperators();
    addClouds();
    addButtons();

    // By then the back button has finished unrolling (0.5 s wait plus 0.5 s), so it has its full
    // box when touches start to count.
    scheduleOnce(&Map_Screen::setTouchOn, 1.0f);
    // The locks and the coin board follow the wallet: now and at every change.
    Lock_Check(0);
    // Must come after the buttons and clouds are built: Lock_Check writes to the coin label, the
    // price clouds and the operator buttons.
    tallydoo::Progress::shared().listen(this, [this] { Lock_Check(0); });
    return true;
}

void Map_Screen::addLandscape() {
    Map_Bg = Sprite::create("Map_bg.png");
    Map_Bg->setPosition(st_.at(512, 384));
    tallydoo::widenBackground(Map_Bg, st_);
    addChild(Map_Bg);
    Map_Wood = st_.sprite("Map_wood.png", 617, 229);
    addChild(Map_Wood);
    Map_Tree1 = st_.sprite("Map_tree1.png", 590, 219);
    addChild(Map_Tree1);
    sway(Map_Tree1, false);
    for (std::size_t i = 0; i < kTreeSpots.size(); ++i) {
        Map_Tree2[i] = st_.sprite("Map_tree2.png", kTreeSpots[i].x, kTreeSpots[i].y);
        addChild(Map_Tree2[i]);
        sway(Map_Tree2[i], i % 2 == 0);  // trees 1, 3, 5 ... lean left first
    }
    Map_Line = st_.sprite("Map_line.png", 559, 522);
    addChild(Map_Line);
    Map_Shadow = Sprite::create("Map_White_Shadow.png");
    Map_Shadow->setPosition(st_.at(512, 514));
    tallydoo::widenBackground(Map_Shadow, st_);
    addChild(Map_Shadow);
}

void Map_Screen::addOperators() {
    char file[48];
    for (std::size_t i = 0; i < kOperatorSpots.size(); ++i) {
        const OperatorSpot& spot = kOperatorSpots[i];
        std::snprintf(file, sizeof file, "Map_Operator%zu.png", i + 1);
        Sprite* b = Sprite::create(file);
        b->setPosition(st_.at(spot.button));
        b->setScale(st_.avg);  // buttons keep their shape
        addChild(b);
        ActionInterval* hop = JumpBy::create(5, Vec2(0, 0), 10, 2);
        // The rest becomes part of the repeated cycle: operator 3 waits 1 s and hops for 5 s, so
        // it starts over every 6 s and drifts out of step with operator 1.
        if (spot.rest > 0) hop = Sequence::create({DelayTime::create(spot.rest), hop});
        b->runAction(RepeatForever::create(hop));
        // Addition is always open; a locked operator still opens the shop.
        b->setFocusRole(i == 0 ? stagekit::Node::FocusRole::First : stagekit::Node::FocusRole::Focusable);
        Operator_Btn[i] = b;
    }
}

void Map_Screen::addClouds() {
    for (std::size_t i = 0; i < kCloudSpots.size(); ++i) {
        Sprite* c = st_.sprite("Map_cloud.png", kCloudSpots[i].x, kCloudSpots[i].y);
        c->setAnchorPoint({0.5f, 0});
        addChild(c);
        // Clouds 1, 3, 5 ... bob down and up about their start; the others up and back.
        const float x = c->getPositionX(), y = c->getPositionY(), d = 5 * st_.sy;
        const bool odd = i % 2 == 0;
        // Both targets are absolute, worked out from the start height. With a vertical scale of 1,
        // cloud 1 starts at 189, sinks to 184, then swings between 194 and 184; cloud 2 moves
        // between 193 and 198.
        c->runAction(RepeatForever::create(Sequence::create(
            {MoveTo::create(1.5f, Vec2(x, odd ? y - d : y + d)), MoveTo::create(1.5f, Vec2(x, odd ? y + d : y))})));
        Map_Cloud[i] = c;
    }
    // Added after the operators, so each price cloud covers its operator.
    char file[48];
    for (std::size_t i = 0; i < Cloud_Coin.size(); ++i) {
        std::snprintf(file, sizeof file, "Cloud_coin%zu.png", i + 1);
        const Vec2 at = kOperatorSpots[i + 1].lock;
        Cloud_Coin[i] = st_.sprite(file, at.x, at.y);
        addChild(Cloud_Coin[i]);
    }
}

void Map_Screen::addButtons() {
    // The back button unrolls from a flat line half a second in.
    Back_Btn = Sprite::create("choose_char_back.png");
    Back_Btn->setFocusRole(stagekit::Node::FocusRole::Focusable);
    Back_Btn->setPosition(st_.at(65, 706));
    Back_Btn->setScaleX(st_.sx);
    Back_Btn->setScaleY(0);
    addChild(Back_Btn);
    Back_Btn->runAction(Sequence::create({DelayTime::create(0.5f), st_.scaleTo(0.5f)}));

    const tallydoo::CoinBoard board = tallydoo::addCoinBoard(this, st_, {100, 625}, {120, 625});
    Score_Board = board.board;
    Coin_Label = board.label;
    Coin_Text = Coin_Label->getString();

    const tallydoo::MiniGameButton mini = tallydoo::addMiniGameButton(this, st_, {950, 700}, "Babycakes");
    MiniGame_Btn = mini.button;
    MiniGame_Badge = mini.badge.badge;
    MiniGame_Badge_Label = mini.badge.label;
}

// ---------------------------------------------------------------- per frame

void Map_Screen::setTouchOn(float) { setTouchEnabled(true); }

// Works on the mini-games badge alone; the coin label is kept up to date by Lock_Check.
void Map_Screen::GetCoins(float) { ZelRewards::CountTriedMiniGames({MiniGame_Badge, MiniGame_Badge_Label}); }

// Takes operator numbers from 1 to kOperators. A null flag answers at once, without asking the
// wallet.
bool Map_Screen::isOpen(int k) const {
    const char* flag = kOperatorSpots[static_cast<std::size_t>(k - 1)].boughtFlag;
    return !flag || tallydoo::Progress::shared().bought(flag);
}

// Works in one direction: it hides clouds and raises buttons, but never locks an operator again.
// The float is there for the scheduler's signature and is ignored.
void Map_Screen::Lock_Check(float) {
    ZelRewards::SyncCoins(Coin_Label);
    Coin_Text = Coin_Label->getString();
    for (int k = 2; k <= kOperators; ++k) {
        if (!isOpen(k)) continue;
        Cloud_Coin[static_cast<std::size_t>(k - 2)]->setVisible(false);
        Sprite* button = Operator_Btn[static_cast<std::size_t>(k - 1)];
        // Lifts an open operator above the price clouds, which would otherwise cover it. The test
        // skips the reorder on later wallet changes.
        if (button->getZOrder() != 2) reorderChild(button, 2);
    }
}

// ---------------------------------------------------------------- touches

void Map_Screen::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Pos = tallydoo::touchPoint(this, touches);
    for (int k = 1; k <= kOperators; ++k) {
        // A false from tapOperator means a purchase was just made, and the touch ends there. After
        // true the loop goes on, so the same point is still tested against the later operators and
        // the two buttons below.
        if (Operator_Btn[static_cast<std::size_t>(k - 1)]->boundingBox().containsPoint(Touch_Pos) && !tapOperator(k))
            return;
    }
    if (Back_Btn->boundingBox().containsPoint(Touch_Pos)) {
        Audio::playEffect("Button_Select.mp3");
        Director::instance().replaceScene(tallydoo::newScene("Choose_Character"));
    }
    if (MiniGame_Btn->boundingBox().containsPoint(Touch_Pos)) {
        isMiniLevelClose = 1;
        tallydoo::openMiniGames(this, MiniGame_Btn, st_, mini_add2);
    }
}

// Returns false only when this tap bought the operator; true when it was open already or the shop
// was shown.
bool Map_Screen::tapOperator(int k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    Sprite* button = Operator_Btn[i];
    Audio::playEffect("Button_Select.mp3");
    if (isOpen(k)) {
        Audio::playEffect("Button_Select.mp3");
        Which_Operator = k;
        // Ends at the scale addOperators gave the button, so repeated taps don't make it grow. The
        // 0.2 s pulse is over well before the scene changes.
        button->runAction(Sequence::create({ScaleTo::create(0.1f, 1.1f * st_.avg), ScaleTo::create(0.1f, st_.avg)}));
        Overlays.screenLeaves();
        scheduleOnce(&Map_Screen::Open_Level, 1.0f);
        return true;
    }
    // Operator 1 is always open and never gets this far, so i is at least 1 and Cloud_Coin[i - 1]
    // stays in range.
    if (ZelRewards::PurchaseItem(kPrice[i], kOperatorSpots[i].boughtFlag)) {
        // Bought, not opened: the child taps again to play it.
        Cloud_Coin[i - 1]->setVisible(false);
        button->runAction(JumpBy::create(1.0f, Vec2(0, 0), 10, 2));
        reorderChild(button, 2);
        return false;
    }
    tallydoo::openShop(this, shop_mini2);
    return true;
}

void Map_Screen::Open_Level(float) {
    // Slides in from the right, mirroring the slide from the left that Level_Screen uses to come
    // back.
    Director::instance().replaceScene(TransitionSlideInR::create(1.0f, tallydoo::newScene("Level_Screen")));
}

void Map_Screen::keyBackClicked() {
    // The key closes one overlay per press and leaves the map only when closeTop had none to
    // close.
    if (!Overlays.closeTop()) Director::instance().replaceScene(tallydoo::newScene("Choose_Character"));
}

Value Map_Screen::liveState() const {
    Value v = Value::map();
    Value open = Value::array();
    // Asked afresh from the wallet, with operator k at index k - 1; the first entry is always
    // true. Coin_Text is the label's text as of the last Lock_Check.
    for (int k = 1; k <= kOperators; ++k) open.push(isOpen(k));
    v.set("Open", open);
    v.set("Coin_Text", Coin_Text);
    v.set("Touch_Pos", Value(Value::Array{Touch_Pos.x, Touch_Pos.y}));
    return v;
}
