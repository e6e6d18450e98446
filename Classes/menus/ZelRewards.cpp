/*
 * Builds and runs the daily bonus popup, and passes the wallet and badge calls on to the shared
 * Progress, which keeps the numbers. init puts the popup together in a fixed order: the exit item
 * is made before the menu that holds it, and the day buttons before the code that swings them and
 * enables today's. From there a tap on today's button leads through ActionOnDays to ClosePopup one
 * second later, while the exit item goes through CloseAction and pays nothing. Tags tell the
 * handlers what was tapped: the button's index for a day, kExitTag for the exit.
 */
#include "menus/ZelRewards.h"
#include "shell/Language.h"

#include "kit/OverlayStack.h"
#include "kit/Progress.h"
#include "shell/GameDate.h"
#include "shell/Globals.h"
#include "shell/demoClass.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/store/Store.h"

using namespace stagekit;

namespace {

// Resting tilt in degrees, which fans the buttons out around the upright middle one.
// StopDaysEffect goes back to these angles.
constexpr std::array<float, ZelRewards::kDays> kDayRotation{-40, -20, 0, 20, 40};
// Design units, indexed like kDayRotation and kDayCoins: the arc rises from 358 at the ends to 454
// in the middle.
constexpr std::array<Vec2, ZelRewards::kDays> kDayPosition{
    Vec2{260, 358}, Vec2{370, 429}, Vec2{505, 454}, Vec2{644, 429}, Vec2{770, 358}};
// Where the coins burst after a claim; the first day's follows its button.
constexpr std::array<Vec2, ZelRewards::kDays> kBurstPosition{
    Vec2{0, 0}, Vec2{341, 517}, Vec2{507, 551}, Vec2{673, 513}, Vec2{822, 420}};

// The slow bob of the title and the footer: one hop a second, practically forever.
Action* bob() { return JumpBy::create(100000, Vec2(517, 187), 10, 100000); }

} // namespace

// ---------------------------------------------------------------- wallet

void ZelRewards::EarnCoins(int n) { tallydoo::Progress::shared().earn(n); }

int ZelRewards::getCoins() { return tallydoo::Progress::shared().coins(); }

bool ZelRewards::PurchaseItem(int price, const std::string& boughtFlagKey) {
    return tallydoo::Progress::shared().spend(price, boughtFlagKey);
}

// A null label is allowed and does nothing.
void ZelRewards::SyncCoins(LabelTTF* coinLabel) {
    if (coinLabel) coinLabel->setString(std::to_string(getCoins()));
}

namespace {

// The text is set only when it differs, so repeated calls with the same count leave the label
// alone. The label is a child of the badge and disappears with it at zero.
void showBadge(const ZelRewards::MiniGameBadge& b) {
    const std::string count = std::to_string(RemainingMinigameToPlay);
    if (b.label && b.label->getString() != count) b.label->setString(count);
    if (RemainingMinigameToPlay == 0 && b.badge) b.badge->setVisible(false);
}

} // namespace

ZelRewards::MiniGameBadge ZelRewards::AddMiniGameBadge(Node* button, const std::string& font) {
    MiniGameBadge b;
    b.badge = Sprite::create("minigameCounter.png");
    b.badge->setPosition(91, 18);
    button->addChild(b.badge, 3);
    b.label = LabelTTF::create("", font, 25);
    b.label->setColor(colors::white);
    const Size size = b.badge->getContentSize();
    b.label->setPosition(size.width / 2, size.height / 2 + 3);
    b.badge->addChild(b.label, 3);
    // showBadge reads this global, so it is loaded before the first count is shown.
    RemainingMinigameToPlay = tallydoo::Progress::shared().badge();
    CountTriedMiniGames(b);
    // The listener holds its own copy of the two pointers, because b is a local that ends with
    // this call.
    tallydoo::Progress::shared().listen(b.label, [b] { showBadge(b); });
    return b;
}

void ZelRewards::CountTriedMiniGames(const MiniGameBadge& b) {
    tallydoo::Progress::shared().countTriedMiniGames();
    showBadge(b);
}

// ---------------------------------------------------------------- popup

bool ZelRewards::init() {
    if (!Layer::init()) return false;
    st_ = tallydoo::Stretch::current();

    isSpeedSetting = 1;
    // ActionOnDays shows it again as soon as the coins are claimed.
    demoClass::ZelPromotion_HideMoreButton();
    addBackdrop();
    addExitAndTitle();
    addDayButtons();

    Everyday_Label = st_.place(
        LabelBMFont::create(tallydoo::tr("Play everyday to get\nbigger reward !"), "font.fnt", 1000, TextHAlign::Center), 517, 187);
    addChild(Everyday_Label);
    Everyday_Label->runAction(bob());

    // This and enableToday index Day_Btn, so both must come after addDayButtons.
    DaysEffect();
    enableToday();

    // Scale 0 keeps the empty label out of sight until ActionOnDays fills it, moves it to the
    // button and grows it.
    Gain_Label = LabelTTF::create("", "Babycakes", 50);
    Gain_Label->setScale(0);
    Gain_Label->setPosition(st_.at(396, 326));
    Gain_Label->setColor(Color3B{0, 255, 0});
    addChild(Gain_Label);

    // Waits far outside the screen until a claim brings it to the button.
    Coin_Burst = st_.stretch(ParticleSystem::create("ParticleCoinTap.plist"));
    Coin_Burst->setPosition(100000, 1000000);
    addChild(Coin_Burst, 1000);
    return true;
}

