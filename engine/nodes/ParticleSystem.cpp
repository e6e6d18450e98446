/*
 * Runs a particle emitter: it takes a configuration from a plist or from the caller, spawns
 * particles over time, moves and ages them, and draws them as one batch of quads. The per-frame
 * update does the spawning, ageing and removal in that order. At birth each particle gets its
 * random values and its rates of change per second, so later frames only add rate times dt.
 * Positions are kept in the parent's space, so emitted particles of type 0 do not move along with
 * the node. Stopping ends emission only, and living particles play out.
 */
#include "engine/nodes/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stagekit {

ParticleSystem* ParticleSystem::create(const std::string& plistFile) { return makeNode<ParticleSystem>(plistFile); }

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return makeNodeWith<ParticleSystem>([&config](ParticleSystem& p) { return p.initWithConfig(config); });
}

// An unreadable or malformed file is not a failure: cfg keeps its defaults and the node is still
// created. Only the malformed case is logged here.
bool ParticleSystem::init(const std::string& plistFile) {
    file_ = plistFile;
    ParticleConfig cfg;
    if (auto xml = FileUtils::instance().readText(plistFile)) {
        if (!parsePlist(*xml, cfg)) log("particle file \"%s\" is malformed; using a plain emitter", plistFile.c_str());
    }
    initWithConfig(cfg);
    file_ = plistFile;
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    config_ = config;
    // The count can be any int, and a negative one would turn into a huge size when cast for
    // reserve() and in update().
    config_.maxParticles = std::clamp(config_.maxParticles, 0, 100000);
    // The picture is first drawn with the first particle, often a while
    // after the emitter was made: its file is decoded meanwhile, not in that frame.
    if (!config_.textureFile.empty()) {
        TextureCache::instance().prefetch({config_.textureFile});
        texture_ = RefPtr<Texture2D>(TextureCache::instance().addImage(config_.textureFile));
    }
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
}

