#pragma once
#include "kit/OverlayStack.h"

#include "engine/base/Value.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"

#include <array>
#include <cstdint>

// The mini-game chooser: an overlay listing the six games, opened from the
// mini-games buttons and from the shop. A tile pushes its game over the
// running scene; when the game pops itself the chooser shows again and the
// screen below stays frozen (its idle animations and pending steps wait)
// until the chooser is closed, by its close button, the back key or its
// screen's leaving, which all run one close path. Starting a game for the
// first time marks it tried for the badge. Its backdrop and board take every
// tap meant for the screen below; of several fingers lifted in one frame, the
// first tile or button acts alone, so one touch never starts two games.
class MiniGame_LevelScreen : public stagekit::Layer, public tallydoo::Overlay {
public:
    STAGEKIT_CREATE_FUNC(MiniGame_LevelScreen)
    static stagekit::Scene* scene();
    bool init() override;

    // The handler of every tile and of the close button, by tag.
    void Menu(stagekit::Ref* sender);
    // Every frame: after a game has run, freezes the screen below.
    void check_Games(float);
    // Back from a game the check runs at once, before any step of the screen
    // below can run again, and the games tried are counted for the badge.
    void onEnterTransitionDidFinish() override;
    stagekit::Value liveState() const override;

    // The one close path: the screen below (and its children) and the sound
    // effects resume, so a screen frozen after a game comes back to life, and
    // the host's buttons come back on the front-end screens. A screen leaving
    // with the chooser open only lets it go.
    void overlayClosed(tallydoo::OverlayClose why) override;

private:
    void close();
    // False when a tile or the close button already acted in this frame.
    bool firstInFrame();

    std::uint64_t Acted_Frame = UINT64_MAX;

    stagekit::Size Win_Size;
    float Scale_X = 1, Scale_Y = 1;
    stagekit::MenuItemImage* Backdrop_Item = nullptr;
    stagekit::Menu* Backdrop_Menu = nullptr;
    stagekit::MenuItemImage* Board_Item = nullptr;
    stagekit::Menu* Board_Menu = nullptr;
    std::array<stagekit::MenuItemImage*, 6> Game_Item{};
    std::array<stagekit::Menu*, 6> Game_Menu{};
    stagekit::MenuItemImage* Exit_Item = nullptr;
    stagekit::Menu* Exit_Menu = nullptr;
};
