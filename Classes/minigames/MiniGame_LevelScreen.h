#pragma once
#include "engine/base/Value.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"

#include <array>

// The mini-game chooser: an overlay listing the six games, opened from the
// mini-games buttons and from the shop. A tile pushes its game over the
// running scene; when the game pops itself the chooser shows again and the
// screen below stays frozen (its idle animations and pending steps wait)
// until the chooser is closed. Starting a game for the first time marks it
// tried for the badge. Its backdrop and board take every tap meant for the
// screen below.
class MiniGame_LevelScreen : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(MiniGame_LevelScreen)
    static stagekit::Scene* scene();
    bool init() override;

    // The handler of every tile and of the close button, by tag.
    void Menu(stagekit::Ref* sender);
    // Every frame: after a game has run, freezes the screen below.
    void check_Games(float);
    // Back from a game the check runs at once, before any step of the screen
    // below (its coin label, its badge) can run again.
    void onEnterTransitionDidFinish() override;
    stagekit::Value liveState() const override;

    // Removes the chooser open over `screen` (its child) and resumes the screen
    // and its children and the sound effects, exactly as the close button
    // does, so a screen frozen after a game comes back to life. Back-key
    // handlers call it in place of removing the chooser themselves; their own
    // flags and host calls stay theirs. Nothing happens when no chooser is open.
    static void closeOver(stagekit::Node* screen);

private:
    void close();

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
