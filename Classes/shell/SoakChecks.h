#pragma once
// What must hold however the game is played, checked after every frame of a
// soak (the soak tests and `tallydoo --headless --monkey N`): the wallet never
// goes below nothing and the coin balance on screen is the one in the store;
// stars once won are never lost; a bought item stays bought; the count of
// mini-games left to try never goes up; there is always a screen, and none is
// left under another but the screen whose chooser started the game over it.
// Pictures and nodes stay within bounds that only a leak would cross, and so
// do the engine's per-target tables: an entry left behind by a node or a scene
// that is gone or never seen again makes every later frame slower.
#include "engine/automation/EngineTables.h"
#include "engine/automation/Monkey.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tallydoo {

class SoakChecks {
public:
    // Far above what any screen of the game holds or draws with.
    static constexpr std::size_t kMaxNodes = 20'000;
    static constexpr std::size_t kMaxTextureBytes = 512u << 20;
    // The game pushes only a mini-game over the screen its chooser was opened
    // on; every other way between screens replaces the one on top. So a
    // screen left under anything but a game started from its own chooser
    // (open still) is a screen the child can never get back to.
    static constexpr std::size_t kMaxScenes = 2;
    // Entries of a per-target table (actions, timers, layers, selectors) beyond
    // one for each node the scenes hold: nodes a screen keeps off the stage.
    static constexpr std::size_t kTableSlack = 64;
    // Every picture the game names, cached once: well above the asset count.
    static constexpr std::size_t kMaxTextures = 1000;

    // Takes what the store holds now as the starting point.
    SoakChecks();
    // Empty when everything holds; otherwise what broke.
    std::optional<std::string> check();

    // What the game offers the monkey: its host callbacks, its screens by name
    // and their settings.
    static stagekit::Monkey::Game monkeyGame();

    struct Size {
        std::size_t nodes = 0;       // on the running scene
        std::size_t held = 0;        // on every scene the director holds
        std::size_t scenes = 0;      // on the scene stack
        std::size_t textureBytes = 0;
        stagekit::EngineTables tables;
        // The larger of each size.
        Size peak(const Size& other) const;
        // "58 nodes (61 held), 2 scenes, 0 texture bytes; 5 action targets, ..."
        std::string text() const;
    };
    static Size size();
    // Empty when the scene stack is one screen, or a mini-game over the screen
    // whose chooser started it; otherwise what was left where.
    static std::optional<std::string> stackFault();
    const Size& start() const { return start_; }
    const Size& peak() const { return peak_; }

private:
    std::map<std::string, int> stars_;   // best stars by key, as last seen
    std::map<std::string, bool> bought_;
    int badge_ = 0;
    Size start_, peak_;
};

} // namespace tallydoo
