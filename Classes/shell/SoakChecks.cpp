/*
 * Compares the running game with a baseline held in a SoakChecks object, and describes the first
 * thing found wrong. The constructor reads stars, purchases and the badge count from the store and
 * measures the scenes; each check() reads them again and, where a value has moved the allowed way,
 * makes it the new baseline. Progress is compared before sizes, so a frame that breaks a progress
 * rule is not measured. The stack test and the measuring keep no state and can be called without
 * an object.
 */
#include "shell/SoakChecks.h"

#include "kit/Progress.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "shell/Globals.h"
#include "shell/ScreenTable.h"

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <vector>

namespace tallydoo {
namespace {

constexpr int kOperations = 4;
constexpr int kLevels = 10;

// Built on the first call and kept: 4 operations of 10 levels and 10 score keys make 50.
const std::vector<std::string>& starKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int op = 1; op <= kOperations; ++op)
            for (int level = 1; level <= kLevels; ++level) k.push_back(Keys::Level(op, level));
        for (int level = 1; level <= kLevels; ++level) k.push_back(Keys::Misc_Score(level));
        return k;
    }();
    return keys;
}

// Only the keys listed here are watched, so a purchase under another key could vanish unnoticed.
constexpr const char* kBoughtKeys[] = {Keys::isPurchase1, Keys::isPurchase2, Keys::isPurchase3,
                                       Keys::isPurchase4, Keys::isPurchase5, Keys::isPurchase6};

stagekit::Store& store() { return stagekit::Store::shared(); }

// The screen a scene shows: its first child (a transition's, the one it brings in).
stagekit::Node* screenOf(stagekit::Scene* scene) {
    if (auto* t = dynamic_cast<stagekit::TransitionScene*>(scene)) scene = t->getInScene();
    // A null scene also gives null: the cast above lets it through, and front() must not be called
    // on an empty list.
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

std::string nameOf(stagekit::Scene* scene) {
    const stagekit::Node* screen = screenOf(scene);
    return screen ? screen->className() : "an empty scene";
}

// Searches depth first, the node itself included, so a chooser is found however deep it lies. The
// node must not be null.
bool holdsChooser(stagekit::Node* node) {
    if (dynamic_cast<MiniGame_LevelScreen*>(node)) return true;
    for (stagekit::Node* child : node->getChildren())
        if (holdsChooser(child)) return true;
    return false;
}

} // namespace

SoakChecks::SoakChecks() {
    for (const std::string& key : starKeys()) stars_[key] = Progress::stars(store(), key);
    for (const char* key : kBoughtKeys) bought_[key] = store().getBool(key);
    badge_ = Progress::badge(store());
    // Both start equal, so the peak can never read below the start.
    start_ = peak_ = size();
}

SoakChecks::Size SoakChecks::size() {
    stagekit::Director& director = stagekit::Director::instance();
    Size s;
    s.nodes = stagekit::Driver::allNodes().size();
    s.held = stagekit::Driver::heldNodes().size();
    s.scenes = director.sceneStack().size();
    s.textureBytes = director.getRenderer().liveTextureBytes();
    s.tables = stagekit::EngineTables::now();
    return s;
}

std::optional<std::string> SoakChecks::stackFault() {
    const std::vector<stagekit::Scene*> scenes = stagekit::Director::instance().sceneStack();
    // An empty stack passes here; check() reports that case before it calls this.
    if (scenes.size() <= 1) return std::nullopt;
    // Past this line there are exactly two scenes, which makes the two fixed indexes below valid.
    if (scenes.size() > kMaxScenes) return "the scene stack is " + std::to_string(scenes.size()) + " scenes deep";
    stagekit::Scene* below = scenes[0];
    stagekit::Scene* top = scenes[1];
    if (!isMiniGame(screenOf(top))) return nameOf(below) + " is left under " + nameOf(top);
    if (!holdsChooser(below)) return nameOf(top) + " is over " + nameOf(below) + ", which has no chooser open";
    return std::nullopt;
}

// Each field is taken separately, so the result may match no single frame: 58 nodes with 61 held
// against 50 with 70 gives 58 and 70.
SoakChecks::Size SoakChecks::Size::peak(const Size& o) const {
    return {std::max(nodes, o.nodes), std::max(held, o.held), std::max(scenes, o.scenes),
            std::max(textureBytes, o.textureBytes), tables.peak(o.tables)};
}

std::string SoakChecks::Size::text() const {
    return std::to_string(nodes) + " nodes (" + std::to_string(held) + " held), " + std::to_string(scenes) +
           " scenes, " + std::to_string(textureBytes) + " texture bytes; " + tables.text();
}

std::optional<std::string> SoakChecks::check() {
    if (stagekit::Director::instance().sceneStack().empty()) return "the scene stack is empty";
    // Tested before the comparison, so a negative balance is reported even when the store holds
    // the same number.
    if (Coin_earned < 0) return "the coin balance is " + std::to_string(Coin_earned);
    // The balance as the game counts it, and the one it shows.
    if (const int held = Progress::coins(store()); held != Coin_earned)
        return "Coin_earned is " + std::to_string(Coin_earned) + " but the store holds " + std::to_string(held);
    for (auto& [key, best] : stars_) {
        const int now = Progress::stars(store(), key);
        if (now < best) return key + " fell from " + std::to_string(best) + " to " + std::to_string(now);
        // Written through the reference into the map, so the floor rises: after 1 then 3 stars, a
        // later 2 is a fall.
        best = now;
    }
    for (auto& [key, was] : bought_) {
        const bool now = store().getBool(key);
        if (was && !now) return key + " was bought and is no longer";
        was = now;
    }
    const int badge = Progress::badge(store());
    if (badge > badge_) return "the mini-games left to try rose from " + std::to_string(badge_) + " to " + std::to_string(badge);
    badge_ = badge;
    const Size now = size();
    // Recorded before the limits are tested, so the peak includes the frame that goes over them.
    peak_ = peak_.peak(now);
    if (now.nodes > kMaxNodes) return std::to_string(now.nodes) + " nodes on screen";
    if (now.textureBytes > kMaxTextureBytes) return std::to_string(now.textureBytes) + " bytes of pictures alive";
    if (std::optional<std::string> stack = stackFault()) return stack;
    if (std::string over = now.tables.overBound(now.held, kTableSlack, kMaxTextures); !over.empty()) return over;
    return std::nullopt;
}

stagekit::Monkey::Game SoakChecks::monkeyGame() {
    stagekit::Monkey::Game g;
    g.hostCallbacks = {"ScaleMyView", "CPPNativeCallHandler", "isAdColonyAdAvailable", "AdColonyVideoShown",
                       "saveShareCallback"};
    // Read from the tables, so a row added there reaches the monkey with no change here.
    for (const ScreenRow& s : screenTable()) g.screens.emplace_back(s.name);
    for (const ScreenSetting& s : screenSettingTable()) g.settings.push_back({std::string(s.name), s.lowest, s.highest});
    return g;
}

} // namespace tallydoo