void ZelRewards::addBackdrop() {
    // A full-screen item with no action: it swallows every tap meant for the menu below.
    Backdrop_Item = MenuItemSprite::create(Sprite::create("Complete_PopupBg.png"),
                                           Sprite::create("Complete_PopupBg.png"),
                                           Sprite::create("Complete_PopupBg.png"), nullptr);
    st_.place(Backdrop_Item, 512, 384);
    Backdrop_Item->setTag(1);
    // Keeps keyboard focus off the backdrop, which has no action to trigger.
    Backdrop_Item->setFocusRole(stagekit::Node::FocusRole::Never);
    Backdrop_Menu = Menu::create({Backdrop_Item});
    Backdrop_Menu->setPosition(0, 0);
    addChild(Backdrop_Menu);

    // The art is authored upright and turned on its side.
    Popup_Art = Sprite::create("Rewards_POPUP.png");
    Popup_Art->setPosition(st_.at(512, 414));
    Popup_Art->setRotation(90);
    // After the quarter turn the picture's own x axis runs up the screen, so it takes the vertical
    // factor, and its y axis takes the horizontal one.
    Popup_Art->setScaleX(st_.sy);
    Popup_Art->setScaleY(st_.sx);
    addChild(Popup_Art);
}

// The exit item gets no parent here; addDayButtons puts it into Day_Menu, so this must run first.
void ZelRewards::addExitAndTitle() {
    Exit_Item = MenuItemImage::create("Rewards_CLOSE.png", "Rewards_CLOSE.png", menuSelector(this, &ZelRewards::CloseAction));
    Exit_Item->setScale(0.5f);
    Exit_Item->setPosition(st_.at(874, 709));
    Exit_Item->setTag(kExitTag);
    // A loop of 1.5 s: half a second shrinking from 0.5 to 0.35, then one full turn while growing
    // back to 0.5, so each round starts from the same size.
    Exit_Item->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.5f, 0.35f), Spawn::create({RotateBy::create(1, 360), ScaleTo::create(1, 0.5f)})})));

    Title_Label = st_.place(LabelBMFont::create(tallydoo::tr("D a i l y  C a r e  B o n u s"), "font2.fnt"), 504, 659);
    addChild(Title_Label);
    Title_Label->runAction(bob());
}

void ZelRewards::addDayButtons() {
    Day_Menu = Menu::create({Exit_Item});
    Day_Menu->setPosition(0, 0);
    for (int i = 0; i < kDays; ++i) {
        MenuItemImage* btn = MenuItemImage::create("Rewards_DAY1.png", "Rewards_DAY1.png",
                                                   menuSelector(this, &ZelRewards::ActionOnDays));
        st_.place(btn, kDayPosition[i].x, kDayPosition[i].y);
        // The anchor sits near the bottom edge, so the button swings about its foot and its
        // position marks that point rather than its centre.
        btn->setAnchorPoint({0.5f, 0.1f});
        btn->setTag(i);
        // Every day starts disabled; enableToday opens at most one.
        btn->setEnabled(false);
        btn->setRotation(kDayRotation[i]);
        Day_Btn[i] = btn;
        addDayDecor(i);
        Day_Menu->addChild(btn);
    }
    addChild(Day_Menu);
}

// Label, coin and amount are children of the button, placed in its own coordinates, so they tilt,
// swing and scale along with it.
void ZelRewards::addDayDecor(int i) {
    MenuItemImage* btn = Day_Btn[i];
    const Size s = btn->getContentSize();
    Day_Label[i] = LabelBMFont::create(tallydoo::tr("D a y") + "\n " + std::to_string(i + 1), "font.fnt", 100, TextHAlign::Center);
    Day_Label[i]->setScale(0.7f);
    Day_Label[i]->setPosition(s.width / 2, s.height / 2 + 20);
    btn->addChild(Day_Label[i], 100);

    Day_Coin[i] = st_.stretch(Sprite::create("Rewards_DAY_COIN.png"));
    Day_Coin[i]->setPosition(s.width / 3, s.height / 6);
    btn->addChild(Day_Coin[i], 100);
    Day_Coin[i]->runAction(RepeatForever::create(RotateBy::create(1, 60)));

    Day_Amount[i] = LabelBMFont::create("", "font.fnt", 10, TextHAlign::Center);
    Day_Amount[i]->setPosition(s.width / 2 + 15, s.height / 6);
    Day_Amount[i]->setScale(0.5f);
    // ActionOnDays copies this text into Gain_Label, so what floats up matches what the button
    // promised.
    Day_Amount[i]->setString(std::to_string(kDayCoins[i]));
    btn->addChild(Day_Amount[i], 100);
}

