// The adventure drawn: a level ten seconds in, with questions riding past and
// the strips scrolling, and the same level under its pause popup.
#include "SceneBench.h"

namespace {
using tallydoo::bench::AddSceneMoment;
using tallydoo::bench::SceneMoment;

constexpr const char* kDay = "2024-03-10 09:00:00";
constexpr const char* kOpen = "open Playarea operator=3 level=7 character=2 hint_display=2\n";

SceneMoment adventure(const char* name, std::string script) {
    SceneMoment m{name, "Playarea", {{kDay, kOpen + std::move(script)}}};
    m.warmup = 30;
    m.frames = 120;
    return m;
}

const AddSceneMoment tenSeconds{adventure("AdventureAfter10s", "wait 10\n")};
const AddSceneMoment paused{adventure("AdventurePausePopup", "wait 10\ntap 895 724\nwait 1\n")};
} // namespace
