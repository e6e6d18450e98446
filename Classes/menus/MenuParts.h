#pragma once
// Pieces the front-end screens share: the coin board and the mini-games button
// of the shopping screens, and the overlays (shop, chooser) a screen opens on
// its overlay stack, each with the flags it raises while it is open.
#include "kit/OverlayStack.h"
#include "kit/Screen.h"
#include "shell/Globals.h"
#include "menus/ZelRewards.h"

#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace tallydoo {

// The coin board: the panel and the balance on it. The label follows every
// change of the balance from then on.
struct CoinBoard {
    stagekit::Sprite* board = nullptr;
    stagekit::LabelTTF* label = nullptr;
};
// Adds the board at `boardAt` with its label at `labelAt`.
CoinBoard addCoinBoard(stagekit::Layer* screen, const Stretch& st, stagekit::Vec2 boardAt, stagekit::Vec2 labelAt);

// The mini-games button at 0.7 of the average stretch, pulsing every half
// second so a child notices it, with the badge of games not tried yet.
struct MiniGameButton {
    stagekit::Sprite* button = nullptr;
    ZelRewards::MiniGameBadge badge;
};
MiniGameButton addMiniGameButton(stagekit::Layer* screen, const Stretch& st, stagekit::Vec2 at,
                                 const std::string& badgeFont);

// The chooser over a screen: `var_chk_minigame` is 1 and `slot` names it
// while it is open. False when the screen opened an overlay in this frame.
bool openMiniGames(stagekit::Layer* screen, int z, OverlayRef& slot);
// The same from the screen's mini-games button, which squashes first.
void openMiniGames(stagekit::Layer* screen, stagekit::Sprite* button, const Stretch& st, OverlayRef& slot);
// The shop over a screen: `isShopMini` is 1 and `slot` names it while it is
// open; the host's more button comes back when the child closes it.
void openShop(stagekit::Layer* screen, OverlayRef& slot);

} // namespace tallydoo
