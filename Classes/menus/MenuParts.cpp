/*
 * Builds the coin board and the mini-games button for a screen, and opens the chooser and the shop
 * over it. Each opener raises its flag and fills the slot only once the overlay exists, and hands
 * openOverlay a callback that undoes both when the overlay closes. That callback holds the slot by
 * reference, so the slot must outlive the overlay.
 */
#include "menus/MenuParts.h"

#include "kit/Progress.h"
#include "kit/Tags.h"
#include "shell/ScreenTable.h"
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
    // In the squashed form width and height trade places: a wide step is `big` across and `rest`
    // down, the next the reverse. The fourth step therefore ends tall, not at rest, and the caller
    // has to add a step back. The even form ends at `rest` by itself.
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
    b.label = st.place(LabelTTF::create("", "Pleasantly Plump", 25), labelAt.x, labelAt.y);
    ZelRewards::SyncCoins(b.label);
    b.label->setColor(colors::white);
    screen->addChild(b.label);
    LabelTTF* label = b.label;
    // The lambda copies the label's pointer rather than referring to `b`, which is gone once this
    // returns.
    Progress::shared().listen(label, [label] { ZelRewards::SyncCoins(label); });
    return b;
}

MiniGameButton addMiniGameButton(Layer* screen, const Stretch& st, Vec2 at, const std::string& badgeFont) {
    MiniGameButton m;
    m.button = Sprite::create("minigames.png");
    m.button->setFocusRole(stagekit::Node::FocusRole::Focusable);
    m.button->setPosition(st.at(at));
    m.button->setScale(kMiniGameScale * st.avg);
    screen->addChild(m.button);
    // One round takes 0.9 s: half a second of rest, then four steps of 0.1 s.
    m.button->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), pulseBetween(kMiniGameScale * st.avg, kMiniGamePulse * st.avg, false)})));
    m.badge = ZelRewards::AddMiniGameBadge(m.button, badgeFont);
    return m;
}

bool openMiniGames(Layer* screen, int z, OverlayRef& slot) {
    Layer* chooser = openOverlay("MiniGame_LevelScreen", screen, z, [&slot](OverlayClose) {
        var_chk_minigame = 0;
        slot.reset();
    });
    // When nothing opened, flag and slot keep their values, so an overlay already named in the
    // slot is not lost.
    if (!chooser) return false;
    var_chk_minigame = 1;
    slot = chooser;
    return true;
}

void openMiniGames(Layer* screen, Sprite* button, const Stretch& st, OverlayRef& slot) {
    if (!openMiniGames(screen, zorder::kPopup, slot)) return;
    Audio::playEffect("Button_Select.mp3");
    const float rest = kMiniGameScale * st.avg;
    // The extra step brings both axes back to rest after the tall end of the squash.
    button->runAction(Sequence::create({pulseBetween(rest, kMiniGamePulse * st.avg, true), ScaleTo::create(0.1f, rest)}));
}

void openShop(Layer* screen, OverlayRef& slot) {
    Layer* shop = openOverlay("ShopScreen2", screen, zorder::kPopup, [&slot](OverlayClose why) {
        isShopMini = 0;
        slot.reset();
        // Any other reason for closing leaves the more button hidden, as the shop's init left it.
        if (why == OverlayClose::Closed) demoClass::ZelPromotion_ShowMoreButton();
    });
    if (!shop) return;
    isShopMini = 1;
    slot = shop;
}

} // namespace tallydoo
