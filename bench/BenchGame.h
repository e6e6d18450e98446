#pragma once
// The game as the benchmarks launch it: the generated assets, a data folder of
// its own that goes when the benchmark ends, a fixed clock and seed.
#include "shell/AppDelegate.h"

#include "engine/automation/Driver.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace benchgame {

// The generated assets: the build's own where the program was told it, else
// $TALLYDOO_ASSETS, else an "assets" folder beside the working one. The child
// taps keys, so the pictures must have their real sizes.
inline std::string assetDir() {
#ifdef TALLYDOO_ASSET_DIR
    return TALLYDOO_ASSET_DIR;
#else
    if (const char* env = std::getenv("TALLYDOO_ASSETS")) return env;
    for (const char* guess : {"assets", "../assets"})
        if (std::filesystem::is_directory(guess)) return guess;
    return ".";
#endif
}

class Game {
public:
    // Launched on a fresh folder named after the benchmark; `drawEveryFrame`
    // sends every frame to the director's renderer, as a window does.
    explicit Game(const std::string& name, const char* clock = "2024-03-10 09:00:00", std::uint64_t seed = 7,
                  bool drawEveryFrame = false)
        : dir_(std::filesystem::temp_directory_path() / ("tallydoo_" + name + "_bench_" + std::to_string(::getpid()))),
          seed_(seed), drawEveryFrame_(drawEveryFrame) {
        std::filesystem::remove_all(dir_);
        launch(clock);
    }
    ~Game() {
        driver_.reset();
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Quits and starts again on the same folder: a child coming back another day.
    void launch(const char* clock) {
        driver_.reset();
        app_.reset();
        stagekit::Driver::Options o;
        o.dataDir = dir_.string();
        o.assetDir = assetDir();
        o.clock = clock;
        o.seed = seed_;
        o.drawEveryFrame = drawEveryFrame_;
        driver_ = std::make_unique<stagekit::Driver>(o);
        app_ = std::make_unique<AppDelegate>();
        driver_->launch(*app_);
    }
    stagekit::Driver& driver() { return *driver_; }

private:
    std::filesystem::path dir_;
    std::uint64_t seed_;
    bool drawEveryFrame_;
    std::unique_ptr<stagekit::Driver> driver_;
    std::unique_ptr<AppDelegate> app_;
};

} // namespace benchgame
