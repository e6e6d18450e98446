// Particle emitters in the common XML plist format.
#pragma once
#include <string>

#include "manifest.h"

namespace assetgen {

// Writes `outDir/e.name` from the preset named by the entry's drawer.
bool makeParticle(const Entry& e, const std::string& outDir, std::string& error);

}  // namespace assetgen
