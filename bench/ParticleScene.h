#pragma once
// The renderer benchmarks' particle scene: 2,000 additive sparks from one
// picture, the same for our renderer alone and for the comparison with SDL.
#include "engine/nodes/ParticleSystem.h"

namespace benchscene {

inline stagekit::ParticleConfig twoThousandSparks() {
    stagekit::ParticleConfig c;
    c.maxParticles = 2000;
    c.emissionRate = 4000;
    c.life = 30;
    c.speed = 40;
    c.speedVar = 30;
    c.angleVar = 180;
    c.gravity = {0, -5};
    c.startSize = 12;
    c.endSize = 4;
    c.startColor = {1, 0.8f, 0.2f, 1};
    c.endColor = {1, 0.2f, 0.1f, 0};
    c.blend = stagekit::Blend::Additive;
    c.textureFile = "pic3.png";
    return c;
}

} // namespace benchscene