// Lowering the limit removes no living particles; update() just emits none until enough have died.
void ParticleSystem::setTotalParticles(int n) {
    config_.maxParticles = std::clamp(n, 0, 100000);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Discards living particles too, so the effect starts from nothing rather than overlapping its
// last run.
void ParticleSystem::resetSystem() {
    scheduleUpdate();  // again, if it had come to rest
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    // Spreads a value around its base: 2 with variance 0.5 lands between 1.5 and 2.5.
    auto var = [](float base, float v) { return base + v * Random::minusOneToOne(); };
    Particle p{};
    // Kept above zero because the rates below divide by it.
    p.life = std::max(0.0001f, var(c.life, c.lifeVar));
    p.pos = position_ + Vec2(c.sourceVar.x * Random::minusOneToOne(), c.sourceVar.y * Random::minusOneToOne());
    auto col = [&](const Color4F& b, const Color4F& v) {
        return Color4F{std::clamp(var(b.r, v.r), 0.f, 1.f), std::clamp(var(b.g, v.g), 0.f, 1.f),
                       std::clamp(var(b.b, v.b), 0.f, 1.f), std::clamp(var(b.a, v.a), 0.f, 1.f)};
    };
    Color4F start = col(c.startColor, c.startColorVar), end = col(c.endColor, c.endColorVar);
    p.color = start;
    // Change per second, so that the end colour is reached as life runs out: alpha from 1 to 0
    // over 2 seconds is -0.5.
    p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.size = std::max(0.f, var(c.startSize, c.startSizeVar));
    const float endSize = c.endSize < 0 ? p.size : std::max(0.f, var(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = var(c.startSpin, c.startSpinVar);
    p.deltaRotation = (var(c.endSpin, c.endSpinVar) - p.rotation) / p.life;
    const float a = var(c.angle, c.angleVar) * std::numbers::pi_v<float> / 180.f;
    if (c.emitterType == 0) {
        const float s = var(c.speed, c.speedVar);
        p.dir = {std::cos(a) * s, std::sin(a) * s};
        p.radialAccel = var(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = var(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        // Starts at the outer radius and closes in on minRadius over the particle's life.
        p.radius = var(c.maxRadius, c.maxRadiusVar);
        p.deltaRadius = (c.minRadius - p.radius) / p.life;
        p.angle = a;
        // Held in radians per second despite its name, since update() adds it to an angle in
        // radians; 90 in the configuration becomes about 1.57.
        p.degreesPerSecond = var(c.rotatePerSecond, c.rotatePerSecondVar) * std::numbers::pi_v<float> / 180.f;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const ParticleConfig& c = config_;
    if (active_) {
        // Without an explicit rate, the limit is spread over one lifetime: 100 particles living 2
        // seconds give 50 a second, which keeps the emitter about full.
        const float rate = c.emissionRate > 0 ? c.emissionRate : (c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0);
        if (rate > 0) {
            emitCounter_ += dt;
            const float every = 1.0f / rate;
            // Time left over carries into the next frame. With one particle due every 0.02 s, a
            // 0.05 s frame emits two and keeps 0.01 s.
            while (particles_.size() < static_cast<std::size_t>(c.maxParticles) && emitCounter_ > every) {
                emit();
                emitCounter_ -= every;
            }
            // Time spent at the limit is dropped; otherwise it would pile up and each freed place
            // would be refilled at once, ignoring the rate.
            if (particles_.size() >= static_cast<std::size_t>(c.maxParticles)) emitCounter_ = 0;
        }
        elapsed_ += dt;
        if (c.duration >= 0 && elapsed_ > c.duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle is still updated this
            // frame.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.emitterType == 0) {
            Vec2 accel = c.gravity;
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                Vec2 radial = p.pos - position_;
                const float len = radial.length();
                // A particle exactly on the emitter has no direction outward; the zero vector
                // avoids a division by zero.
                radial = len > 0 ? radial * (1.0f / len) : Vec2();
                // The tangential part uses the outward direction turned a quarter turn
                // counter-clockwise, (x, y) to (-y, x).
                accel += radial * p.radialAccel + Vec2(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            }
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Computed afresh from the node's current position, so these particles follow a moving
            // emitter. Angle 0 lies to its left because of the minus signs.
            p.pos = position_ + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // A finished emitter with no particles left costs nothing per frame: it
    // leaves (when asked to) or rests until it is reset.
    if (!active_ && particles_.empty()) {
        // Must stay the last thing done here: the parent's release may delete this node, after
        // which no member may be touched.
        if (autoRemove_) removeFromParent();
        else unscheduleUpdate();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world) {
    // Building quads nobody will see is the costliest part of a frame without a screen.
    if (particles_.empty() || !renderer.isDrawing()) return;
    // Particles are kept in the parent's space: undo this node's own transform.
    const AffineTransform parentWorld = world * nodeToParentTransform().inverse();
    quads_.resize(particles_.size());
    // Adding a half rounds to the nearest step: 0.5 gives 127.5 and is stored as 128.
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const float h = p.size / 2;
        float cr = 1, sr = 0;
        // Unrotated particles keep cosine 1 and sine 0 and skip the trigonometry.
        if (p.rotation != 0) {
            const float r = -p.rotation * std::numbers::pi_v<float> / 180.f;
            cr = std::cos(r);
            sr = std::sin(r);
        }
        // The node's opacity scales alpha only, so colour channels stay as they are: alpha 1 at
        // opacity 128 is stored as 128.
        const Color4B col{to8(p.color.r), to8(p.color.g), to8(p.color.b), to8(p.color.a * opacity_ / 255.f)};
        auto corner = [&](float dx, float dy, float u, float v) {
            Vec2 q = parentWorld.apply({p.pos.x + dx * cr - dy * sr, p.pos.y + dx * sr + dy * cr});
            return Vertex{q.x, q.y, u, v, col};
        };
        // Corners run lower left, lower right, upper left, upper right. The lower ones take v = 1,
        // as v grows downward in the picture while y grows upward.
        quads_[i] = {corner(-h, -h, 0, 1), corner(h, -h, 1, 1), corner(-h, h, 0, 0), corner(h, h, 1, 0)};
    }
    renderer.drawQuads(texture_.get(), quads_.data(), quads_.size(), config_.blend);
}

} // namespace stagekit
