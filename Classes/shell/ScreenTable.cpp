/*
 * Opens screens and overlays by name, from constant tables that pair each name with the function
 * that makes it. newScene builds a scene and leaves showing it to the caller, openOverlay puts a
 * layer on the parent's overlay stack, and openScreen also takes settings as text, writes them to
 * the globals and replaces the running scene. openScreen checks the name and all settings before
 * it changes anything, so a refused call leaves the game as it was, with the reason in why.
 */
#include "shell/ScreenTable.h"

#include "adventure/Misc_Playarea.h"
#include "adventure/Playarea.h"
#include "menus/Choose_Character.h"
#include "menus/HelloWorld.h"
#include "menus/Level_Screen.h"
#include "menus/Map_Screen.h"
#include "menus/SettingsCard.h"
#include "menus/ShopScreen2.h"
#include "menus/SplashActivity.h"
#include "menus/Story_View.h"
#include "menus/ZelRewards.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "shell/Globals.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"

#include <charconv>
#include <vector>

namespace tallydoo {
namespace {

const ScreenRow kScreens[] = {
    {"SplashActivity", SplashActivity::scene},
    {"HelloWorld", HelloWorld::scene},
    {"Choose_Character", Choose_Character::scene},
    {"Map_Screen", Map_Screen::scene},
    {"Level_Screen", Level_Screen::scene},
    {"Story_View", Story_View::scene},
    {"Playarea", Playarea::scene},
    {"Misc_Playarea", Misc_Playarea::scene},
};

// Gives each overlay's create the same return type, Layer*, so that one kind of function pointer
// fits all the rows; pointers to functions with different return types don't convert to one
// another.
template <class T>
stagekit::Layer* make() {
    return T::create();
}

const OverlayRow kOverlays[] = {
    {"MiniGame_LevelScreen", make<MiniGame_LevelScreen>},
    {"ShopScreen2", make<ShopScreen2>},
    {"SettingsCard", make<SettingsCard>},
    {"ZelRewards", make<ZelRewards>},
};

// Parameter name, global it sets, lowest and highest value. The second column must match a name in
// TALLYDOO_GLOBALS exactly: openScreen doesn't look at what setGlobal returns, so a misspelled one
// would go unnoticed.
const ScreenSetting kSettings[] = {
    {"operator", "Which_Operator", 1, 5},
    {"level", "level_no", 1, 10},
    {"character", "Which_Character", 1, 3},
    {"hint_display", "hint_display", 1, 2},
    {"practise_hard", "practise_hard", 0, 1},
};

// The row returned lies in a static table, so the pointer stays good; null means no row has that
// name.
template <typename Row, std::size_t N>
const Row* findRow(const Row (&rows)[N], std::string_view name) {
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

template <typename Row, std::size_t N>
std::string names(const Row (&rows)[N]) {
    std::string out;
    for (const Row& r : rows) out += (out.empty() ? "" : ", ") + std::string(r.name);
    return out;
}

} // namespace

std::span<const ScreenRow> screenTable() { return kScreens; }
std::span<const ScreenSetting> screenSettingTable() { return kSettings; }
std::span<const OverlayRow> overlayTable() { return kOverlays; }

stagekit::Scene* newScene(std::string_view name) {
    if (const ScreenRow* screen = findRow(kScreens, name)) return screen->scene();
    // The length is passed along because a string_view need not end in a null character.
    stagekit::log("no screen \"%.*s\" to open", static_cast<int>(name.size()), name.data());
    return nullptr;
}

stagekit::Layer* openOverlay(std::string_view name, stagekit::Node* parent, int z, OverlayStack::OnClose onClose) {
    const OverlayRow* row = findRow(kOverlays, name);
    OverlayStack* stack = OverlayStack::of(parent);
    if (!row || !stack) {
        stagekit::log("no overlay \"%.*s\" opens here", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    // Asked before the layer is created, so a refusal leaves no unused overlay behind. This
    // refusal isn't logged here, unlike an unknown name or a parent without a stack.
    if (!stack->mayOpen()) return nullptr;
    stagekit::Layer* overlay = row->create();
    return stack->push(overlay, parent, z, std::move(onClose)) ? overlay : nullptr;
}

bool openScreen(const std::string& name, const stagekit::ScreenParams& params, std::string& why) {
    const ScreenRow* screen = findRow(kScreens, name);
    if (!screen) {
        why = "no screen \"" + name + "\" (screens: " + names(kScreens) + ")";
        return false;
    }
    // Values wait here until every parameter has passed: with operator=3 and level=11 the call
    // fails on the level, and Which_Operator hasn't been touched.
    std::vector<std::pair<std::string, int>> values;
    for (const auto& [key, text] : params) {
        const ScreenSetting* s = findRow(kSettings, key);
        if (!s) {
            why = "no setting \"" + key + "\" (settings: " + names(kSettings) + ")";
            return false;
        }
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character that doesn't fit, so the end must be checked
        // too: "3x" would otherwise pass as 3. Empty text, a leading space or plus sign and a
        // number too big for int fail as well.
        if (ec != std::errc() || end != text.data() + text.size() || v < s->lowest || v > s->highest) {
            why = key + "=" + text + " is not a whole number from " + std::to_string(s->lowest) + " to " +
                  std::to_string(s->highest);
            return false;
        }
        values.emplace_back(s->global, v);
    }
    // A screen opened by name finds what a child arriving there would have: a
    // setting left out keeps its global, unless the global is still outside the
    // setting's range (no character chosen yet), when it takes the first value.
    for (const ScreenSetting& s : kSettings) {
        const std::string global(s.global);
        const std::int64_t now = getGlobal(global).asInt();
        // In a fresh process Which_Operator is 0, below its range, and becomes 1; practise_hard is
        // also 0, but its range starts there, so it stays.
        if (now < s.lowest || now > s.highest) setGlobal(global, stagekit::Value(s.lowest));
    }
    // The globals are written before screen->scene() runs below, so the new screen can read them
    // while it is being built.
    for (const auto& [global, v] : values) setGlobal(global, stagekit::Value(v));
    // The screen takes the place of the whole stack, as it would for a child
    // arriving there: opened over a mini-game pushed on a menu, the menu would
    // otherwise stay paused below for good, and every opening would leave one more.
    stagekit::Director& director = stagekit::Director::instance();
    director.popToRootScene();
    director.replaceScene(screen->scene());
    return true;
}

} // namespace tallydoo
