// The mini-game frame's own moments on the fall-down slide, whose board stands
// still until play starts: the four-step countdown, and the pause popup over a
// game in play.
#include "SceneBench.h"

namespace {
using tallydoo::bench::AddSceneMoment;
using tallydoo::bench::SceneMoment;

// A first launch seeds the reward days; the next day has no reward popup.
constexpr const char* kRewardDay = "2015-03-05 12:00:00";
constexpr const char* kPlainDay = "2015-03-20 12:00:00";
// The menu settled, the chooser open, the slide's tile, its help dismissed.
constexpr const char* kToCountdown =
    "frames 1\ntap 538 203\nframes 1\nwait 4\ntap 656 183\ntap 282.4 500\nframes 1\ntap 512 300\n";

SceneMoment frameMoment(const char* name, std::string script) {
    SceneMoment m{name, "Boo_Slide", {{kRewardDay, ""}, {kPlainDay, std::move(script)}}};
    m.warmup = 30;
    m.frames = 120;
    return m;
}

const AddSceneMoment countdown{frameMoment("FrameCountdown", std::string(kToCountdown) + "wait 1.2\n")};
const AddSceneMoment pausePopup{frameMoment("FramePausePopup", std::string(kToCountdown) + "wait 5.3\ntap 740 718\nwait 0.5\n")};
} // namespace
