/*
 * Declares a node that emits particles, together with the plain settings struct it runs on. The
 * settings come from a parsed plist or straight from a caller, and the node keeps them in config_,
 * which the inline setters and the non-const config() change in place. Particles are stored by
 * value in one vector, whose length particleCount() reports, beside the texture and the quads.
 */
#pragma once
#include "engine/base/Color.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

namespace stagekit {

// What a particle plist describes.
struct ParticleConfig {
    int emitterType = 0;  // 0 gravity, 1 radial
    int maxParticles = 100;
    float duration = -1;  // -1: forever
    // With the defaults, 100 particles and a life of 1 second, a rate of 0 stands for 100
    // particles a second.
    float emissionRate = 0;  // particles per second (0: maxParticles / life)
    float life = 1, lifeVar = 0;
    float speed = 100, speedVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 gravity;
    Vec2 sourceVar;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    // By default this differs from startColor only in its alpha, 0 against 1.
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // radial emitters
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
    Blend blend = Blend::Normal;
    std::string textureFile;
};

// An emitter read from a particle plist. Particles live in the parent's space
// (they stay behind when the emitter moves).
class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);
    const char* typeName() const override { return "ParticleSystem"; }

    // Parses a plist; false (and a log line naming the file) when it is malformed.
    static bool parsePlist(const std::string& xml, ParticleConfig& out);

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    // Changes only the setting: elapsed_ keeps its value, so the time already run still counts.
    void setDuration(float d) { config_.duration = d; }
    float getDuration() const { return config_.duration; }
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    void setTotalParticles(int n);
    std::size_t particleCount() const { return particles_.size(); }
    const ParticleConfig& config() const { return config_; }
    // Writing through this reference runs no code of the emitter; a new textureFile, for example,
    // does not by itself replace texture_.
    ParticleConfig& config() { return config_; }

    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    // Returns file_, a separate string from config_.textureFile, so changing the setting does not
    // change the name given here.
    std::string pictureName() const override { return file_; }
    void dumpFields(Value& node) const override {
        if (!file_.empty()) node.set("picture", file_);
    }

    // The float members have no default values: a Particle declared without braces holds
    // indeterminate numbers until each is set, whereas Particle{} starts them at zero.
    struct Particle {
        Vec2 pos, dir;
        float radialAccel, tangentialAccel;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, life;
        float angle, degreesPerSecond, radius, deltaRadius;
    };

private:
    void emit();
    std::string file_;
    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    float emitCounter_ = 0, elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace stagekit
