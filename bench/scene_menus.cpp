// The first screens: the splash, the main menu at rest, and the main menu with
// the daily rewards popup open on the fourth reward day.
#include "SceneBench.h"

namespace {
using tallydoo::bench::AddSceneMoment;

constexpr const char* kFirstDay = "2024-03-10 09:00:00";
// The splash's play button, then the first day's reward popup closed.
constexpr const char* kToTheMenu = "frames 2\ntap 538 203\nwait 1\nback\n";

const AddSceneMoment splash{{"Splash", "SplashActivity", {{kFirstDay, "frames 30\n"}}}};

const AddSceneMoment mainMenu{{"MainMenu", "HelloWorld", {{kFirstDay, std::string(kToTheMenu) + "wait 5\n"}}}};

// Yesterday's child took day 1; three days on, day 4's button is today's.
const AddSceneMoment mainMenuRewards{{"MainMenuWithRewards", "ZelRewards",
                                      {{kFirstDay, std::string(kToTheMenu) + "wait 1\n"},
                                       {"2024-03-13 09:00:00", "frames 2\ntap 538 203\nwait 1.5\n"}}}};
} // namespace
