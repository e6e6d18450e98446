/*
 * Builds the character picking screen and turns taps into a purchase, a choice or a way out. init
 * lays the pictures out from kSpots through the Stretch held in st_, then keeps touches off for a
 * second. A tap notes its outcome in Tap_Action, and Open_Level, run by a timer a second later,
 * reads that value to pick the next screen. Ownership is not cached here: bought asks Progress at
 * each call, and Lock_Checker brings the price tags and the coin label into line with it.
 */
#include "menus/Choose_Character.h"
#include "shell/Language.h"

#include "kit/Progress.h"
#include "kit/Tags.h"
#include "menus/MenuParts.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/ScreenTable.h"
#include "shell/demoClass.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"

using namespace stagekit;
using tallydoo::Stretch;

namespace {

// Where each character stands in its box. The paid ones carry a price tag and
// a bought flag; index 0 is the free character.
struct CharacterSpot {
    // Design points on the 1024 x 768 board, mapped into the window when the sprites are made.
    Vec2 box, character;
    const char* boughtFlag;  // null for the free character
    // Left empty for the free character; addPrices starts at the second entry and does not read
    // them.
    Vec2 priceCoin, priceLabel;
};
constexpr std::array<CharacterSpot, Choose_Character::kCharacters> kSpots{{
    {{343, 496}, {343, 510}, nullptr, {}, {}},
    {{671, 496}, {671, 520}, Keys::isPurchase1, {617, 420}, {680, 420}},
    {{512, 256}, {512, 280}, Keys::isPurchase2, {458, 180}, {520, 180}},
}};

const Color3B kBrown{133, 64, 33};

// k is the character's number, 1 to 3, not an index: 0 would wrap round in the cast and read
// outside the table. A null flag counts as bought, which keeps character 1 open.
bool bought(int k) {
    const char* flag = kSpots[static_cast<std::size_t>(k - 1)].boughtFlag;
    return !flag || tallydoo::Progress::shared().bought(flag);
}

} // namespace

// st_ must be set before the add methods, which place everything through it. Lock_Checker needs
// the price tags and the coin label, so it runs, and is registered as a listener, after they
// exist.
bool Choose_Character::init() {
    if (!OverlayScreen::init()) return false;
    st_ = Stretch::current();

    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    tallydoo::entrySqueeze(this);
    setKeypadEnabled(true);
    Which_Operator = 1;
    Which_Phase = 2;
    demoClass::ZelPromotion_ShowMoreButton();
    GoogleAnalytics::sendScreen("Tallydoo_Choose_Character");
    setTouchEnabled(false);

    addBoard();
    addCharacters();
    addPrices();
    addButtons();

    scheduleOnce(&Choose_Character::setTouchOn, 1.0f);
    // The locks and the coin board follow the wallet: now and at every change.
    Lock_Checker(0);
    tallydoo::Progress::shared().listen(this, [this] { Lock_Checker(0); });
    return true;
}

void Choose_Character::addBoard() {
    Map_Bg = Sprite::create("Map_bg.png");
    Map_Bg->setPosition(st_.at(512, 384));
    tallydoo::widenBackground(Map_Bg, st_);
    addChild(Map_Bg);
    Char_Board = st_.sprite("choose_char_box.png", 512, 400);
    addChild(Char_Board);
    LabelTTF* title = st_.place(LabelTTF::create(tallydoo::tr("select your character"), "Pleasantly Plump", 40), 506, 651);
    title->setColor(kBrown);
    addChild(title);
}

