// Reading the particle plist format: a <dict> of <key> / value pairs.
#include "engine/nodes/ParticleSystem.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

namespace stagekit {
namespace {
// Pairs each key with the element right after it, whatever its type: a duration key followed by a
// real element holding -1 gives "duration" = "-1". A repeated key keeps its last value.
std::map<std::string, std::string> readDict(const tinyxml2::XMLElement* dict) {
    std::map<std::string, std::string> out;
    for (const auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const auto* v = k->NextSiblingElement();
        if (!v || !k->GetText()) continue;
        std::string name = v->Name();
        std::string value = v->GetText() ? v->GetText() : "";
        // A plist boolean is an empty element whose name is the value, so it is stored as "1" or
        // "0" for the numeric readers.
        if (name == "true" || name == "false") value = name == "true" ? "1" : "0";
        out[k->GetText()] = value;
    }
    return out;
}
} // namespace

// Returns false before writing anything to c, so on failure the caller keeps the configuration it
// passed in.
bool ParticleSystem::parsePlist(const std::string& xml, ParticleConfig& c) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const auto* plist = doc.FirstChildElement("plist");
    // A dict may also stand as the document's root, without the plist wrapper.
    const auto* dict = plist ? plist->FirstChildElement("dict") : doc.FirstChildElement("dict");
    if (!dict) return false;
    const auto kv = readDict(dict);
    if (kv.empty()) return false;
    // The default serves only a missing key; text that is present but not numeric reads as 0.
    auto f = [&](const char* key, float def) {
        auto it = kv.find(key);
        return it == kv.end() ? def : std::strtof(it->second.c_str(), nullptr);
    };
    // A whole number written in any form ("1e10", "nan") is held within int
    // (a NaN takes the default) before it becomes one.
    auto whole = [&](const char* key, int def) {
        // The clamp is done in double because float cannot hold INT_MAX exactly and would round it
        // up to 2147483648, which overflows the cast. "1e10" ends as 2147483647.
        const double v = f(key, static_cast<float>(def));
        if (std::isnan(v)) return def;
        return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    };
    // Type 0 moves particles by speed and acceleration; any other value makes them circle the
    // emitter on a changing radius.
    c.emitterType = whole("emitterType", 0);
    c.maxParticles = whole("maxParticles", 100);
    // A negative duration makes the emitter run until it is stopped.
    c.duration = f("duration", -1);
    c.life = f("particleLifespan", 1);
    c.lifeVar = f("particleLifespanVariance", 0);
    // Zero or less lets update() derive the rate from maxParticles and life.
    c.emissionRate = f("emissionRate", 0);
    c.speed = f("speed", 100);
    c.speedVar = f("speedVariance", 0);
    c.angle = f("angle", 90);
    c.angleVar = f("angleVariance", 0);
    c.gravity = {f("gravityx", 0), f("gravityy", 0)};
    c.sourceVar = {f("sourcePositionVariancex", 0), f("sourcePositionVariancey", 0)};
    c.startColor = {f("startColorRed", 1), f("startColorGreen", 1), f("startColorBlue", 1), f("startColorAlpha", 1)};
    c.startColorVar = {f("startColorVarianceRed", 0), f("startColorVarianceGreen", 0), f("startColorVarianceBlue", 0),
                       f("startColorVarianceAlpha", 0)};
    // The final alpha defaults to 0, so particles fade out unless the file says otherwise.
    c.endColor = {f("finishColorRed", 1), f("finishColorGreen", 1), f("finishColorBlue", 1), f("finishColorAlpha", 0)};
    c.endColorVar = {f("finishColorVarianceRed", 0), f("finishColorVarianceGreen", 0), f("finishColorVarianceBlue", 0),
                     f("finishColorVarianceAlpha", 0)};
    c.startSize = f("startParticleSize", 16);
    c.startSizeVar = f("startParticleSizeVariance", 0);
    // A negative final size means the particle keeps the size it started with.
    c.endSize = f("finishParticleSize", -1);
    c.endSizeVar = f("finishParticleSizeVariance", 0);
    c.startSpin = f("rotationStart", 0);
    c.startSpinVar = f("rotationStartVariance", 0);
    c.endSpin = f("rotationEnd", 0);
    c.endSpinVar = f("rotationEndVariance", 0);
    c.radialAccel = f("radialAcceleration", 0);
    c.radialAccelVar = f("radialAccelVariance", 0);
    c.tangentialAccel = f("tangentialAcceleration", 0);
    c.tangentialAccelVar = f("tangentialAccelVariance", 0);
    c.maxRadius = f("maxRadius", 0);
    c.maxRadiusVar = f("maxRadiusVariance", 0);
    c.minRadius = f("minRadius", 0);
    c.rotatePerSecond = f("rotatePerSecond", 0);
    c.rotatePerSecondVar = f("rotatePerSecondVariance", 0);
    // GL_ONE (1) as the destination factor means additive blending.
    c.blend = f("blendFuncDestination", 771) == 1 ? Blend::Additive : Blend::Normal;
    // Without this key the configuration keeps the texture name it already had.
    if (auto it = kv.find("textureFileName"); it != kv.end()) c.textureFile = it->second;
    return true;
}

} // namespace stagekit
