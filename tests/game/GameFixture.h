#pragma once
// Plays the real game in-process: a fresh data folder per test, the automation
// driver, and the application delegate. `restart()` ends the app as a process
// exit would and starts it again on the same folder (a second launch).
#include "shell/AppDelegate.h"
#include "shell/Globals.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/automation/Driver.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HostBridge.h"
#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifndef TALLYDOO_ASSET_DIR
#define TALLYDOO_ASSET_DIR ""
#endif

class GameFixture : public ::testing::Test {
public:
    static constexpr const char* kDefaultClock = "2015-03-05 12:00:00";

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallydoo-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dataDir_ = pattern;
    }

    void TearDown() override {
        driver_.reset();
        app_.reset();
        stagekit::HostBridge::recorder().clearMissing();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // Starts the app with the local clock at `clock` ("YYYY-MM-DD HH:MM:SS").
    // Nothing but the launch itself has run when it returns.
    void launch(const std::string& clock = kDefaultClock, std::uint64_t seed = 1) {
        clock_ = clock;
        driver_.reset();
        app_.reset();
        driver_ = std::make_unique<stagekit::Driver>(
            stagekit::Driver::Options{dataDir_, TALLYDOO_ASSET_DIR, clock, seed, false});
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(driver_->launch(*app_));
    }

    // The app is closed and opened again on the same folder, by default on the
    // clock it had at the last launch.
    void restart(std::optional<std::string> clock = std::nullopt) { launch(clock.value_or(clock_)); }

    stagekit::Driver& driver() { return *driver_; }
    static stagekit::Store& store() { return stagekit::Store::shared(); }
    static stagekit::Director& director() { return stagekit::Director::instance(); }
    static stagekit::Scene* runningScene() { return director().getRunningScene(); }

    void frames(int n) { driver_->frames(n); }
    void wait(double seconds) { driver_->wait(seconds); }
    void tap(float x, float y) { driver_->tap({x, y}); }
    void tap(const stagekit::Node* node) {
        ASSERT_NE(node, nullptr);
        const stagekit::Rect box = node->worldBoundingBox();
        tap(box.midX(), box.midY());
    }
    void back() { driver_->back(); }
    bool host(const std::string& name, const std::optional<std::string>& text = std::nullopt) {
        return driver_->host(name, text);
    }
    // Takes the host calls, sounds and log lines gathered since the last dump.
    stagekit::Value dump() { return driver_->dumpValue(); }

    // --- finding what a child sees ---
    static std::vector<stagekit::Node*> nodesWhere(bool (*)(const stagekit::Node*, const std::string&),
                                                   const std::string& what);
    static std::vector<stagekit::Node*> withPicture(const std::string& file) {
        return nodesWhere([](const stagekit::Node* n, const std::string& w) { return n->pictureName() == w; }, file);
    }
    static std::vector<stagekit::Node*> withText(const std::string& text) {
        return nodesWhere([](const stagekit::Node* n, const std::string& w) { return n->labelText() == w; }, text);
    }
    static std::vector<stagekit::Node*> ofClass(const std::string& name) {
        return nodesWhere([](const stagekit::Node* n, const std::string& w) { return n->className() == w; }, name);
    }
    static stagekit::Node* firstWithPicture(const std::string& file) {
        auto found = withPicture(file);
        return found.empty() ? nullptr : found.front();
    }
    // The class name of the top scene's first child (the screen's layer).
    static std::string screenName() {
        stagekit::Scene* s = runningScene();
        if (!s || s->getChildren().empty()) return "";
        return s->getChildren().front()->className();
    }

    // --- what the host and the log received ---
    static std::vector<stagekit::HostCall> hostCalls() {
        const auto& calls = stagekit::HostBridge::recorder().calls();
        return {calls.begin(), calls.end()};
    }
    static void forgetHostCalls() { stagekit::HostBridge::recorder().takeCalls(); }
    static std::vector<stagekit::AudioEvent> sounds() {
        const auto& events = stagekit::Audio::recorder().events();
        return {events.begin(), events.end()};
    }
    static void forgetSounds() { stagekit::Audio::recorder().takeEvents(); }
    // Log lines since the last dump that contain `part`.
    bool logged(const std::string& part) const {
        for (const std::string& line : driver_->pendingLog())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    const std::string& dataDir() const { return dataDir_; }

private:
    std::string dataDir_;
    std::string clock_ = kDefaultClock;
    std::unique_ptr<stagekit::Driver> driver_;
    std::unique_ptr<AppDelegate> app_;
};

inline std::vector<stagekit::Node*> GameFixture::nodesWhere(bool (*match)(const stagekit::Node*, const std::string&),
                                                             const std::string& what) {
    std::vector<stagekit::Node*> out;
    for (stagekit::Node* n : stagekit::Driver::allNodes())
        if (match(n, what)) out.push_back(n);
    return out;
}
