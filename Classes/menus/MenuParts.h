#pragma once
// Pieces the front-end screens share: the coin board and the mini-games button
// of the shopping screens, and the bookkeeping of the overlays (shop, chooser)
// that a screen opens over itself and removes again on the back key.
#include "kit/Screen.h"
#include "menus/ZelRewards.h"

#include "engine/base/Ref.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

namespace tallydoo {

// The coin board: the panel and the balance on it, as the coin sync shows it.
struct CoinBoard {
    stagekit::Sprite* board = nullptr;
    stagekit::LabelTTF* label = nullptr;
};
// Runs the coin sync once (the board opens with the stored balance) and adds
// the board at `boardAt` with its label at `labelAt`.
CoinBoard addCoinBoard(stagekit::Layer* screen, const Stretch& st, stagekit::Vec2 boardAt, stagekit::Vec2 labelAt);

// The mini-games button at 0.7 of the average stretch, pulsing every half
// second so a child notices it, with the badge of games not tried yet.
struct MiniGameButton {
    stagekit::Sprite* button = nullptr;
    ZelRewards::MiniGameBadge badge;
};
MiniGameButton addMiniGameButton(stagekit::Layer* screen, const Stretch& st, stagekit::Vec2 at,
                                 const std::string& badgeFont);
// A tap on it: the squash, then the chooser opens over `screen` and `slot`
// remembers it for the back key.
void openMiniGames(stagekit::Layer* screen, stagekit::Sprite* button, const Stretch& st,
                   stagekit::WeakRef<stagekit::Layer>& slot);

// A screen being built owns no overlay yet: whatever flags and pointers an
// earlier screen left behind (a shop or chooser opened in its last second,
// the main menu's reward flag after a claim) are cleared, so no back key removes a layer of a screen that is gone and no
// mini-game started later believes it came from the shop.
void forgetOverlays();
// The back key of a screen that opens the shop and the chooser, first case
// that matches: with the shop's own chooser on top nothing happens here (the
// shop's back key closes that chooser); else the shop goes; else the chooser
// goes. An overlay is removed only while it is still a child of `screen`; a
// flag naming one that is gone is cleared and the key goes on to the next
// case. False when no overlay took the key, so the screen steps back.
bool backClosesOverlay(stagekit::Layer* screen, const stagekit::WeakRef<stagekit::Layer>& shop,
                       const stagekit::WeakRef<stagekit::Layer>& chooser);

} // namespace tallydoo