void Choose_Character::addCharacters() {
    // Large enough for the longest %zu: 22 characters of name, up to 20 digits, ".png" and the
    // closing zero make 47.
    char file[48];
    // The boxes get a loop of their own, so they all come before the first character in child
    // order.
    for (std::size_t i = 0; i < kSpots.size(); ++i) {
        Char_Box[i] = st_.sprite("choose_char_box-1.png", kSpots[i].box.x, kSpots[i].box.y);
        addChild(Char_Box[i]);
    }
    for (std::size_t i = 0; i < kSpots.size(); ++i) {
        std::snprintf(file, sizeof file, "choose_char_character-%zu.png", i + 1);
        Char_Sprite[i] = st_.sprite(file, kSpots[i].character.x, kSpots[i].character.y);
        // Character 1 is always the child's; a locked one still opens the shop.
        Char_Sprite[i]->setFocusRole(i == 0 ? stagekit::Node::FocusRole::First : stagekit::Node::FocusRole::Focusable);
        addChild(Char_Sprite[i]);
        // A jump with no displacement ends where it began, so the endless repeat does not drift:
        // two hops of height 5 in 3 seconds, 1.5 seconds a hop.
        Char_Sprite[i]->runAction(RepeatForever::create(JumpBy::create(3, Vec2(0, 0), 5, 2)));
    }
}

// Price arrays skip the free character, so index i belongs to kSpots[i + 1] and character i + 2.
// Price_Coin[0], at (617, 420), is therefore the tag of character 2.
void Choose_Character::addPrices() {
    for (std::size_t i = 0; i < Price_Coin.size(); ++i) {
        const CharacterSpot& s = kSpots[i + 1];
        Price_Coin[i] = st_.sprite("choose_char_coin.png", s.priceCoin.x, s.priceCoin.y);
        addChild(Price_Coin[i]);
    }
    for (std::size_t i = 0; i < Price_Label.size(); ++i) {
        const CharacterSpot& s = kSpots[i + 1];
        Price_Label[i] = st_.place(LabelTTF::create(std::to_string(kPrice), "Pleasantly Plump", 30), s.priceLabel.x,
                                   s.priceLabel.y);
        Price_Label[i]->setColor(kBrown);
        addChild(Price_Label[i]);
    }
}

void Choose_Character::addButtons() {
    Back_Btn = st_.sprite("choose_char_back.png", 841, 693);
    Back_Btn->setFocusRole(stagekit::Node::FocusRole::Focusable);
    addChild(Back_Btn);

    const tallydoo::MiniGameButton mini = tallydoo::addMiniGameButton(this, st_, {80, 635}, "Pleasantly Plump");
    // The helpers build the nodes; the pointers are kept because the tap test, the badge count and
    // the coin refresh need them later.
    MiniGame_Btn = mini.button;
    MiniGame_Badge = mini.badge.badge;
    MiniGame_Badge_Label = mini.badge.label;

    const tallydoo::CoinBoard board = tallydoo::addCoinBoard(this, st_, {112, 724}, {125, 722});
    Score_Board = board.board;
    Coin_Label = board.label;
    Coin_Text = Coin_Label->getString();
}

// ---------------------------------------------------------------- per frame

void Choose_Character::setTouchOn(float) { setTouchEnabled(true); }

void Choose_Character::GetCoins(float) { ZelRewards::CountTriedMiniGames({MiniGame_Badge, MiniGame_Badge_Label}); }

// Starts at 2 because character 1 has no price, hence the index k - 2. It hides tags and does not
// show them again, so it can run any number of times. Coin_Text is copied after the sync to match
// the label.
void Choose_Character::Lock_Checker(float) {
    ZelRewards::SyncCoins(Coin_Label);
    Coin_Text = Coin_Label->getString();
    for (int k = 2; k <= kCharacters; ++k) {
        if (!bought(k)) continue;
        Price_Label[static_cast<std::size_t>(k - 2)]->setVisible(false);
        Price_Coin[static_cast<std::size_t>(k - 2)]->setVisible(false);
    }
}

// ---------------------------------------------------------------- touches

