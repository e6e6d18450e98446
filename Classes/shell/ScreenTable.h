#pragma once
// The screens by name: how one screen moves on to another without knowing
// its class (`newScene`), how a screen opens a popup or chooser over itself
// (`openOverlay`), and what tests and QA open by name (the driver's and the
// script's `open NAME key=value ...`) with the globals such an opening may
// set, so that a level can be looked at without walking the menus to it.
#include "kit/OverlayStack.h"

#include "engine/platform/Application.h"

#include <span>
#include <string>
#include <string_view>

namespace stagekit {
class Layer;
class Node;
class Scene;
}

namespace tallydoo {

struct ScreenRow {
    std::string_view name;  // the screen's class
    stagekit::Scene* (*scene)();
};

// A whole-number global an opening may set, and the values the game gives it.
struct ScreenSetting {
    std::string_view name;    // as written in "name=value"
    std::string_view global;  // its name in the globals table
    int lowest, highest;
};

// A popup or chooser a screen opens over itself.
struct OverlayRow {
    std::string_view name;  // the overlay's class
    stagekit::Layer* (*create)();
};

std::span<const ScreenRow> screenTable();
std::span<const OverlayRow> overlayTable();

// A new scene of the screen `name`; null, with a log line, for a name not in the table.
stagekit::Scene* newScene(std::string_view name);
// Builds the overlay `name` and opens it over `parent` (a screen, or an
// overlay on it) on that screen's overlay stack, at z; `onClose` runs when it
// closes, however it closes. Null, and nothing built, when the screen has no
// stack or already opened an overlay this frame.
stagekit::Layer* openOverlay(std::string_view name, stagekit::Node* parent, int z, OverlayStack::OnClose onClose = {});
std::span<const ScreenSetting> screenSettingTable();

// Checks every setting, sets them, and puts the named screen in place of the
// running one and of every scene below it at once (no transition). False, with why, for an unknown screen
// or setting or a value out of range; nothing is changed then.
bool openScreen(const std::string& name, const stagekit::ScreenParams& params, std::string& why);

} // namespace tallydoo
