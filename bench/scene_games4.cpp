// The four arcade mini-games at the start of play and at their heaviest: the
// bicycle race in its last boosted second (some 300 hurdles on the road, every
// object taking two moves at once), the balloon shooter at 42 s (its balloons,
// their marks and 70 shots) and the jelly shooter at 48 s (about 50 jellies,
// 80 balls and their bursts). Each heavy moment is reached by a fixed seed and
// a fixed plan of taps; the first second of play is measured beside it.
#if __has_include("SceneBench.h")
#include "SceneBench.h"

#include <span>
#include <string>

namespace {

using tallydoo::bench::AddSceneMoment;
using tallydoo::bench::SceneMoment;

// A first launch seeds the reward days; the next day has no reward popup.
constexpr const char* kRewardDay = "2015-03-05 12:00:00";
constexpr const char* kPlainDay = "2015-03-20 12:00:00";

// A tap `wait` frames after the previous one (each tap takes two frames of its own).
struct Tap {
    int wait, x, y;
};

// The menu settled, the chooser open, the game's tile, its help dismissed and
// the countdown over: the first frame of play.
std::string toPlay(const char* tile, const char* seed) {
    return std::string("frames 1\ntap 538 203\nframes 1\nwait 4\ntap 656 183\n") + seed + "tap " + tile +
           "\nframes 1\ntap 512 300\nwait 5.3\n";
}

std::string played(std::span<const Tap> taps) {
    std::string s;
    for (const Tap& t : taps)
        s += "frames " + std::to_string(t.wait) + "\ntap " + std::to_string(t.x) + " " + std::to_string(t.y) + "\n";
    return s;
}

// `warmup` frames of play first (the pictures reach the GPU), then `frames` measured.
SceneMoment moment(const char* name, const char* shows, std::string script, int warmup, int frames) {
    SceneMoment m{name, shows, {{kRewardDay, ""}, {kPlainDay, std::move(script)}}};
    m.warmup = warmup;
    m.frames = frames;
    return m;
}
// The first second of play, once its first half second has put every picture on the GPU.
SceneMoment firstSecond(const char* name, const char* shows, std::string toPlay) {
    return moment(name, shows, std::move(toPlay), 30, 60);
}

// --- the bicycle race: on this seed an arrow comes along in the last five
// seconds; the plan takes it and rides clear of the hurdles to the end.
constexpr const char* kBikeTile = "738.4 500";
constexpr const char* kBikeSeed = "seed 10\n";
constexpr Tap kBikeTaps[] = {{3511, 180, 160}};
constexpr int kBikeToLastSecond = 145 - 80;  // the game ends 145 frames after the last tap

const AddSceneMoment bikeFirst{firstSecond("BicycleFirstSecond", "Bicycle_Playarea", toPlay(kBikeTile, kBikeSeed))};
const AddSceneMoment bikeLast{moment("BicycleLastBoostedSecond", "Bicycle_Playarea",
                                     toPlay(kBikeTile, kBikeSeed) + played(kBikeTaps) + "frames " +
                                         std::to_string(kBikeToLastSecond) + "\n",
                                     10, 60)};

// --- the balloon shooter: an arrow every 0.6 s across the sky for 40.8 s.
constexpr const char* kBalloonTile = "282.4 250";
std::string balloonsTo42s() {
    std::string s = toPlay(kBalloonTile, "");
    const char* aims[] = {"420 520", "600 600", "760 480", "520 380"};
    for (int i = 0; i < 68; ++i) s += std::string("tap ") + aims[i % 4] + "\nframes 34\n";
    return s;
}
const AddSceneMoment balloonsFirst{firstSecond("BalloonsFirstSecond", "Bubblel_Shooter", toPlay(kBalloonTile, ""))};
const AddSceneMoment balloons42{moment("Balloons42s", "Bubblel_Shooter", balloonsTo42s(), 10, 50)};

// --- the jelly shooter: each ball aimed ahead of the lowest jelly, so none
// sinks to the shooter before the clock runs out at 48 s.
constexpr const char* kJellyTile = "738.4 250";
constexpr Tap kJellyTaps[] = {
    {203, 578, 560}, {26, 582, 560}, {26, 738, 560}, {33, 770, 560}, {35, 113, 457}, {50, 466, 560}, {25, 462, 560}, {25, 747, 560},
    {34, 769, 560}, {35, 175, 560}, {38, 126, 560}, {41, 395, 560}, {27, 386, 560}, {27, 197, 560}, {36, 158, 560}, {39, 791, 560},
    {35, 576, 560}, {26, 582, 560}, {26, 624, 560}, {28, 32, 560}, {46, 250, 560}, {30, 349, 560}, {52, 339, 560}, {28, 326, 560},
    {29, 463, 560}, {26, 456, 560}, {32, 671, 560}, {30, 685, 560}, {30, 412, 560}, {26, 400, 560}, {27, 271, 560}, {32, 236, 560},
    {48, 401, 560}, {26, 390, 560}, {27, 265, 560}, {32, 338, 560}, {29, 319, 560}, {29, 363, 560}, {28, 413, 560}, {35, 844, 560},
    {40, 896, 560}, {44, 427, 560}, {26, 414, 560}, {26, 450, 560}, {76, 448, 560}, {26, 444, 560}, {26, 833, 560}, {40, 784, 560},
    {34, 500, 560}, {26, 497, 560}, {25, 856, 560}, {41, 906, 560}, {45, 210, 560}, {35, 165, 560}, {38, 214, 560}, {35, 250, 560},
    {33, 512, 560}, {26, 510, 560}, {37, 409, 560}, {26, 402, 560}, {26, 632, 560}, {28, 639, 560}, {28, 360, 560}, {28, 347, 560},
    {28, 631, 560}, {28, 639, 560}, {28, 651, 560}, {29, 215, 560}, {35, 173, 560}, {38, 591, 560}, {27, 596, 560}, {27, 199, 560},
    {36, 148, 560}, {40, 351, 560}, {28, 338, 560}, {29, 543, 560}, {26, 546, 560}, {26, 130, 560},
};
const AddSceneMoment jellyFirst{
    firstSecond("JellyFirstSecond", "ShootTheJelly_Playarea", toPlay(kJellyTile, ""))};
const AddSceneMoment jelly48{
    moment("Jelly48s", "ShootTheJelly_Playarea", toPlay(kJellyTile, "") + played(kJellyTaps), 5, 30)};

} // namespace
#endif
