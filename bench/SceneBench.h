#pragma once
// Frames measured at chosen moments of the game. A moment is a row of the table
// that scene_bench measures: each bench/scene_<name>.cpp adds its own rows with
// a file-scope `const AddSceneMoment`, so no shared list is touched.
//
// scene_bench opens each moment through the automation driver: it launches the
// app once per entry of `launches` on the same data folder (earlier launches
// prepare the store, as a child who played yesterday would), plays the last
// launch's script to the moment (drawn frame by frame for the drawn rows, as on
// a device), plays `warmup` frames, then measures `frames` frames three times
// over: update + draw submission on the GLES renderer, update + draw with every
// pixel filled on the CPU compositor (the tiles that changed, as in a window),
// and update alone on the renderer that draws nothing. It reports the mean and
// the worst frame.
#include <cstdint>
#include <string>
#include <vector>

namespace tallydoo::bench {

struct Launch {
    std::string clock;   // local clock at launch, "YYYY-MM-DD HH:MM:SS"
    std::string script;  // headless script lines ("frames 2\ntap 538 203\n...")
};

struct SceneMoment {
    std::string name;             // benchmark name
    std::string shows;            // a class that must be on screen at the moment (checked)
    std::vector<Launch> launches;  // the last one is played to the moment
    int frames = 300;             // frames measured from the moment on
    int warmup = 60;              // frames played (and drawn) between the moment and the measuring
    std::uint64_t seed = 1;
};

std::vector<SceneMoment>& sceneMoments();

// Sets how the rasteriser runs for the whole run: the first context made reads
// it, so every benchmark that draws calls this before making one.
bool rasteriserOnItsOwnThreads();

struct AddSceneMoment {
    explicit AddSceneMoment(SceneMoment m) { sceneMoments().push_back(std::move(m)); }
};

} // namespace tallydoo::bench
