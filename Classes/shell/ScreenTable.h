#pragma once
// The screens that tests and QA open by name (the driver's and the script's
// `open NAME key=value ...`), and the globals such an opening may set, so that
// a level can be looked at without walking the menus to it.
#include "engine/platform/Application.h"

#include <span>
#include <string>
#include <string_view>

namespace stagekit {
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

std::span<const ScreenRow> screenTable();
std::span<const ScreenSetting> screenSettingTable();

// Checks every setting, sets them, and puts the named screen in place of the
// running one and of every scene below it at once (no transition). False, with why, for an unknown screen
// or setting or a value out of range; nothing is changed then.
bool openScreen(const std::string& name, const stagekit::ScreenParams& params, std::string& why);

} // namespace tallydoo
