#include "EngineFixture.h"

#include "engine/nodes/ParticleSystem.h"

#include <climits>
#include <string>

using namespace stagekit;

namespace {
std::string plist(const std::string& emitterType, const std::string& maxParticles) {
    return "<plist><dict><key>emitterType</key><integer>" + emitterType +
           "</integer><key>maxParticles</key><integer>" + maxParticles + "</integer></dict></plist>";
}
} // namespace

// Found by the plist fuzzer: a whole number too big for an int, or not a
// number at all, became one without a check.
TEST(ParticlePlistTest, WholeNumbersOutOfRangeAreHeldWithinAnInt) {
    const struct {
        const char* text;
        int emitterType, maxParticles;
    } cases[] = {{"1e10", INT_MAX, INT_MAX}, {"-1e10", INT_MIN, INT_MIN}, {"inf", INT_MAX, INT_MAX},
                 {"nan", 0, 100},  // the defaults
                 {"12", 12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ParticleConfig config;
        ASSERT_TRUE(ParticleSystem::parsePlist(plist(c.text, c.text), config));
        EXPECT_EQ(config.emitterType, c.emitterType);
        EXPECT_EQ(config.maxParticles, c.maxParticles);
    }
}
