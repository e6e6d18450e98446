#pragma once
#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stagekit {

// Settings that come with a screen opened by name, as "name=value" pairs.
using ScreenParams = std::vector<std::pair<std::string, std::string>>;

// What a host tells the game about the app's life, and what the automation
// driver asks of it.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Tests and QA jump straight to a screen of the game's with the settings
    // given. False (with `why`) for a name or a setting the game does not know.
    virtual bool openScreen(const std::string& /*name*/, const ScreenParams& /*params*/, std::string& why) {
        why = "this game opens no screens by name";
        return false;
    }

    // --- for the automation driver ---
    // The game's own state for dumps, as a map by name; null when it has none.
    virtual Value globalsForDump() const { return Value(); }
    // Further sections of the dump by name (a map; null for none), e.g. what
    // the game keeps beside the store.
    virtual Value sectionsForDump() const { return Value(); }
    // A callback of the host by its name; false when the game does not know it.
    virtual bool hostCallback(const std::string& name, const std::optional<std::string>& text);
    // The drawing surface was made again; the renderer has already rebuilt its
    // graphics objects.
    virtual void surfaceRecreated() {}

    static Application* current();
    static void setCurrent(Application* app);
};

} // namespace stagekit
