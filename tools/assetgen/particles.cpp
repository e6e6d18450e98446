/*
 * Turns one manifest entry into a particle emitter file, an XML plist of keys and values. A full
 * table of default settings is copied first, the preset chosen by the entry's drawer is laid over
 * it, and an emission rate is worked out from the merged result. The default table also fixes
 * which settings are written and in what order, so the two tables are tied together by their key
 * names. A bad preset name or a missing texture is reported before the output file is opened.
 */
#include "particles.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

namespace assetgen {
namespace {

using Values = std::vector<std::pair<const char*, double>>;

// What every emitter starts from: a gentle, alpha-blended fountain.
const Values& base() {
    // The key names and their order here decide what makeParticle writes, because it walks this
    // list and not the preset's. A setting that a preset uses must therefore also have a row here,
    // or its value is merged and then left out of the file. Keep each key to one row, since a
    // second one would put the same key into the plist twice.
    static const Values v = {
        {"emitterType", 0}, {"maxParticles", 40}, {"duration", -1}, {"particleLifespan", 1},
        {"particleLifespanVariance", 0.2}, {"angle", 90}, {"angleVariance", 10}, {"speed", 60},
        {"speedVariance", 10}, {"gravityx", 0}, {"gravityy", 0}, {"radialAcceleration", 0},
        {"radialAccelVariance", 0}, {"tangentialAcceleration", 0}, {"tangentialAccelVariance", 0},
        {"sourcePositionx", 0}, {"sourcePositiony", 0}, {"sourcePositionVariancex", 0},
        {"sourcePositionVariancey", 0}, {"startColorRed", 1}, {"startColorGreen", 1}, {"startColorBlue", 1},
        {"startColorAlpha", 1}, {"startColorVarianceRed", 0}, {"startColorVarianceGreen", 0},
        {"startColorVarianceBlue", 0}, {"startColorVarianceAlpha", 0}, {"finishColorRed", 1},
        {"finishColorGreen", 1}, {"finishColorBlue", 1}, {"finishColorAlpha", 0},
        {"finishColorVarianceRed", 0}, {"finishColorVarianceGreen", 0}, {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0}, {"startParticleSize", 24}, {"startParticleSizeVariance", 4},
        {"finishParticleSize", 12}, {"finishParticleSizeVariance", 2}, {"rotationStart", 0},
        {"rotationStartVariance", 0}, {"rotationEnd", 0}, {"rotationEndVariance", 0},
        {"maxRadius", 0}, {"maxRadiusVariance", 0}, {"minRadius", 0}, {"minRadiusVariance", 0},
        {"rotatePerSecond", 0}, {"rotatePerSecondVariance", 0}, {"blendFuncSource", 770},
        {"blendFuncDestination", 771}};
    return v;
}

// Each preset only says how it differs from the base.
const std::map<std::string, Values>& presets() {
    // The map key is the name an entry gives as its drawer, matched exactly and with case.
    // Settings left out keep the base value: tap_sparkle sets no finish colour, so it ends at the
    // base's 1, 1, 1 with alpha 0. Rows that repeat a base value, such as angle 90 in sand, hold
    // that preset steady if the base is edited. An emissionRate given here would have no effect,
    // because makeParticle computes it after the merge.
    static const std::map<std::string, Values> p = {
        // Snow drifting down over the whole main menu.
        {"snow", {{"maxParticles", 110}, {"particleLifespan", 9}, {"particleLifespanVariance", 2}, {"angle", 270},
                  {"angleVariance", 15}, {"speed", 35}, {"speedVariance", 12}, {"gravityx", -4}, {"gravityy", -4},
                  {"sourcePositionVariancex", 560}, {"sourcePositionVariancey", 520}, {"startColorAlpha", 0.95},
                  {"finishColorAlpha", 0.3}, {"startParticleSize", 22}, {"startParticleSizeVariance", 10},
                  {"finishParticleSize", 18}, {"rotationEnd", 180}, {"rotationEndVariance", 90}}},
        // A puff of sand kicked up under a button as it lands.
        {"sand", {{"maxParticles", 45}, {"duration", 0.5}, {"particleLifespan", 0.8}, {"angle", 90},
                  {"angleVariance", 70}, {"speed", 140}, {"speedVariance", 50}, {"gravityy", -260},
                  {"sourcePositionVariancex", 70}, {"sourcePositionVariancey", 6}, {"startColorRed", 0.96},
                  {"startColorGreen", 0.82}, {"startColorBlue", 0.55}, {"finishColorRed", 0.9},
                  {"finishColorGreen", 0.7}, {"finishColorBlue", 0.4}, {"startParticleSize", 26},
                  {"startParticleSizeVariance", 10}, {"finishParticleSize", 6}}},
        // Floating arithmetic signs beside the title, in many colours.
        {"signs", {{"maxParticles", 24}, {"duration", -1}, {"particleLifespan", 2.6}, {"particleLifespanVariance", 0.6},
                   {"angle", 90}, {"angleVariance", 50}, {"speed", 70}, {"speedVariance", 25}, {"gravityy", -15},
                   {"sourcePositionVariancex", 120}, {"sourcePositionVariancey", 30}, {"startColorRed", 0.7},
                   {"startColorGreen", 0.6}, {"startColorBlue", 0.6}, {"startColorVarianceRed", 0.3},
                   {"startColorVarianceGreen", 0.4}, {"startColorVarianceBlue", 0.4}, {"finishColorRed", 1},
                   {"finishColorGreen", 1}, {"finishColorBlue", 1}, {"startParticleSize", 40},
                   {"startParticleSizeVariance", 12}, {"finishParticleSize", 26}, {"rotationStartVariance", 20},
                   {"rotationEndVariance", 40}}},
        // Leaves blowing past the adventure from right to left.
        {"leaves", {{"maxParticles", 22}, {"particleLifespan", 7}, {"particleLifespanVariance", 1.5}, {"angle", 190},
                    {"angleVariance", 20}, {"speed", 70}, {"speedVariance", 25}, {"gravityx", -8}, {"gravityy", -12},
                    {"sourcePositionVariancex", 420}, {"sourcePositionVariancey", 200}, {"startColorRed", 0.55},
                    {"startColorGreen", 0.85}, {"startColorBlue", 0.3}, {"startColorVarianceRed", 0.35},
                    {"startColorVarianceGreen", 0.15}, {"finishColorRed", 0.95}, {"finishColorGreen", 0.6},
                    {"finishColorBlue", 0.2}, {"finishColorAlpha", 0.2}, {"startParticleSize", 28},
                    {"startParticleSizeVariance", 8}, {"finishParticleSize", 24}, {"rotationStartVariance", 180},
                    {"rotationEnd", 360}, {"rotationEndVariance", 180}}},
        // Exhaust puffs trailing behind a vehicle.
        {"smoke", {{"maxParticles", 36}, {"particleLifespan", 0.9}, {"angle", 180}, {"angleVariance", 15},
                   {"speed", 90}, {"speedVariance", 20}, {"gravityx", -60}, {"gravityy", 30},
                   {"sourcePositionVariancey", 6}, {"startColorRed", 0.85}, {"startColorGreen", 0.85},
                   {"startColorBlue", 0.9}, {"startColorAlpha", 0.7}, {"finishColorRed", 0.7},
                   {"finishColorGreen", 0.7}, {"finishColorBlue", 0.75}, {"startParticleSize", 18},
                   {"startParticleSizeVariance", 6}, {"finishParticleSize", 46}, {"finishParticleSizeVariance", 8}}},
        // Sparkly magic trail for the third character's board.
        {"magic_smoke", {{"maxParticles", 40}, {"particleLifespan", 0.8}, {"angle", 185}, {"angleVariance", 20},
                         {"speed", 80}, {"speedVariance", 20}, {"gravityx", -50}, {"gravityy", 20},
                         {"sourcePositionVariancey", 8}, {"startColorRed", 0.75}, {"startColorGreen", 0.55},
                         {"startColorBlue", 1}, {"startColorVarianceRed", 0.25}, {"startColorVarianceGreen", 0.3},
                         {"finishColorRed", 1}, {"finishColorGreen", 0.85}, {"finishColorBlue", 1},
                         {"startParticleSize", 20}, {"startParticleSizeVariance", 6}, {"finishParticleSize", 36},
                         {"blendFuncDestination", 1}}},
        // The glowing trail of a rocket flying to the left.
        {"rocket_trail", {{"maxParticles", 60}, {"particleLifespan", 0.5}, {"particleLifespanVariance", 0.1},
                          {"angle", 0}, {"angleVariance", 12}, {"speed", 160}, {"speedVariance", 30},
                          {"sourcePositionx", 90}, {"sourcePositionVariancey", 6}, {"startColorRed", 1},
                          {"startColorGreen", 0.7}, {"startColorBlue", 0.2}, {"finishColorRed", 0.9},
                          {"finishColorGreen", 0.3}, {"finishColorBlue", 0.1}, {"startParticleSize", 34},
                          {"startParticleSizeVariance", 8}, {"finishParticleSize", 10}, {"blendFuncDestination", 1}}},
        // Glints dancing on the sea.
        {"waves", {{"maxParticles", 50}, {"particleLifespan", 2.5}, {"particleLifespanVariance", 0.8}, {"angle", 180},
                   {"angleVariance", 10}, {"speed", 18}, {"speedVariance", 8}, {"sourcePositionVariancex", 540},
                   {"sourcePositionVariancey", 40}, {"startColorRed", 0.85}, {"startColorGreen", 0.95},
                   {"startColorBlue", 1}, {"startColorAlpha", 0.9}, {"startParticleSize", 26},
                   {"startParticleSizeVariance", 10}, {"finishParticleSize", 8}}},
        // Coins bursting out of a pickup.
        {"coins", {{"maxParticles", 30}, {"duration", 0.35}, {"particleLifespan", 1.0}, {"particleLifespanVariance", 0.2},
                   {"angle", 90}, {"angleVariance", 75}, {"speed", 260}, {"speedVariance", 60}, {"gravityy", -420},
                   {"finishColorAlpha", 0.4}, {"startParticleSize", 30}, {"startParticleSizeVariance", 6},
                   {"finishParticleSize", 24}, {"rotationEnd", 360}, {"rotationEndVariance", 180}}},
        // A colourful pop when a balloon or a jelly bursts.
        {"explosion", {{"maxParticles", 60}, {"duration", 0.15}, {"particleLifespan", 0.7}, {"particleLifespanVariance", 0.2},
                       {"angle", 90}, {"angleVariance", 180}, {"speed", 230}, {"speedVariance", 70},
                       {"gravityy", -120}, {"startColorRed", 1}, {"startColorGreen", 0.6}, {"startColorBlue", 0.4},
                       {"startColorVarianceGreen", 0.4}, {"startColorVarianceBlue", 0.4}, {"finishColorRed", 1},
                       {"finishColorGreen", 0.9}, {"finishColorBlue", 0.3}, {"startParticleSize", 30},
                       {"startParticleSizeVariance", 10}, {"finishParticleSize", 6}, {"blendFuncDestination", 1}}},
        // A white flash of stars when the sign is hit.
        {"white_burst", {{"maxParticles", 50}, {"duration", 0.2}, {"particleLifespan", 0.6}, {"angle", 90},
                         {"angleVariance", 180}, {"speed", 200}, {"speedVariance", 60}, {"startParticleSize", 34},
                         {"startParticleSizeVariance", 10}, {"finishParticleSize", 4}, {"blendFuncDestination", 1}}},
        // Golden sparkles round a star that lands on the win popup.
        {"star_sparkle", {{"emitterType", 1}, {"maxParticles", 40}, {"duration", 0.6}, {"particleLifespan", 0.9},
                          {"particleLifespanVariance", 0.2}, {"angleVariance", 180}, {"maxRadius", 110},
                          {"maxRadiusVariance", 20}, {"minRadius", 10}, {"rotatePerSecond", 120},
                          {"rotatePerSecondVariance", 40}, {"startColorRed", 1}, {"startColorGreen", 0.9},
                          {"startColorBlue", 0.3}, {"finishColorRed", 1}, {"finishColorGreen", 1}, {"finishColorBlue", 0.8},
                          {"startParticleSize", 30}, {"startParticleSizeVariance", 8}, {"finishParticleSize", 8},
                          {"blendFuncDestination", 1}}},
        // A small twinkle where a number box is tapped.
        {"tap_sparkle", {{"maxParticles", 20}, {"duration", 0.15}, {"particleLifespan", 0.5}, {"angle", 90},
                         {"angleVariance", 180}, {"speed", 120}, {"speedVariance", 30}, {"startColorRed", 1},
                         {"startColorGreen", 0.95}, {"startColorBlue", 0.5}, {"startParticleSize", 26},
                         {"startParticleSizeVariance", 6}, {"finishParticleSize", 6}, {"blendFuncDestination", 1}}},
        // Frosty puff at the jelly shooter's gun.
        {"ice", {{"maxParticles", 24}, {"duration", 0.15}, {"particleLifespan", 0.45}, {"angle", 90},
                 {"angleVariance", 35}, {"speed", 160}, {"speedVariance", 40}, {"startColorRed", 0.7},
                 {"startColorGreen", 0.92}, {"startColorBlue", 1}, {"finishColorRed", 1}, {"finishColorGreen", 1},
                 {"finishColorBlue", 1}, {"startParticleSize", 26}, {"startParticleSizeVariance", 8},
                 {"finishParticleSize", 6}, {"blendFuncDestination", 1}}},
    };
    // Returned by reference so that the find and the end in makeParticle belong to the same map;
    // iterators from two copies could not be compared.
    return p;
}

}  // namespace

// Works in three stages: check the entry, merge the settings, write the file. On failure error
// names the entry, and on success it is left untouched. The entry name is appended to outDir as it
// stands, so it must carry its own extension, and the directory must already exist because an
// ofstream does not create one.
bool makeParticle(const Entry& e, const std::string& outDir, std::string& error) {
    auto it = presets().find(e.drawer);
    if (it == presets().end()) {
        error = e.name + ": unknown particle preset '" + e.drawer + "'";
        return false;
    }
    std::string texture = e.param("texture");
    // The texture has no default, as the base table holds only numbers, so the entry has to name
    // one. Testing before the stream is opened means a rejected entry leaves an earlier output
    // file as it was.
    if (texture.empty()) {
        error = e.name + ": a particle file needs texture=";
        return false;
    }
    std::map<std::string, double> v;
    // A std::map iterates in alphabetical order, which would put angle first; this vector keeps
    // the order of base() instead, so emitterType leads the file.
    std::vector<std::string> order;
    for (const auto& [k, x] : base()) {
        v[k] = x;
        order.push_back(k);
    }
    // Must come after the base loop, since the later assignment wins. For snow, maxParticles goes
    // from 40 to 110 and particleLifespan from 1 to 9, while radialAcceleration stays at 0. The
    // keys are not added to order, because base() has already listed them.
    for (const auto& [k, x] : it->second) v[k] = x;
    // Particles per second keep the pool full: maxParticles over a lifetime.
    v["emissionRate"] = v["maxParticles"] / (v["particleLifespan"] > 0 ? v["particleLifespan"] : 1);
    order.push_back("emissionRate");
    // Opening empties whatever the file held. Binary mode keeps a newline as one byte on Windows
    // too, where text mode would write two.
    std::ofstream out(outDir + "/" + e.name, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& k : order) {
        // Large enough for both forms: the longest integer text, for -2147483648, takes 30
        // characters with its tags, and a %g number at most 26.
        char buf[64];
        double x = v[k];
        // These four settings are written as whole numbers. A new integer setting has to be added
        // here as well, or it goes out as a real.
        bool integral = k == "emitterType" || k == "maxParticles" || k == "blendFuncSource" || k == "blendFuncDestination";
        // The cast drops any fraction, so 40.9 would become 40; the table values for these keys
        // are whole. The %g form below keeps six significant digits and no trailing zeros, so
        // snow's rate is written as 12.2222 and a speed of 60 as 60.
        if (integral) std::snprintf(buf, sizeof buf, "<integer>%d</integer>", static_cast<int>(x));
        else std::snprintf(buf, sizeof buf, "<real>%g</real>", x);
        out << "\t<key>" << k << "</key>\n\t" << buf << "\n";
    }
    // Written apart from the loop because it is a string and v holds only doubles. This also
    // closes the dict and plist opened by the header, so any further key has to go before it.
    out << "\t<key>textureFileName</key>\n\t<string>" << texture << "</string>\n</dict>\n</plist>\n";
    // A stream that failed to open ignores the writes above and stays in its failed state, so this
    // test also reports a missing output directory.
    if (!out) {
        error = "cannot write " + e.name;
        return false;
    }
    return true;
}

}  // namespace assetgen
