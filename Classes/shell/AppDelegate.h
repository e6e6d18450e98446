#pragma once
// The game's side of the app's life: the launch (with the first-launch
// seeding of the store), going to the background and coming back.
#include "engine/platform/Application.h"

class AppDelegate : public stagekit::Application {
public:
    // A new delegate is a new run of the app: the shared state starts fresh.
    AppDelegate();
    // The end of the run (a kill never gets here): the practice record is closed.
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    bool openScreen(const std::string& name, const stagekit::ScreenParams& params, std::string& why) override;

    // What the automation driver asks: the global state table, the host's
    // callbacks by name, and a surface made again (graphics already rebuilt).
    stagekit::Value globalsForDump() const override;
    // "record": the rows the practice record holds.
    stagekit::Value sectionsForDump() const override;
    bool hostCallback(const std::string& name, const std::optional<std::string>& text) override;
    void surfaceRecreated() override;
};
