// The bytes are a particle plist. Reading it must never crash; an emitter made
// from what was read runs for a while, as a screen's effect would.

#include "engine/base/Ref.h"
#include "engine/nodes/ParticleSystem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    stagekit::ParticleConfig config;
    if (!stagekit::ParticleSystem::parsePlist(xml, config)) return 0;
    // The picture is the texture cache's business (the PNG target); here the numbers.
    config.textureFile.clear();
    {
        stagekit::RefPtr<stagekit::ParticleSystem> system(stagekit::ParticleSystem::createWithConfig(config));
        if (system)
            for (int i = 0; i < 30; ++i) system->update(1.0f / 60.0f);
    }
    stagekit::AutoreleasePool::instance().drain();
    return 0;
}