void ZelRewards::enableToday() {
    const int day = GameDate::createWithCurrentTime()->getDay();
    // A stored index outside the five buttons (a damaged store) enables none.
    const int k = tallydoo::Progress::rewardDay(Store::shared(), day) - 1;
    // rewardDay counts from 1 and k from 0: a result of 3 gives k = 2, the button labelled 3,
    // which pays 50. Only the lower end is tested here, so rewardDay must not return more than
    // kDays.
    if (k < 0) {
        stagekit::log("Rewards: no day button %d", Store::shared().getInt(Keys::isEnabled(day)));
        return;
    }
    Day_Btn[k]->setEnabled(true);
    // Enter on the popup claims the day's coins; it never throws them away.
    Day_Btn[k]->setFocusRole(stagekit::Node::FocusRole::First);
    // Both pictures are replaced, or pressing the button would bring back the ordinary day art.
    Day_Btn[k]->setNormalImage(Sprite::create("Rewards_TODAY.png"));
    Day_Btn[k]->setSelectedImage(Sprite::create("Rewards_TODAY.png"));
}

// A swing of 2 s: 5 degrees one way, a pause, 5 degrees back, a pause. The turns by 0 are the
// pauses, and the sum is zero, so the tilt does not drift from round to round.
void ZelRewards::DaysEffect() {
    for (MenuItemImage* btn : Day_Btn) {
        btn->runAction(RepeatForever::create(Sequence::create(
            {RotateBy::create(0.5f, -5), RotateBy::create(0.5f, 0), RotateBy::create(0.5f, 5), RotateBy::create(0.5f, 0)})));
    }
}

void ZelRewards::StopDaysEffect() {
    for (int i = 0; i < kDays; ++i) {
        // Stopping can catch a button in mid-swing, say at -43 instead of -40, hence the reset to
        // its resting angle.
        Day_Btn[i]->stopAllActions();
        Day_Btn[i]->setRotation(kDayRotation[i]);
    }
}

Vec2 ZelRewards::burstPosition(int k) const {
    // The first entry of kBurstPosition is only a filler and is not read.
    if (k == 0) return Day_Btn[0]->getPosition() + st_.at(-50, 90);
    return st_.at(kBurstPosition[k]);
}

void ZelRewards::ActionOnDays(Ref* sender) {
    auto* btn = static_cast<MenuItem*>(sender);
    const int k = btn->getTag();
    if (k < 0 || k >= kDays) return;
    Audio::playEffect("Button_Select.mp3");
    // Must come before the button's own scale action below, because it stops every action on the
    // day buttons.
    StopDaysEffect();
    btn->runAction(Sequence::create({st_.scaleTo(0.5f, 0.8f), st_.scaleTo(0.5f)}));
    // The popup stays up for another second, and disabling the button keeps a second tap from
    // paying again.
    btn->setEnabled(false);
    EarnCoins(kDayCoins[k]);

    Coin_Burst->setPosition(burstPosition(k));
    Coin_Burst->resetSystem();

    Gain_Label->setString(Day_Amount[k]->getString());
    Gain_Label->setPosition(btn->getPosition());
    // The amount pops up in 0.2 s, then rises straight to the top edge of the screen while fading
    // for 1 s. It starts over the button, so only the height changes.
    Gain_Label->runAction(Sequence::create(
        {st_.scaleTo(0.2f),
         Spawn::create({MoveTo::create(1, Vec2(btn->getPositionX(), st_.at(0, tallydoo::kDesignHeight).y)),
                        FadeOut::create(1)})}));

    scheduleOnce(&ZelRewards::ClosePopup, 1.0f);
    demoClass::ZelPromotion_ShowMoreButton();
}

void ZelRewards::ClosePopup(float) {
    // The delay equals the shrinking time, so the layer is removed when it has reached scale 0.
    runAction(Spawn::create(
        {Sequence::create({DelayTime::create(0.3f), RemoveSelf::create()}), ScaleTo::create(0.3f, 0)}));
}

void ZelRewards::CloseAction(Ref* sender) {
    if (static_cast<Node*>(sender)->getTag() != kExitTag) return;
    Audio::playEffect("Button_Select.mp3");
    // A popup held by an overlay stack is left to that stack to close; the steps below serve a
    // popup that stands outside one.
    if (tallydoo::OverlayStack* stack = tallydoo::OverlayStack::of(this); stack && stack->holds(this)) {
        stack->close(this);
        return;
    }
    // Out of sight at once, so no second tap reaches it before it goes.
    setPosition(1545554432.0f, 45454544896.0f);
    demoClass::ZelPromotion_ShowMoreButton();
    isSpeedSetting = 0;
    runAction(Sequence::create({DelayTime::create(0.3f), RemoveSelf::create()}));
}
