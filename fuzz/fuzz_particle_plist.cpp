// The bytes are a particle plist. Reading it must never crash; an emitter made
// from what was read runs for a while, as a screen's effect would.

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stagekit::setLogEcho(false);  // a malformed file is logged; the fuzzer makes millions
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    stagekit::ParticleConfig config;
    if (!stagekit::ParticleSystem::parsePlist(xml, config)) return 0;
    // The picture is the texture cache's business (the PNG target); here the numbers.
    config.textureFile.clear();
    // A hundred thousand particles are allowed and cost time, not new paths.
    config.maxParticles = std::min(config.maxParticles, 500);
    {
        stagekit::RefPtr<stagekit::ParticleSystem> system(stagekit::ParticleSystem::createWithConfig(config));
        if (system)
            for (int i = 0; i < 30; ++i) system->update(1.0f / 60.0f);
    }
    stagekit::AutoreleasePool::instance().drain();
    // The scheduler lets go of the emitter's update at its next step, as a frame would.
    stagekit::Director::instance().getScheduler().update(0);
    return 0;
}
