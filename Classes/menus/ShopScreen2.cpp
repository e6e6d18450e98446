/*
 * Shows the coin balance over a screen and offers the mini-game chooser as the way to earn more.
 * Init builds the popup from back to front and then listens to Progress, so the count follows the
 * balance while the shop is open. The chooser goes on this layer's overlay, and the flags that
 * mark it as opened from here are raised after it opens and cleared by its close callback. Closing
 * the shop itself is left to the overlay stack that holds it.
 */
#include "menus/ShopScreen2.h"
#include "shell/Language.h"

#include "kit/OverlayStack.h"
#include "kit/Progress.h"
#include "kit/Tags.h"
#include "shell/Globals.h"
#include "shell/ScreenTable.h"
#include "shell/GoogleAnalytics.h"
#include "shell/demoClass.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"

#include <string>

using namespace stagekit;

namespace {

MenuItemImage* button(const char* picture, MenuCallback callback) {
    return MenuItemImage::create(picture, picture, std::move(callback));
}

// A label centred on `parent`, drawn at `scale` of its font size.
LabelTTF* centredLabel(Node* parent, const std::string& text, float scale) {
    // The font is always made at size 40 and then scaled: 0.7 draws the coin count at 28, 0.6 the
    // button's text at 24.
    LabelTTF* l = LabelTTF::create(text, "Pleasantly Plump", 40);
    const Size sz = parent->getContentSize();
    // Half the parent's content size is its centre in its own coordinates, where children are
    // placed.
    l->setPosition(sz.width / 2, sz.height / 2);
    l->setScale(scale);
    parent->addChild(l);
    return l;
}

} // namespace

bool ShopScreen2::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tallydoo_ShopScreen2");
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    demoClass::ZelPromotion_HideMoreButton();
    Which_Phase = 7;
    const tallydoo::Stretch st = tallydoo::Stretch::current();

    // The backdrop takes every tap meant for the screen below.
    Backdrop_Item = st.place(button("Complete_PopupBg.png", menuSelector(this, &ShopScreen2::bg)), 0, 0);
    // The backdrop does nothing when pressed, so the keys must not stop on it.
    Backdrop_Item->setFocusRole(stagekit::Node::FocusRole::Never);
    Backdrop_Menu = Menu::create({Backdrop_Item});
    // The item sits at 0, 0 within its menu, so the menu's position is what centres it. The
    // mini-game and close buttons are placed through their menus too.
    Backdrop_Menu->setPosition(st.at(512, 384));
    addChild(Backdrop_Menu);

    Shop_Board = st.sprite("shop2_Board.png", 512, 384);
    addChild(Shop_Board);

    Shop_Coin = Sprite::create("main-coin.png");
    Shop_Coin->setPosition(st.at(538, 619));
    addChild(Shop_Coin);
    Coin_Label = centredLabel(Shop_Coin, std::to_string(tallydoo::Progress::shared().coins()), 0.7f);

    Shop_MiniGame_Item = st.place(button("shop_minigame_Button.png", menuSelector(this, &ShopScreen2::miniGame)), 0, 0);
    // The way to the missing coins is what the keys start on, not the close button.
    Shop_MiniGame_Item->setFocusRole(stagekit::Node::FocusRole::First);
    Shop_MiniGame_Menu = Menu::create({Shop_MiniGame_Item});
    Shop_MiniGame_Menu->setPosition(st.at(538, 384));
    addChild(Shop_MiniGame_Menu);
    Shop_MiniGame_Label = centredLabel(Shop_MiniGame_Item, tallydoo::tr("PlayMiniGame"), 0.6f);

    Exit_Item = button("shop_close.png", menuSelector(this, &ShopScreen2::close));
    Exit_Menu = Menu::create({Exit_Item});
    Exit_Menu->setPosition(st.at(850, 664));
    addChild(Exit_Menu);

    // Comes after the label is made, since UpdateCoin uses Coin_Label without checking it.
    tallydoo::Progress::shared().listen(this, [this] { UpdateCoin(0); });
    return true;
}

// Empty on purpose: the item needs a callback, but a tap on the backdrop neither closes the shop
// nor reaches further.
void ShopScreen2::bg(Ref*) {}

// The float is not used; the balance is read from Progress at each call, so the listener can pass
// 0.
void ShopScreen2::UpdateCoin(float) { Coin_Label->setString(std::to_string(tallydoo::Progress::shared().coins())); }

void ShopScreen2::miniGame(Ref*) {
    Layer* chooser = tallydoo::openOverlay("MiniGame_LevelScreen", this, tallydoo::zorder::kShopChooser,
                                           [](tallydoo::OverlayClose) {
                                               // The callback captures nothing: all it resets lives
                                               // outside this object, so it does not depend on the
                                               // shop's own members.
                                               var_minigameopen_from_storeview = 0;
                                               isComeFromToolsShopScreen = false;
                                               miniGame2.reset();
                                           });
    // If no chooser opened, the flags stay as they were and no sound plays.
    if (!chooser) return;
    var_minigameopen_from_storeview = 1;
    isComeFromToolsShopScreen = true;
    miniGame2 = chooser;
    Audio::playEffect("Button_Select.mp3");
}

void ShopScreen2::close(Ref*) {
    Audio::playEffect("Button_Select.mp3");
    // The stack does the removal, so that whoever opened the shop gets its close callback.
    if (tallydoo::OverlayStack* stack = tallydoo::OverlayStack::of(this)) stack->close(this);
}

Value ShopScreen2::liveState() const {
    Value v = Value::map();
    // An empty string stands for a label that has not been built yet.
    v.set("coinLabel", Coin_Label ? Coin_Label->getString() : std::string());
    v.set("chooserOpen", miniGame2.get() != nullptr);
    return v;
}
