#pragma once
#include "engine/base/Value.h"

#include <optional>
#include <string>

namespace stagekit {

// What a host tells the game about the app's life, and what the automation
// driver asks of it.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // --- for the automation driver ---
    // The game's own state for dumps, as a map by name; null when it has none.
    virtual Value globalsForDump() const { return Value(); }
    // A callback of the host by its name; false when the game does not know it.
    virtual bool hostCallback(const std::string& name, const std::optional<std::string>& text);
    // The drawing surface was made again; the renderer has already rebuilt its
    // graphics objects.
    virtual void surfaceRecreated() {}

    static Application* current();
    static void setCurrent(Application* app);
};

} // namespace stagekit
