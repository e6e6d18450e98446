#pragma once

namespace stagekit {

// What a host tells the game about the app's life.
class Application {
public:
    virtual ~Application() = default;
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static Application* current();
    static void setCurrent(Application* app);
};

} // namespace stagekit
