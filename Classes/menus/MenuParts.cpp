#include "menus/MenuParts.h"

#include "kit/Tags.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "shell/Globals.h"
#include "shell/demoClass.h"

#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"

using namespace stagekit;

namespace tallydoo {

namespace {

constexpr float kMiniGameScale = 0.7f, kMiniGamePulse = 0.8f;

// Four 0.1 s steps between the two sizes: wide, tall, wide, tall when
// squashed; big, rest, big, rest when pulsing evenly.
Sequence* pulseBetween(float rest, float big, bool squashed) {
    auto step = [&](bool wide) {
        return squashed ? ScaleTo::create(0.1f, wide ? big : rest, wide ? rest : big) : ScaleTo::create(0.1f, wide ? big : rest);
    };
    return Sequence::create({step(true), step(false), step(true), step(false)});
}

} // namespace

CoinBoard addCoinBoard(Layer* screen, const Stretch& st, Vec2 boardAt, Vec2 labelAt) {
    CoinBoard b;
    b.board = st.sprite("Score_Board.png", boardAt.x, boardAt.y);
    screen->addChild(b.board);
    ZelRewards::SyncCoins(nullptr);
    b.label = st.place(LabelTTF::create(std::to_string(Coin_earned), "Pleasantly Plump", 25), labelAt.x, labelAt.y);
    b.label->setColor(colors::white);
    screen->addChild(b.label);
    return b;
}

MiniGameButton addMiniGameButton(Layer* screen, const Stretch& st, Vec2 at, const std::string& badgeFont) {
    MiniGameButton m;
    m.button = Sprite::create("minigames.png");
    m.button->setFocusRole(stagekit::Node::FocusRole::Focusable);
    m.button->setPosition(st.at(at));
    m.button->setScale(kMiniGameScale * st.avg);
    screen->addChild(m.button);
    m.button->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), pulseBetween(kMiniGameScale * st.avg, kMiniGamePulse * st.avg, false)})));
    m.badge = ZelRewards::AddMiniGameBadge(m.button, badgeFont);
    return m;
}

void openMiniGames(Layer* screen, Sprite* button, const Stretch& st, WeakRef<Layer>& slot) {
    var_chk_minigame = 1;
    Audio::playEffect("Button_Select.mp3");
    const float rest = kMiniGameScale * st.avg;
    button->runAction(Sequence::create({pulseBetween(rest, kMiniGamePulse * st.avg, true), ScaleTo::create(0.1f, rest)}));
    MiniGame_LevelScreen* chooser = MiniGame_LevelScreen::create();
    slot = chooser;
    screen->addChild(chooser, zorder::kPopup);
}

void forgetOverlays() {
    isShopMini = 0;
    var_minigameopen_from_storeview = 0;
    isComeFromToolsShopScreen = false;
    var_chk_minigame = 0;
    isSpeedSetting = 0;
    for (auto* ref : {&add_mini, &mini_add1, &mini_add2, &mini_add4, &awards, &shop_mini1, &shop_mini2, &miniGame2})
        ref->reset();
}

namespace {

Layer* ownOverlay(Layer* screen, const WeakRef<Layer>& overlay) {
    Layer* layer = overlay.get();
    return layer && layer->getParent() == screen ? layer : nullptr;
}

} // namespace

bool backClosesOverlay(Layer* screen, const WeakRef<Layer>& shop, const WeakRef<Layer>& chooser) {
    if (isShopMini == 1) {
        if (Layer* open = ownOverlay(screen, shop)) {
            if (var_minigameopen_from_storeview == 1) return true;
            screen->removeChild(open);
            isShopMini = 0;
            demoClass::ZelPromotion_ShowMoreButton();
            return true;
        }
        isShopMini = 0;
    }
    if (var_chk_minigame == 1) {
        var_chk_minigame = 0;
        if (Layer* open = ownOverlay(screen, chooser)) {
            screen->removeChild(open);
            demoClass::ZelPromotion_ShowMoreButton();
            return true;
        }
    }
    return false;
}

} // namespace tallydoo