void Choose_Character::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    // Converted to the layer's own coordinates, the space its children's bounding boxes are in, so
    // the tests hold under the entry squeeze.
    Touch_Pos = tallydoo::touchPoint(this, touches);
    if (MiniGame_Btn->boundingBox().containsPoint(Touch_Pos)) tallydoo::openMiniGames(this, MiniGame_Btn, st_, mini_add1);
    for (int k = 1; k <= kCharacters; ++k) {
        if (!Char_Sprite[static_cast<std::size_t>(k - 1)]->boundingBox().containsPoint(Touch_Pos)) continue;
        // Must be worked out before tapCharacter, which can set the bought flag and so hide that
        // this tap paid. With 300 coins and character 2 locked it is true and the handler ends
        // after the tap; with 200 it is false and the loop goes on.
        const bool purchase = !bought(k) && tallydoo::Progress::shared().coins() >= kPrice;
        tapCharacter(k);
        // A character bought with this tap waits for the next tap to be played.
        if (purchase) return;
    }
    if (Back_Btn->boundingBox().containsPoint(Touch_Pos)) {
        Audio::playEffect("Button_Select.mp3");
        Tap_Action = kTapBack;
        Back_Btn->runAction(Sequence::create({ScaleTo::create(0.1f, 1.2f * st_.avg), ScaleTo::create(0.1f, st_.avg)}));
        Overlays.screenLeaves();
        scheduleOnce(&Choose_Character::Open_Level, 1.0f);
    }
}

// Ends in one of three ways: a locked character that cannot be paid for opens the shop, one that
// can is bought and chosen but stays on this screen, and an open one is chosen and the move to the
// map is scheduled.
void Choose_Character::tapCharacter(int k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    Audio::playEffect("Button_Select.mp3");
    squashCharacter(Char_Sprite[i]);
    if (!bought(k)) {
        // The flag is not null here, since bought returns true for a null one. For the same reason
        // i is at least 1 and the index i - 1 below is valid.
        if (!ZelRewards::PurchaseItem(kPrice, kSpots[i].boughtFlag)) {
            // Too few coins: the shop opens and the choice stays what it was,
            // so a pending move to the map never takes an unpaid character.
            tallydoo::openShop(this, shop_mini1);
            return;
        }
        Price_Label[i - 1]->setVisible(false);
        // A move already pending picks this up: tap character 1, buy character 2 within the
        // second, and the map opens with character 2.
        Tap_Action = k;
        Which_Character = k;
        return;
    }
    Tap_Action = k;
    Which_Character = k;
    Overlays.screenLeaves();
    scheduleOnce(&Choose_Character::Open_Level, 1.0f);
}

// Widens, returns, grows tall, returns: 0.4 seconds, ending at the stretch-fit scale. It changes
// scale while the hop changes position, so both can run together.
void Choose_Character::squashCharacter(Sprite* character) {
    character->runAction(Sequence::create({ScaleTo::create(0.1f, 1.1f * st_.sx, st_.sy), st_.scaleTo(0.1f),
                                           ScaleTo::create(0.1f, st_.sx, 1.1f * st_.sy), st_.scaleTo(0.1f)}));
}

// Tap_Action is read when the timer fires, so the latest tap decides. 1 to 3 lead to the map;
// anything else, such as kTapBack, leads to the main menu.
void Choose_Character::Open_Level(float) {
    Director& director = Director::instance();
    if (Tap_Action >= 1 && Tap_Action <= kCharacters)
        director.replaceScene(TransitionSlideInR::create(1.0f, tallydoo::newScene("Map_Screen")));
    else
        director.replaceScene(TransitionSlideInT::create(1.0f, tallydoo::newScene("HelloWorld")));
}

void Choose_Character::keyBackClicked() {
    // closeTop returning true means the key was spent on an overlay. Otherwise the screen changes
    // at once, without the delay or slide of the back button.
    if (!Overlays.closeTop()) Director::instance().replaceScene(tallydoo::newScene("HelloWorld"));
}

Value Choose_Character::liveState() const {
    Value v = Value::map();
    v.set("Tap_Action", Tap_Action);
    v.set("Touch_Pos", Value(Value::Array{Touch_Pos.x, Touch_Pos.y}));
    v.set("Coin_Text", Coin_Text);
    // Computed afresh, in character order, so the first entry is true for the free character.
    Value open = Value::array();
    for (int k = 1; k <= kCharacters; ++k) open.push(bought(k));
    v.set("Bought", open);
    return v;
}
